#include "editors/areaLineWidget.h"

#include "model/AreaSettings.h"
#include "model/ZoneSettings.h"
#include "model/addrZoneSettings.h"
#include "ui_areaLineWidget.h"

#include <QSignalBlocker>
#include <QSignalMapper>
#include <iterator>

namespace {

constexpr quint16 unbound = 0xFFFF;
constexpr int buttonCount = 72;
constexpr int loopMembers = 24;
constexpr int sensorMembers = 64;
constexpr int zoneCount = 24;
constexpr int linkedMinimum = 2;
constexpr int fireMode = 0;

struct Kind
{
    const char* text;
    bool offered;
};

const Kind loopOff = {"\nотключен", false};
// By mode code 0..8.
const Kind loopKinds[] = {
    {"\nпожарный", true},  {"\nтехнологический", false}, {"\nконтрольный", false},
    {"\nохранный", true},  {"\nтревожный", true},        {"\nкруглосут.", true},
    {"\nкнопка подтв.", true}, {"\nтамперный", true},    {"\nкнопка СКД", false},
};

struct SensorKind
{
    int code;
    const char* text;
};

const SensorKind sensorKinds[] = {
    {addrZoneSettings::SmokeSensor, "\nдымовой"},
    {addrZoneSettings::HeatSensor, "\nтепловой"},
    {addrZoneSettings::ManualCallPoint, "\nручной"},
    {addrZoneSettings::SecurityTag, "\nохр.метка"},
};
const Kind sensorOff = {"\nотключен", false};

const char* const linkedCaption = "Связанные\n  шлейфы";
const char* const confirmCaption = "Подтверждение\n снятия";
const char* const twoSensorsCaption = "Пожар от\nдвух датчиков";

}

areaLineWidget::areaLineWidget(QWidget* parent)
    : QWidget(parent)
    , memberColour(29, 140, 16)
    , takenColour(0, 80, 255)
    , areaIndex(unbound)
    , ui(new Ui::areaLineWidget)
{
    ui->setupUi(this);
    defaultColour = ui->pushButton1->palette().color(QPalette::Button);
    auto* mapper = new QSignalMapper(this);
    for (int i = 0; i < buttonCount; ++i) {
        auto* button = findChild<QPushButton*>(QString("pushButton%1").arg(i + 1));
        buttons.append(button);
        kindTexts.append(QString());
        mapper->setMapping(button, i);
        connect(button, &QPushButton::clicked, mapper, QOverload<>::of(&QSignalMapper::map));
    }
    connect(mapper, &QSignalMapper::mappedInt, this, &areaLineWidget::ButtonPressed);
    connect(ui->connectChkBx, &QCheckBox::stateChanged, this, &areaLineWidget::ConnectChBxChanged);
    // The box shows one of three captions as the zone's kind changes: room for the widest at once.
    int widest = 0;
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

bool areaLineWidget::HoldsMember(int zone, int member) const
{
    if (lineType == LoopLine)
        return areas->GetZones(quint16(zone)).testBit(member);
    return (addrZones->GetAreaMembers(quint16(zone)) >> member) & 1U;
}

void areaLineWidget::SetMembership(int member, bool on)
{
    if (lineType == LoopLine)
        areas->SetZone(areaIndex, quint16(member), on);
    else
        addrZones->SetMember(areaIndex, quint16(member), on);
}

int areaLineWidget::FireLoopCount() const
{
    const QBitArray zone = areas->GetZones(areaIndex);
    int n = 0;
    for (int k = 0; k < loopMembers && k < loops->size(); ++k) {
        if (zone.testBit(k) && loops->at(k).GetMode() == fireMode)
            ++n;
    }
    return n;
}

QBitArray areaLineWidget::MaskOf(int member) const
{
    QBitArray mask(buttonCount);
    mask.setBit(member);
    return mask;
}

void areaLineWidget::ShowVisibleButtons(int count)
{
    for (int i = 0; i < buttonCount; ++i)
        buttons[i]->setVisible(i < count);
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
    if (IsBound())
        RelabelLoops();
}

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
    if (IsBound())
        RelabelSensors();
}

void areaLineWidget::SetBoardLoops(quint32 loops)
{
    if (loops == boardLoops)
        return;
    boardLoops = loops;
    if (lineType == LoopLine && IsBound())
        RelabelLoops();
}

void areaLineWidget::RelabelLoops()
{
    for (int i = 0; i < loopMembers; ++i) {
        ReadKind(i);
        RetextButton(i);
    }
    for (int i = 0; i < loopMembers; ++i)
        PaintMember(i);
    ShowConnectBox();
}

void areaLineWidget::RelabelSensors()
{
    for (int i = 0; i < sensorMembers; ++i) {
        ReadKind(i);
        RetextButton(i);
    }
    for (int i = 0; i < sensorMembers; ++i)
        PaintMember(i);
    ShowConnectBox();
}

// A flag that fewer than two members leave without meaning is shown as stored, the box disabled:
// only the user's taking a member away drops it.
void areaLineWidget::ShowConnectBox()
{
    const QSignalBlocker quiet(ui->connectChkBx);
    if (lineType == SensorLine) {
        ui->connectChkBx->setEnabled(qPopulationCount(addrZones->GetAreaMembers(areaIndex)) >= linkedMinimum);
        ui->connectChkBx->setChecked(addrZones->IsLinked(areaIndex));
        return;
    }
    ui->connectChkBx->setEnabled(confirmMode || FireLoopCount() >= linkedMinimum);
    ui->connectChkBx->setChecked(confirmMode ? areas->IsDisarmConfirm(areaIndex) : areas->IsLinked(areaIndex));
}

bool areaLineWidget::ReadKind(int member)
{
    Kind kind = sensorOff;
    if (lineType == LoopLine) {
        if (member >= loops->size())
            return false;
        const ZoneSettings& loop = loops->at(member);
        if (loop.GetType() == 0 || !((boardLoops >> member) & 1u))
            kind = loopOff;
        else if (loop.GetMode() < int(std::size(loopKinds)))
            kind = loopKinds[loop.GetMode()];
        else
            return false;
    } else {
        const int code = addrZones->GetSensorType(quint16(member));
        for (const SensorKind& sensor : sensorKinds) {
            if (sensor.code == code)
                kind = {sensor.text, true};
        }
    }
    kindTexts[member] = kind.text;
    buttons[member]->setEnabled(kind.offered);
    return true;
}

void areaLineWidget::RetextButton(int member)
{
    buttons[member]->setText(prefix + " " + QString::number(member + 1) + " " + kindTexts[member]);
}

void areaLineWidget::PaintMember(int member)
{
    QColor colour = defaultColour;
    if (HoldsMember(areaIndex, member)) {
        colour = memberColour;
    } else {
        for (int zone = 0; zone < zoneCount; ++zone) {
            if (HoldsMember(zone, member)) {
                colour = takenColour;
                break;
            }
        }
    }
    PaintButton(buttons[member], colour);
}

void areaLineWidget::PaintButton(QPushButton* button, const QColor& colour)
{
    if (button->palette().color(QPalette::Button) == colour)
        return;
    QPalette palette = button->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, QPalette::Button, QBrush(colour));
    button->setAutoFillBackground(true);
    button->setPalette(palette);
}

void areaLineWidget::ButtonPressed(int index)
{
    if (!IsBound() || index < 0 || index >= MemberCount())
        return;
    QPushButton* button = buttons[index];
    const QColor colour = button->palette().color(QPalette::Button);
    if (colour == memberColour) {
        SetMembership(index, false);
        PaintMember(index);
        emit AreaIntersection(MaskOf(index), Released, lineType);
    } else {
        SetMembership(index, true);
        emit AreaIntersection(MaskOf(index), colour == takenColour ? TakenOver : Taken, lineType);
        PaintButton(button, memberColour);
    }
    UpdateConnectBox();
    emit AreaChangeRequest();
}

void areaLineWidget::AreaChanged(QBitArray mask, areaLineWidget::Actions action, areaLineWidget::LineType senderType)
{
    if (senderType != lineType || !IsBound())
        return;
    for (int i = 0; i < mask.size() && i < MemberCount(); ++i) {
        if (!mask.testBit(i))
            continue;
        if (action == Released) {
            // Another zone may still hold it, as a device can have it.
            PaintMember(i);
        } else if (action == Taken || action == TakenOver) {
            PaintButton(buttons[i], takenColour);
            SetMembership(i, false);
        }
    }
    UpdateConnectBox();
}

void areaLineWidget::UpdateConnectBox()
{
    const bool enabled = lineType == SensorLine
        ? qPopulationCount(addrZones->GetAreaMembers(areaIndex)) >= linkedMinimum
        : confirmMode || FireLoopCount() >= linkedMinimum;
    if (!enabled)
        ui->connectChkBx->setChecked(false);
    ui->connectChkBx->setEnabled(enabled);
}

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

void areaLineWidget::ZoneChanged(ushort index)
{
    if (lineType == LoopLine)
        RelabelMember(index);
}

void areaLineWidget::SensorChanged(ushort index)
{
    if (lineType == SensorLine)
        RelabelMember(index);
}

void areaLineWidget::RelabelMember(int member)
{
    if (!IsBound() || member >= MemberCount())
        return;
    if (!ReadKind(member))
        return;
    if (!buttons[member]->isEnabled())
        ReleaseMember(member);
    RetextButton(member);
    if (!buttons[member]->isEnabled())
        PaintButton(buttons[member], defaultColour);
    // A loop's new mode can give the zone its second fire loop, or take it.
    ShowConnectBox();
}

void areaLineWidget::ReleaseMember(int member)
{
    for (int zone = 0; zone < zoneCount; ++zone) {
        if (lineType == SensorLine) {
            if (!addrZones->AreaHasMembers(quint16(zone)))
                continue;
            addrZones->SetMember(quint16(zone), quint16(member), false);
        } else {
            if (!areas->GetExisting().testBit(zone))
                continue;
            areas->SetZone(quint16(zone), quint16(member), false);
        }
        emit AreaIntersection(MaskOf(member), Released, lineType);
    }
}

void areaLineWidget::AnnounceMembers()
{
    for (int i = 0; i < buttonCount; ++i) {
        if (buttons[i]->palette().color(QPalette::Button) == memberColour)
            emit AreaIntersection(MaskOf(i), Released, lineType);
        PaintButton(buttons[i], defaultColour);
        if (i >= loopMembers)
            buttons[i]->hide();
    }
    confirmMode = false;
}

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
