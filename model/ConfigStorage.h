#pragma once

#include "model/ConfigRecord.h"
#include "model/JournalRecord.h"
#include "model/KeySettings.h"
#include "model/systemConfiguration.h"

#include <QByteArray>
#include <QHash>
#include <QVector>

#include <functional>

// Converts between an installation's configuration and its configuration records, and builds and
// reads configuration and journal files: a plain head (magic, device type, salt), a body of the
// decryption-check marker and the records, enciphered with AES-256-CBC under a key mixed from
// the salt, and a CRC-16/MODBUS trailer. Files are written with the whole body enciphered and
// the CRC over every byte from the device type up to the trailer, so console files above 64 KiB
// are as protected as the small ones; files written with the older 16-bit windows still load.
class ConfigStorage
{
public:
    enum FileKind { ConfigurationFile, JournalFile };
    // WholeBody: the whole body enciphered, the CRC over [4, n). SixteenBitWindows: only the first
    // (n - 21) mod 65536 body bytes enciphered, the CRC over [4, (n - 4) mod 65536).
    enum class Layout { WholeBody, SixteenBitWindows };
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
    // The 16-bit windows of the older layout.
    static constexpr int windowSize = 65536;

    ConfigStorage() = default;

    // Section blocks of one device. The K35 panel's short forms also set its loops 12 and 13, and the
    // SMS block drops unusable numbers from the record itself.
    static QByteArray EncodeZoneTypes(deviceConfiguration &device);
    static QByteArray EncodeZoneParams(deviceConfiguration &device);
    static QByteArray EncodeAreas(const deviceConfiguration &device);
    static QByteArray EncodeRelays(const deviceConfiguration &device);
    static QByteArray EncodeRelayModes(const deviceConfiguration &device);
    static QByteArray EncodeDirections(const deviceConfiguration &device);
    static QByteArray EncodeNetwork(const deviceConfiguration &device);
    static QByteArray EncodeExpanded(const deviceConfiguration &device);
    static QByteArray EncodeSms(deviceConfiguration &device);
    static QByteArray EncodeAddrZones(const deviceConfiguration &device);

    // The same blocks of subordinate device slot i (slot 0 for i above 29), always in the full
    // forms, leaving the device's loops as they are.
    static QByteArray EncodeDeviceZoneTypes(systemConfiguration &configuration, quint16 i);
    static QByteArray EncodeDeviceZoneParams(systemConfiguration &configuration, quint16 i);
    static QByteArray EncodeDeviceAreas(systemConfiguration &configuration, quint16 i);
    static QByteArray EncodeDeviceRelays(systemConfiguration &configuration, quint16 i);
    static QByteArray EncodeDeviceRelayModes(systemConfiguration &configuration, quint16 i);
    static QByteArray EncodeDeviceDirections(systemConfiguration &configuration, quint16 i);
    static QByteArray EncodeDeviceNetwork(systemConfiguration &configuration, quint16 i);
    static QByteArray EncodeDeviceExpanded(systemConfiguration &configuration, quint16 i);
    static QByteArray EncodeDeviceSms(systemConfiguration &configuration, quint16 i);
    static QByteArray EncodeDeviceAddrZones(systemConfiguration &configuration, quint16 i);

    // Installation-wide blocks; a panel slot or rule out of range gives zero bytes.
    static QByteArray EncodePiuLines(const systemConfiguration &configuration, quint16 i);
    static QByteArray EncodePiuAutLines(const systemConfiguration &configuration, quint16 i);
    static QByteArray EncodeDeviceIds(const systemConfiguration &configuration);
    static QByteArray EncodePiuIds(const systemConfiguration &configuration);
    static QByteArray EncodeDeviceMask(const systemConfiguration &configuration);
    static QByteArray EncodePiuMask(const systemConfiguration &configuration);
    static QByteArray EncodeDirRule(const systemConfiguration &configuration, quint16 i);
    static QByteArray EncodeRelayRule(const systemConfiguration &configuration, quint16 i);

    // Entries start .. start + count - 1 of a key list in their travelling form; count zero
    // entries when the range passes the list's end.
    static QByteArray EncodeKeyTable(quint16 start, quint16 count, const KeySettings &keys);
    static QByteArray EncodeOwnerKeys(quint16 start, quint16 count, const KeySettings &keys);
    static QByteArray EncodeVpuOwnerKeys(quint16 start, quint16 count, const KeySettings &keys);
    static QByteArray EncodeGzKeys(quint16 start, quint16 count, const KeySettings &keys);
    static QByteArray EncodeVpuGzKeys(quint16 start, quint16 count, const KeySettings &keys);
    static QByteArray EncodeInstallerKeys(quint16 start, quint16 count, const KeySettings &keys);
    static QByteArray EncodeVpuInstallerKeys(quint16 start, quint16 count, const KeySettings &keys);

    // Whole entries of the payload go to list entries start, start + 1, ...; a short tail is
    // ignored. The result is always 1.
    static int DecodeKeyTable(KeySettings &keys, const QByteArray &payload, quint16 start);
    static int DecodeOwnerKeys(KeySettings &keys, const QByteArray &payload, quint16 start);
    static int DecodeVpuOwnerKeys(KeySettings &keys, const QByteArray &payload, quint16 start);
    static int DecodeGzKeys(KeySettings &keys, const QByteArray &payload, quint16 start);
    static int DecodeVpuGzKeys(KeySettings &keys, const QByteArray &payload, quint16 start);
    static int DecodeInstallerKeys(KeySettings &keys, const QByteArray &payload, quint16 start);
    static int DecodeVpuInstallerKeys(KeySettings &keys, const QByteArray &payload, quint16 start);
    static int DecodeMasterKey(KeySettings &keys, const QByteArray &payload);

    // One record in its file form: the device feeds sections 1..7, 21, 23 and 24, the keys
    // sections 8..12 (panel or console lists by the storage's device type), the configuration
    // sections 13..20.
    QByteArray BuildRecord(ConfigSection section, quint16 index, deviceConfiguration &device, const KeySettings &keys,
                           const systemConfiguration &configuration) const;
    // A type that is neither a panel nor a console sets the error flag and gives a file without
    // records. Encoding may change the configuration (K35 loops, SMS numbers).
    QByteArray BuildConfigFile(systemConfiguration &source, int type);
    // Builds a fresh configuration from the records read; records of console slots above 29 are
    // skipped. Every device block is decoded in the form of the file's type, the form the file
    // builder writes it in. False when a decoder refused a record's block: the configuration is
    // then incomplete and must not be used.
    bool ApplyRecords();
    systemConfiguration *GetConfiguration() { return &configuration; }
    const systemConfiguration *GetConfiguration() const { return &configuration; }

    bool HasError() const { return errorFlag; }
    bool IsDecrypted() const { return decryptedFlag; }
    bool HasRecords() const { return recordsFlag; }
    // Whether the body ended in at most 15 zero bytes after the last record read.
    bool EndsInPadding() const { return paddingFlag; }
    // Whether a record of a known section other than the journal's was read.
    bool HasConfigurationRecords() const;
    int GetDeviceType() const { return deviceType; }

    void SetSaltSource(const SaltSource &source) { saltSource = source; }

    // An empty array for no events. Journals above 8191 events take consecutive section-22
    // records, so no event is lost to the 16-bit record length.
    QByteArray BuildJournalFile(const QVector<JournalRecord> &records, int type);
    // The container around a ready record list: head, fresh salt, marker, records, zero padding
    // to whole cipher blocks, the enciphered body and the CRC trailer.
    QByteArray BuildFile(FileKind kind, int type, const QByteArray &records);
    // Deciphers a copy by the layout given and reads its records; neither magic nor CRC is looked
    // at here.
    void ParseFile(const QByteArray &file, Layout layout = Layout::WholeBody);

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
    // Whether the trailer holds the CRC that the layout gives the file.
    static bool HasValidTrailer(const QByteArray &file, Layout layout);

private:
    enum class Direction { Encipher, Decipher };

    static QByteArray StartFile(FileKind kind, int type, const QByteArray &salt, int recordsSize);
    // Pads the body to whole cipher blocks, enciphers it and appends the CRC trailer.
    static void FinishFile(QByteArray &file, const QByteArray &salt);
    QByteArray SectionPayload(ConfigSection section, deviceConfiguration &device, const KeySettings &keys,
                              const systemConfiguration &source) const;
    void AppendDeviceRecords(QByteArray &file, quint16 index, deviceConfiguration &device,
                             const systemConfiguration &source, QHash<int, QByteArray> &keyPayloads) const;
    bool ApplyRecord(const ConfigRecord &record, deviceConfiguration &target);
    QByteArray NewSalt() const;
    static void Transform(Direction direction, const QByteArray &salt, QByteArray &buffer, int start, int length);
    // Empty when the bytes are not whole cipher blocks.
    static QByteArray Cipher(Direction direction, const QByteArray &salt, const QByteArray &bytes);
    // The records of a deciphered body, after its marker; end is where the walk stopped.
    static QVector<ConfigRecord> ReadRecords(const QByteArray &body, int &end);
    // The payload size of a record whose head ends at start.
    static int PayloadSize(const ConfigRecord &record, const QByteArray &body, int start);

    bool errorFlag = false;
    bool decryptedFlag = false;
    bool recordsFlag = false;
    bool paddingFlag = false;
    QVector<ConfigRecord> records;
    systemConfiguration configuration;
    int deviceType = 0;
    SaltSource saltSource;
};
