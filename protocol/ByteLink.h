#pragma once

#include <QByteArray>
#include <QObject>

// The engine's connection to the devices: bytes out, bytes in, and the report of a link that broke.
// Opening belongs to each kind of link, since their settings differ; the engine takes an open one.
class ByteLink : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void Write(const QByteArray &bytes) = 0;
    // Drops what is buffered either way, leaving the link open.
    virtual void Discard() {}
    virtual void Close() = 0;
    // A byte stream splits and joins frames as it likes and arrives in bursts; datagrams come whole,
    // one to each BytesArrived.
    virtual bool IsStream() const = 0;

signals:
    void BytesArrived(const QByteArray &bytes);
    void Broken();
};
