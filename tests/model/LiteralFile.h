#pragma once

#include "BuildSettings.h"
#include "model/ConfigRecord.h"
#include "model/ConfigStorage.h"
#include "model/Crc16.h"
#include "model/JournalRecordList.h"

#include <QByteArray>

// Files as installations already hold them, written step by step from the file format's own
// description with its 16-bit windows: only the first (n - 21) mod 65536 body bytes enciphered,
// the CRC over [4, (n - 4) mod 65536), 0xFFFF when that range is empty; a journal in one record
// whose length is (8 x count) mod 65536.
namespace LiteralFile {

inline QByteArray Build(bool journal, int type, const QByteArray &salt, const QByteArray &records)
{
    QByteArray file = QByteArray::fromHex(journal ? "5a31f47e" : "5a31f47d");
    file.append(char(type));
    file.append(salt);
    file.append(reinterpret_cast<const char *>(BuildSettings::fileMarker), 4);
    file.append(records);
    const int m = file.size();
    if ((m - 21) % 16 != 0)
        file.append(QByteArray(16 - (m - 21) % 16, '\0'));
    const int n = file.size();
    const int enciphered = (n - 21) % 65536;
    ConfigStorage::Encrypt(salt, file, 21, enciphered);
    const int crcEnd = (n - 4) % 65536;
    const quint16 crc = crcEnd <= 4 ? quint16(0xFFFF) : Crc16Modbus(file, 4, crcEnd);
    file.append(char(crc & 0xFF));
    file.append(char(crc >> 8));
    return file;
}

inline QByteArray Configuration(int type, const QByteArray &salt, const QByteArray &records)
{
    return Build(false, type, salt, records);
}

// The record bytes of a file that the project wrote, as its own reader finds them.
inline QByteArray RecordsOf(const QByteArray &file)
{
    ConfigStorage storage;
    storage.ParseFile(file);
    QByteArray records;
    for (const ConfigRecord &record : storage.GetRecords())
        ConfigRecord(ConfigSection(record.section), record.index, record.payload).AppendTo(records);
    return records;
}

inline QByteArray Journal(int type, const QByteArray &salt, const QVector<JournalRecord> &events)
{
    const int count = events.size();
    QByteArray records;
    records.append(char(22));
    records.append(QByteArray(2, '\0'));
    const int length = (8 * count) % 65536;
    records.append(char(length & 0xFF));
    records.append(char(length >> 8));
    records.append(JournalRecordList(events).Serialize());
    return Build(true, type, salt, records);
}

}
