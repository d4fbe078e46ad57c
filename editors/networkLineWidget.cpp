/*
 * Edits a device's network settings in place. SetSettings binds two records and DataFill copies
 * them into the controls; after that each edit runs through its own slot into NetworkSettings or,
 * for the reserve Ethernet address and the subnet mask, into ExpandedSettings. Line edits report
 * through textEdited, which setText does not raise, so loading them writes nothing. The DHCP box
 * reports through stateChanged, which setChecked does raise, so it is disconnected while it loads.
 * Mode and DHCP changes end in a DataFill pass that renews only which controls are enabled.
 */
#include "editors/networkLineWidget.h"

#include "model/ExpandedSettings.h"
#include "model/NetworkSettings.h"
#include "ui_networkLineWidget.h"

#include <QIntValidator>

namespace {

constexpr quint16 maxNumber = 65535;
constexpr quint16 aleseEthPort = 5002;
constexpr quint16 aleseGsmPort = 4000;
// Compared with the low byte of the options; entering this mode supplies the two default ports
// above.
constexpr int aleseMode = 1;
constexpr int dhcpBit = 8;
constexpr int portTop = 10000;
constexpr int baseKeyTop = 100000;

QByteArray Octets(const quint8* bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes), ExpandedSettings::ipBytes);
}

// A value shorter than ipBytes is dropped whole, so the record keeps its earlier address rather
// than a half-written one; bytes past ipBytes are ignored.
void CopyOctets(const QByteArray& value, quint8* bytes)
{
    if (value.size() < ExpandedSettings::ipBytes)
        return;
    for (int i = 0; i < ExpandedSettings::ipBytes; ++i)
        bytes[i] = quint8(value[i]);
}

}

networkLineWidget::networkLineWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::networkLineWidget)
{
    ui->setupUi(this);
    ui->devNumLineEdit->setValidator(new QIntValidator(0, portTop, this));
    ui->baseKeyLineEdit->setValidator(new QIntValidator(0, baseKeyTop, this));
    ui->ethPortLineEdit->setValidator(new QIntValidator(0, portTop, this));
    ui->gsmPortLineEdit->setValidator(new QIntValidator(0, portTop, this));

    // The DHCP box is left out of these connections: SetSettings connects it once the first fill
    // is done.
    connect(ui->pcnIPLine, &ipLineWidget::IpChanged, this, &networkLineWidget::PcnIpChanged);
    connect(ui->reserveEthIPLine, &ipLineWidget::IpChanged, this, &networkLineWidget::ReserveEthIpChanged);
    connect(ui->devIPLine, &ipLineWidget::IpChanged, this, &networkLineWidget::DevIpChanged);
    connect(ui->gateIPLine, &ipLineWidget::IpChanged, this, &networkLineWidget::GateIpChanged);
    connect(ui->subnetLine, &ipLineWidget::IpChanged, this, &networkLineWidget::SubnetMaskChanged);
    connect(ui->devNumLineEdit, &QLineEdit::textEdited, this, &networkLineWidget::DevNumChanged);
    connect(ui->baseKeyLineEdit, &QLineEdit::textEdited, this, &networkLineWidget::PasswordChanged);
    connect(ui->ethPortLineEdit, &QLineEdit::textEdited, this, &networkLineWidget::EthPortChanged);
    connect(ui->gsmPortLineEdit, &QLineEdit::textEdited, this, &networkLineWidget::GsmPortChanged);
    connect(ui->gsm1ApnLineEdit, &QLineEdit::textEdited, this, &networkLineWidget::Gsm1ApnChanged);
    connect(ui->gsm1LoginLineEdit, &QLineEdit::textEdited, this, &networkLineWidget::Gsm1LoginChanged);
    connect(ui->gsm1PasswLineEdit, &QLineEdit::textEdited, this, &networkLineWidget::Gsm1PasswordChanged);
    connect(ui->gsm1MainIPLine, &ipLineWidget::IpChanged, this, &networkLineWidget::Gsm1MainIpChanged);
    connect(ui->gsm1ReserveIPLine, &ipLineWidget::IpChanged, this, &networkLineWidget::Gsm1ReserveIpChanged);
    connect(ui->gsm2ApnLineEdit, &QLineEdit::textEdited, this, &networkLineWidget::Gsm2ApnChanged);
    connect(ui->gsm2LoginLineEdit, &QLineEdit::textEdited, this, &networkLineWidget::Gsm2LoginChanged);
    connect(ui->gsm2PasswLineEdit, &QLineEdit::textEdited, this, &networkLineWidget::Gsm2PasswordChanged);
    connect(ui->gsm2MainIPLine, &ipLineWidget::IpChanged, this, &networkLineWidget::Gsm2MainIpChanged);
    connect(ui->gsm2ReserveIPLine, &ipLineWidget::IpChanged, this, &networkLineWidget::Gsm2ReserveIpChanged);
}

networkLineWidget::~networkLineWidget()
{
    delete ui;
}

void networkLineWidget::SetSettings(NetworkSettings* networkSettings, ExpandedSettings* expandedSettings)
{
    network = networkSettings;
    expanded = expandedSettings;
    // Without this, loading a record with a different DHCP state would run DhcpCheckChanged as if
    // the user had clicked. The pair of calls also keeps the connection single however often a
    // device is bound; on the first call there is nothing to disconnect.
    disconnect(ui->dhcpChBx, &QCheckBox::stateChanged, this, &networkLineWidget::DhcpCheckChanged);
    DataFill(false);
    connect(ui->dhcpChBx, &QCheckBox::stateChanged, this, &networkLineWidget::DhcpCheckChanged);
}

// Needs both records: DataFill tests network alone before coming here, while expanded is
// dereferenced for two of the addresses.
void networkLineWidget::FillControls()
{
    ui->pcnIPLine->SetIp(network->GetPcnIp());
    ui->reserveEthIPLine->SetIp(Octets(expanded->reservePcnIp));
    ui->subnetLine->SetIp(Octets(expanded->subnetMask));
    ui->devIPLine->SetIp(network->GetDevIp());
    ui->gateIPLine->SetIp(network->GetGateIp());
    ui->devNumLineEdit->setText(QString::number(network->GetDevNum()));
    // Keeps the digits of the stored key and skips any other byte, such as zero padding: '1' '2' 0
    // 0 shows as 12.
    QString key;
    for (char c : network->GetBaseKey()) {
        if (c >= '0' && c <= '9')
            key += QChar(c);
    }
    ui->baseKeyLineEdit->setText(key);
    ui->ethPortLineEdit->setText(QString::number(network->GetEthPort()));
    ui->gsmPortLineEdit->setText(QString::number(network->GetGsmPort()));
    ui->gsm1ApnLineEdit->setText(network->GetGsmApn(0));
    ui->gsm1LoginLineEdit->setText(network->GetGsmLogin(0));
    ui->gsm1PasswLineEdit->setText(network->GetGsmPassword(0));
    // GSM addresses are numbered in pairs: 0 and 1 are main and reserve of the first channel, 2
    // and 3 of the second. APN, login and password go by channel, 0 or 1.
    ui->gsm1MainIPLine->SetIp(network->GetGsmIp(0));
    ui->gsm1ReserveIPLine->SetIp(network->GetGsmIp(1));
    ui->gsm2ApnLineEdit->setText(network->GetGsmApn(1));
    ui->gsm2LoginLineEdit->setText(network->GetGsmLogin(1));
    ui->gsm2PasswLineEdit->setText(network->GetGsmPassword(1));
    ui->gsm2MainIPLine->SetIp(network->GetGsmIp(2));
    ui->gsm2ReserveIPLine->SetIp(network->GetGsmIp(3));
    ui->dhcpChBx->setChecked(network->GetDhcp());
}

void networkLineWidget::DataFill(bool enableOnly)
{
    if (!network)
        return;
    if (!enableOnly)
        FillControls();
    // A mode the device holds beyond those offered uses the channels as the offered ones do: the
    // groups follow the record, not the device shown before.
    const int mode = network->GetOptions() & 0xFF;
    for (QWidget* group : {ui->ethernetGpBx, ui->expGpBx, ui->gsm1GpBx, ui->gsm2GpBx})
        group->setEnabled(mode != 0);
    // Read from the box, not the record, so on a full load FillControls has to set the box first.
    const bool ownAddress = !ui->dhcpChBx->isChecked();
    // The element type is spelled out because the pointers are of different widget classes, from
    // which a plain braced list could not deduce one.
    for (QWidget* control : std::initializer_list<QWidget*>{ui->ipGateLabel, ui->gateIPLine, ui->ipSelfLabel,
                                                            ui->devIPLine, ui->subnetLabel, ui->subnetLine})
        control->setEnabled(ownAddress);
}

void networkLineWidget::ModeChanged(int index)
{
    if (!network || index < 0)
        return;
    // Defaults are given only on entering the mode, so the test must come before SetMode
    // overwrites the old one. Choosing the same mode again leaves a port of 0 alone, and a port
    // already set, say 6000, is kept.
    if (index == aleseMode && (network->GetOptions() & 0xFF) != aleseMode) {
        if (network->GetEthPort() == 0) {
            network->SetEthPort(aleseEthPort);
            // setText does not raise textEdited, so the record and the edit each have to be set.
            ui->ethPortLineEdit->setText(QString::number(aleseEthPort));
        }
        if (network->GetGsmPort() == 0) {
            network->SetGsmPort(aleseGsmPort);
            ui->gsmPortLineEdit->setText(QString::number(aleseGsmPort));
        }
    }
    network->SetMode(quint8(index));
    // Enable states only: the edits already show what the record holds.
    DataFill(true);
}

// Turns typed text into a 16-bit number. A validator still lets text above its top through as
// intermediate while it is typed, so 70000 can arrive: the edit is rewritten to 65535 and that is
// returned. Empty text gives 0.
quint16 networkLineWidget::PortValue(QLineEdit* edit, const QString& text)
{
    const uint value = text.toUInt();
    if (value <= maxNumber)
        return quint16(value);
    edit->setText(QString::number(maxNumber));
    return maxNumber;
}

void networkLineWidget::DevIpChanged(QByteArray value)
{
    if (network)
        network->SetDevIp(value);
}

void networkLineWidget::PcnIpChanged(QByteArray value)
{
    if (network)
        network->SetPcnIp(value);
}

void networkLineWidget::ReserveEthIpChanged(QByteArray value)
{
    // This address and the subnet mask are plain octet arrays in the record, hence the length
    // check in CopyOctets.
    if (expanded)
        CopyOctets(value, expanded->reservePcnIp);
}

void networkLineWidget::SubnetMaskChanged(QByteArray value)
{
    if (expanded)
        CopyOctets(value, expanded->subnetMask);
}

void networkLineWidget::GateIpChanged(QByteArray value)
{
    if (network)
        network->SetGateIp(value);
}

void networkLineWidget::PasswordChanged(QString text)
{
    // The key is handed over as characters, not as a number, so a leading zero stays part of it.
    if (network)
        network->SetBaseKey(text.toUtf8());
}

void networkLineWidget::DevNumChanged(QString text)
{
    if (network)
        network->SetDevNum(PortValue(ui->devNumLineEdit, text));
}

void networkLineWidget::EthPortChanged(QString text)
{
    if (network)
        network->SetEthPort(PortValue(ui->ethPortLineEdit, text));
}

void networkLineWidget::GsmPortChanged(QString text)
{
    if (network)
        network->SetGsmPort(PortValue(ui->gsmPortLineEdit, text));
}

void networkLineWidget::Gsm1ApnChanged(QString text)
{
    if (network)
        network->SetGsmApn(0, text);
}

void networkLineWidget::Gsm1LoginChanged(QString text)
{
    if (network)
        network->SetGsmLogin(0, text);
}

void networkLineWidget::Gsm1PasswordChanged(QString text)
{
    if (network)
        network->SetGsmPassword(0, text);
}

void networkLineWidget::Gsm1MainIpChanged(QByteArray value)
{
    if (network)
        network->SetGsmIp(0, value);
}

void networkLineWidget::Gsm1ReserveIpChanged(QByteArray value)
{
    if (network)
        network->SetGsmIp(1, value);
}

void networkLineWidget::Gsm2ApnChanged(QString text)
{
    if (network)
        network->SetGsmApn(1, text);
}

void networkLineWidget::Gsm2LoginChanged(QString text)
{
    if (network)
        network->SetGsmLogin(1, text);
}

void networkLineWidget::Gsm2PasswordChanged(QString text)
{
    if (network)
        network->SetGsmPassword(1, text);
}

void networkLineWidget::Gsm2MainIpChanged(QByteArray value)
{
    if (network)
        network->SetGsmIp(2, value);
}

void networkLineWidget::Gsm2ReserveIpChanged(QByteArray value)
{
    if (network)
        network->SetGsmIp(3, value);
}

void networkLineWidget::DhcpCheckChanged(int state)
{
    if (!network)
        return;
    // The record is written first, then the address controls follow the box: ticked disables
    // gateway, own address and subnet mask.
    network->SetFlag(dhcpBit, state != 0);
    DataFill(true);
}
