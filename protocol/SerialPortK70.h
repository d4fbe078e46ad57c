#pragma once

#include "protocol/FrameAssembler.h"
#include "protocol/Host.h"

#include <QHostAddress>
#include <QObject>
#include <QSerialPort>

class QTimer;
class QUdpSocket;

// The protocol engine: owns the device link (a serial port or a UDP socket) and its timers, and
// lives in the worker thread. Everything it learns leaves it as a queued signal.
class SerialPortK70 : public QObject
{
    Q_OBJECT

public:
    SerialPortK70();

public slots:
    void Run();
    void Finished();
    void LaunchExchange(QString comName);
    void LaunchExchange(QString targetAddr, QString sourceAddr, uint port);
    void CancelExchange();
    void SetDefault();

signals:
    void ExchangeStartResult(QSerialPort::SerialPortError value, bool state, bool asEthernet);
    void SerialErrorDetected();
    void PacketCount(int value);
    void ErrorCount(int value);
    void LostPercent(int value);

protected:
    // One frame to the device; on the serial link it waits a bounded time for the write.
    void Send(const QByteArray &frame);

private slots:
    void recieveRequest();
    void RecieveHandler();
    void ActivityStop();
    void ReadPendingDatagrams();
    void SerialErrorHandler(QSerialPort::SerialPortError error);

private:
    struct LinkState
    {
        bool open = false;
        bool bytesArriving = false;
        bool sending = false;
        bool framing = false;
        bool rearmAtBurstEnd = false;
    };

    static constexpr int writeWaitMs = 400;
    static constexpr int commandIntervalMs = 100;
    static constexpr int shortRearmMs = 10;
    static constexpr int receivePollMs = 15;
    static constexpr int systemIntervalMs = 1000;
    static constexpr int closeSettleMs = 50;
    static constexpr quint16 devicePort = 703;
    static constexpr int udpPortsTried = 20;
    static constexpr qint32 serialBaudRate = 57600;

    void CloseLink();
    void RunFramer();
    void TakeFrame(QByteArray frame);
    // Where a parsed answer goes; it closes the frame's count with the lost percentage.
    void ProcessAnswer();
    void CountError();
    void EmitLostPercent();
    void StopTimers();

    // Link.
    QSerialPort *serialPort;
    QUdpSocket *udpSocket;
    LinkState link;
    bool udpMode = false;
    QHostAddress targetAddress;
    quint16 destinationPort = devicePort;
    quint16 boundPort = devicePort;

    // Receive path.
    FrameAssembler framer;
    Host answerFrame;
    int packetCount = 0;
    int errorCount = 0;

    // Made in Run, in the worker thread.
    QTimer *systemTimer = nullptr;
    QTimer *commandTimer = nullptr;
    QTimer *burstTimer = nullptr;
    QTimer *pollTimer = nullptr;
};
