/*
 * Moves the network page's settings between its widgets and the selected device's configuration.
 * The check box handlers enable the fields they share and then go through ChooseChannel, which
 * keeps the USART, Contact ID and Tarkesh flags exclusive. One text field serves both account
 * numbers, so the ticked box decides how its text is checked and stored. Edits reach the
 * configuration through ShownExpandedSettings and are dropped when that gives null.
 */
#include "app/MainWindow.h"

#include "model/ByteWriter.h"
#include "model/ExpandedSettings.h"
#include "model/NetworkSettings.h"
#include "ui_MainWindow.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <cstring>

namespace {

// The letter A is not accepted, while B to F pass in either case.
const char* const hexNumberRule = "[0-9B-Fb-f]+$";
const char* const decimalNumberRule = "[0-9]+$";
constexpr int contactIdDigits = 4;
// The Tarkesh field keeps its last byte for the terminating zero.
constexpr int tarkeshDigits = ExpandedSettings::tarkeshIdBytes - 1;
constexpr int highestNetworkMode = 2;
constexpr int hexBase = 16;

void StoreChannelFlag(ExpandedSettings& expanded, int channel, bool on)
{
    switch (channel) {
    case MainWindow::UsartChannel:
        expanded.SetUsart(on);
        break;
    case MainWindow::ContactIdChannel:
        expanded.contactId = on;
        break;
    default:
        expanded.tarkesh = on;
        break;
    }
}

}

ExpandedSettings* MainWindow::ShownExpandedSettings()
{
    deviceConfiguration* dev = selectedDevice == -1 ? nullptr : CurrentConfiguration();
    return dev ? dev->GetExpanded() : nullptr;
}

// Replaces the field's rule and length together, because hex and decimal numbers differ in both;
// setMaxLength also cuts text that is already longer. The line edit does not delete a replaced
// validator, so the old one is deleted here once the new one is in place.
void MainWindow::SetNumberValidator(bool decimal)
{
    const QValidator* old = ui->ciPanelNumberTxBx->validator();
    ui->ciPanelNumberTxBx->setValidator(new QRegularExpressionValidator(
        QRegularExpression(decimal ? decimalNumberRule : hexNumberRule), ui->ciPanelNumberTxBx));
    ui->ciPanelNumberTxBx->setMaxLength(decimal ? tarkeshDigits : contactIdDigits);
    delete old;
}

void MainWindow::RefreshNetworkPage()
{
    deviceConfiguration* dev = CurrentConfiguration();
    if (!dev)
        return;
    NetworkSettings* network = dev->GetNetwork();
    ui->networkLine->SetSettings(network, dev->GetExpanded());
    // Modes 0 to 2 have an entry in the combo box; a stored 3, for example, is set back to 0 in
    // the configuration before the box shows it.
    if ((network->GetOptions() & NetworkSettings::modeMask) > highestNetworkMode)
        network->SetMode(0);
    ui->netModeCmBx->setCurrentIndex(network->GetOptions() & NetworkSettings::modeMask);
}

void MainWindow::UsartChBxChecked(int state)
{
    ChooseChannel(UsartChannel, state != 0);
}

void MainWindow::ContactIdChBxChecked(int state)
{
    const bool on = state != 0;
    ShowNumberField(on, false, ui->tarkeshChBx->isChecked());
    ui->ciNumberOfRepLabel->setEnabled(on);
    ui->ciRepCountSpBx->setEnabled(on);
    ChooseChannel(ContactIdChannel, on);
}

void MainWindow::TarkeshChBxChecked(int state)
{
    const bool on = state != 0;
    ShowNumberField(on, true, ui->contactIdChBx->isChecked());
    ChooseChannel(TarkeshChannel, on);
}

// Switching a channel off leaves the validator alone and keeps the field enabled while the other
// number channel is ticked.
void MainWindow::ShowNumberField(bool on, bool decimal, bool otherChannelOn)
{
    if (on)
        SetNumberValidator(decimal);
    ui->ciNumberLabel->setEnabled(on || otherChannelOn);
    ui->ciPanelNumberTxBx->setEnabled(on || otherChannelOn);
}

// A channel switched on switches the other two off, so that at most one of them is ever set.
void MainWindow::ChooseChannel(int channel, bool on)
{
    ExpandedSettings* expanded = ShownExpandedSettings();
    if (!expanded)
        return;
    // Indexed by channel constant, so the order here must match the values of UsartChannel,
    // ContactIdChannel and TarkeshChannel.
    QCheckBox* const boxes[] = {ui->usartChBx, ui->contactIdChBx, ui->tarkeshChBx};
    for (int other : {UsartChannel, ContactIdChannel, TarkeshChannel}) {
        if (other == channel) {
            StoreChannelFlag(*expanded, other, on);
        } else if (on) {
            StoreChannelFlag(*expanded, other, false);
            boxes[other]->setChecked(false);
        }
    }
}

void MainWindow::ContactIdPanelNumChanged(QString value)
{
    ExpandedSettings* expanded = ShownExpandedSettings();
    if (!expanded)
        return;
    if (ui->contactIdChBx->isChecked()) {
        bool isNumber = false;
        // Text "12BF" is stored as 0x12BF, or 4799; empty text fails to convert and stores 0.
        const quint16 account = value.toUShort(&isNumber, hexBase);
        expanded->cidAccount = isNumber ? account : 0;
    } else if (ui->tarkeshChBx->isChecked()) {
        QByteArray field;
        ByteWriter writer(field);
        writer.Text(value, tarkeshDigits);
        // The copy below reads tarkeshIdBytes from the buffer, so digits and zeros together must
        // fill that many.
        writer.Zeros(ExpandedSettings::tarkeshIdBytes - tarkeshDigits);
        std::memcpy(expanded->tarkeshId, field.constData(), ExpandedSettings::tarkeshIdBytes);
    }
}

void MainWindow::ContactIdRepCountChanged(int value)
{
    if (ExpandedSettings* expanded = ShownExpandedSettings())
        expanded->SetCidRepeatCount(quint16(value));
}
