/*
 * Runs a byte link over a QSerialPort: Open sets up the line and hooks the port's signals,
 * arriving bytes and breaks leave as signals, and Close unhooks before shutting the port.
 */
#include "protocol/SerialLink.h"

#include <QThread>

SerialLink::SerialLink(QObject *parent) : ByteLink(parent), port(this)
{
}

QSerialPort::SerialPortError SerialLink::Open(const QString &name)
{
    port.setPortName(name);
    port.setBaudRate(baudRate);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    port.open(QIODevice::ReadWrite);
    // The signals are connected only after a successful open, so a failed one is told by the
    // return value alone.
    if (port.error() == QSerialPort::NoError) {
        connect(&port, &QSerialPort::readyRead, this, [this] { emit BytesArrived(port.readAll()); });
        connect(&port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
            if (Breaks(error))
                emit Broken();
        });
    }
    return port.error();
}

void SerialLink::Write(const QByteArray &bytes)
{
    port.write(bytes);
    port.waitForBytesWritten(writeWaitMs);
}

void SerialLink::Discard()
{
    if (port.isOpen())
        port.clear();
}

void SerialLink::Close()
{
    // Goes first so that nothing read or reported while closing reaches the owner.
    disconnect(&port, nullptr, this, nullptr);
    QThread::msleep(closeSettleMs);
    port.readAll();
    port.clear();
    port.close();
}

bool SerialLink::Breaks(QSerialPort::SerialPortError error)
{
    return error != QSerialPort::NoError && error != QSerialPort::TimeoutError;
}
