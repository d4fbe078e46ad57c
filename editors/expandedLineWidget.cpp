/*
 * Binds a page of device options to three settings objects supplied by the caller and writes the
 * user's edits straight back into them. SetConfiguration takes the pointers, cuts the control
 * signals, decides from device type, firmware version and build which controls are visible, fills
 * them through UpdateView and reconnects. After that each control's slot stores its own value, so
 * there is no separate save step. The recipient rows are created once and later only shown, hidden
 * and refilled; a hidden row stands for a free entry. The settings objects are not owned here and
 * must outlive their binding.
 */
#include "editors/expandedLineWidget.h"

#include "editors/smsWidget.h"
#include "model/ExpandedSettings.h"
#include "model/NetworkSettings.h"
#include "model/deviceConfiguration.h"
#include "ui_expandedLineWidget.h"

#include <QGridLayout>

namespace {

constexpr int restoreBit = 9;
constexpr int gsmControlBit = 15;
// Firmware that knows zone indication and entry-time indication.
constexpr int ledModeVersion = 202;
constexpr int entryTimeVersion = 201;
constexpr int rowSpacing = 4;

bool OneOf(int type, std::initializer_list<int> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

}

// Builds all recipient rows up front and wires the buttons and row signals for good. The option
// controls stay unconnected until SetConfiguration supplies objects to write to.
expandedLineWidget::expandedLineWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::expandedLineWidget)
{
    ui->setupUi(this);
    for (QWidget* hidden : std::initializer_list<QWidget*>{ui->ledModeChBx, ui->enterBuzzCheckBx, ui->gsmTechCmBx,
                                                           ui->gsmTechLabel})
        hidden->hide();
    connect(ui->smsNewPhoneBtn, &QPushButton::clicked, this, &expandedLineWidget::AddPhoneRequest);
    connect(ui->smsDelAllBtn, &QPushButton::clicked, this, &expandedLineWidget::DeleteAllPhoneRequest);

    // Built inside the area, not moved into it: a move walks every row once more.
    auto* frame = new QFrame(ui->smsArea->viewport());
    auto* grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(rowSpacing);
    for (int i = 0; i < SmsSettings::entryCount; ++i) {
        auto* row = new smsWidget(frame);
        row->setObjectName(QString("smsLine%1").arg(i + 1));
        // An explicit hide keeps the row hidden when the page itself is shown; Qt would otherwise
        // show it along with its parent.
        row->hide();
        grid->addWidget(row, i, 0, Qt::AlignTop);
        rows.append(row);
        connect(row, &smsWidget::DeleteRequest, this, &expandedLineWidget::DeletePhoneRequest);
        connect(row, &smsWidget::MessageRequest, this, &expandedLineWidget::SmsMessageRequest);
    }
    ui->smsArea->setWidget(frame);
}

expandedLineWidget::~expandedLineWidget()
{
    // The frame and its rows go with the Qt object tree; the Ui object has no parent and needs its
    // own delete.
    delete ui;
}

// One list serves both directions, so what is connected is also what gets cut. A new control that
// writes settings belongs here, or filling it would count as an edit. Two calls with true in a row
// would connect twice and run each slot twice.
void expandedLineWidget::ConnectControls(bool on)
{
    auto link = [this, on](auto* sender, auto signal, auto slot) {
        if (on)
            connect(sender, signal, this, slot);
        else
            disconnect(sender, signal, this, slot);
    };
    link(ui->restoreChBx, &QCheckBox::stateChanged, &expandedLineWidget::RestoreChanged);
    link(ui->distanceControlChBx, &QCheckBox::stateChanged, &expandedLineWidget::GSMControlChanged);
    link(ui->ledModeChBx, &QCheckBox::stateChanged, &expandedLineWidget::LedModeChanged);
    link(ui->enterBuzzCheckBx, &QCheckBox::stateChanged, &expandedLineWidget::IndicEntTimeChanged);
    auto indexChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    link(ui->devRCmBx, indexChanged, &expandedLineWidget::DevResistorChanged);
    link(ui->zvRCmBx, indexChanged, &expandedLineWidget::ZvResistorChanged);
    link(ui->gsmTechCmBx, indexChanged, &expandedLineWidget::GsmTechChanged);
    auto valueChanged = QOverload<int>::of(&QSpinBox::valueChanged);
    link(ui->szuTimeSpinBx, valueChanged, &expandedLineWidget::SzuTimeChanged);
    link(ui->sysLedSpinBx, valueChanged, &expandedLineWidget::SysLedPercentChanged);
    link(ui->zoneLedSpinBx, valueChanged, &expandedLineWidget::ZoneLedPercentChanged);
}

// Pointers and version come first, then signals off, values in, signals on, so that showing stored
// values does not reach the storing slots. expanded is used here untested and must not be null.
void expandedLineWidget::SetConfiguration(NetworkSettings* networkSettings, ExpandedSettings* expandedSettings,
                                          SmsSettings* smsSettings, int type, ushort firmwareVersion, uint build)
{
    network = networkSettings;
    expanded = expandedSettings;
    sms = smsSettings;
    version = firmwareVersion;
    ConnectControls(false);

    // Settings a type or version does not offer are shown, or hidden, as they are stored: binding
    // writes nothing.
    const bool noRestore = OneOf(type, {deviceConfiguration::FirePanel, deviceConfiguration::FireConsole});
    ui->restoreChBx->setEnabled(!noRestore);

    const bool ledMode = OneOf(type, {deviceConfiguration::FirePanel, deviceConfiguration::SecurityPanel,
                                      deviceConfiguration::FireConsole, deviceConfiguration::SecurityConsole})
                         && version >= ledModeVersion;
    // Any non-zero mode shows as checked, while LedModeChanged stores only 0 or 1, so another
    // stored value lasts until the user toggles the box.
    ui->ledModeChBx->setChecked(expanded->GetLedMode() != 0);
    ui->ledModeChBx->setVisible(ledMode);

    const bool k35 = type == deviceConfiguration::K35Panel;
    for (QWidget* resistorRow : std::initializer_list<QWidget*>{ui->label, ui->devRCmBx, ui->label_2, ui->zvRCmBx})
        resistorRow->setVisible(!k35);
    for (QWidget* ledRow :
         std::initializer_list<QWidget*>{ui->sysLedLabel, ui->sysLedSpinBx, ui->zoneLedLabel, ui->zoneLedSpinBx})
        ledRow->setVisible(k35);
    // K35 qualifies at any version, the two security types from 201 on. A security panel at 201
    // therefore gets this box but not the LED mode box, which starts at 202.
    const bool entryTime =
        k35
        || (OneOf(type, {deviceConfiguration::SecurityPanel, deviceConfiguration::SecurityConsole})
            && version >= entryTimeVersion);
    ui->enterBuzzCheckBx->setChecked(expanded->GetIndicEntTime() != 0);
    ui->enterBuzzCheckBx->setVisible(entryTime);

    ui->gsmTechCmBx->setVisible(build != 0);
    ui->gsmTechLabel->setVisible(build != 0);

    UpdateView();
    ConnectControls(true);
}

// The null test covers the time before the first binding; one pointer stands for all three because
// they are set together.
void expandedLineWidget::UpdateView()
{
    if (!network)
        return;
    ui->restoreChBx->setChecked(network->GetRestore());
    ui->distanceControlChBx->setChecked(network->GetGsmControl());
    // A stored index past the list shows as no selection: with 4 entries, 3 selects the last one
    // and 7 gives -1.
    ui->devRCmBx->setCurrentIndex(network->GetDevResistor() < ui->devRCmBx->count() ? network->GetDevResistor() : -1);
    ui->zvRCmBx->setCurrentIndex(network->GetModuleResistor() < ui->zvRCmBx->count() ? network->GetModuleResistor()
                                                                                       : -1);
    ui->szuTimeSpinBx->setValue(expanded->GetSzuTime());
    ui->sysLedSpinBx->setValue(expanded->GetSysLedPercent());
    ui->zoneLedSpinBx->setValue(expanded->GetZoneLedPercent());
    // Compared as unsigned before the cast, since a value above the int range would turn negative
    // and pass a signed comparison.
    const quint32 tech = expanded->GetGsmTech();
    ui->gsmTechCmBx->setCurrentIndex(tech < quint32(ui->gsmTechCmBx->count()) ? int(tech) : -1);
    for (int i = 0; i < rows.size(); ++i)
        rows[i]->setVisible(sms->IsPhoneSet(quint16(i)));
    // Hidden rows are handed the object too, so none is left with the one bound before.
    for (int i = 0; i < rows.size(); ++i)
        rows[i]->SetData(sms, ushort(i));
    // Called directly because GSMControlChanged is disconnected while SetConfiguration fills the
    // controls.
    EnablePhones(ui->distanceControlChBx->isChecked());
}

void expandedLineWidget::EnablePhones(bool on)
{
    ui->gsmSettGpBx->setEnabled(on);
    ui->smsNewPhoneBtn->setEnabled(on);
    ui->smsDelAllBtn->setEnabled(on);
}

void expandedLineWidget::RestoreChanged(int value)
{
    network->SetFlag(restoreBit, value != 0);
}

void expandedLineWidget::GSMControlChanged(int value)
{
    network->SetFlag(gsmControlBit, value != 0);
    EnablePhones(value != 0);
}

void expandedLineWidget::LedModeChanged(int value)
{
    expanded->SetLedMode(value != 0 ? 1 : 0);
}

void expandedLineWidget::IndicEntTimeChanged(int value)
{
    expanded->SetIndicEntTime(value != 0 ? 1 : 0);
}

void expandedLineWidget::DevResistorChanged(int index)
{
    network->SetDevResistor(quint8(index));
}

void expandedLineWidget::ZvResistorChanged(int index)
{
    network->SetModuleResistor(quint8(index));
}

void expandedLineWidget::SzuTimeChanged(int value)
{
    expanded->SetSzuTime(quint16(value));
}

void expandedLineWidget::SysLedPercentChanged(int value)
{
    expanded->SetSysLedPercent(quint16(value));
}

void expandedLineWidget::ZoneLedPercentChanged(int value)
{
    expanded->SetZoneLedPercent(quint16(value));
}

void expandedLineWidget::GsmTechChanged(int index)
{
    expanded->SetGsmTech(quint32(index));
}

// Takes the first hidden row, so a gap left by a deletion is used before later rows: with rows 0
// and 2 shown, the new one is row 1.
void expandedLineWidget::AddPhoneRequest()
{
    if (!sms)
        return;
    for (int i = 0; i < rows.size(); ++i) {
        // isHidden reads the row's own state; isVisible would be false for every row while a
        // parent is not shown.
        if (rows[i]->isHidden()) {
            rows[i]->show();
            rows[i]->SetData(sms, ushort(i));
            return;
        }
    }
    emit MessageRequest("Действие отменено", "Использовано максимальное количество номеров.");
}

// Later rows do not move up, because a row's index is also its entry number in sms.
void expandedLineWidget::DeletePhoneRequest(ushort num)
{
    if (!sms || num >= rows.size())
        return;
    rows[num]->hide();
    sms->DeletePhone(num);
}

void expandedLineWidget::DeleteAllPhoneRequest()
{
    if (!sms)
        return;
    bool any = false;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i]->isHidden())
            continue;
        // Remembers that at least one row was in use, which decides between the two messages
        // below.
        any = true;
        rows[i]->hide();
        sms->DeletePhone(quint16(i));
    }
    if (any)
        emit MessageRequest("Операция выполнена", "Все телефонные номера удалены.");
    else
        emit MessageRequest("Операция отменена", "Телефонные номера отсутствуют.");
}

void expandedLineWidget::SmsMessageRequest(QString headerStr, QString dataStr)
{
    emit MessageRequest(headerStr, dataStr);
}
