#pragma once

#include "protocol/ByteLink.h"

#include <QSerialPort>

// A serial port at 57600 baud, 8 data bits, no parity, one stop bit, no flow control.
class SerialLink : public ByteLink
{
    Q_OBJECT

public:
    explicit SerialLink(QObject *parent = nullptr);

    // The port's error after opening; NoError when it is open.
    QSerialPort::SerialPortError Open(const QString &name);
    void Write(const QByteArray &bytes) override;
    void Discard() override;
    // Lets what is on its way settle, drops it and closes.
    void Close() override;
    bool IsStream() const override { return true; }
    // Clearing an error reports NoError, and a write that outlasts its bounded wait reports a
    // time-out; neither means the port is gone. Every other report does.
    static bool Breaks(QSerialPort::SerialPortError error);

private:
    static constexpr qint32 baudRate = 57600;
    static constexpr int writeWaitMs = 400;
    static constexpr int closeSettleMs = 50;

    QSerialPort port;
};
