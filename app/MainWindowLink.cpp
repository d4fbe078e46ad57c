#include "app/MainWindow.h"

#include "ui_MainWindow.h"

#include <QTimer>

namespace {

const char* const closePortTip = "Закрыть порт";
const char* const ethernetCloseTip = "Отключиться от ethernet";
const char* const noPortsText = "Нет портов";
const char* const noAdaptersText = "Нет адаптеров";
constexpr int portPollMs = 300;

// Appends the names the list lacks and drops every entry that is gone; true when anything changed.
bool MergeInto(QComboBox* box, const QStringList& names)
{
    bool changed = false;
    for (const QString& name : names) {
        if (box->findText(name) < 0) {
            box->addItem(name);
            changed = true;
        }
    }
    for (int i = box->count() - 1; i >= 0; --i) {
        if (!names.contains(box->itemText(i))) {
            box->removeItem(i);
            changed = true;
        }
    }
    return changed;
}

void Refill(QComboBox* box, const QStringList& ordered)
{
    const QString current = box->currentText();
    box->clear();
    box->addItems(ordered);
    const int index = box->findText(current);
    box->setCurrentIndex(index < 0 ? 0 : index);
}

}

void MainWindow::ComInfoCheck()
{
    const QStringList names = portLists.portNames();
    const bool changed = MergeInto(ui->comCmBx, names);
    if (ui->comCmBx->count() > 0) {
        ui->searchBtn->setEnabled(workMode != 1);
        if (changed)
            Refill(ui->comCmBx, PortLists::SortedByPortNumber(names));
    } else {
        ui->comCmBx->addItem(noPortsText);
        ui->searchBtn->setEnabled(false);
    }
    if (workMode != 1)
        SetLinkControls();
    portPollTimer->start(portPollMs);
}

void MainWindow::EthernetInfoCheck()
{
    const QStringList addresses = portLists.hostAddresses();
    const bool changed = MergeInto(ui->sourceIpCmBx, addresses);
    if (ui->sourceIpCmBx->count() > 0) {
        if (changed)
            Refill(ui->sourceIpCmBx, addresses);
    } else {
        ui->sourceIpCmBx->addItem(noAdaptersText);
        ui->ethSearchButton->setEnabled(false);
    }
    if (workMode != 1)
        SetLinkControls();
}

void MainWindow::SetLinkControls()
{
    const bool udpOpen = ui->ethSearchButton->toolTip() == ethernetCloseTip;
    const bool serialOpen = ui->searchBtn->toolTip() == closePortTip;
    const bool noLink = !udpOpen && !serialOpen;
    if (udpOpen) {
        ui->searchBtn->setEnabled(false);
        ui->ethSearchButton->setEnabled(true);
    } else if (serialOpen) {
        ui->searchBtn->setEnabled(true);
        ui->ethSearchButton->setEnabled(false);
    } else {
        ui->searchBtn->setEnabled(ui->comCmBx->itemText(0) != noPortsText);
        ui->ethSearchButton->setEnabled(ui->sourceIpCmBx->itemText(0) != noAdaptersText);
    }
    ui->comCmBx->setEnabled(noLink);
    ui->sourceIpCmBx->setEnabled(noLink);
    ui->targetIpWidget->setEnabled(noLink);
}
