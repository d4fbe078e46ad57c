/*
 * Builds configuration and journal files with ConfigStorage, damages some, and checks at which
 * FileLoadCheck step each is refused or that its content comes back unchanged. A file is a 4-byte
 * magic, a type byte, 16 salt bytes, an AES-256-CBC body and a 2-byte CRC; the body holds a
 * marker, the records, then zeros up to a multiple of 16. Helpers in the unnamed namespace make
 * records, events and files, by default with one constant salt, so that equal content gives equal
 * bytes. Data functions pair files with expected results, and the test functions of the same name
 * load them.
 */
#include "BuildSettings.h"
#include "model/ConfigStorage.h"
#include "model/Crc16.h"
#include "model/FileLoadCheck.h"
#include "model/JournalRecordList.h"
#include "tests/model/FilledInstallation.h"
#include "tests/model/LiteralFile.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray fixedSalt = QByteArray::fromHex("0102030405060708090a0b0c0d0e0f10");

ConfigStorage::SaltSource Salt(const QByteArray &salt)
{
    // The salt is captured by value, so the source stays valid after the argument is gone and
    // returns the same bytes on each call.
    return [salt] { return salt; };
}

// A record is a 5-byte head, made of the section (1 byte), index (2) and payload length (2),
// followed by the payload. The section is a plain int here so that rows can also use numbers the
// loader does not know, such as 99.
QByteArray Record(int section, quint16 index, const QByteArray &payload)
{
    QByteArray bytes;
    ConfigRecord(ConfigSection(section), index, payload).AppendTo(bytes);
    return bytes;
}

QByteArray Pattern(int size, int seed)
{
    QByteArray bytes(size, '\0');
    // As 31 is odd, the values repeat only after 256 bytes, so a shifted, cut or swapped block
    // shows up in a comparison. With seed 1 the pattern starts 01 20 3f 5e.
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + seed) & 0xFF);
    return bytes;
}

QByteArray BuildFile(ConfigStorage::FileKind kind, int type, const QByteArray &records, const QByteArray &salt = fixedSalt)
{
    // A new storage for each call keeps the files independent of one another; only the salt, kind,
    // type and records decide the bytes.
    ConfigStorage storage;
    storage.SetSaltSource(Salt(salt));
    return storage.BuildFile(kind, type, records);
}

QVector<JournalRecord> Events(int count)
{
    QVector<JournalRecord> events;
    for (int k = 0; k < count; ++k) {
        JournalRecord event;
        // Codes cycle through 0 to 156 while time and parameter grow with k, so neighbouring
        // events differ and a lost or reordered one is noticed. The parameter would wrap at 65536
        // events, far above the counts used here.
        event.code = quint16(k % 157);
        event.time = 86400u + quint32(k) * 7u;
        event.parameter = quint16(k);
        event.kind = JournalRecordList::GetKind(event.code);
        events.append(event);
    }
    return events;
}

// Overwrites the last two bytes with the CRC of everything from byte 4 up to them, low byte first.
// The file must already end in two bytes reserved for it. The magic in bytes 0 to 3 is not
// covered.
void PutCrc(QByteArray &file)
{
    const int end = file.size() - 2;
    const quint16 crc = Crc16Modbus(file, 4, end);
    file[end] = char(crc & 0xFF);
    file[end + 1] = char(crc >> 8);
}

// The payloads are 72 bytes for section 1 and 6 for section 12, the full sizes a panel file needs.
// With two heads of 5 bytes the records take 77 + 11 = 88 bytes.
const QByteArray configurationRecords = Record(1, 0, Pattern(72, 1)) + Record(12, 0, "123456");

// A file of the same kind, type and salt with its bytes changed and a trailer that matches them.
QByteArray Retrailered(QByteArray file, const QByteArray &appended)
{
    // The old trailer has to go before the bytes are appended, or it would become part of the
    // body. Two zero bytes then make room for PutCrc.
    file.chop(2);
    file.append(appended);
    file.append(2, '\0');
    PutCrc(file);
    return file;
}

QByteArray OtherMagic(QByteArray file)
{
    // The two magics differ only in their last byte, 0x7D and 0x7E, and the XOR with 0x03 turns
    // either into the other. The CRC starts after the magic, so the trailer still matches.
    file[3] = char(file.at(3) ^ 0x03);
    return file;
}

// One file of each layout with what a successful load must give back: the configuration's
// file image, or the events.
struct LayoutFixture
{
    const char *name;
    int kind;
    int type;
    // The same content in two layouts: wholeBody as ConfigStorage writes it, and windows as
    // LiteralFile writes it. Both must load to the same content.
    QByteArray wholeBody;
    QByteArray windows;
    QByteArray content;
};

QVector<LayoutFixture> LayoutFixtures()
{
    systemConfiguration panel;
    FillDevice(*panel.GetMainConfiguration(), deviceConfiguration::FirePanel, 41);
    FillKeys(*panel.GetKeySettings(), 5);
    systemConfiguration console;
    FillConsole(console, deviceConfiguration::FireConsole);
    ConfigStorage writer;
    // Files are compared as whole images later, so they need the salt that the rebuilding storage
    // in layoutsAndDamage also uses.
    writer.SetSaltSource(Salt(fixedSalt));
    const QByteArray panelFile = writer.BuildConfigFile(panel, deviceConfiguration::FirePanel);
    const QByteArray consoleFile = writer.BuildConfigFile(console, deviceConfiguration::FireConsole);
    // At 8 bytes an event this makes 80000 bytes, more than a 16-bit length can count, so the
    // journal needs more than one record.
    const QVector<JournalRecord> events = Events(10000);
    return {
        {"panel", ConfigStorage::ConfigurationFile, 1, panelFile,
         LiteralFile::Configuration(1, fixedSalt, LiteralFile::RecordsOf(panelFile)), panelFile},
        {"console", ConfigStorage::ConfigurationFile, 4, consoleFile,
         LiteralFile::Configuration(4, fixedSalt, LiteralFile::RecordsOf(consoleFile)), consoleFile},
        {"journal", ConfigStorage::JournalFile, 5, writer.BuildJournalFile(events, 5),
         LiteralFile::Journal(5, fixedSalt, events), JournalRecordList(events).Serialize()},
    };
}

}

class tst_ConfigFile : public QObject
{
    Q_OBJECT

private slots:
    void crcTakesEndBeforeStart()
    {
        // This function takes the end before the start, unlike Crc16Modbus, which takes the start
        // first. The range 2 to 11 cuts "123456789" out of the text, whose CRC-16/MODBUS is
        // 0x4B37.
        QCOMPARE(ConfigStorage::Crc16("xx123456789yy", 11, 2), quint16(0x4B37));
        // An empty range leaves the CRC at its starting value, 0xFFFF.
        QCOMPARE(ConfigStorage::Crc16("123456789", 3, 3), quint16(0xFFFF));
    }

    void fileLayout()
    {
        const QByteArray file = BuildFile(ConfigStorage::ConfigurationFile, 1, configurationRecords);
        QCOMPARE(file.size() % 16, 7);
        // The marker and the records take 4 + 88 = 92 bytes, padded to 96. In front are 21 bytes
        // of magic, type and salt, behind them 2 of CRC, which is why a well-formed file size
        // leaves 7 when divided by 16.
        QCOMPARE(file.size(), 21 + 96 + 2);
        QCOMPARE(file.left(5), QByteArray::fromHex("5a31f47d01"));
        QCOMPARE(file.mid(5, 16), fixedSalt);
        const int n = file.size() - 2;
        const quint16 trailer = quint16(quint8(file.at(n)) | quint8(file.at(n + 1)) << 8);
        QCOMPARE(trailer, Crc16Modbus(file, 4, n));
        // The start of the first payload must not be readable in the file, which shows that the
        // body really was enciphered.
        QVERIFY(!file.contains(Pattern(72, 1).left(16)));
    }

    // The body deciphered by the openssl command line, with the file key derived by hand,
    // must be the marker and the records followed by zeros: for a body far above 64 KiB too.
    void opensslDeciphersTheWholeBody()
    {
        // The three records take 80015 bytes with their heads; with the marker and padding the
        // body is 80032 bytes.
        const QByteArray records = Record(9, 0, Pattern(30000, 3)) + Record(9, 1, Pattern(30000, 4))
            + Record(19, 0, Pattern(20000, 5));
        const QByteArray file = BuildFile(ConfigStorage::ConfigurationFile, 6, records);
        QVERIFY(file.size() > 65536);
        const int n = file.size() - 2;

        const QByteArray s = fixedSalt;
        QByteArray key(reinterpret_cast<const char *>(BuildSettings::fileKey), 32);
        // Four bytes of the file key, 0, 5, 10 and 15, are each XORed with three salt bytes three
        // places apart. Together they use salt bytes 0 to 9 and no others; the remaining key bytes
        // stay as in BuildSettings.
        key[0] = char(key.at(0) ^ s.at(0) ^ s.at(3) ^ s.at(6));
        key[5] = char(key.at(5) ^ s.at(1) ^ s.at(4) ^ s.at(7));
        key[10] = char(key.at(10) ^ s.at(2) ^ s.at(5) ^ s.at(8));
        key[15] = char(key.at(15) ^ s.at(3) ^ s.at(6) ^ s.at(9));
        QCOMPARE(ConfigStorage::FileKey(fixedSalt), key);
        const QByteArray iv(reinterpret_cast<const char *>(BuildSettings::fileIv), 16);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile body(dir.filePath("body.bin"));
        QVERIFY(body.open(QIODevice::WriteOnly));
        body.write(file.mid(21, n - 21));
        // Closing flushes the body to disk before the other process opens it.
        body.close();
        QProcess openssl;
        // The body is filled up with zeros and not with PKCS#7 padding, so without -nopad openssl
        // would reject the last block. Key and IV are passed as hex, which keeps openssl from
        // deriving them from a password.
        openssl.start("openssl", {"enc", "-d", "-aes-256-cbc", "-nopad", "-K", QString::fromLatin1(key.toHex()),
                                  "-iv", QString::fromLatin1(iv.toHex()), "-in", body.fileName()});
        // The wait blocks without an event loop, which this application-less test does not run. It
        // also fails if openssl cannot be started, so the command must be on the path.
        QVERIFY(openssl.waitForFinished(30000));
        QCOMPARE(openssl.exitCode(), 0);
        const QByteArray plain = openssl.readAllStandardOutput();

        QCOMPARE(plain.size(), n - 21);
        QCOMPARE(plain.left(4), QByteArray(reinterpret_cast<const char *>(BuildSettings::fileMarker), 4));
        QCOMPARE(plain.mid(4, records.size()), records);
        // Whatever follows the records must be zeros to the end, here 80032 - 4 - 80015 = 13 of
        // them.
        QCOMPARE(plain.mid(4 + records.size()), QByteArray(plain.size() - 4 - records.size(), '\0'));
    }

    void saltBytesTenToFifteenLeaveTheBody()
    {
        QByteArray otherTail = fixedSalt;
        // Bytes 10 to 15 are stored in the header but do not enter the key, so the enciphered body
        // must stay the same.
        otherTail.replace(10, 6, QByteArray(6, '\x77'));
        QByteArray otherByteNine = fixedSalt;
        otherByteNine[9] = '\x77';
        const QByteArray base = BuildFile(ConfigStorage::ConfigurationFile, 1, configurationRecords);
        // The compared part leaves out the 21 header bytes and the 2 trailer bytes. The header
        // differs by its salt, and the trailer covers the salt, so neither can be expected to
        // match.
        QCOMPARE(BuildFile(ConfigStorage::ConfigurationFile, 1, configurationRecords, otherTail).mid(21, base.size() - 23),
                 base.mid(21, base.size() - 23));
        // Salt byte 9 goes into key byte 15. Another key already changes the first 16-byte block,
        // so comparing that one is enough.
        QVERIFY(BuildFile(ConfigStorage::ConfigurationFile, 1, configurationRecords, otherByteNine).mid(21, 16)
                != base.mid(21, 16));
    }

    void systemSaltDiffersPerFile()
    {
        // No salt source is set, so each storage uses its own default one.
        ConfigStorage first;
        ConfigStorage second;
        const QByteArray a = first.BuildFile(ConfigStorage::ConfigurationFile, 1, configurationRecords);
        const QByteArray b = second.BuildFile(ConfigStorage::ConfigurationFile, 1, configurationRecords);
        QVERIFY(a.mid(5, 16) != b.mid(5, 16));
        // The salt is read back from the file, so two files with different salts still give the
        // same records.
        first.ParseFile(a);
        second.ParseFile(b);
        QVERIFY(first.HasRecords() && second.HasRecords());
        QCOMPARE(first.FindRecord(ConfigSection::ZoneTypes).payload, second.FindRecord(ConfigSection::ZoneTypes).payload);
    }

    void loadingChecks_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("expectedType");
        QTest::addColumn<int>("step");

        const int config = ConfigStorage::ConfigurationFile;
        const int journal = ConfigStorage::JournalFile;
        // Type 2 here, with expectedType 2 in the rows, so that only the "other device type" row
        // meets a mismatch.
        const QByteArray good = BuildFile(ConfigStorage::ConfigurationFile, 2, configurationRecords);
        const QByteArray markerOnly = BuildFile(ConfigStorage::ConfigurationFile, 2, {});
        // The smallest well-formed file: 21 header bytes, one cipher block holding just the marker
        // and zeros, and 2 CRC bytes. One byte less fails at the size step and one more at the
        // remainder step, as 40 leaves 8 instead of 7.
        QCOMPARE(markerOnly.size(), 39);
        const QByteArray journalFile = ConfigStorage().BuildJournalFile(Events(3), 2);

        QTest::newRow("valid") << good << config << 2 << int(FileLoadCheck::Success);
        QTest::newRow("valid journal") << journalFile << journal << 2 << int(FileLoadCheck::Success);
        QTest::newRow("38 bytes") << good.left(38) << config << 2 << int(FileLoadCheck::Size);
        // Each check up to the marker passes here; the file is refused only because the record
        // list is empty.
        QTest::newRow("39 bytes, marker only") << markerOnly << config << 2 << int(FileLoadCheck::Records);
        QTest::newRow("40 bytes") << markerOnly + 'x' << config << 2 << int(FileLoadCheck::Remainder);
        QTest::newRow("journal as configuration") << journalFile << config << 2 << int(FileLoadCheck::Magic);
        QTest::newRow("configuration as journal") << good << journal << 2 << int(FileLoadCheck::Magic);
        QTest::newRow("configuration records in a journal")
            << BuildFile(ConfigStorage::JournalFile, 2, configurationRecords) << journal << 2 << int(FileLoadCheck::Records);
        QTest::newRow("other device type") << good << config << 1 << int(FileLoadCheck::DeviceType);

        // The offsets hit the type byte, the first salt byte, the first body byte and others
        // within the body, up to its last byte. A flipped type byte must fail at the checksum and
        // not at the device type, which fixes the order of these two steps.
        for (int offset : {4, 5, 21, 40, int(good.size()) - 6, int(good.size()) - 3}) {
            QByteArray flipped = good;
            flipped[offset] = char(flipped.at(offset) ^ 0x01);
            QTest::addRow("byte %d flipped", offset) << flipped << config << 2 << int(FileLoadCheck::Checksum);
        }

        // Another salt gives another key: the CRC is right, the marker is not.
        QByteArray otherKey = good;
        // Offset 5 is salt byte 0, which goes into key byte 0. The trailer is recomputed because
        // the checksum step would otherwise refuse the file before its marker is looked at.
        otherKey[5] = char(otherKey.at(5) ^ 0x40);
        PutCrc(otherKey);
        QTest::newRow("other key") << otherKey << config << 2 << int(FileLoadCheck::Marker);
    }

    void loadingChecks()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, kind);
        QFETCH(int, expectedType);
        QFETCH(int, step);
        ConfigStorage storage;
        // Steps are compared as plain ints because the data column holds an int.
        QCOMPARE(int(FileLoadCheck::Run(storage, file, ConfigStorage::FileKind(kind), expectedType)), step);
    }

    // Files of both layouts load; appended bytes, a magic changed to the other kind's and a
    // block that its decoder refuses are refused at the records step.
    void layoutsAndDamage_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("step");
        QTest::addColumn<QByteArray>("content");

        const int config = ConfigStorage::ConfigurationFile;
        const int records = FileLoadCheck::Records;
        for (const LayoutFixture &f : LayoutFixtures()) {
            // If both layouts came out equal, the 16-bit window rows would only repeat the
            // whole-body ones.
            QVERIFY(f.windows != f.wholeBody);
            const int otherKind = f.kind == ConfigStorage::JournalFile ? ConfigStorage::ConfigurationFile
                                                                        : ConfigStorage::JournalFile;
            QTest::addRow("%s, whole body", f.name) << f.wholeBody << f.kind << f.type << config << f.content;
            QTest::addRow("%s, 16-bit windows", f.name) << f.windows << f.kind << f.type << config << f.content;
            // Appended zeros pass the checksum step: a CRC-16/MODBUS taken over data followed by
            // its own CRC, low byte first, is 0, and further zeros keep it at 0, which matches the
            // new trailer 00 00. Multiples of 16 also keep the size remainder at 7. The refusal
            // therefore has to come from the records step.
            for (int zeros : {16, 32, 4096})
                QTest::addRow("%s, %d zeros appended", f.name, zeros)
                    << f.wholeBody + QByteArray(zeros, '\0') << f.kind << f.type << records << QByteArray();
            // In this layout the same 16 zeros do not give a matching checksum, so the file is
            // already refused one step earlier.
            QTest::addRow("%s, 16-bit windows, 16 zeros appended", f.name)
                << f.windows + QByteArray(16, '\0') << f.kind << f.type << int(FileLoadCheck::Checksum) << QByteArray();
            // The last two junk bytes, bb and da, now stand where the trailer is read.
            QTest::addRow("%s, junk appended", f.name)
                << f.wholeBody + Pattern(16, 9) << f.kind << f.type << int(FileLoadCheck::Checksum) << QByteArray();
            // Here the trailer is computed over the junk too, so the checksum passes and only the
            // records step can notice the extra block.
            QTest::addRow("%s, junk appended under a matching trailer", f.name)
                << Retrailered(f.wholeBody, Pattern(16, 9)) << f.kind << f.type << records << QByteArray();
            // The changed file is loaded as the other kind, so the magic fits and the trailer
            // still matches. What remains wrong is that the records do not belong to that kind.
            QTest::addRow("%s, magic of the other kind", f.name)
                << OtherMagic(f.wholeBody) << otherKind << f.type << records << QByteArray();
            QTest::addRow("%s, 16-bit windows, magic of the other kind", f.name)
                << OtherMagic(f.windows) << otherKind << f.type << records << QByteArray();
        }

        // A K35 panel's short loop block in a fire panel's file, a zone block cut short in a console's.
        const QByteArray shortLoops = Record(1, 0, Pattern(42, 2)) + Record(12, 0, "123456");
        QTest::newRow("short loop block") << BuildFile(ConfigStorage::ConfigurationFile, 1, shortLoops) << config << 1
                                          << records << QByteArray();
        QTest::newRow("short loop block, 16-bit windows") << LiteralFile::Configuration(1, fixedSalt, shortLoops) << config
                                                          << 1 << records << QByteArray();
        // The block in section 3 is refused at 99 bytes even though the record itself is complete
        // and its length field is right.
        QTest::newRow("cut zone block") << BuildFile(ConfigStorage::ConfigurationFile, 5, Record(3, 7, Pattern(99, 3)))
                                        << config << 5 << records << QByteArray();
        // Section 22 holds journal events, so a configuration file with nothing else counts as
        // having no configuration.
        QTest::newRow("journal records only") << BuildFile(ConfigStorage::ConfigurationFile, 2, Record(22, 0, Pattern(16, 4)))
                                              << config << 2 << records << QByteArray();
        QTest::newRow("unknown sections only") << BuildFile(ConfigStorage::ConfigurationFile, 2, Record(99, 0, "ab"))
                                               << config << 2 << records << QByteArray();
        // The size keeps the remainder of 7 and the magic is valid, so neither of those checks can
        // be the reason for refusal; the size limit has to be.
        QByteArray tooLarge(int(FileLoadCheck::maxFileSize) + 7, '\0');
        tooLarge.replace(0, 4, ConfigStorage::Magic(ConfigStorage::ConfigurationFile));
        QTest::newRow("above 16 MiB") << tooLarge << config << 1 << int(FileLoadCheck::TooLarge) << QByteArray();
    }

    void layoutsAndDamage()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, kind);
        QFETCH(int, type);
        QFETCH(int, step);
        QFETCH(QByteArray, content);
        ConfigStorage storage;
        QCOMPARE(int(FileLoadCheck::Run(storage, file, ConfigStorage::FileKind(kind), type)), step);
        // A refused file has no content to compare. The configuration below is dereferenced only
        // after a successful load.
        if (step != FileLoadCheck::Success)
            return;
        if (kind == ConfigStorage::JournalFile) {
            QCOMPARE(storage.JoinEvents(), content);
            return;
        }
        // The loaded configuration is written again with the same salt and type and must give the
        // very file it came from. For the window layout this is the whole-body image, so both
        // layouts are shown to load the same.
        ConfigStorage again;
        again.SetSaltSource(Salt(fixedSalt));
        QCOMPARE(again.BuildConfigFile(*storage.GetConfiguration(), type), content);
    }

    // Every section is read at its one size: a key, indication-panel or rule block of another size
    // refuses the file as a short loop block does, rather than loading padded or cut.
    void sectionSizes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<int>("step");

        // The type matters as much as the section: section 9 takes 3570 bytes on a type 2 panel
        // but 30000 on a type 5 console.
        const struct
        {
            const char *name;
            int type;
            int section;
            int size;
        } sections[] = {
            {"key table", 1, 8, 2040},
            {"panel owner keys", 2, 9, 3570},
            {"console owner keys", 5, 9, 30000},
            {"panel ГЗ keys", 2, 10, 240},
            {"console ГЗ keys", 5, 10, 2040},
            {"panel installer keys", 7, 11, 240},
            {"console installer keys", 5, 11, 2040},
            {"master key", 1, 12, 6},
            {"base panel lines", 4, 13, 1728},
            {"automatic panel lines", 4, 14, 480},
            {"direction rules", 4, 19, 6120},
            {"fire-relay rules", 6, 20, 3120},
        };
        for (const auto &s : sections) {
            // One byte more than needed is generated, so that the exact, short and long blocks are
            // all cut from the same pattern. For the key table these are 2040, 2039 and 2041
            // bytes.
            const QByteArray block = Pattern(s.size + 1, s.section);
            QTest::addRow("%s", s.name) << s.type << Record(s.section, 0, block.left(s.size)) << int(FileLoadCheck::Success);
            // An empty block is refused too and does not count as a section left out.
            QTest::addRow("%s, empty", s.name) << s.type << Record(s.section, 0, {}) << int(FileLoadCheck::Records);
            QTest::addRow("%s, a byte short", s.name)
                << s.type << Record(s.section, 0, block.left(s.size - 1)) << int(FileLoadCheck::Records);
            QTest::addRow("%s, a byte long", s.name) << s.type << Record(s.section, 0, block) << int(FileLoadCheck::Records);
        }
    }

    void sectionSizes()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, record);
        QFETCH(int, step);
        ConfigStorage storage;
        // The record is the only one in its file, so a section of the right size is enough for a
        // successful load.
        const QByteArray file = BuildFile(ConfigStorage::ConfigurationFile, type, record);
        QCOMPARE(int(FileLoadCheck::Run(storage, file, ConfigStorage::ConfigurationFile, type)), step);
    }

    // The size is known before anything is read: a larger file is refused unread.
    void loadFromPath()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile large(dir.filePath("large.k70ch"));
        QVERIFY(large.open(QIODevice::WriteOnly));
        // Resizing sets the length without writing any content. Adding 23 leaves a remainder of 7,
        // so the file has a well-formed size and is refused for its length alone.
        QVERIFY(large.resize(FileLoadCheck::maxFileSize + 23));
        large.close();
        QFile largest(dir.filePath("largest.k70ch"));
        QVERIFY(largest.open(QIODevice::WriteOnly));
        // The largest size within the limit that still leaves 7 when divided by 16. Loading it
        // gets as far as the magic, which the zeros do not match, and so proves that the size was
        // accepted.
        QVERIFY(largest.resize(FileLoadCheck::maxFileSize - 9));
        largest.close();
        QFile good(dir.filePath("good.k70ch"));
        QVERIFY(good.open(QIODevice::WriteOnly));
        good.write(ConfigStorage().BuildJournalFile(Events(3), 2));
        good.close();

        // The same storage serves all the loads, so the last one must bring in its events after
        // several refused files.
        ConfigStorage storage;
        const FileLoadCheck::Result tooLarge =
            FileLoadCheck::Load(storage, large.fileName(), ConfigStorage::ConfigurationFile, 1);
        QCOMPARE(int(tooLarge.step), int(FileLoadCheck::TooLarge));
        QCOMPARE(tooLarge.header, QString("Загрузка прервана"));
        QCOMPARE(tooLarge.text, QString("Ошибка размера файла."));
        QCOMPARE(int(FileLoadCheck::Load(storage, largest.fileName(), ConfigStorage::ConfigurationFile, 1).step),
                 int(FileLoadCheck::Magic));
        const FileLoadCheck::Result missing =
            FileLoadCheck::Load(storage, dir.filePath("missing"), ConfigStorage::JournalFile, 1);
        QCOMPARE(int(missing.step), int(FileLoadCheck::Open));
        QCOMPARE(missing.text, QString("Ошибка открытия файла."));
        const FileLoadCheck::Result journal = FileLoadCheck::Load(storage, good.fileName(), ConfigStorage::JournalFile, 2);
        QCOMPARE(int(journal.step), int(FileLoadCheck::Success));
        QCOMPARE(journal.header, QString("Загрузка завершена"));
        QCOMPARE(journal.text, QString("Сообщения успешно загружены."));
        QCOMPARE(storage.JoinEvents(), JournalRecordList(Events(3)).Serialize());
    }

    void messages_data()
    {
        QTest::addColumn<int>("step");
        // The file type changes the text only at the device type step; the rows for the other
        // steps simply use 1.
        QTest::addColumn<int>("fileType");
        QTest::addColumn<QString>("configuration");
        QTest::addColumn<QString>("journal");

        QTest::newRow("success") << int(FileLoadCheck::Success) << 1 << "Конфигурация успешно загружена."
                                 << "Сообщения успешно загружены.";
        QTest::newRow("open") << int(FileLoadCheck::Open) << 1 << "Ошибка открытия файла." << "Ошибка открытия файла.";
        QTest::newRow("too large") << int(FileLoadCheck::TooLarge) << 1 << "Ошибка размера файла."
                                   << "Ошибка размера файла.";
        QTest::newRow("size") << int(FileLoadCheck::Size) << 1 << "Ошибка целостности файла."
                              << "Ошибка целостности файла.";
        QTest::newRow("remainder") << int(FileLoadCheck::Remainder) << 1 << "Ошибка размера файла."
                                   << "Ошибка размера файла.";
        QTest::newRow("magic") << int(FileLoadCheck::Magic) << 1 << "Ошибка типа файла." << "Ошибка типа файла.";
        QTest::newRow("checksum") << int(FileLoadCheck::Checksum) << 1 << "Ошибка контрольной суммы файла."
                                  << "Ошибка контрольной суммы файла.";
        QTest::newRow("marker") << int(FileLoadCheck::Marker) << 1 << "Ошибка расшифровки файла."
                                << "Ошибка расшифровки файла.";
        QTest::newRow("records") << int(FileLoadCheck::Records) << 1 << "Конфигурация не найдена."
                                 << "Сообщения не найдены.";

        const int type = int(FileLoadCheck::DeviceType);
        // The two kinds name the same device differently, for example "ВПУ-К70/700 (О)" with a
        // space for configurations and without one for journals, so each text is listed in full.
        QTest::newRow("type 1") << type << 1 << "Файл содержит конфигурацию для \"ППКПиУ\"."
                                << "Файл содержит данные о событиях \"ППКПиУ К70\".";
        QTest::newRow("type 2") << type << 2 << "Файл содержит конфигурацию для \"ППКО\"."
                                << "Файл содержит данные о событиях \"ППКО К70\".";
        QTest::newRow("type 3") << type << 3 << "Файл содержит конфигурацию для \"ППК Комбинированный\"."
                                << "Файл содержит данные о событиях \"ППК К70\".";
        QTest::newRow("type 4") << type << 4 << "Файл содержит конфигурацию для \"ВПУ-К70/700\"."
                                << "Файл содержит данные о событиях \"ВПУ-К70/700\".";
        QTest::newRow("type 5") << type << 5 << "Файл содержит конфигурацию для \"ВПУ-К70/700 (О)\"."
                                << "Файл содержит данные о событиях \"ВПУ-К70/700(О)\".";
        QTest::newRow("type 6") << type << 6 << "Файл содержит конфигурацию для \"ВПУ-К70/700 (К)\"."
                                << "Файл содержит данные о событиях \"ВПУ-К70/700(К)\".";
        QTest::newRow("type 7") << type << 7 << "Файл содержит конфигурацию для \"ППКО К35\"."
                                << "Файл содержит данные о событиях \"ППКО К35\".";
        // Types 8 and 0 lie just outside the known 1 to 7. The configuration text then has no
        // device name, while the journal text says that the type is unknown.
        QTest::newRow("type 8") << type << 8 << "Файл содержит конфигурацию для ."
                                << "Файл содержит данные о событиях неизвестного типа устройства.";
        QTest::newRow("type 0") << type << 0 << "Файл содержит конфигурацию для ."
                                << "Файл содержит данные о событиях неизвестного типа устройства.";
    }

    void messages()
    {
        QFETCH(int, step);
        QFETCH(int, fileType);
        QFETCH(QString, configuration);
        QFETCH(QString, journal);
        // The message takes the device type from the file itself. One configuration file serves
        // both kinds, since the wording follows the kind argument and not the file's magic.
        QByteArray file = BuildFile(ConfigStorage::ConfigurationFile, fileType, {});
        const auto loadStep = FileLoadCheck::Step(step);
        QCOMPARE(FileLoadCheck::Message(loadStep, ConfigStorage::ConfigurationFile, file), configuration);
        QCOMPARE(FileLoadCheck::Message(loadStep, ConfigStorage::JournalFile, file), journal);
        QCOMPARE(FileLoadCheck::Header(loadStep),
                 loadStep == FileLoadCheck::Success ? QString("Загрузка завершена") : QString("Загрузка прервана"));
    }

    void journalOfThreeEvents()
    {
        ConfigStorage storage;
        storage.SetSaltSource(Salt(fixedSalt));
        const QVector<JournalRecord> events = Events(3);
        const QByteArray file = storage.BuildJournalFile(events, 4);
        // The marker, one head and three events of 8 bytes take 4 + 5 + 24 = 33 bytes, padded to
        // 48.
        QCOMPARE(file.size(), 21 + 48 + 2);
        QCOMPARE(file.left(5), QByteArray::fromHex("5a31f47e04"));
        // The result keeps the file's offsets: the body starts at 21, the record head at 25 after
        // the marker, and the events at 30.
        const QByteArray plain = ConfigStorage::Decrypt(fixedSalt, file, 21, 48);
        // Section 22, index 0 and length 24, with index and length low byte first.
        QCOMPARE(plain.mid(25, 5), QByteArray::fromHex("1600001800"));
        QCOMPARE(plain.mid(30, 24), JournalRecordList(events).Serialize());
        // The padding runs from 54 to the end of the body at 69.
        QCOMPARE(plain.mid(54, 15), QByteArray(15, '\0'));
        QVERIFY(!storage.HasError());
    }

    void emptyJournalIsNoFile()
    {
        ConfigStorage storage;
        // Without events the result is an empty array, not a file holding only a marker, and this
        // does not count as an error.
        QVERIFY(storage.BuildJournalFile({}, 1).isEmpty());
        QVERIFY(!storage.HasError());
    }

    void largeJournalSplitsAndJoins()
    {
        // Two full records and a partial third: 2 * 8191 + 100 = 16482 events.
        const int count = 2 * ConfigStorage::maxEventsPerRecord + 100;
        const QVector<JournalRecord> events = Events(count);
        const QByteArray file = ConfigStorage().BuildJournalFile(events, 5);

        ConfigStorage storage;
        QCOMPARE(FileLoadCheck::Run(storage, file, ConfigStorage::JournalFile, 5), FileLoadCheck::Success);
        const QVector<ConfigRecord> records = storage.GetRecords();
        QCOMPARE(records.size(), 3);
        // 8191 events take 65528 bytes, the most that fits the 16-bit length; one more would make
        // 65536 and wrap to 0.
        QCOMPARE(records.at(0).length, quint16(8191 * 8));
        QCOMPARE(records.at(1).length, quint16(8191 * 8));
        QCOMPARE(records.at(2).length, quint16(100 * 8));
        JournalRecordList loaded;
        // JoinEvents puts the payloads together in record order, so the list parses them as one
        // unbroken run of events.
        loaded.ParseRecords(storage.JoinEvents());
        QCOMPARE(loaded.GetRecords().size(), count);
        QCOMPARE(loaded.Serialize(), JournalRecordList(events).Serialize());
        QCOMPARE(loaded.At(count - 1).parameter, events.last().parameter);
    }

    void recordReaderEnds_data()
    {
        QTest::addColumn<QByteArray>("records");
        QTest::addColumn<QList<int>>("sections");

        const QByteArray first = Record(1, 0, Pattern(10, 1));
        QTest::newRow("empty list") << QByteArray() << QList<int>{};
        // Section 0 marks the end of the list, which is how the zero padding stops the reader. The
        // valid record after it must not be found.
        QTest::newRow("first section byte 0") << QByteArray(1, '\0') + first << QList<int>{};
        QTest::newRow("two records") << first + Record(7, 3, Pattern(5, 2)) << QList<int>{1, 7};
        // A length of 0 does not end the list; only the section byte does.
        QTest::newRow("zero-length record") << first + Record(12, 0, {}) << QList<int>{1, 12};
        // The second head claims more than the body holds.
        QTest::newRow("length past the body") << first + QByteArray::fromHex("0200001000") << QList<int>{1};
        QTest::newRow("section 0 ends the list") << first + QByteArray(1, '\0') + first << QList<int>{1};
        // 12 bytes of records leave no padding: a head that starts in the body's last byte.
        QTest::newRow("head in the last byte") << Record(1, 0, Pattern(6, 3)) + QByteArray(1, '\x05') << QList<int>{1};
        // These twelve bytes fill the block as well: the head has its section, its index and one
        // byte of the length, and lacks the fifth byte.
        QTest::newRow("head in the last four bytes")
            << Record(1, 0, Pattern(3, 3)) + QByteArray::fromHex("05ffff02") << QList<int>{1};
    }

    void recordReaderEnds()
    {
        QFETCH(QByteArray, records);
        QFETCH(QList<int>, sections);
        ConfigStorage storage;
        storage.ParseFile(BuildFile(ConfigStorage::ConfigurationFile, 3, records));
        // Deciphering succeeds in every row, as the marker is right; how many records follow is a
        // separate question.
        QVERIFY(storage.IsDecrypted());
        QCOMPARE(storage.HasRecords(), !sections.isEmpty());
        // The device type is reported only when there is at least one record, and is 0 otherwise,
        // although the file carries type 3.
        QCOMPARE(storage.GetDeviceType(), sections.isEmpty() ? 0 : 3);
        QList<int> read;
        for (const ConfigRecord &record : storage.GetRecords())
            read.append(record.section);
        QCOMPARE(read, sections);
    }

    void findRecord()
    {
        ConfigStorage storage;
        storage.ParseFile(BuildFile(ConfigStorage::ConfigurationFile, 3,
                                    Record(7, 2, "ab") + Record(7, 3, "cd") + Record(1, 0, "ef")));
        // Two records share section 7; the first in file order is returned, not the later one with
        // index 3.
        const ConfigRecord network = storage.FindRecord(ConfigSection::Network);
        QCOMPARE(network.index, quint16(2));
        QCOMPARE(network.length, quint16(2));
        QCOMPARE(network.payload, QByteArray("ab"));
        const ConfigRecord none = storage.FindRecord(ConfigSection::Journal);
        // A missing section gives an empty record with section 0. No stored record can look like
        // this, since a section byte of 0 ends the list.
        QCOMPARE(none.section, 0);
        QCOMPARE(none.index, quint16(0));
        QCOMPARE(none.length, quint16(0));
        QVERIFY(none.payload.isEmpty());
        QVERIFY(storage.JoinEvents().isEmpty());
    }
};

// No QCoreApplication is created, so tests added here must not rely on a running event loop.
QTEST_APPLESS_MAIN(tst_ConfigFile)
#include "tst_ConfigFile.moc"
