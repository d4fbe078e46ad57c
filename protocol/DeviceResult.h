#pragma once

#include "protocol/Host.h"

#include <QByteArray>

// The result item of a device's answer: a status byte, then a byte of flags; a command may read the
// two as one word. Every byte the item lacks reads as zero.
class DeviceResult
{
public:
    explicit DeviceResult(const Host &answer);

    bool IsPresent() const { return present; }
    // At least the status byte is there.
    bool HasStatus() const { return present && !data.isEmpty(); }
    // The form the writes and the authorisation answer in: a length field of exactly two bytes.
    bool IsWord() const;
    quint8 Status() const;
    quint8 Flags() const;
    quint16 Word() const;

private:
    bool present = false;
    quint16 length = 0;
    QByteArray data;
};
