/*
 * Declares a page whose private slots each carry one control's change into a bound record, and
 * which outside code drives through SetSettings, DataFill and ModeChanged.
 */
#pragma once

#include <QWidget>

class NetworkSettings;
class ExpandedSettings;
class QLineEdit;

namespace Ui {
class networkLineWidget;
}

// Network tab page: the Ethernet and GSM channel settings of the current device. Only the user's own
// edits reach the records; filling the page writes nothing back.
class networkLineWidget : public QWidget
{
    Q_OBJECT

public:
    explicit networkLineWidget(QWidget* parent = nullptr);
    ~networkLineWidget() override;

    // Keeps both pointers without owning them, so the records must outlive their use here. With a
    // null network the controls stay as they are.
    void SetSettings(NetworkSettings* network, ExpandedSettings* expanded);
    // True renews just the enable states; false loads the controls from the records first.
    void DataFill(bool enableOnly);

public slots:
    void ModeChanged(int index);

private slots:
    void DevIpChanged(QByteArray value);
    void PcnIpChanged(QByteArray value);
    void ReserveEthIpChanged(QByteArray value);
    void SubnetMaskChanged(QByteArray value);
    void GateIpChanged(QByteArray value);
    void PasswordChanged(QString text);
    void DevNumChanged(QString text);
    void EthPortChanged(QString text);
    void GsmPortChanged(QString text);
    void Gsm1ApnChanged(QString text);
    void Gsm1LoginChanged(QString text);
    void Gsm1PasswordChanged(QString text);
    void Gsm1MainIpChanged(QByteArray value);
    void Gsm1ReserveIpChanged(QByteArray value);
    void Gsm2ApnChanged(QString text);
    void Gsm2LoginChanged(QString text);
    void Gsm2PasswordChanged(QString text);
    void Gsm2MainIpChanged(QByteArray value);
    void Gsm2ReserveIpChanged(QByteArray value);
    void DhcpCheckChanged(int state);

private:
    // Serves the device number as well as both ports.
    static quint16 PortValue(QLineEdit* edit, const QString& text);
    void FillControls();

    Ui::networkLineWidget* ui;
    NetworkSettings* network = nullptr;
    ExpandedSettings* expanded = nullptr;
};
