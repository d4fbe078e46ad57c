#include "model/ConfigStorage.h"

#include "BuildSettings.h"
#include "model/ByteReader.h"
#include "model/ByteWriter.h"
#include "model/Crc16.h"
#include "model/JournalRecordList.h"
#include "model/QAESEncryption.h"

#include <QRandomGenerator>

namespace {

const char configurationMagic[ConfigStorage::magicSize] = {0x5A, 0x31, char(0xF4), 0x7D};
const char journalMagic[ConfigStorage::magicSize] = {0x5A, 0x31, char(0xF4), 0x7E};
const int crcStart = ConfigStorage::typeOffset;

// Salt bytes 0..9 go into key bytes 0, 5, 10 and 15, three salt bytes each.
const int keyMixGroups = 3;
const int keyMixBytes = 4;
const int keyMixStride = 5;

QByteArray BuildSettingBytes(const unsigned char *bytes, int size)
{
    return QByteArray(reinterpret_cast<const char *>(bytes), size);
}

QByteArray FileMarker()
{
    return BuildSettingBytes(BuildSettings::fileMarker, ConfigStorage::markerSize);
}

}

QByteArray ConfigStorage::BuildJournalFile(const QVector<JournalRecord> &events, int type)
{
    if (events.isEmpty())
        return {};
    QByteArray body;
    for (int first = 0; first < events.size(); first += maxEventsPerRecord) {
        const QByteArray payload = JournalRecordList(events.mid(first, maxEventsPerRecord)).Serialize();
        ConfigRecord(ConfigSection::Journal, 0, payload).AppendTo(body);
    }
    return BuildFile(JournalFile, type, body);
}

QByteArray ConfigStorage::BuildFile(FileKind kind, int type, const QByteArray &recordBytes)
{
    const QByteArray salt = NewSalt();
    QByteArray file;
    file.reserve(recordsOffset + recordBytes.size() + cipherBlockSize + trailerSize);
    file.append(Magic(kind));
    file.append(char(quint8(type)));
    file.append(salt);
    file.append(FileMarker());
    file.append(recordBytes);
    const int tail = (file.size() - bodyOffset) % cipherBlockSize;
    if (tail != 0)
        file.append(QByteArray(cipherBlockSize - tail, '\0'));
    Encrypt(salt, file, bodyOffset, file.size() - bodyOffset);
    ByteWriter(file).U16(Crc16(file, file.size(), crcStart));
    return file;
}

void ConfigStorage::ParseFile(const QByteArray &file)
{
    decryptedFlag = false;
    recordsFlag = false;
    const int bodySize = file.size() - bodyOffset - trailerSize;
    if (file.size() < minFileSize || bodySize % cipherBlockSize != 0)
        return;
    const QByteArray plain = Decrypt(file.mid(saltOffset, saltSize), file, bodyOffset, bodySize);
    if (plain.mid(bodyOffset, markerSize) != FileMarker())
        return;
    decryptedFlag = true;
    records = ReadRecords(plain);
    if (!records.isEmpty()) {
        recordsFlag = true;
        deviceType = ByteReader(file).U8At(typeOffset);
    }
}

QVector<ConfigRecord> ConfigStorage::ReadRecords(const QByteArray &file)
{
    QVector<ConfigRecord> list;
    const int end = file.size() - trailerSize;
    ByteReader reader(file, recordsOffset);
    // The head is tested against the trailer before it is read, so a crafted last byte never
    // makes the reader look past the body.
    while (reader.Position() + ConfigRecord::headSize <= end) {
        ConfigRecord record;
        record.section = reader.U8();
        if (record.section == 0)
            break;
        record.index = reader.U16();
        record.length = reader.U16();
        if (reader.Position() + record.length > end)
            break;
        record.payload = reader.Bytes(record.length);
        list.append(record);
    }
    return list;
}

ConfigRecord ConfigStorage::FindRecord(ConfigSection section) const
{
    for (const ConfigRecord &record : records) {
        if (record.Is(section))
            return record;
    }
    return {};
}

QByteArray ConfigStorage::JoinEvents() const
{
    QByteArray events;
    for (const ConfigRecord &record : records) {
        if (record.Is(ConfigSection::Journal))
            events.append(record.payload);
    }
    return events;
}

QByteArray ConfigStorage::Magic(FileKind kind)
{
    return QByteArray(kind == JournalFile ? journalMagic : configurationMagic, magicSize);
}

QByteArray ConfigStorage::FileKey(const QByteArray &salt)
{
    QByteArray key = BuildSettingBytes(BuildSettings::fileKey, QAESEncryption::keySize);
    ByteReader saltReader(salt);
    for (int g = 0; g < keyMixGroups; ++g) {
        for (int i = 0; i < keyMixBytes; ++i)
            key[keyMixStride * i] = char(quint8(key.at(keyMixStride * i)) ^ saltReader.U8At(keyMixGroups * g + i));
    }
    return key;
}

void ConfigStorage::Encrypt(const QByteArray &salt, QByteArray &buffer, int start, int length)
{
    Transform(Cipher::Encipher, salt, buffer, start, length);
}

QByteArray ConfigStorage::Decrypt(const QByteArray &salt, QByteArray buffer, int start, int length)
{
    Transform(Cipher::Decipher, salt, buffer, start, length);
    return buffer;
}

void ConfigStorage::Transform(Cipher direction, const QByteArray &salt, QByteArray &buffer, int start, int length)
{
    if (length <= 0 || start < 0 || length % cipherBlockSize != 0 || start > buffer.size() - length)
        return;
    const QAESEncryption aes(QAESEncryption::AES_256, QAESEncryption::CBC);
    const QByteArray key = FileKey(salt);
    const QByteArray iv = BuildSettingBytes(BuildSettings::fileIv, QAESEncryption::blockSize);
    const QByteArray range = buffer.mid(start, length);
    const QByteArray result = direction == Cipher::Encipher ? aes.encode(range, key, iv) : aes.decode(range, key, iv);
    if (result.size() == length)
        buffer.replace(start, length, result);
}

quint16 ConfigStorage::Crc16(const QByteArray &buffer, int end, int start)
{
    return Crc16Modbus(buffer, start, end);
}

bool ConfigStorage::HasValidTrailer(const QByteArray &file)
{
    const int end = file.size() - trailerSize;
    return end >= crcStart && Crc16(file, end, crcStart) == ByteReader(file).U16At(end);
}

QByteArray ConfigStorage::NewSalt() const
{
    QByteArray salt;
    if (saltSource) {
        ByteWriter(salt).Bytes(saltSource(), saltSize);
        return salt;
    }
    for (int i = 0; i < saltSize; ++i)
        salt.append(char(quint8(QRandomGenerator::system()->generate())));
    return salt;
}
