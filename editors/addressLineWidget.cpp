/*
 * Runs the page on which a user lists devices and panels and gives each slot a 12-byte ID. Devices
 * and panels share one set of routines: a Column bundles the widgets, text lists and configuration
 * accessors of one side, and the routines reach everything through it. SetConfiguration binds the
 * model and fills the page. After that a button or row list writes to the configuration first,
 * then the cached ID texts, the row lists and the ID box are rebuilt from it. Selector changes and
 * slot masks go out as signals. The helpers that read the configuration mostly expect it to be
 * bound, so the entry points check it.
 */
#include "editors/addressLineWidget.h"

#include "editors/ListItems.h"
#include "model/systemConfiguration.h"
#include "ui_addressLineWidget.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSignalMapper>

namespace {

constexpr int deviceSlots = systemConfiguration::deviceSlots;
constexpr int basePiuSlots = systemConfiguration::basePiuCount;
// Panel slots form one range: the base panels take 0 to basePiuSlots - 1 and the automatic panels
// follow. Slot arithmetic in the helpers below and in the two panel add slots depends on this
// order.
constexpr int piuSlots = systemConfiguration::basePiuCount + systemConfiguration::autPiuCount;
constexpr int rowHeight = 25;
constexpr int rowListWidth = 340;
constexpr int foundFieldWidth = 360;
constexpr int gridSpacing = 6;
constexpr int idTextDigits = 2;

// Twelve pairs of hexadecimal digits, split by the same blank that IdToText writes and TextToId
// splits on. The three have to change together.
const char* const idMask = "HH HH HH HH HH HH HH HH HH HH HH HH";
// Written in the form IdToText produces, so that it fits the input mask when the ID box shows a
// slot without a present ID.
const QString unsetIdText = QStringLiteral("ff ff ff ff ff ff ff ff ff ff ff ff");
// The entry at position 0 of each row list; TableChanged takes that position as a request to clear
// the slot's ID.
const QString noIdEntry = QStringLiteral("ID не назначен");
const QString noneFoundText = QStringLiteral("ID не найдены.");

const QString basePiuPrefix = QStringLiteral("ПИУ-Б ");
// Cyrillic А in the selector, Latin A in the table row label below.
const QString autPiuPrefix = QStringLiteral("ПИУ-А ");
const QString devicesAbsent = QStringLiteral("Приборы отсутствуют");
const QString piusAbsent = QStringLiteral("Панели отсутствуют");
const QString piuNotChosen = QStringLiteral("Панель не выбрана");
const QString noConfigurations = QStringLiteral("Конфигурации отсутствуют");
// Texts DeviceChanged takes as "no device chosen". The empty text is among them, so an empty value
// also leads back to entry 0.
const QStringList noDeviceTexts{ListItems::noDevices, ListItems::notChosen, ListItems::deviceNotChosen, devicesAbsent,
                                QString()};

QString DeviceEntry(int slot)
{
    return ListItems::Item(ListItems::devicePrefix, slot);
}

// Automatic panels are numbered from their own start: slot basePiuSlots is passed on as 0, just as
// the first base panel is. PiuSlot is the inverse and has to follow any change here.
QString PiuEntry(int slot)
{
    return slot < basePiuSlots ? ListItems::Item(basePiuPrefix, slot) : ListItems::Item(autPiuPrefix, slot - basePiuSlots);
}

// Numbers count from one within each kind: slot 0 becomes "Панель 1Б" and slot basePiuSlots
// becomes "Панель 1A".
QString PiuRowLabel(int slot)
{
    return slot < basePiuSlots ? QStringLiteral("Панель %1Б").arg(slot + 1)
                               : QStringLiteral("Панель %1A").arg(slot - basePiuSlots + 1);
}

// The slot a selector entry names, or -1 for any other text.
int DeviceSlot(const QString& text)
{
    if (!text.startsWith(ListItems::devicePrefix))
        return -1;
    const int number = ListItems::Number(ListItems::devicePrefix, text);
    // Entries count from one and slots from zero, so number 1 gives slot 0 and number deviceSlots
    // gives the last slot; 0 and deviceSlots + 1 both give -1.
    return number >= 1 && number <= deviceSlots ? number - 1 : -1;
}

// The prefix decides the kind, and each kind has its own upper bound. Automatic number 1 becomes 1
// - 1 + basePiuSlots, the first slot after the base panels; without the bound a too large base
// number would land on an automatic slot.
int PiuSlot(const QString& text)
{
    if (text.startsWith(basePiuPrefix)) {
        const int number = ListItems::Number(basePiuPrefix, text);
        return number >= 1 && number <= basePiuSlots ? number - 1 : -1;
    }
    if (text.startsWith(autPiuPrefix)) {
        const int number = ListItems::Number(autPiuPrefix, text);
        return number >= 1 && number <= piuSlots - basePiuSlots ? number - 1 + basePiuSlots : -1;
    }
    return -1;
}

bool IsPresent(const QByteArray& id)
{
    // An ID of the wrong length counts as not present, and the length is tested before the bytes
    // are looked at.
    return id.size() == systemConfiguration::idBytes && systemConfiguration::IsIdPresent(id);
}

// The row list entry as the ID it names.
QByteArray TextToId(const QString& text)
{
    // Each blank-separated part gives one byte, so "0a ff" becomes the two bytes 0x0A and 0xFF. A
    // part that is not hexadecimal parses to 0 and still adds a byte; the length therefore follows
    // the number of parts.
    QByteArray id;
    for (const QString& part : text.split(' '))
        id.append(char(part.toUInt(nullptr, 16) & 0xFF));
    return id;
}

int SetBits(const QBitArray& mask, int slotCount)
{
    int count = 0;
    // The loop stops at the shorter of the two lengths, since testBit must not be called beyond
    // the end of the mask.
    for (int i = 0; i < slotCount && i < mask.size(); ++i)
        count += mask.testBit(i) ? 1 : 0;
    return count;
}

}

// Everything the shared routines need to know about one side. It owns nothing: it holds pointers
// and references into the widget, so it is cheap to build for each call but must not outlive the
// page.
struct addressLineWidget::Column
{
    int slotCount;
    // Inverse of entryOf: turns a selector text back into a slot and gives -1 for a text that
    // names none.
    int (*slotOf)(const QString&);
    QString (*entryOf)(int);
    QComboBox* selector;
    QString chosenNothing;
    QString nothingThere;
    QLabel* counter;
    QString countText;
    QWidget* deleteButton;
    QWidget* tableGroup;
    QWidget* idLabel;
    QWidget* changeButton;
    // Lets Delete, which knows only the column, run the count update that emits the signal of the
    // right side.
    void (addressLineWidget::*updateCount)();
    // The lists are references, so a routine given a const Column can still change their content;
    // const covers only the binding.
    QList<QLabel*>& rowLabels;
    QStringList& idTexts;
    QStringList& readIdTexts;
    QList<QComboBox*>& rowLists;
    QList<QLabel*>& foundLabels;
    QList<QLineEdit*>& foundFields;
    QSignalMapper* rowMapper;
    QLineEdit* idField;
    // The stored IDs are the ones edited here; the read IDs are only displayed and offered as
    // choices. Both getters have the same type, so RefreshIdTexts can pick one at run time.
    QByteArray (systemConfiguration::*storedId)(quint16) const;
    QByteArray (systemConfiguration::*readId)(quint16) const;
    void (systemConfiguration::*storeId)(const QByteArray&, quint16);
    void (systemConfiguration::*clearId)(quint16);
    const QBitArray& (systemConfiguration::*mask)() const;
    void (systemConfiguration::*setPresent)(quint16, bool);
    // What records of the installation make of a slot just listed; none where no record names what a
    // slot holds (a panel's lines are its own).
    void (systemConfiguration::*carryAdd)(quint16);
};

addressLineWidget::addressLineWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::addressLineWidget)
    , deviceRowMapper(new QSignalMapper(this))
    , piuRowMapper(new QSignalMapper(this))
{
    // Has to come first, because the rows below are built into scroll areas that setupUi creates.
    ui->setupUi(this);
    // RefreshIdTexts and ShowFound assign by index and never append, so the entries have to exist
    // beforehand.
    for (QStringList* texts : {&deviceIdTexts, &readDeviceIdTexts, &piuIdTexts, &readPiuIdTexts}) {
        for (int i = 0; i < deviceSlots; ++i)
            texts->append(QString());
    }
    BuildRows(ui->devTableScroll, "device", deviceSlots, deviceRowLabels, deviceRowLists, deviceRowMapper,
              DeviceEntry);
    BuildRows(ui->piuTableScroll, "piu", piuSlots, piuRowLabels, piuRowLists, piuRowMapper, PiuRowLabel);
    BuildFoundRows(ui->foundDevScroll, "foundDevice", deviceSlots, foundDeviceLabels, foundDeviceFields);
    BuildFoundRows(ui->foundPiuScroll, "foundPiu", piuSlots, foundPiuLabels, foundPiuFields);
    // Connected before a configuration is bound; TableChanged returns at once while there is none.
    ConnectRowMappers(true);
    ui->devIDTxtBx->setInputMask(idMask);
    ui->piuIDTxtBx->setInputMask(idMask);
}

addressLineWidget::~addressLineWidget()
{
    // Frees only the form description. The widgets are children of this page and go with it, and
    // the bound configuration is not deleted here.
    delete ui;
}

// Makes one label and one ID list per slot and appends them in slot order, so an index into labels
// or lists is the slot number. The other methods rely on that.
void addressLineWidget::BuildRows(QScrollArea* area, const QString& name, int slotCount, QList<QLabel*>& labels,
                                  QList<QComboBox*>& lists, QSignalMapper* mapper,
                                  const std::function<QString(int)>& label)
{
    // Built inside the area, not moved into it: a move walks every row once more.
    auto* frame = new QFrame(area->viewport());
    auto* grid = new QGridLayout(frame);
    // The group box frames the rows already; a second margin would cut the IDs short.
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(gridSpacing);
    for (int s = 0; s < slotCount; ++s) {
        auto* row = new QHBoxLayout;
        auto* rowLabel = new QLabel(label(s), frame);
        rowLabel->setObjectName(name + "RowLabel" + QString::number(s));
        rowLabel->setMinimumHeight(rowHeight);
        auto* list = new QComboBox(frame);
        list->setObjectName(name + "RowList" + QString::number(s));
        list->setMinimumSize(rowListWidth, rowHeight);
        // The IDs are as wide as the font makes them: the list takes the room of its longest.
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        list->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        // Added before the connection below is made, so filling the list does not reach the
        // mapper.
        list->addItem(noIdEntry);
        row->addWidget(rowLabel);
        row->addWidget(list);
        grid->addLayout(row, s, 0);
        // The mapper swaps the changed text for the row number set in the next line, so a single
        // slot can serve the lists of a whole side.
        connect(list, &QComboBox::currentTextChanged, mapper, QOverload<>::of(&QSignalMapper::map));
        mapper->setMapping(list, s);
        labels.append(rowLabel);
        lists.append(list);
    }
    area->setWidget(frame);
}

// Makes the read-only rows for the IDs that were read. Apart from the first field they start
// hidden, and ShowFound reveals a row once its slot has a present ID.
void addressLineWidget::BuildFoundRows(QScrollArea* area, const QString& name, int slotCount, QList<QLabel*>& labels,
                                       QList<QLineEdit*>& fields)
{
    // Built inside the area, not moved into it: a move walks every row once more.
    auto* frame = new QFrame(area->viewport());
    auto* grid = new QGridLayout(frame);
    // The group box frames the rows already; a second margin would cut the IDs short.
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(gridSpacing);
    grid->setAlignment(Qt::AlignTop);
    for (int s = 0; s < slotCount; ++s) {
        auto* row = new QHBoxLayout;
        row->setAlignment(Qt::AlignTop);
        auto* rowLabel = new QLabel(QStringLiteral("ID %1:").arg(s + 1), frame);
        rowLabel->setObjectName(name + "Label" + QString::number(s));
        rowLabel->setMinimumHeight(rowHeight);
        rowLabel->hide();
        auto* field = new QLineEdit(frame);
        field->setObjectName(name + "Field" + QString::number(s));
        field->setMinimumSize(foundFieldWidth, rowHeight);
        field->setEnabled(false);
        field->setReadOnly(true);
        // Field 0 doubles as the message line, so it stays visible while nothing has been found.
        if (s == 0)
            field->setText(noneFoundText);
        else
            field->hide();
        row->addWidget(rowLabel);
        row->addWidget(field);
        grid->addLayout(row, s, 0);
        labels.append(rowLabel);
        fields.append(field);
    }
    area->setWidget(frame);
}

// The values are matched to the fields of Column by position alone. Several neighbours share a
// type, such as the two ID text lists or the stored and read getters, so swapping them would
// compile and silently mix up the data.
addressLineWidget::Column addressLineWidget::DeviceColumn()
{
    return {deviceSlots,
            DeviceSlot,
            DeviceEntry,
            ui->devCmBx,
            ListItems::deviceNotChosen,
            devicesAbsent,
            ui->devCountLabel,
            QStringLiteral("Активных приборов: %1"),
            ui->delDevBtn,
            ui->devTableGpBx,
            ui->devIDLabel,
            ui->changeDevBtn,
            &addressLineWidget::UpdateDeviceCount,
            deviceRowLabels,
            deviceIdTexts,
            readDeviceIdTexts,
            deviceRowLists,
            foundDeviceLabels,
            foundDeviceFields,
            deviceRowMapper,
            ui->devIDTxtBx,
            &systemConfiguration::GetDeviceId,
            &systemConfiguration::GetReadDeviceId,
            &systemConfiguration::SetDeviceId,
            &systemConfiguration::ClearDeviceId,
            &systemConfiguration::GetDeviceMask,
            &systemConfiguration::SetDevice,
            &systemConfiguration::CarryAddedDevice};
}

// Same order as in DeviceColumn. The final nullptr means that nothing is carried over for an added
// panel; Add tests for it before the call.
addressLineWidget::Column addressLineWidget::PiuColumn()
{
    return {piuSlots,
            PiuSlot,
            PiuEntry,
            ui->piuCmBx,
            piuNotChosen,
            piusAbsent,
            ui->piuCountLabel,
            QStringLiteral("Активных пиу: %1"),
            ui->deletePiuBtn,
            ui->piuTableGpBx,
            ui->piuIdLabel,
            ui->changePiuBtn,
            &addressLineWidget::UpdatePiuCount,
            piuRowLabels,
            piuIdTexts,
            readPiuIdTexts,
            piuRowLists,
            foundPiuLabels,
            foundPiuFields,
            piuRowMapper,
            ui->piuIDTxtBx,
            &systemConfiguration::GetPiuId,
            &systemConfiguration::GetReadPiuId,
            &systemConfiguration::SetPiuId,
            &systemConfiguration::ClearPiuId,
            &systemConfiguration::GetPiuMask,
            &systemConfiguration::SetPiu,
            nullptr};
}

// Disconnecting a link that does not exist does no harm, so calling this with false and then true
// leaves exactly one connection per button, whatever the state before.
void addressLineWidget::ConnectButtons(bool on)
{
    const auto link = [this, on](QPushButton* button, void (addressLineWidget::*slot)()) {
        if (on)
            connect(button, &QPushButton::clicked, this, slot);
        else
            disconnect(button, &QPushButton::clicked, this, slot);
    };
    link(ui->addDevBtn, &addressLineWidget::DeviceAdd);
    link(ui->delDevBtn, &addressLineWidget::DeviceDel);
    link(ui->changeDevBtn, &addressLineWidget::DevIDChange);
    link(ui->addPiuBaseBtn, &addressLineWidget::PiuBaseAdd);
    link(ui->addPiuAutBtn, &addressLineWidget::PiuAutomaticAdd);
    link(ui->deletePiuBtn, &addressLineWidget::PiuDel);
    link(ui->changePiuBtn, &addressLineWidget::PiuIDChange);
}

void addressLineWidget::ConnectRowMappers(bool on)
{
    if (on) {
        connect(deviceRowMapper, &QSignalMapper::mappedInt, this, &addressLineWidget::DevTableChanged);
        connect(piuRowMapper, &QSignalMapper::mappedInt, this, &addressLineWidget::PiuTableChanged);
    } else {
        disconnect(deviceRowMapper, &QSignalMapper::mappedInt, this, &addressLineWidget::DevTableChanged);
        disconnect(piuRowMapper, &QSignalMapper::mappedInt, this, &addressLineWidget::PiuTableChanged);
    }
}

QString addressLineWidget::IdToText(const QByteArray& id, const QString& fallback)
{
    // The caller picks the fallback: the text lists take the row of ff pairs, while ShowIdLists
    // passes an empty text to recognise slots without an ID.
    if (!IsPresent(id))
        return fallback;
    return QString::fromLatin1(id.toHex(' '));
}

// Disconnects first, fills the widgets from the configuration, connects again and finally runs the
// selector slots by hand. With the links still in place, filling would be handled as user input,
// and a second binding would make each slot run twice.
void addressLineWidget::SetConfiguration(systemConfiguration* bound, deviceConfiguration::Type type, bool panels)
{
    // Only the pointer is kept, so the configuration has to live until Reset or the next binding.
    configuration = bound;
    deviceType = type;
    panelsAvailable = panels;

    ConnectButtons(false);
    disconnect(ui->devCmBx, &QComboBox::currentTextChanged, this, &addressLineWidget::FormDeviceRequest);
    disconnect(ui->devCmBx, &QComboBox::currentTextChanged, this, &addressLineWidget::DeviceChanged);
    disconnect(ui->piuCmBx, &QComboBox::currentTextChanged, this, &addressLineWidget::FormPiuRequest);
    disconnect(ui->piuCmBx, &QComboBox::currentTextChanged, this, &addressLineWidget::PiuChanged);
    ConnectRowMappers(false);

    const Column devices = DeviceColumn();
    const Column pius = PiuColumn();
    for (const Column* column : {&devices, &pius})
        ShowFound(*column);
    // Both text lists have to be current before the selector slots run at the end, because
    // ShowChosenId takes the ID box text from the stored ones.
    for (bool read : {true, false}) {
        RefreshIdTexts(devices, read);
        RefreshIdTexts(pius, read);
    }
    for (const Column* column : {&devices, &pius})
        ShowIdLists(*column);
    UpdateControlsState();

    ListSelector(devices);
    ListSelector(pius);
    // Run again after the selectors were listed, since UpdateCount also sets the wording of their
    // first entry.
    UpdateDeviceCount();
    UpdatePiuCount();
    UpdateSelectionState(false);

    ConnectButtons(true);
    ConnectRowMappers(true);
    // The device side starts with nothing chosen, the panel side with its first listed panel. An
    // entry count of 1 means that only the placeholder is there.
    ui->devCmBx->setCurrentIndex(0);
    if (ui->piuCmBx->count() > 1)
        ui->piuCmBx->setCurrentIndex(1);
    // Qt runs slots in the order they were connected, so the request signal goes out before the
    // page updates its own controls.
    connect(ui->devCmBx, &QComboBox::currentTextChanged, this, &addressLineWidget::FormDeviceRequest);
    connect(ui->devCmBx, &QComboBox::currentTextChanged, this, &addressLineWidget::DeviceChanged);
    connect(ui->piuCmBx, &QComboBox::currentTextChanged, this, &addressLineWidget::FormPiuRequest);
    connect(ui->piuCmBx, &QComboBox::currentTextChanged, this, &addressLineWidget::PiuChanged);

    // The indexes were set before the connections existed, so the slots are called here in the
    // same order a user's choice would run them.
    const QString device = ui->devCmBx->currentText();
    FormDeviceRequest(device);
    DeviceChanged(device);
    const QString piu = ui->piuCmBx->currentText();
    FormPiuRequest(piu);
    PiuChanged(piu);
}

void addressLineWidget::Reset()
{
    ConnectButtons(false);
    disconnect(ui->devCmBx, &QComboBox::currentTextChanged, this, &addressLineWidget::FormDeviceRequest);
    disconnect(ui->piuCmBx, &QComboBox::currentTextChanged, this, &addressLineWidget::PiuChanged);
    ConnectRowMappers(false);

    ui->devCmBx->clear();
    ui->devCmBx->addItem(devicesAbsent);
    ui->piuCmBx->clear();
    ui->piuCmBx->addItem(piusAbsent);
    ui->devIDTxtBx->clear();
    ui->piuIDTxtBx->clear();
    foundDeviceFields[0]->setText(noneFoundText);
    foundPiuFields[0]->setText(noneFoundText);
    // From here on the count updates, adds, deletes and ID edits return without doing anything
    // until the next binding.
    configuration = nullptr;
    panelsAvailable = false;
}

// Rewrites one side's cached texts from the configuration, which must be bound. Call it after a
// change of IDs and before ShowChosenId, which reads the cache and not the configuration.
void addressLineWidget::RefreshIdTexts(const Column& column, bool read)
{
    QStringList& texts = read ? column.readIdTexts : column.idTexts;
    const auto id = read ? column.readId : column.storedId;
    for (int s = 0; s < column.slotCount; ++s)
        texts[s] = IdToText((configuration->*id)(quint16(s)), unsetIdText);
}

void addressLineWidget::ShowFound(const Column& column)
{
    for (int s = 0; s < column.slotCount; ++s) {
        const QByteArray id = (configuration->*column.readId)(quint16(s));
        QLineEdit* field = column.foundFields[s];
        if (IsPresent(id)) {
            column.readIdTexts[s] = IdToText(id, unsetIdText);
            column.foundLabels[s]->show();
            field->show();
            field->setEnabled(true);
            field->setText(column.readIdTexts[s]);
        } else {
            field->setEnabled(false);
            // Row 0 stays in view even without an ID, because its field carries the message that
            // nothing was found.
            if (s > 0) {
                column.foundLabels[s]->hide();
                field->hide();
            }
        }
    }
}

void addressLineWidget::ResetFound(const Column& column)
{
    for (int s = 0; s < column.slotCount; ++s) {
        column.foundLabels[s]->hide();
        column.foundFields[s]->setEnabled(false);
        // Leaves just the first field visible, the state BuildFoundRows starts with.
        column.foundFields[s]->setVisible(s == 0);
    }
    column.foundFields[0]->setText(noneFoundText);
}

// Every row offers the IDs the configuration holds, in slot order, then those the bus gave, each
// once, and shows the ID its own slot holds: the lists are built from the IDs held now whenever one
// changes, so that none keeps offering an ID that was replaced.
void addressLineWidget::ShowIdLists(const Column& column)
{
    QStringList entries;
    // Stored IDs go first and the read ones add only what is new: with A and B stored and B and C
    // read, the entries are A, B, C.
    for (const auto id : {column.storedId, column.readId}) {
        for (int s = 0; s < column.slotCount; ++s) {
            const QString text = IdToText((configuration->*id)(quint16(s)), QString());
            if (!text.isEmpty() && !entries.contains(text))
                entries << text;
        }
    }
    // The page's own changes of the lists are no choice of the user's.
    const QSignalBlocker suspended(column.rowMapper);
    for (int s = 0; s < column.slotCount; ++s) {
        QComboBox* list = column.rowLists[s];
        ListItems::Show(list, noIdEntry, entries);
        const QString held = IdToText((configuration->*column.storedId)(quint16(s)), QString());
        // A held ID was collected in the first pass above, so its text is among the entries; a
        // slot without one shows entry 0.
        list->setCurrentIndex(held.isEmpty() ? 0 : list->findText(held));
    }
}

// Applies the choice made in one row. If row 2 picks the ID that row 5 holds, row 5 is cleared and
// row 2 stores it; the rebuilt lists then show row 5 without an ID.
void addressLineWidget::TableChanged(const Column& column, int row)
{
    // The row number comes from the mapper, and this slot can be reached with no configuration
    // bound.
    if (!configuration || row < 0 || row >= column.slotCount)
        return;
    const int position = column.rowLists[row]->currentIndex();
    if (position < 0)
        return;
    if (position == 0) {
        (configuration->*column.clearId)(quint16(row));
    } else {
        const QByteArray id = TextToId(column.rowLists[row]->currentText());
        // One ID belongs to one slot: a slot that held it gives it up.
        for (int s = 0; s < column.slotCount; ++s) {
            if (s != row && (configuration->*column.storedId)(quint16(s)) == id)
                (configuration->*column.clearId)(quint16(s));
        }
        (configuration->*column.storeId)(id, quint16(row));
    }
    // The order matters: the lists and the ID box are drawn from what the configuration and the
    // cache hold after the change.
    RefreshIdTexts(column, false);
    ShowIdLists(column);
    ShowChosenId(column);
}

// The ID box shows the chosen entry's ID, whichever row was changed; with none chosen it is empty,
// not the ID of the entry shown before, which may be gone.
void addressLineWidget::ShowChosenId(const Column& column)
{
    const int s = Selected(column);
    if (s >= 0)
        column.idField->setText(column.idTexts[s]);
    else
        column.idField->clear();
}

// Stores the content of the ID box for the given slot; a slot of -1, meaning nothing is chosen, is
// ignored.
void addressLineWidget::IdChange(const Column& column, int slot)
{
    if (!configuration || slot < 0)
        return;
    QStringList parts = column.idField->text().split(' ');
    bool completed = false;
    for (QString& part : parts) {
        // With an input mask the field's text keeps the blanks but drops positions left unfilled,
        // so a pair may be short. It is filled up on the right: "a" becomes "a0" and an empty pair
        // becomes "00".
        while (part.size() < idTextDigits) {
            part.append('0');
            completed = true;
        }
    }
    // Joined without blanks, since the input mask puts the separators in itself.
    if (completed)
        column.idField->setText(parts.join(QString()));
    const QByteArray id = TextToId(parts.join(' '));

    if (id == (configuration->*column.storedId)(quint16(slot)))
        return;
    for (int s = 0; s < deviceSlots; ++s) {
        if (id == (configuration->*column.storedId)(quint16(s)))
            return;
    }
    (configuration->*column.storeId)(id, quint16(slot));
    // The ID box already shows the new ID, so only the cache and the row lists need to follow.
    RefreshIdTexts(column, false);
    ShowIdLists(column);
}

// The signal carries the mask with one bit per slot, not a number, so receivers can tell which
// slots are in use.
void addressLineWidget::UpdateDeviceCount()
{
    if (configuration)
        emit DeviceCountChanged(UpdateCount(DeviceColumn()));
}

void addressLineWidget::UpdatePiuCount()
{
    if (configuration)
        emit PiuCountChanged(UpdateCount(PiuColumn()));
}

// Brings the row states, counter text, delete button and the selector's first entry in line with
// the mask, and returns a copy of the mask for the caller to emit.
QBitArray addressLineWidget::UpdateCount(const Column& column)
{
    const QBitArray& mask = (configuration->*column.mask)();
    const int count = SetBits(mask, column.slotCount);
    if (count > 0) {
        for (int s = 0; s < column.slotCount; ++s) {
            column.rowLabels[s]->setEnabled(mask.testBit(s));
            column.rowLists[s]->setEnabled(mask.testBit(s));
        }
        column.counter->setText(column.countText.arg(count));
    } else {
        column.counter->setText(noConfigurations);
    }
    column.deleteButton->setEnabled(count > 0);
    // Changing the text of the current entry can emit currentTextChanged, which would run the
    // selection slots although nothing was chosen.
    const QSignalBlocker quiet(column.selector);
    column.selector->setItemText(0, count > 0 ? column.chosenNothing : column.nothingThere);
    return mask;
}

void addressLineWidget::UpdateControlsState()
{
    for (QWidget* control : std::initializer_list<QWidget*>{ui->addDevBtn, ui->delDevBtn, ui->currentDevLabel,
                                                            ui->devCmBx, ui->devCountLabel, ui->devFoundGpBx})
        control->setEnabled(true);

    const bool securityConsole = deviceType == deviceConfiguration::SecurityConsole;
    // Three cases result: other consoles get both panel groups and the automatic button, a
    // security console with panels gets the groups without that button, and one without panels
    // gets neither group.
    const bool panelGroups = !securityConsole || panelsAvailable;
    for (QWidget* group : std::initializer_list<QWidget*>{ui->piuGpBx, ui->piuFoundGpBx})
        group->setEnabled(panelGroups);
    // The security console knows no automatic panels.
    if (panelGroups)
        ui->addPiuAutBtn->setEnabled(!securityConsole);
    // Has to follow the enabling above: the delete button was switched on regardless, and the
    // count switches it off again when the mask is empty.
    UpdateDeviceCount();
    UpdatePiuCount();
}

// The ID table and the ID controls of a side follow its selection and nothing else: set by a count or
// a console's type as well, whichever ran last would decide, and an add that leaves the selection
// alone would open a table for no chosen slot, which a window opened afresh does not show.
void addressLineWidget::UpdateSelectionState(bool selectionOnly)
{
    // The found rows are looked at only on binding; a mere change of selection leaves them as they
    // are.
    if (!selectionOnly && configuration) {
        // isEnabledTo(this) asks for the group's state within the page, so the result does not
        // depend on whether the page itself is disabled at the moment.
        if (ui->devFoundGpBx->isEnabledTo(this) && !configuration->AnyReadDeviceId())
            ResetFound(DeviceColumn());
        if (ui->piuFoundGpBx->isEnabledTo(this) && !configuration->AnyReadPiuId())
            ResetFound(PiuColumn());
    }
    for (const Column& column : {DeviceColumn(), PiuColumn()}) {
        const bool chosen = column.selector->currentIndex() > 0;
        for (QWidget* control : {column.idLabel, static_cast<QWidget*>(column.idField), column.changeButton,
                                 column.tableGroup})
            control->setEnabled(chosen);
    }
}

// Gives -1 for the placeholder at entry 0, for an empty selector and for a text that slotOf does
// not recognise; callers test for a negative slot.
int addressLineWidget::Selected(const Column& column)
{
    return column.selector->currentIndex() > 0 ? column.slotOf(column.selector->currentText()) : -1;
}

void addressLineWidget::FormDeviceRequest(QString value)
{
    emit DeviceChangeRequest(value);
}

void addressLineWidget::FormPiuRequest(QString value)
{
    emit PiuChangeRequest(value);
}

void addressLineWidget::DeviceChanged(QString value)
{
    {
        // This slot is also public, so the value may come from outside. Blocking the selector
        // keeps the adjustment from sending a new DeviceChangeRequest and calling this slot again;
        // the block ends before the controls are updated.
        const QSignalBlocker quiet(ui->devCmBx);
        if (noDeviceTexts.contains(value)) {
            if (ui->devCmBx->currentIndex() != 0)
                ui->devCmBx->setCurrentIndex(0);
        } else if (const int s = DeviceSlot(value); s >= 0) {
            // A text that names no valid slot passes both branches, and the selection stays as it
            // was.
            const QString entry = DeviceEntry(s);
            if (ui->devCmBx->currentText() != entry)
                ui->devCmBx->setCurrentText(entry);
        }
    }
    ShowChosenId(DeviceColumn());
    UpdateSelectionState(true);
}

// The argument is not needed, because both calls read the selector itself.
void addressLineWidget::PiuChanged(QString)
{
    ShowChosenId(PiuColumn());
    UpdateSelectionState(true);
}

void addressLineWidget::DeviceAdd()
{
    if (!configuration)
        return;
    Add(DeviceColumn(), 0, deviceSlots);
    UpdateDeviceCount();
    UpdatePiuCount();
}

void addressLineWidget::PiuBaseAdd()
{
    if (!configuration)
        return;
    // Searches the base slots only, so a full base range adds nothing even when automatic slots
    // are free.
    Add(PiuColumn(), 0, basePiuSlots);
    UpdatePiuCount();
}

void addressLineWidget::PiuAutomaticAdd()
{
    if (!configuration)
        return;
    // Starts after the base slots, so the first automatic panel gets slot basePiuSlots.
    Add(PiuColumn(), basePiuSlots, piuSlots);
    UpdatePiuCount();
}

// Takes the first free slot in [first, end): with slots 0 and 1 in use it is slot 2, and a gap
// left by a deletion is filled before later slots. When the range is full nothing happens. The
// configuration must be bound.
void addressLineWidget::Add(const Column& column, int first, int end)
{
    const QBitArray& mask = (configuration->*column.mask)();
    for (int s = first; s < end; ++s) {
        if (mask.testBit(s))
            continue;
        (configuration->*column.setPresent)(quint16(s), true);
        // Before the selector shows the slot: every page then shows what the records keep.
        if (column.carryAdd)
            (configuration->*column.carryAdd)(quint16(s));
        // The slot may hold the zeros a write leaves in empty slots: listed, it holds the unset ID the
        // page shows and the write sends.
        if (!IsPresent((configuration->*column.storedId)(quint16(s))))
            (configuration->*column.clearId)(quint16(s));
        column.rowLabels[s]->setEnabled(true);
        column.rowLists[s]->setEnabled(true);
        // The selector is listed anew, not appended to, so that an entry filling a gap lands at
        // its place in slot order.
        ListSelector(column);
        // Selecting the new entry fires the selector's signal, which sends the change request and
        // brings up the slot's ID and controls.
        column.selector->setCurrentText(column.entryOf(s));
        return;
    }
}

// The devices or panels the configuration holds, each once and in slot order.
void addressLineWidget::ListSelector(const Column& column)
{
    const QBitArray& mask = (configuration->*column.mask)();
    QStringList entries;
    for (int s = 0; s < column.slotCount; ++s) {
        // A mask shorter than the slot count simply lists fewer entries.
        if (s < mask.size() && mask.testBit(s))
            entries << column.entryOf(s);
    }
    ListItems::Show(column.selector, {column.nothingThere, column.chosenNothing}, entries);
}

// Removes the chosen slot. The configuration changes first, so the rebuilt row lists no longer
// offer the deleted ID unless it is also among the read ones.
void addressLineWidget::Delete(const Column& column)
{
    const int s = Selected(column);
    if (!configuration || s < 0)
        return;
    (configuration->*column.setPresent)(quint16(s), false);
    (configuration->*column.clearId)(quint16(s));
    RefreshIdTexts(column, false);
    ShowIdLists(column);
    // Removing the current entry moves the selection, and the slots this triggers read the cached
    // ID texts; those therefore have to be refreshed before this line.
    column.selector->removeItem(column.selector->currentIndex());
    (this->*column.updateCount)();
}

void addressLineWidget::DeviceDel()
{
    // No check is needed here: building a Column does not touch the configuration, and Delete
    // tests it before use.
    Delete(DeviceColumn());
}

void addressLineWidget::PiuDel()
{
    Delete(PiuColumn());
}

void addressLineWidget::DevIDChange()
{
    const Column devices = DeviceColumn();
    // With nothing chosen Selected gives -1, which IdChange ignores.
    IdChange(devices, Selected(devices));
}

void addressLineWidget::PiuIDChange()
{
    const Column pius = PiuColumn();
    IdChange(pius, Selected(pius));
}

// The index is the number BuildRows gave the list in the mapper, which is the slot.
void addressLineWidget::DevTableChanged(int index)
{
    TableChanged(DeviceColumn(), index);
}

void addressLineWidget::PiuTableChanged(int index)
{
    TableChanged(PiuColumn(), index);
}
