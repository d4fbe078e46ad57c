#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// SMS recipients of a device: sixteen telephone numbers, each with the event classes sent to it.
class SmsSettings
{
public:
    static constexpr quint16 entryCount = 16;
    static constexpr int phoneBytes = 16;
    static constexpr int maxPhoneLength = 15;
    static constexpr int minValidPhoneLength = 10;
    static constexpr int blockSize = 290;

    SmsSettings();

    static bool IsPhoneValid(const QString &phone);
    bool IsPhoneSet(quint16 entry) const;
    QString GetPhone(quint16 entry) const;
    void SetPhone(const QString &phone, quint16 entry);
    void SetEventFlag(quint16 bit, quint16 entry, bool on);
    bool GetEventFlag(quint16 bit, quint16 entry) const;
    void DeletePhone(quint16 entry);

    // Drops every entry that is unset or not a valid number from this object, then writes the
    // 290-byte block, so the device and the file never get a half-typed number.
    QByteArray Encode();
    // Reads a block of at least 290 bytes and drops the entries it cannot use; a shorter block
    // changes nothing.
    bool Decode(const QByteArray &block);

private:
    struct Entry
    {
        QString phone;
        quint16 events = 0;
    };

    void DropUnusable();

    quint16 count = entryCount;
    QVector<Entry> entries;
    quint16 phoneSetMask = 0;
};
