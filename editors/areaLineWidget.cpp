/*
 * Shows the loops or addressed sensors of one zone as a row of buttons and turns clicks into edits
 * of the configuration. SetLoopLine or SetSensorLine binds the row to tables it does not own, and
 * both end in Show. Show reduces membership to 64-bit masks, one for this zone and one for the
 * zones together, from which ShowMember picks each button's colour. ButtonPressed writes to the
 * bound table and emits AreaChangeRequest without repainting, so the new state appears at the next
 * Show. Until a binding supplies a zone index below 24, Show and the edit slots return at once.
 */
#include "editors/areaLineWidget.h"

#include "editors/ButtonMark.h"
#include "editors/LoopCaption.h"
#include "model/AreaSettings.h"
#include "model/BitMask.h"
#include "model/DeviceOffer.h"
#include "model/ZoneSettings.h"
#include "model/addrZoneSettings.h"
#include "ui_areaLineWidget.h"

#include <QSignalBlocker>
#include <QSignalMapper>

namespace {

// As 65535 is not below zoneCount, IsBound refuses the row until a binding replaces this value.
constexpr quint16 unbound = 0xFFFF;
constexpr int buttonCount = 72;
constexpr int loopMembers = 24;
// Also the width of the quint64 member masks: a longer sensor line would need a wider mask.
constexpr int sensorMembers = 64;
constexpr int zoneCount = 24;

struct SensorKind
{
    int code;
    const char* text;
};

// Each text opens with a line break, which puts the kind on the button's second line, under the
// prefix and number.
const SensorKind sensorKinds[] = {
    {addrZoneSettings::SmokeSensor, "\nдымовой"},
    {addrZoneSettings::HeatSensor, "\nтепловой"},
    {addrZoneSettings::ManualCallPoint, "\nручной"},
    {addrZoneSettings::SecurityTag, "\nохр.метка"},
};
const char* const sensorOff = "\nотключен";

const char* const linkedCaption = "Связанные\n  шлейфы";
const char* const confirmCaption = "Подтверждение\n снятия";
const char* const twoSensorsCaption = "Пожар от\nдвух датчиков";

// A code without a row in the table reads as switched off.
QString SensorText(int code)
{
    for (const SensorKind& sensor : sensorKinds) {
        if (sensor.code == code)
            return sensor.text;
    }
    return sensorOff;
}

}

areaLineWidget::areaLineWidget(QWidget* parent)
    : QWidget(parent)
    , memberColour(29, 140, 16)
    , takenColour(0, 80, 255)
    , areaIndex(unbound)
    , ui(new Ui::areaLineWidget)
{
    ui->setupUi(this);
    defaultColour = ButtonMark::Get(ui->pushButton1);
    // Gives one slot the zero-based index of the clicked button: pushButton1 sends 0 and
    // pushButton72 sends 71. The form must hold each of these names, because the found pointer is
    // used unchecked.
    auto* mapper = new QSignalMapper(this);
    for (int i = 0; i < buttonCount; ++i) {
        auto* button = findChild<QPushButton*>(QString("pushButton%1").arg(i + 1));
        buttons.append(button);
        kindTexts.append(QString());
        paintedColours.append(QColor());
        mapper->setMapping(button, i);
        connect(button, &QPushButton::clicked, mapper, QOverload<>::of(&QSignalMapper::map));
    }
    connect(mapper, &QSignalMapper::mappedInt, this, &areaLineWidget::ButtonPressed);
    connect(ui->connectChkBx, &QCheckBox::stateChanged, this, &areaLineWidget::ConnectChBxChanged);
    // The box shows one of three captions as the zone's kind changes: room for the widest at once.
    int widest = 0;
    // The caption measured last stays on the box, so linkedCaption closes the list: it fits the
    // initial loop line with confirmMode off.
    for (const char* caption : {twoSensorsCaption, confirmCaption, linkedCaption}) {
        ui->connectChkBx->setText(caption);
        widest = qMax(widest, ui->connectChkBx->sizeHint().width());
    }
    ui->connectChkBx->setMinimumWidth(qMax(ui->connectChkBx->minimumWidth(), widest));
}

areaLineWidget::~areaLineWidget()
{
    delete ui;
}

// A loop line needs both tables: areas holds the membership, loops the type and mode behind each
// caption.
bool areaLineWidget::IsBound() const
{
    if (areaIndex >= zoneCount)
        return false;
    return lineType == LoopLine ? loops && areas : addrZones != nullptr;
}

int areaLineWidget::MemberCount() const
{
    return lineType == LoopLine ? loopMembers : sensorMembers;
}

quint64 areaLineWidget::Members(int zone) const
{
    if (lineType == LoopLine)
        return BitMask::FromBits(areas->GetZones(quint16(zone)));
    return addrZones->GetAreaMembers(quint16(zone));
}

// The buttons beyond the line's members stay hidden, and blank whatever another binding put there.
void areaLineWidget::ShowVisibleButtons(int count)
{
    // MemberCount follows lineType, so callers set lineType first. When a sensor row becomes a
    // loop row, buttons 24 to 63 lose their sensor texts here, as Show then visits just 0 to 23.
    for (int i = 0; i < buttonCount; ++i) {
        buttons[i]->setVisible(i < count);
        // The prefix may change with the binding: every member's text is built anew.
        kindTexts[i].clear();
        if (i < MemberCount())
            continue;
        buttons[i]->setText(QString());
        buttons[i]->setEnabled(false);
        Paint(i, defaultColour);
    }
}

void areaLineWidget::SetLoopLine(QVector<ZoneSettings>* loopList, AreaSettings* areaTable, const QString& caption,
                                 quint16 zoneIndex, const QString& prefixText, quint16 visibleCount)
{
    lineType = LoopLine;
    ShowVisibleButtons(visibleCount);
    ui->nameLabel->setText(caption);
    areaIndex = zoneIndex;
    loops = loopList;
    areas = areaTable;
    prefix = prefixText;
    // A row that showed sensors before takes its loop caption back.
    ui->connectChkBx->setText(confirmMode ? confirmCaption : linkedCaption);
    Show();
}

// The loop pointers and confirmMode keep their values, so a later SetLoopLine still picks its
// caption by the mode set before.
void areaLineWidget::SetSensorLine(addrZoneSettings* map, const QString& caption, quint16 zoneIndex,
                                   const QString& prefixText, quint16 visibleCount)
{
    lineType = SensorLine;
    ShowVisibleButtons(visibleCount);
    ui->nameLabel->setText(caption);
    areaIndex = zoneIndex;
    addrZones = map;
    prefix = prefixText;
    ui->connectChkBx->setText(twoSensorsCaption);
    Show();
}

// A sensor line just stores the mask, which takes effect once the row shows loops.
void areaLineWidget::SetBoardLoops(quint32 loops)
{
    if (loops == boardLoops)
        return;
    boardLoops = loops;
    if (lineType == LoopLine)
        Show();
}

void areaLineWidget::Show()
{
    if (!IsBound())
        return;
    const quint64 own = Members(areaIndex);
    quint64 held = 0;
    // The union includes this zone too, so ShowMember has to test own before held.
    for (int zone = 0; zone < zoneCount; ++zone)
        held |= Members(zone);
    for (int i = 0; i < MemberCount(); ++i)
        ShowMember(i, own, held);
    ShowConnectBox();
}

// A member held that no zone may take (a technological loop, a loop the device does not offer, a
// sensor of another kind) is shown disabled in its colour, as the configuration holds it.
void areaLineWidget::ShowMember(int member, quint64 own, quint64 held)
{
    QPushButton* button = buttons[member];
    QString kind;
    bool enabled = false;
    if (lineType == LoopLine) {
        // Stands in for members past the end of a loop list shorter than 24, so the list is not
        // read out of range.
        static const ZoneSettings none;
        const ZoneSettings& loop = member < loops->size() ? loops->at(member) : none;
        const bool offered = (boardLoops >> member) & 1u;
        kind = LoopCaption::Suffix(loop, offered);
        enabled = offered && DeviceOffer::AreaLoop({loop.GetType(), loop.GetMode(), offered});
    } else {
        const int code = addrZones->GetSensorType(quint16(member));
        kind = SensorText(code);
        enabled = addrZoneSettings::AreaSensor(code);
    }
    if (kind != kindTexts[member]) {
        kindTexts[member] = kind;
        button->setText(prefix + " " + QString::number(member + 1) + " " + kind);
    }
    if (button->isEnabled() != enabled)
        button->setEnabled(enabled);
    // The 64-bit one is needed for members up to 63. With own 0x3 and held 0x7, members 0 and 1
    // get memberColour, member 2 takenColour and member 3 defaultColour.
    const quint64 bit = quint64(1) << member;
    Paint(member, (own & bit) ? memberColour : (held & bit) ? takenColour : defaultColour);
}

// A flag that fewer than two members leave without meaning is shown as stored, the box disabled:
// the configuration drops it when the zone loses a member.
void areaLineWidget::ShowConnectBox()
{
    // Without the blocker setChecked would reach ConnectChBxChanged, and merely showing a zone
    // would write to its record.
    const QSignalBlocker quiet(ui->connectChkBx);
    if (lineType == SensorLine) {
        ui->connectChkBx->setEnabled(addrZones->MayLink(areaIndex));
        ui->connectChkBx->setChecked(addrZones->IsLinked(areaIndex));
        return;
    }
    ui->connectChkBx->setEnabled(confirmMode || areas->MayLink(areaIndex, *loops));
    ui->connectChkBx->setChecked(confirmMode ? areas->IsDisarmConfirm(areaIndex) : areas->IsLinked(areaIndex));
}

void areaLineWidget::Paint(int member, const QColor& colour)
{
    if (paintedColours[member] == colour)
        return;
    paintedColours[member] = colour;
    ButtonMark::Set(buttons[member], colour);
}

// A member joins this zone and leaves any other, or leaves this one; the rows show the result once
// the edit is carried.
void areaLineWidget::ButtonPressed(int index)
{
    if (!IsBound() || index < 0 || index >= MemberCount())
        return;
    // Membership is read from the table, not from the button's colour. With a mask of 0x20, index
    // 5 gives 1 and the click removes the member; index 4 gives 0 and the click adds it.
    const bool member = (Members(areaIndex) >> index) & 1u;
    if (lineType == LoopLine) {
        if (member)
            areas->SetZone(areaIndex, quint16(index), false);
        else
            areas->TakeZone(areaIndex, quint16(index));
    } else {
        if (member)
            addrZones->SetMember(areaIndex, quint16(index), false);
        else
            addrZones->TakeMember(areaIndex, quint16(index));
    }
    emit AreaChangeRequest();
}

// One box edits three different flags, chosen by the line type and confirmMode. The state is 0
// when unchecked and 2 when checked, hence the test against zero.
void areaLineWidget::ConnectChBxChanged(int state)
{
    if (!IsBound())
        return;
    if (lineType == SensorLine)
        addrZones->SetLinked(areaIndex, state != 0);
    else if (confirmMode)
        areas->SetDisarmConfirm(areaIndex, state != 0);
    else
        areas->SetLinked(areaIndex, state != 0);
}

// Resets the look alone: the tables are not written and the button texts stay.
void areaLineWidget::AnnounceMembers()
{
    for (int i = 0; i < buttonCount; ++i) {
        Paint(i, defaultColour);
        if (i >= loopMembers)
            buttons[i]->hide();
    }
    confirmMode = false;
}

// Sensor lines have a single meaning for the box and ignore the mode. The check mark is not
// touched here; ShowConnectBox sets it from the flag that confirmMode selects.
void areaLineWidget::SetConnectMode(bool on)
{
    if (lineType == SensorLine)
        return;
    confirmMode = on;
    if (on) {
        ui->connectChkBx->setEnabled(true);
        ui->connectChkBx->setText(confirmCaption);
    } else {
        ui->connectChkBx->setText(linkedCaption);
    }
}

void areaLineWidget::SetConnectVisible(bool on)
{
    ui->connectChkBx->setVisible(on);
}
