/*
 * Lets the user view and edit one direction rule and one relay rule of a configuration: the target
 * device, its direction or relay, and the source devices with a bit mask of zones or loops for
 * each. SetConfiguration binds the data, then SetDirRule or SetRelayRule picks a rule and RuleFill
 * lays it out in the lists without storing anything. User changes arrive at thin slots that pass a
 * Section or Kind to shared methods, and these write straight into the rule. Both sections share
 * this code, told apart by their view records. Showing a rule must not look like an edit, so list
 * signals are blocked or disconnected while lists are set up.
 */
#include "editors/rulesLineWidget.h"

#include "editors/ButtonMark.h"
#include "editors/LoopCaption.h"
#include "editors/ListItems.h"
#include "model/BoardLoops.h"
#include "model/DeviceOffer.h"
#include "model/systemConfiguration.h"
#include "ui_rulesLineWidget.h"

#include <QIcon>
#include <QSignalBlocker>
#include <QSignalMapper>

#include <algorithm>

namespace {

const QString refusedHeader = QStringLiteral("Операция отменена");
constexpr int deviceSlots = systemConfiguration::deviceSlots;
// Serves zone and loop buttons alike. The form needs buttons of each of the three name patterns
// for 1 up to this count, and a button's index is also a bit in a quint32 mask, so the count
// cannot go past 32.
constexpr int buttonCount = deviceConfiguration::zoneCount;
// ItemInUse leaves out directions whose mode has this value.
constexpr int directionNotInUse = 2;
// The one relay type that ItemInUse lets into the relay list.
constexpr int fireRelay = 1;

QString DeviceEntry(int number)
{
    return ListItems::Numbered(ListItems::devicePrefix, number);
}

// The callers take 0 to mean that the text names no device, as with the placeholder entry.
int DeviceNumber(const QString& text)
{
    return ListItems::Number(ListItems::devicePrefix, text);
}

// The first entry names the list's state: nothing to choose, or nothing chosen yet.
const ListItems::Placeholder devicesFirst{ListItems::noDevices, ListItems::notChosen};

// Quiet, because a change to the placeholder would otherwise reach TargetChanged or ItemChanged,
// which store 0 in the rule shown.
void CutToFirst(QComboBox* box, const QString& text)
{
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(0);
    ListItems::Show(box, text, QStringList());
}

// The position in this list is the relay number less one, so order matters and names must differ:
// "ЛТ-К70/3. Реле 1" stands at index 5 and is relay 6. ItemText and ItemNumber convert both ways.
// The type changes only the first five names; a type without a case leaves their prefix empty.
QStringList RelayNames(deviceConfiguration::Type type)
{
    QString prefix;
    switch (type) {
    case deviceConfiguration::FirePanel:
    case deviceConfiguration::CombinedPanel:
    case deviceConfiguration::FireConsole:
    case deviceConfiguration::CombinedConsole:
        prefix = QStringLiteral("ППКПиУ");
        break;
    case deviceConfiguration::SecurityPanel:
    case deviceConfiguration::SecurityConsole:
        prefix = QStringLiteral("ППКО");
        break;
    default:
        break;
    }
    return {prefix + ". Реле 1", prefix + ". Реле 2", prefix + ". Реле 3", prefix + ". Реле 4 (О.К.)",
            prefix + ". Реле 5 (О.К.)", "ЛТ-К70/3. Реле 1", "ЛТ-К70/3. Реле 2", "ЛТ-К70/3. Реле 3",
            "ЗВ-K70/8(16). Реле 1", "ЗВ-K70/8(16). Реле 2"};
}

// Gives one slot the zero-based position of the clicked button in its list. That position is later
// used as the bit number in the source mask, so the lists must stay in zone or loop order. The
// mapper belongs to the page and goes with it.
template<typename Slot>
void MapButtons(rulesLineWidget* page, const QList<QPushButton*>& buttons, Slot slot)
{
    auto* mapper = new QSignalMapper(page);
    for (int i = 0; i < buttons.size(); ++i) {
        QObject::connect(buttons[i], &QPushButton::clicked, mapper, qOverload<>(&QSignalMapper::map));
        mapper->setMapping(buttons[i], i);
    }
    QObject::connect(mapper, &QSignalMapper::mappedInt, page, slot);
}

}

rulesLineWidget::rulesLineWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::rulesLineWidget)
{
    ui->setupUi(this);
    // Read before any button is marked: this colour stands for "not a member" on all buttons from
    // here on.
    defaultColor = ButtonMark::Get(ui->areaButton1);
    // The widget names run against their use: areaButtonN are the loop buttons, while
    // zoneButtonN_2 and zoneButtonN_3 are the zone buttons of the direction and relay sections.
    // Zone captions are set once here; loop captions change with the device shown.
    for (int i = 1; i <= buttonCount; ++i) {
        loopButtons << findChild<QPushButton*>(QStringLiteral("areaButton%1").arg(i));
        dirAreaButtons << findChild<QPushButton*>(QStringLiteral("zoneButton%1_2").arg(i));
        relayAreaButtons << findChild<QPushButton*>(QStringLiteral("zoneButton%1_3").arg(i));
        dirAreaButtons.last()->setText(QStringLiteral("Зона %1").arg(i));
        relayAreaButtons.last()->setText(QStringLiteral("Зона %1").arg(i));
    }
    relayNames = RelayNames(deviceConfiguration::UnknownType);
    // Index 0 of each list is read throughout as "nothing chosen", so the lists must not start
    // empty.
    for (QComboBox* box : {ui->dirDevCmBx, ui->dirSourceAreaCmBx, ui->dirSourceZoneCmBx, ui->dirSourceAreaAddCmBx,
                           ui->dirSourceZoneAddCmBx, ui->relayDevCmBx, ui->relaySourceCmBx, ui->relaySourceAddCmBx})
        box->addItem(ListItems::noDevices);
    // These two texts are read back below as the views' noItems, so they have to be added first.
    ui->dirNumCmBx->addItem(QStringLiteral("Нет направлений"));
    ui->relayNumCmBx->addItem(QStringLiteral("Нет реле"));
    for (QPushButton* add : {ui->addAreaDevBtn, ui->addZoneDevBtn, ui->addRelayAreaDevBtn})
        add->setIcon(QIcon(":/images/add_blue.png"));
    for (QPushButton* del : {ui->delAreaDevBtn, ui->delZoneDevBtn, ui->delRelayAreaDevBtn})
        del->setIcon(QIcon(":/images/garbage_blue.png"));
    ui->addAreaDevBtn->setToolTip("Добавить прибор-источник зон");
    ui->delAreaDevBtn->setToolTip("Удалить прибор-источник зон");
    ui->addZoneDevBtn->setToolTip("Добавить прибор-источник шлейфов");
    ui->delZoneDevBtn->setToolTip("Удалить прибор-источник шлейфов");

    // Filled by member order: the -1 is ruleIndex, no rule selected, and the empty braces are the
    // connections that ConnectTargets fills in later.
    dirView = {ui->dirGpBx, ui->dirDevCmBx, ui->dirNumCmBx, ui->dirDirRuleLabel, ui->dirNumCmBx->itemText(0),
               deviceConfiguration::dirCount, -1, {}};
    relayView = {ui->relayGpBx, ui->relayDevCmBx, ui->relayNumCmBx, ui->relayRelayRuleLabel,
                 ui->relayNumCmBx->itemText(0), deviceConfiguration::relayCount, -1, {}};
    // Sources() indexes this list by Kind, so the entries must keep the order of that enum. The
    // button lists are copied in, which is why they are filled beforehand.
    sourceViews = {{DirSection, ui->dirSourceAreaCmBx, ui->dirSourceAreaAddCmBx, ui->dirAreaGpBx, dirAreaButtons},
                   {DirSection, ui->dirSourceZoneCmBx, ui->dirSourceZoneAddCmBx, ui->dirZoneGpBx, loopButtons},
                   {RelaySection, ui->relaySourceCmBx, ui->relaySourceAddCmBx, ui->relayAreaGpBx, relayAreaButtons}};
    for (Kind kind : {DirAreas, DirLoops, RelayAreas})
        ShowNoSource(kind);
    ui->dirGpBx->setEnabled(false);
    ui->relayGpBx->setEnabled(false);

    // The target and item lists are connected through kept handles, since RuleFill has to detach
    // them. The source lists below stay connected for good and are silenced with a signal blocker
    // instead.
    ConnectTargets(DirSection);
    ConnectTargets(RelaySection);
    connect(ui->dirSourceAreaCmBx, &QComboBox::currentTextChanged, this, &rulesLineWidget::DirDevAreaChanged);
    connect(ui->dirSourceZoneCmBx, &QComboBox::currentTextChanged, this, &rulesLineWidget::DirDevZoneChanged);
    connect(ui->relaySourceCmBx, &QComboBox::currentTextChanged, this, &rulesLineWidget::RelayDevAreaChanged);
    connect(ui->addAreaDevBtn, &QPushButton::clicked, this, &rulesLineWidget::DevAreaAdd);
    connect(ui->delAreaDevBtn, &QPushButton::clicked, this, &rulesLineWidget::DevAreaDel);
    connect(ui->addZoneDevBtn, &QPushButton::clicked, this, &rulesLineWidget::DevZoneAdd);
    connect(ui->delZoneDevBtn, &QPushButton::clicked, this, &rulesLineWidget::DevZoneDel);
    connect(ui->addRelayAreaDevBtn, &QPushButton::clicked, this, &rulesLineWidget::RelayAreaAdd);
    connect(ui->delRelayAreaDevBtn, &QPushButton::clicked, this, &rulesLineWidget::RelayAreaDel);
    MapButtons(this, dirAreaButtons, &rulesLineWidget::DirAreaButtonPressed);
    MapButtons(this, loopButtons, &rulesLineWidget::DirZoneButtonPressed);
    MapButtons(this, relayAreaButtons, &rulesLineWidget::RelayAreaButtonPressed);
}

rulesLineWidget::~rulesLineWidget()
{
    // The configuration is not owned, only let go. Deleting ui frees the struct of pointers; the
    // widgets are children of the page and are destroyed with it.
    configuration = nullptr;
    delete ui;
}

// The rule indices are kept, so until a new rule is set the page refers to the same rule positions
// in the new configuration. The relay names must be replaced before the next RuleFill, which
// matches relays by these texts.
void rulesLineWidget::SetConfiguration(systemConfiguration* newConfiguration, deviceConfiguration::Type type)
{
    // Devices listed for an earlier configuration must not stay choosable.
    ClearSectionView(DirSection);
    ClearSectionView(RelaySection);
    relayNames = RelayNames(type);
    bound = true;
    configuration = newConfiguration;
}

// Empties the lists and marks only; the rules and the selected indices stay as they are.
void rulesLineWidget::ClearView()
{
    ClearSectionView(DirSection);
    ClearSectionView(RelaySection);
}

// An index outside 0..ruleCount - 1 becomes -1, which RuleFill answers by disabling and emptying
// the section. Before a configuration is bound the index is just remembered.
void rulesLineWidget::SetDirRule(int index)
{
    dirView.ruleIndex = index >= 0 && index < systemConfiguration::ruleCount ? index : -1;
    RuleFill(DirSection, true);
}

// RuleFill sets the state of the same box, so a state given here holds only until the section is
// next filled.
void rulesLineWidget::SetDirRuleEnabled(bool enabled)
{
    ui->dirGpBx->setEnabled(enabled);
}

void rulesLineWidget::SetRelayRule(int index)
{
    relayView.ruleIndex = index >= 0 && index < systemConfiguration::ruleCount ? index : -1;
    RuleFill(RelaySection, true);
}

void rulesLineWidget::SetRelayRuleEnabled(bool enabled)
{
    ui->relayGpBx->setEnabled(enabled);
}

void rulesLineWidget::Show()
{
    for (Section section : {DirSection, RelaySection}) {
        if (RuleSelected(section))
            RuleFill(section, false);
    }
}

void rulesLineWidget::DevAreaAdd()
{
    SourceAdd(DirAreas);
}

void rulesLineWidget::DevAreaDel()
{
    SourceDel(DirAreas);
}

void rulesLineWidget::DevZoneAdd()
{
    SourceAdd(DirLoops);
}

void rulesLineWidget::DevZoneDel()
{
    SourceDel(DirLoops);
}

void rulesLineWidget::RelayAreaAdd()
{
    SourceAdd(RelayAreas);
}

void rulesLineWidget::RelayAreaDel()
{
    SourceDel(RelayAreas);
}

void rulesLineWidget::DirDevNumChanged(QString value)
{
    TargetChanged(DirSection, value);
}

void rulesLineWidget::DirNumChanged(QString value)
{
    ItemChanged(DirSection, value);
}

void rulesLineWidget::RelayDevNumChanged(QString value)
{
    TargetChanged(RelaySection, value);
}

void rulesLineWidget::RelayNumChanged(QString value)
{
    ItemChanged(RelaySection, value);
}

void rulesLineWidget::DirDevAreaChanged(QString value)
{
    SourceChanged(DirAreas, value);
}

void rulesLineWidget::DirDevZoneChanged(QString value)
{
    SourceChanged(DirLoops, value);
}

void rulesLineWidget::RelayDevAreaChanged(QString value)
{
    SourceChanged(RelayAreas, value);
}

void rulesLineWidget::DirAreaButtonPressed(int index)
{
    SourceButtonPressed(DirAreas, index);
}

void rulesLineWidget::DirZoneButtonPressed(int index)
{
    SourceButtonPressed(DirLoops, index);
}

void rulesLineWidget::RelayAreaButtonPressed(int index)
{
    SourceButtonPressed(RelayAreas, index);
}

QList<rulesLineWidget::Kind> rulesLineWidget::KindsOf(Section section) const
{
    return section == DirSection ? QList<Kind>{DirAreas, DirLoops} : QList<Kind>{RelayAreas};
}

// Guards the edits. The accessors below neither check the configuration pointer nor the index, and
// cast the index to quint16, where -1 would turn into 65535, so call them only with a rule
// selected.
bool rulesLineWidget::RuleSelected(Section section) const
{
    return bound && configuration && (section == DirSection ? dirView : relayView).ruleIndex >= 0;
}

quint8 rulesLineWidget::TargetDevice(Section section) const
{
    const int i = (section == DirSection ? dirView : relayView).ruleIndex;
    return section == DirSection ? configuration->GetDirRule(quint16(i))->GetDevice()
                                 : configuration->GetRelayRule(quint16(i))->GetDevice();
}

void rulesLineWidget::SetTargetDevice(Section section, quint8 device)
{
    if (section == DirSection)
        configuration->GetDirRule(quint16(dirView.ruleIndex))->SetDevice(device);
    else
        configuration->GetRelayRule(quint16(relayView.ruleIndex))->SetDevice(device);
}

// One-based like the list texts; 0 means that no direction or relay is chosen.
quint8 rulesLineWidget::TargetItem(Section section) const
{
    return section == DirSection ? configuration->GetDirRule(quint16(dirView.ruleIndex))->GetDirection()
                                 : configuration->GetRelayRule(quint16(relayView.ruleIndex))->GetRelay();
}

void rulesLineWidget::SetTargetItem(Section section, quint8 item)
{
    if (section == DirSection)
        configuration->GetDirRule(quint16(dirView.ruleIndex))->SetDirection(item);
    else
        configuration->GetRelayRule(quint16(relayView.ruleIndex))->SetRelay(item);
}

// The slot is a place among the rule's sources, 0 to sourceCount - 1, and a device of 0 marks it
// free. In the rule's own accessors "Area" goes with what the page captions as zones, and "Zone"
// with loops.
quint8 rulesLineWidget::SourceDevice(Kind kind, int slot) const
{
    switch (kind) {
    case DirAreas:
        return configuration->GetDirRule(quint16(dirView.ruleIndex))->GetAreaSource(quint16(slot));
    case DirLoops:
        return configuration->GetDirRule(quint16(dirView.ruleIndex))->GetZoneSource(quint16(slot));
    default:
        return configuration->GetRelayRule(quint16(relayView.ruleIndex))->GetAreaSource(quint16(slot));
    }
}

quint32 rulesLineWidget::SourceMask(Kind kind, int slot) const
{
    switch (kind) {
    case DirAreas:
        return configuration->GetDirRule(quint16(dirView.ruleIndex))->GetAreaMask(quint16(slot));
    case DirLoops:
        return configuration->GetDirRule(quint16(dirView.ruleIndex))->GetZoneMask(quint16(slot));
    default:
        return configuration->GetRelayRule(quint16(relayView.ruleIndex))->GetAreaMask(quint16(slot));
    }
}

// Device and mask are written as a pair. Freeing a slot must zero the mask too, because SourceAdd
// hands on whatever mask the free slot holds, and leftover bits would become members of the next
// device.
void rulesLineWidget::SetSource(Kind kind, int slot, quint8 device, quint32 mask)
{
    const auto i = quint16(slot);
    switch (kind) {
    case DirAreas:
        configuration->GetDirRule(quint16(dirView.ruleIndex))->SetAreaSource(i, device);
        configuration->GetDirRule(quint16(dirView.ruleIndex))->SetAreaMask(i, mask);
        break;
    case DirLoops:
        configuration->GetDirRule(quint16(dirView.ruleIndex))->SetZoneSource(i, device);
        configuration->GetDirRule(quint16(dirView.ruleIndex))->SetZoneMask(i, mask);
        break;
    default:
        configuration->GetRelayRule(quint16(relayView.ruleIndex))->SetAreaSource(i, device);
        configuration->GetRelayRule(quint16(relayView.ruleIndex))->SetAreaMask(i, mask);
        break;
    }
}

// Finds the first slot with the device, or -1. Asked for device 0 it finds the first free slot,
// which is how SourceAdd uses it.
int rulesLineWidget::SourceSlot(Kind kind, quint8 device) const
{
    for (int i = 0; i < RuleSources::sourceCount; ++i) {
        if (SourceDevice(kind, i) == device)
            return i;
    }
    return -1;
}

// The item is one-based; a relay number beyond the names gives an empty text.
QString rulesLineWidget::ItemText(Section section, int item) const
{
    if (section == DirSection)
        return ListItems::Numbered(ListItems::directionPrefix, item);
    return relayNames.value(item - 1);
}

// A text that is no relay name gives indexOf -1 and so 0, the value for "nothing chosen". The
// placeholder entries rely on this.
int rulesLineWidget::ItemNumber(Section section, const QString& text) const
{
    if (section == DirSection)
        return ListItems::Number(ListItems::directionPrefix, text);
    return relayNames.indexOf(text) + 1;
}

// The slot is the device number less one and the item is one-based: direction 1 of device 3 is
// asked as slot 2, item 1, and read with GetDevice(2) and GetDir(0). A slot out of range offers
// nothing.
bool rulesLineWidget::ItemInUse(Section section, int slot, int item) const
{
    if (slot < 0 || slot >= deviceSlots)
        return false;
    deviceConfiguration* device = configuration->GetDevice(quint16(slot));
    if (section == DirSection)
        return device->GetDir(quint16(item - 1)).GetMode() != directionNotInUse;
    return device->GetRelayType(quint16(item - 1)) == fireRelay;
}

// Overwrites the kept handles, so call it only after DisconnectTargets or on a fresh view. A
// second call would leave the first links without a handle, and each change would be handled
// twice.
void rulesLineWidget::ConnectTargets(Section section)
{
    SectionView& view = View(section);
    if (section == DirSection)
        view.targetLinks = {connect(view.target, &QComboBox::currentTextChanged, this, &rulesLineWidget::DirDevNumChanged),
                            connect(view.items, &QComboBox::currentTextChanged, this, &rulesLineWidget::DirNumChanged)};
    else
        view.targetLinks = {
            connect(view.target, &QComboBox::currentTextChanged, this, &rulesLineWidget::RelayDevNumChanged),
            connect(view.items, &QComboBox::currentTextChanged, this, &rulesLineWidget::RelayNumChanged)};
}

// Removes just the links made by ConnectTargets, so RuleFill can move both lists without the moves
// being stored as edits.
void rulesLineWidget::DisconnectTargets(Section section)
{
    for (const QMetaObject::Connection& link : View(section).targetLinks)
        disconnect(link);
    View(section).targetLinks.clear();
}

// The devices of the installation, each once and in number order, whatever was listed before. Only
// shows: a device that left has left every rule with it.
void rulesLineWidget::ShowDeviceLists(Section section)
{
    const QStringList devices = ListItems::Items(ListItems::devicePrefix, configuration->GetDeviceMask());
    QList<QComboBox*> boxes{View(section).target};
    for (Kind kind : KindsOf(section))
        boxes << Sources(kind).candidates;
    for (QComboBox* box : boxes) {
        // RuleFill calls this while the target list is still connected. Without the blocker, a
        // rebuild that falls back to the placeholder would make TargetChanged wipe the rule's
        // target.
        const QSignalBlocker quiet(box);
        ListItems::Show(box, devicesFirst, devices);
    }
}

// Leaves ruleIndex and the rule itself alone; only what the widgets show is reset.
void rulesLineWidget::ClearSectionView(Section section)
{
    SectionView& view = View(section);
    view.sourcesOpen = false;
    CutToFirst(view.target, ListItems::noDevices);
    CutToFirst(view.items, view.noItems);
    for (Kind kind : KindsOf(section)) {
        CutToFirst(Sources(kind).sources, ListItems::noDevices);
        CutToFirst(Sources(kind).candidates, ListItems::noDevices);
        ShowNoSource(kind);
    }
}

// Showing a rule stores nothing: a target, item or source that the lists do not offer, half a rule
// included, stays in the rule until the user edits it.
void rulesLineWidget::RuleFill(Section section, bool anew)
{
    if (!bound)
        return;
    SectionView& view = View(section);
    if (view.ruleIndex < 0) {
        view.box->setEnabled(false);
        ClearSectionView(section);
        return;
    }
    view.box->setEnabled(true);
    ShowDeviceLists(section);
    // From here to ConnectTargets the target and item lists move freely. A stored target or item
    // that is not listed then shows as the placeholder and still stays in the rule.
    DisconnectTargets(section);
    // findText gives -1 for a device not listed, and 0 is the placeholder, so only a positive
    // index is a real target. With devices 1, 3 and 5 listed, target 3 is found at index 2.
    const int shown = TargetDevice(section) != 0 ? view.target->findText(DeviceEntry(TargetDevice(section))) : -1;
    const bool hasTarget = shown > 0;
    view.target->setCurrentIndex(hasTarget ? shown : 0);
    view.items->setEnabled(hasTarget);
    view.itemsLabel->setEnabled(hasTarget);
    // Reads the target from the list's current text, so the target must be set before this.
    FillItemList(section);
    const int item = TargetItem(section);
    const int itemIndex = item >= 1 && item <= view.itemCount ? view.items->findText(ItemText(section, item)) : -1;
    view.items->setCurrentIndex(itemIndex > 0 ? itemIndex : 0);
    // Sources open only when both target and item are really shown, not merely stored in the rule.
    EnableSources(section, hasTarget && ItemNumber(section, view.items->currentText()) > 0);
    ConnectTargets(section);
    // sourcesOpen was set just above by EnableSources, so closed sources are listed as if anew, on
    // their first entry.
    for (Kind kind : KindsOf(section))
        ListSources(kind, 1, anew || !view.sourcesOpen);
}

// Sorts numbers rather than texts, so device 10 comes after device 2. Free slots are skipped and
// repeats merged: slots holding 5, 0, 2, 5 give the entries for 2 and 5.
QStringList rulesLineWidget::SourceEntries(Kind kind) const
{
    QList<int> devices;
    for (int i = 0; i < RuleSources::sourceCount; ++i) {
        const int device = SourceDevice(kind, i);
        if (device != 0 && !devices.contains(device))
            devices << device;
    }
    std::sort(devices.begin(), devices.end());
    QStringList entries;
    for (int device : qAsConst(devices))
        entries << DeviceEntry(device);
    return entries;
}

// Where the shown source goes, or the rule is shown anew, the entry at the fallback (or the last)
// is shown; the buttons show what the source shown then holds.
void rulesLineWidget::ListSources(Kind kind, int fallback, bool anew)
{
    QComboBox* sources = Sources(kind).sources;
    // Must be read before the list is rebuilt; it tells a source that has gone from a list that
    // stood on the placeholder all along.
    const bool shown = sources->currentIndex() > 0;
    {
        const QSignalBlocker quiet(sources);
        ListItems::Show(sources, devicesFirst, SourceEntries(kind));
        // With sources 2, 5 and 7 at indices 1 to 3, deleting the shown 5 with fallback 2 shows 7.
        // Deleting the shown 7 with fallback 3 leaves a count of 3, so the index is cut to 2 and 5
        // is shown. With no sources left it comes to 0, the placeholder.
        if (anew || (shown && sources->currentIndex() == 0))
            sources->setCurrentIndex(qMin(fallback, sources->count() - 1));
    }
    // Called directly because the signals were blocked, and because the buttons need refreshing
    // even when the text stays the same.
    SourceChanged(kind, sources->currentText());
}

// Not quiet: the rule shown loses the item it points at where the target device has it no more.
void rulesLineWidget::FillItemList(Section section)
{
    SectionView& view = View(section);
    const int target = DeviceNumber(view.target->currentText());
    QStringList items;
    // Without a target the loop does not run and the list holds only its placeholder.
    for (int item = 1; target != 0 && item <= view.itemCount; ++item) {
        if (ItemInUse(section, target - 1, item))
            items << ItemText(section, item);
    }
    ListItems::Show(view.items, {view.noItems, ListItems::nothingChosen}, items);
}

// Handles the user's choice of target. Choosing none clears the target but leaves the rule's
// sources stored, closed to editing; choosing a device refills the items and takes that device out
// of the sources.
void rulesLineWidget::TargetChanged(Section section, const QString& value)
{
    if (!RuleSelected(section))
        return;
    SectionView& view = View(section);
    const int target = DeviceNumber(value);
    if (target == 0) {
        SetTargetDevice(section, 0);
        // Leaving a chosen item here emits a change, and ItemChanged stores item 0 in the rule. If
        // the list already stood on the placeholder nothing is emitted, so the sources are closed
        // explicitly below.
        view.items->setCurrentIndex(0);
        view.items->setEnabled(false);
        view.itemsLabel->setEnabled(false);
        SetSourcesEnabled(section, false);
        return;
    }
    SetTargetDevice(section, quint8(target));
    FillItemList(section);
    // An item that stays chosen through the refill emits no change, so ItemChanged would not open
    // the sources.
    if (ItemNumber(section, view.items->currentText()) > 0)
        SetSourcesEnabled(section, true);
    view.items->setEnabled(true);
    view.itemsLabel->setEnabled(true);
    // A device may not be both target and source of a rule. SourceAdd refuses such a pair from the
    // other side.
    DropFromSources(section, quint8(target));
}

// Any placeholder text gives item 0, which is stored and closes the sources. A real item opens
// them only if a target device is shown as well.
void rulesLineWidget::ItemChanged(Section section, const QString& value)
{
    if (!RuleSelected(section))
        return;
    const int item = ItemNumber(section, value);
    SetTargetItem(section, quint8(item));
    if (item == 0)
        SetSourcesEnabled(section, false);
    else if (DeviceNumber(View(section).target->currentText()) > 0)
        SetSourcesEnabled(section, true);
}

// The flag must be set first: ListSources ends in SourceChanged, which reads sourcesOpen to enable
// or disable the button group.
void rulesLineWidget::SetSourcesEnabled(Section section, bool enabled)
{
    EnableSources(section, enabled);
    for (Kind kind : KindsOf(section))
        ListSources(kind, 1, !enabled);
}

// The button groups are not among these controls. SourceChanged governs them, since they also
// depend on whether a source device is shown.
void rulesLineWidget::EnableSources(Section section, bool enabled)
{
    View(section).sourcesOpen = enabled;
    QList<QWidget*> controls;
    if (section == DirSection)
        controls = {ui->areaDirRuleLabel, ui->zoneDirRuleLabel, ui->addAreDevLabel, ui->addZoneDevLabel,
                    ui->addAreaDevBtn, ui->addZoneDevBtn, ui->delAreaDevBtn, ui->delZoneDevBtn};
    else
        controls = {ui->relaySourceLabel, ui->addRelayAreaDevLabel, ui->addRelayAreaDevBtn, ui->delRelayAreaDevBtn};
    for (Kind kind : KindsOf(section))
        controls << Sources(kind).sources << Sources(kind).candidates;
    for (QWidget* control : controls)
        control->setEnabled(enabled);
}

// The target leaving a kind's sources shows the next source the rule holds, whatever the list
// showed: it may have stood on none while the sources were closed.
void rulesLineWidget::DropFromSources(Section section, quint8 device)
{
    for (Kind kind : KindsOf(section)) {
        bool dropped = false;
        // Runs through all slots without stopping at the first match, so a device held twice is
        // removed completely.
        for (int i = 0; i < RuleSources::sourceCount; ++i) {
            if (SourceDevice(kind, i) == device) {
                SetSource(kind, i, 0, 0);
                dropped = true;
            }
        }
        // An untouched kind is listed again too, but keeps the source it was showing.
        ListSources(kind, 1, dropped);
    }
}

void rulesLineWidget::SourceAdd(Kind kind)
{
    const SourceView& view = Sources(kind);
    if (!RuleSelected(view.section))
        return;
    const QString candidate = view.candidates->currentText();
    // The first failed check supplies the message, and the rule is not touched. The list count
    // includes the placeholder, so a full list has sourceCount + 1 entries. The free slot is
    // checked separately because repeated devices are listed once, which lets the slots run out
    // before the list looks full.
    QString refusal;
    if (view.candidates->currentIndex() == 0)
        refusal = "Выберите прибор, который нужно добавить.";
    else if (candidate == View(view.section).target->currentText())
        refusal = "Выбранный прибор совпадает с прибором-назначением.";
    else if (view.sources->findText(candidate) >= 0)
        refusal = "Выбранный прибор уже используется.";
    else if (view.sources->count() > RuleSources::sourceCount || SourceSlot(kind, 0) < 0)
        refusal = "Использовано максимальное количество приборов (10).";
    if (!refusal.isEmpty()) {
        emit MessageRequest(refusedHeader, refusal);
        return;
    }
    const int slot = SourceSlot(kind, 0);
    // Read before the rule and list change. When nothing was shown, the fallback is the new
    // device's place among the sorted entries plus one for the placeholder: adding 5 next to 2 and
    // 7 gives 1 + 1 = 2.
    const bool noneShown = view.sources->currentIndex() == 0;
    SetSource(kind, slot, quint8(DeviceNumber(candidate)), SourceMask(kind, slot));
    // A list that showed no device shows the one added, open to marking its zones or loops, as a
    // rule shown anew shows its source; one that showed a device goes on showing it.
    ListSources(kind, noneShown ? int(SourceEntries(kind).indexOf(candidate)) + 1 : 0, noneShown);
}

// Removes the device picked in the candidates list, which need not be the source currently shown.
void rulesLineWidget::SourceDel(Kind kind)
{
    const SourceView& view = Sources(kind);
    if (!RuleSelected(view.section))
        return;
    const QString candidate = view.candidates->currentText();
    if (view.candidates->currentIndex() == 0) {
        emit MessageRequest(refusedHeader, "Выберите прибор, который нужно удалить.");
        return;
    }
    const int listed = view.sources->findText(candidate);
    // Covers both -1, not found, and 0, the placeholder.
    if (listed < 1) {
        emit MessageRequest(refusedHeader, "Выбранный прибор не используется.");
        return;
    }
    const int slot = SourceSlot(kind, quint8(DeviceNumber(candidate)));
    if (slot >= 0)
        SetSource(kind, slot, 0, 0);
    // The shown index serves as the fallback, so if the shown source was the one removed, its
    // neighbour takes its place.
    ListSources(kind, view.sources->currentIndex(), false);
}

// Only displays, never stores. Runs on the list's signal and directly from ListSources, so it must
// cope with being called again for the same device.
void rulesLineWidget::SourceChanged(Kind kind, const QString& value)
{
    const SourceView& view = Sources(kind);
    if (!RuleSelected(view.section))
        return;
    const int device = DeviceNumber(value);
    // Also keeps device - 1 within the configuration's device slots for the calls below.
    if (device < 1 || device > deviceSlots) {
        ShowNoSource(kind);
        view.group->setEnabled(false);
        return;
    }
    view.group->setEnabled(View(view.section).sourcesOpen);
    if (kind == DirLoops) {
        for (int j = 0; j < buttonCount; ++j)
            UpdateLoopButton(device - 1, j);
    } else {
        UpdateAreaButtons(kind, device - 1);
    }
    ShowMembers(kind, device);
}

// No source device shown, the buttons describe no device's zones or loops: the plain captions,
// unmarked, whichever source was shown before.
void rulesLineWidget::ShowNoSource(Kind kind)
{
    const QList<QPushButton*>& buttons = Sources(kind).buttons;
    for (int j = 0; j < buttons.size(); ++j) {
        ButtonMark::Set(buttons[j], defaultColor);
        // Lifts the per-button state left by the device shown before; SourceChanged disables the
        // group as a whole instead.
        buttons[j]->setEnabled(true);
        // Zone captions do not depend on the device, so only loop buttons need their text put
        // back.
        if (kind == DirLoops)
            buttons[j]->setText(LoopText(j));
    }
}

QString rulesLineWidget::LoopText(int loop) const
{
    return loopWord + " " + QString::number(loop + 1);
}

// Bit j of the mask belongs to button j: mask 5, binary 101, marks the first and third buttons. A
// device missing from the rule counts as mask 0 and leaves them all unmarked.
void rulesLineWidget::ShowMembers(Kind kind, int device)
{
    const int slot = SourceSlot(kind, quint8(device));
    const quint32 mask = slot >= 0 ? SourceMask(kind, slot) : 0;
    for (int j = 0; j < buttonCount; ++j)
        ButtonMark::Set(Sources(kind).buttons[j], (mask >> j) & 1u ? memberColor : defaultColor);
}

// Toggles one zone or loop of the source shown. The button's colour decides the direction, not the
// mask, so the marks must match the rule beforehand, which ShowMembers sees to.
void rulesLineWidget::SourceButtonPressed(Kind kind, int index)
{
    const SourceView& view = Sources(kind);
    if (!RuleSelected(view.section) || index < 0 || index >= buttonCount)
        return;
    const int device = DeviceNumber(view.sources->currentText());
    const int slot = device > 0 ? SourceSlot(kind, quint8(device)) : -1;
    if (slot < 0)
        return;
    QPushButton* button = view.buttons[index];
    const bool member = ButtonMark::Get(button) == memberColor;
    // Index 2 gives bit 4: an unmarked button turns mask 1 into 5, a marked one turns 5 back into
    // 1. The other bits are kept, including those of buttons that cannot be pressed.
    const quint32 bit = 1u << index;
    const quint32 mask = SourceMask(kind, slot);
    SetSource(kind, slot, quint8(device), member ? mask & ~bit : mask | bit);
    ButtonMark::Set(button, member ? defaultColor : memberColor);
}

// A button that cannot be chosen keeps the bit the rule holds: only an edit that takes a zone or
// loop away drops it, and the configuration carries that to every rule.
void rulesLineWidget::UpdateAreaButtons(Kind kind, int slot)
{
    // Here the slot is the device's zero-based place in the configuration, not a place among the
    // rule's sources.
    const deviceConfiguration* device = configuration->GetDevice(quint16(slot));
    const quint32 used = device->GetAddrZones()->GetUsedAreas();
    // A zone can be chosen if the device has it as an area or if its bit is set in the areas its
    // addressable zones use; either is enough.
    for (int j = 0; j < buttonCount; ++j)
        Sources(kind).buttons[j]->setEnabled(device->GetAreas()->Exists(quint16(j)) || ((used >> j) & 1u));
}

// Slot and loop are zero-based, and the loop indexes both the device's settings and loopButtons.
// The caption is built afresh from LoopText each time, so nothing from the device shown before
// remains.
void rulesLineWidget::UpdateLoopButton(int slot, int loop)
{
    const deviceConfiguration& device = *configuration->GetDevice(quint16(slot));
    const ZoneSettings& settings = device.GetZones()->at(loop);
    const bool offered = BoardLoops::Offers(device, device.GetType(), loop);
    QPushButton* button = loopButtons[loop];
    button->setText(LoopText(loop) + " " + LoopCaption::Suffix(settings, offered));
    // A loop that is not offered still gets its caption, but its button stays disabled.
    button->setEnabled(offered && DeviceOffer::RuleSourceLoop({settings.GetType(), settings.GetMode(), offered}));
}
