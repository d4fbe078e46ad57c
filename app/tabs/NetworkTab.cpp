#include "app/tabs/NetworkTab.h"

#include "app/tabs/TabView.h"
#include "model/ByteWriter.h"
#include "model/ExpandedSettings.h"
#include "model/NetworkSettings.h"
#include "ui_MainWindow.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <cstring>
#include <vector>

namespace {

const char* const hexNumberRule = "[0-9B-Fb-f]+$";
const char* const decimalNumberRule = "[0-9]+$";
constexpr int contactIdDigits = 4;
// The Tarkesh field keeps its last byte for the terminating zero.
constexpr int tarkeshDigits = ExpandedSettings::tarkeshIdBytes - 1;
constexpr int highestNetworkMode = 2;
constexpr int usartNetworkMode = 2;
constexpr quint16 usartVersion = 204;
constexpr int hexBase = 16;
constexpr int repCountMin = 2;
constexpr int repCountMax = 15;

// Which types offer the Tarkesh channel; a type without a row leaves the channel boxes as they are.
struct ChannelRow
{
    deviceConfiguration::Type type;
    bool tarkesh;
};

const ChannelRow channelTable[] = {
    {deviceConfiguration::FirePanel, true},         {deviceConfiguration::SecurityPanel, false},
    {deviceConfiguration::CombinedPanel, true},     {deviceConfiguration::FireConsole, true},
    {deviceConfiguration::SecurityConsole, false},  {deviceConfiguration::CombinedConsole, true},
    {deviceConfiguration::K35Panel, false},
};

void StoreChannelFlag(ExpandedSettings& expanded, int channel, bool on)
{
    switch (channel) {
    case NetworkTab::UsartChannel:
        expanded.SetUsart(on);
        break;
    case NetworkTab::ContactIdChannel:
        expanded.contactId = on;
        break;
    default:
        expanded.tarkesh = on;
        break;
    }
}

}

NetworkTab::NetworkTab(TabView& view, Ui::MainWindow& ui, QObject* parent) : TabController(view, ui, parent)
{
    ui.ciPanelNumberTxBx->setValidator(
        new QRegularExpressionValidator(QRegularExpression(hexNumberRule), ui.ciPanelNumberTxBx));
    ui.usartChBx->hide();
    ui.ciRepCountSpBx->setRange(repCountMin, repCountMax);
}

deviceConfiguration* NetworkTab::ShownDevice()
{
    return view.SelectedDevice() == -1 ? nullptr : view.CurrentConfiguration();
}

ExpandedSettings* NetworkTab::ShownExpandedSettings()
{
    deviceConfiguration* dev = ShownDevice();
    return dev ? dev->GetExpanded() : nullptr;
}

void NetworkTab::SetNumberValidator(bool decimal)
{
    const QValidator* old = ui.ciPanelNumberTxBx->validator();
    ui.ciPanelNumberTxBx->setValidator(new QRegularExpressionValidator(
        QRegularExpression(decimal ? decimalNumberRule : hexNumberRule), ui.ciPanelNumberTxBx));
    ui.ciPanelNumberTxBx->setMaxLength(decimal ? tarkeshDigits : contactIdDigits);
    delete old;
}

// Showing a device's network settings stores nothing: a mode the box does not offer shows none, and
// the options stay as stored however the mode leaves them usable.
void NetworkTab::RefreshNetworkPage()
{
    deviceConfiguration* dev = view.CurrentConfiguration();
    if (!dev)
        return;
    NetworkSettings* network = dev->GetNetwork();
    ui.networkLine->SetSettings(network, dev->GetExpanded());
    const int mode = int(network->GetOptions() & NetworkSettings::modeMask);
    {
        const QSignalBlocker quiet(ui.netModeCmBx);
        ui.netModeCmBx->setCurrentIndex(mode <= highestNetworkMode ? mode : -1);
    }
    ShowUsartUsable(ui.netModeCmBx->currentIndex());
}

void NetworkTab::ShowUsartUsable(int mode)
{
    ui.usartChBx->setEnabled(mode == usartNetworkMode);
}

void NetworkTab::Show(const deviceConfiguration& dev, quint16 version)
{
    RefreshNetworkPage();
    const deviceConfiguration::Type type = view.ConnectedType();
    const bool usartType = type == deviceConfiguration::FirePanel || type == deviceConfiguration::FireConsole;
    const bool usart = usartType && version >= usartVersion;
    ui.usartChBx->setVisible(usart);
    ShowNetworkOptions(dev);
}

// The channel boxes and the panel number as the device holds them: the number box shows the
// Tarkesh number while that channel is on and the Contact ID account otherwise, each as a write
// sends it. A hidden USART box offers no channel and shows none.
void NetworkTab::ShowNetworkOptions(const deviceConfiguration& dev)
{
    const QList<QObject*> controls{ui.usartChBx, ui.contactIdChBx, ui.tarkeshChBx, ui.ciPanelNumberTxBx,
                                   ui.ciRepCountSpBx};
    const std::vector<QSignalBlocker> quiet(controls.begin(), controls.end());
    const ExpandedSettings* expanded = dev.GetExpanded();
    ui.usartChBx->setChecked(!ui.usartChBx->isHidden() && expanded->GetUsart() != 0);
    ui.contactIdChBx->setChecked(expanded->contactId != 0);
    ui.tarkeshChBx->setChecked(expanded->tarkesh != 0);
    SetNumberValidator(expanded->tarkesh != 0);
    if (expanded->tarkesh != 0) {
        const char* number = reinterpret_cast<const char*>(expanded->tarkeshId);
        ui.ciPanelNumberTxBx->setText(
            QString::fromUtf8(number, int(qstrnlen(number, ExpandedSettings::tarkeshIdBytes))));
    } else {
        ui.ciPanelNumberTxBx->setText(QString::number(expanded->cidAccount, 16).toUpper());
    }
    ui.ciRepCountSpBx->setValue(expanded->cidRepeatCount);
    ShowChannelFields();
}

// The panel number is offered while a channel that sends it is ticked, the repeat count while
// Contact ID is.
void NetworkTab::ShowChannelFields()
{
    const bool numbered = ui.contactIdChBx->isChecked() || ui.tarkeshChBx->isChecked();
    ui.ciNumberLabel->setEnabled(numbered);
    ui.ciPanelNumberTxBx->setEnabled(numbered);
    ui.ciNumberOfRepLabel->setEnabled(ui.contactIdChBx->isChecked());
    ui.ciRepCountSpBx->setEnabled(ui.contactIdChBx->isChecked());
}

void NetworkTab::SetContactIdVisible(bool visible)
{
    for (QWidget* control : std::initializer_list<QWidget*>{ui.contactIdChBx, ui.ciNumberLabel, ui.ciPanelNumberTxBx,
                                                           ui.ciNumberOfRepLabel, ui.ciRepCountSpBx})
        control->setVisible(visible);
}

void NetworkTab::UsartChBxChecked(int state)
{
    ChooseChannel(UsartChannel, state != 0);
}

void NetworkTab::ContactIdChBxChecked(int state)
{
    ChooseChannel(ContactIdChannel, state != 0);
}

void NetworkTab::TarkeshChBxChecked(int state)
{
    ChooseChannel(TarkeshChannel, state != 0);
}

// A channel switched on switches the other two off, so that at most one of them is ever set; the
// options then show what the device holds, the panel number of the channel now on among them.
void NetworkTab::ChooseChannel(int channel, bool on)
{
    deviceConfiguration* dev = ShownDevice();
    if (!dev) {
        ShowChannelFields();
        return;
    }
    ExpandedSettings& expanded = *dev->GetExpanded();
    for (int other : {UsartChannel, ContactIdChannel, TarkeshChannel}) {
        if (other == channel)
            StoreChannelFlag(expanded, other, on);
        else if (on)
            StoreChannelFlag(expanded, other, false);
    }
    ShowNetworkOptions(*dev);
}

// The box edits the number it shows: with both channels held, that is the Tarkesh number.
void NetworkTab::ContactIdPanelNumChanged(const QString& value)
{
    ExpandedSettings* expanded = ShownExpandedSettings();
    if (!expanded)
        return;
    if (ui.tarkeshChBx->isChecked()) {
        QByteArray field;
        ByteWriter writer(field);
        writer.Text(value, tarkeshDigits);
        writer.Zeros(ExpandedSettings::tarkeshIdBytes - tarkeshDigits);
        std::memcpy(expanded->tarkeshId, field.constData(), ExpandedSettings::tarkeshIdBytes);
    } else if (ui.contactIdChBx->isChecked()) {
        bool isNumber = false;
        const quint16 account = value.toUShort(&isNumber, hexBase);
        expanded->cidAccount = isNumber ? account : 0;
    }
}

void NetworkTab::ContactIdRepCountChanged(int value)
{
    if (ExpandedSettings* expanded = ShownExpandedSettings())
        expanded->SetCidRepeatCount(quint16(value));
}

// The user left the USART mode: its channel goes off with it.
void NetworkTab::NetworkModeChanged(int index)
{
    ShowUsartUsable(index);
    if (index != usartNetworkMode)
        ui.usartChBx->setChecked(false);
}

void NetworkTab::ShowType(deviceConfiguration*, int mode, quint16 version)
{
    constexpr quint16 k35ContactIdVersion = 100;
    const deviceConfiguration::Type type = view.ConnectedType();
    for (const ChannelRow& row : channelTable) {
        if (row.type != type)
            continue;
        SetContactIdVisible(type != deviceConfiguration::K35Panel || mode == TabView::ModeOffline
                            || version > k35ContactIdVersion);
        ui.tarkeshChBx->setVisible(row.tarkesh);
    }
}

void NetworkTab::ChooseFirst()
{
    ShowUsartUsable(ui.netModeCmBx->currentIndex());
}

void NetworkTab::FollowChoice(deviceConfiguration* dev, const QString&, bool)
{
    if (!dev)
        return;
    ShowNetworkOptions(*dev);
    RefreshNetworkPage();
}
