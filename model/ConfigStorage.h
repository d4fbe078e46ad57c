#pragma once

#include "model/ConfigRecord.h"
#include "model/JournalRecord.h"

#include <QByteArray>
#include <QVector>

#include <functional>

// Configuration and journal files: a plain head (magic, device type, salt), a body of the
// decryption-check marker and the records, enciphered with AES-256-CBC under a key mixed from
// the salt, and a CRC-16/MODBUS trailer. The whole body is enciphered and the CRC covers every
// byte from the device type up to the trailer, so console files above 64 KiB are as protected
// as the small ones.
class ConfigStorage
{
public:
    enum FileKind { ConfigurationFile, JournalFile };
    // Draws the 16 salt bytes of a new file; tests put in a fixed salt.
    using SaltSource = std::function<QByteArray()>;

    static constexpr int magicSize = 4;
    static constexpr int typeOffset = 4;
    static constexpr int saltOffset = 5;
    static constexpr int saltSize = 16;
    static constexpr int bodyOffset = 21;
    static constexpr int markerSize = 4;
    static constexpr int recordsOffset = bodyOffset + markerSize;
    static constexpr int trailerSize = 2;
    static constexpr int cipherBlockSize = 16;
    static constexpr int minFileSize = bodyOffset + cipherBlockSize + trailerSize;
    // A section-22 record's u16 length holds at most this many 8-byte events.
    static constexpr int maxEventsPerRecord = 8191;

    ConfigStorage() = default;

    bool HasError() const { return errorFlag; }
    bool IsDecrypted() const { return decryptedFlag; }
    bool HasRecords() const { return recordsFlag; }
    int GetDeviceType() const { return deviceType; }

    void SetSaltSource(const SaltSource &source) { saltSource = source; }

    // An empty array for no events. Journals above 8191 events take consecutive section-22
    // records, so no event is lost to the 16-bit record length.
    QByteArray BuildJournalFile(const QVector<JournalRecord> &records, int type);
    // The container around a ready record list: head, fresh salt, marker, records, zero padding
    // to whole cipher blocks, the enciphered body and the CRC trailer.
    QByteArray BuildFile(FileKind kind, int type, const QByteArray &records);
    // Deciphers a copy and reads its records; neither magic nor CRC is looked at here.
    void ParseFile(const QByteArray &file);

    QVector<ConfigRecord> GetRecords() const { return records; }
    // The first record of the section, or an empty record with section 0.
    ConfigRecord FindRecord(ConfigSection section) const;
    // The events of every section-22 record, in file order.
    QByteArray JoinEvents() const;

    static QByteArray Magic(FileKind kind);
    static QByteArray FileKey(const QByteArray &salt);
    // The range must be whole cipher blocks inside the buffer; anything else is left as it is.
    static void Encrypt(const QByteArray &salt, QByteArray &buffer, int start, int length);
    static QByteArray Decrypt(const QByteArray &salt, QByteArray buffer, int start, int length);
    // CRC-16/MODBUS of bytes [start, end); 0xFFFF when start is not below end.
    static quint16 Crc16(const QByteArray &buffer, int end, int start);
    // Whether the trailer holds the CRC of everything from the device type up to it.
    static bool HasValidTrailer(const QByteArray &file);

private:
    enum class Cipher { Encipher, Decipher };

    QByteArray NewSalt() const;
    static void Transform(Cipher direction, const QByteArray &salt, QByteArray &buffer, int start, int length);
    static QVector<ConfigRecord> ReadRecords(const QByteArray &file);

    bool errorFlag = false;
    bool decryptedFlag = false;
    bool recordsFlag = false;
    QVector<ConfigRecord> records;
    int deviceType = 0;
    SaltSource saltSource;
};
