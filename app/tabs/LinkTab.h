#pragma once

#include "app/PortLists.h"
#include "app/tabs/TabController.h"

#include <QSerialPort>
#include <QString>
#include <QTimer>

class QPushButton;

// The link controls: the serial port and UDP lists kept fresh, opening and closing the link.
class LinkTab : public TabController
{
    Q_OBJECT

public:
    LinkTab(TabView& view, Ui::MainWindow& ui, const PortLists& lists, QObject* parent);

    void Enter(int mode) override;

    void ComInfoCheck();
    void EthernetInfoCheck();
    void SearchRequest();
    void SearchEthernetRequest();
    void TakeStartResult(QSerialPort::SerialPortError value, bool state, bool asEthernet);

    bool IsOpen() const { return linkOpen; }
    // Which open request waits for its result: none, a serial one or a UDP one.
    int PendingKind() const { return linkKind; }
    QString PortName() const { return portName; }

signals:
    void StartSerial(QString comName);
    void StartUdp(QString targetAddr, QString sourceAddr, uint port);
    void Opened();
    // The engine is to stop and forget the link.
    void Closing();
    // The link controls show a closed link; the window goes back to working on nothing.
    void Closed();
    void MessageRequest(QString header, QString text);

private:
    static constexpr int noLinkPending = 0;
    static constexpr int serialLinkPending = 1;
    static constexpr int udpLinkPending = 2;

    void SetLinkControls();
    void CloseLink(QPushButton* button, const char* openTip);
    void OpenLink(QPushButton* button, const char* closeTip);

    PortLists portLists;
    QTimer* pollTimer;
    int linkKind = noLinkPending;
    bool linkOpen = false;
    QString portName;
};
