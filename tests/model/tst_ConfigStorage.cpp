/*
 * Checks that a configuration survives being written to a file and read back, and that the block
 * encoders and decoders keep their sizes and limits. The usual path is a filled
 * systemConfiguration, BuildConfigFile on one ConfigStorage, FileLoadCheck::Run on a second, then
 * a comparison of what the second holds. Separate writer and reader objects mean that data reaches
 * the comparison through the file's bytes. Round trips also rebuild the file from the loaded
 * configuration, with the same salt on both sides because the bytes are compared whole. The
 * remaining tests call encoders and decoders directly or assemble records by hand.
 */
#include "model/ConfigStorage.h"
#include "model/ExpandedBlock.h"
#include "model/FileLoadCheck.h"
#include "model/NetworkBlock.h"
#include "tests/model/FilledInstallation.h"

#include <QTest>

namespace {

using Layout = QVector<QPair<int, int>>; // section, payload length

// A failed QCOMPARE or QVERIFY returns from this helper alone: the failure is recorded, but the
// calling test carries on with its next statement.
void CompareDevices(const deviceConfiguration &loaded, deviceConfiguration &source)
{
    QCOMPARE(loaded.GetType(), source.GetType());
    QVERIFY(*loaded.GetZones() == *source.GetZones());
    QVERIFY(*loaded.GetAreas() == *source.GetAreas());
    QVERIFY(*loaded.GetRelays() == *source.GetRelays());
    QVERIFY(*loaded.GetDirs() == *source.GetDirs());
    QCOMPARE(loaded.GetMainBoardRealiz(), source.GetMainBoardRealiz());
    QCOMPARE(loaded.GetExpBoardRealiz(), source.GetExpBoardRealiz());
    // The network, expanded, SMS and address zone parts are compared through their encoded bytes,
    // so a difference that the encoding does not carry would go unnoticed here.
    QCOMPARE(NetworkBlock::Encode(*loaded.GetNetwork()), NetworkBlock::Encode(*source.GetNetwork()));
    QCOMPARE(ExpandedBlock::Encode(*loaded.GetExpanded()), ExpandedBlock::Encode(*source.GetExpanded()));
    SmsSettings loadedSms = *loaded.GetSms();
    QCOMPARE(loadedSms.Encode(), source.GetSms()->Encode());
    QCOMPARE(loaded.GetAddrZones()->Encode(), source.GetAddrZones()->Encode());
}

// Compares the key lists that a file of this type carries and requires the remaining lists to be
// as in a fresh KeySettings. Type 1, a fire panel, carries the key table alone; type 5, a security
// console, carries the three Vpu lists; a combined panel carries the key table and the three panel
// lists.
void CompareKeys(const KeySettings &loaded, const KeySettings &source, int type)
{
    using Encoder = QByteArray (*)(quint16, quint16, const KeySettings &);
    // The encoders share one signature (start, count, keys), which lets a single loop compare each
    // list over its full length as one byte block.
    struct List { Encoder encode; quint16 count; bool carried; };
    const bool panel = deviceConfiguration::IsPanel(type);
    const int kind = deviceConfiguration::DeviceKind(type);
    const bool keyTable = kind != ZoneSettings::KindSecurity;
    const bool keyLists = kind != ZoneSettings::KindFire;
    const List lists[] = {
        {&ConfigStorage::EncodeKeyTable, KeySettings::maxOwnerKeys, keyTable},
        {&ConfigStorage::EncodeOwnerKeys, KeySettings::maxOwnerKeys, panel && keyLists},
        {&ConfigStorage::EncodeGzKeys, KeySettings::maxGzKeys, panel && keyLists},
        {&ConfigStorage::EncodeInstallerKeys, KeySettings::maxInstallerKeys, panel && keyLists},
        {&ConfigStorage::EncodeVpuOwnerKeys, KeySettings::maxVpuOwnerKeys, !panel && keyLists},
        {&ConfigStorage::EncodeVpuGzKeys, KeySettings::maxVpuGzKeys, !panel && keyLists},
        {&ConfigStorage::EncodeVpuInstallerKeys, KeySettings::maxVpuInstallerKeys, !panel && keyLists},
    };
    const KeySettings blank;
    for (const List &list : lists) {
        // A list the type does not carry must come back blank even though the source has been
        // filled, so expecting the source's own keys here would fail.
        const KeySettings &expected = list.carried ? source : blank;
        QCOMPARE(list.encode(0, list.count, loaded), list.encode(0, list.count, expected));
    }
    QCOMPARE(loaded.GetMasterKey(), source.GetMasterKey());
    if (keyLists && panel) {
        // The last entries are checked again by field. IsKey on the source comes first, since two
        // blank entries would compare equal and prove nothing.
        QVERIFY(KeySettings::IsKey(source.GetOwnerKey(254).code));
        QCOMPARE(loaded.GetOwnerKey(254).code, source.GetOwnerKey(254).code);
        QCOMPARE(loaded.GetOwnerKey(254).zones, source.GetOwnerKey(254).zones);
        QCOMPARE(loaded.GetInstallerKey(29), source.GetInstallerKey(29));
    }
    if (keyLists && !panel) {
        QVERIFY(KeySettings::IsKey(source.GetVpuOwnerKey(1999).code));
        QCOMPARE(loaded.GetVpuOwnerKey(1999).code, source.GetVpuOwnerKey(1999).code);
        QCOMPARE(loaded.GetVpuOwnerKey(1999).device, source.GetVpuOwnerKey(1999).device);
        QCOMPARE(loaded.GetVpuOwnerChannelArea(1999, 3), source.GetVpuOwnerChannelArea(1999, 3));
        QVERIFY(KeySettings::IsKey(source.GetVpuGzItem(254).code));
        QCOMPARE(loaded.GetVpuGzItem(254).code, source.GetVpuGzItem(254).code);
        QCOMPARE(loaded.GetVpuInstallerItem(254).device, source.GetVpuInstallerItem(254).device);
    }
    if (keyTable)
        QCOMPARE(loaded.GetKeyTableItem(254), source.GetKeyTableItem(254));
}

// Gives the sections of one device in file order with their payload lengths. For type 1 they add
// up to 3510 bytes, against a whole file of 3607. The order is part of what is tested: section 8
// comes before section 7.
Layout DeviceLayout(int type)
{
    const bool shortForm = type == deviceConfiguration::K35Panel;
    const bool console = deviceConfiguration::IsConsole(type);
    const int kind = deviceConfiguration::DeviceKind(type);
    // The K35 panel has shorter blocks in sections 1 to 5 alone; the later sections do not depend
    // on the short form.
    Layout layout = {{1, shortForm ? 42 : 72}, {2, shortForm ? 56 : 96}, {3, shortForm ? 64 : 100},
                     {4, shortForm ? 28 : 90}, {5, shortForm ? 24 : 80}};
    if (kind != ZoneSettings::KindSecurity)
        layout << qMakePair(6, 176) << qMakePair(8, 2040);
    layout << qMakePair(7, 182);
    // Lengths are entries times entry size: 30000 is 2000 console owner keys of 15 bytes, 2040 is
    // 255 keys of 8 bytes and 240 is 30 keys of 8 bytes.
    if (kind != ZoneSettings::KindFire)
        layout << qMakePair(9, console ? 30000 : 3570) << qMakePair(10, console ? 2040 : 240)
               << qMakePair(11, console ? 2040 : 240);
    layout << qMakePair(12, 6) << qMakePair(21, 118) << qMakePair(23, 290) << qMakePair(24, 260);
    return layout;
}

// Sixteen constant bytes in place of a changing salt. Two files built from equal settings can be
// compared byte for byte only if both writers use the same one.
QByteArray FixedSalt()
{
    return QByteArray::fromHex("a1b2c3d4e5f60718293a4b5c6d7e8f90");
}

}

class tst_ConfigStorage : public QObject
{
    Q_OBJECT

private slots:
    // QtTest pairs this with recordOrder by the _data suffix, and QFETCH finds the columns by name
    // and type. The configurations are left unfilled apart from the type, so the sizes hold for
    // blank settings too. Each size is a multiple of 16 plus 7, for example 3607 = 225 * 16 + 7.
    void recordOrder_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("fileSize");
        QTest::newRow("type 1") << 1 << 3607;
        QTest::newRow("type 2") << 2 << 5447;
        QTest::newRow("type 3") << 3 << 7671;
        QTest::newRow("type 4") << 4 << 119351;
        QTest::newRow("type 5") << 5 << 1075431;
        QTest::newRow("type 6") << 6 << 1142215;
        QTest::newRow("type 7") << 7 << 5223;
    }

    void recordOrder()
    {
        QFETCH(int, type);
        QFETCH(int, fileSize);
        systemConfiguration configuration;
        configuration.GetMainConfiguration()->SetType(type);
        ConfigStorage writer;
        const QByteArray file = writer.BuildConfigFile(configuration, type);
        QVERIFY(!writer.HasError());
        QCOMPARE(file.size(), fileSize);

        QVector<QPair<int, int>> expected; // (section, length) per index
        QVector<quint16> indexes;
        // A console file starts with nine installation records, followed by one device layout for
        // each of the 30 slots, whether or not the slot is in use. For type 4 that makes 9 + 30 *
        // 12 = 369 records.
        if (deviceConfiguration::IsConsole(type)) {
            // Section 18 is expected twice, at the second and fifth places. The longer blocks are
            // whole arrays: 1728 = 6 * 288, 480 = 15 * 32, 6120 = 60 * 102 and 3120 = 60 * 52.
            const Layout installation = {{17, 4}, {18, 3}, {15, 360}, {16, 360}, {18, 3},
                                         {13, 1728}, {14, 480}, {19, 6120}, {20, 3120}};
            expected << installation;
            indexes.fill(0, installation.size());
            for (quint16 i = 0; i < systemConfiguration::deviceSlots; ++i) {
                const Layout device = DeviceLayout(type);
                expected << device;
                // The records of a slot repeat the same section numbers, so the index is what
                // tells one slot's record from another's. Installation and panel records use index
                // 0.
                for (int k = 0; k < device.size(); ++k)
                    indexes << i;
            }
        } else {
            expected = DeviceLayout(type);
            indexes.fill(0, expected.size());
        }

        ConfigStorage reader;
        QCOMPARE(FileLoadCheck::Run(reader, file, ConfigStorage::ConfigurationFile, type), FileLoadCheck::Success);
        const QVector<ConfigRecord> records = reader.GetRecords();
        // Must come before the loop, which reads expected and indexes at the positions of records;
        // a mismatch here ends the test before at() can go out of range.
        QCOMPARE(records.size(), expected.size());
        for (int k = 0; k < records.size(); ++k) {
            QCOMPARE(records.at(k).section, expected.at(k).first);
            QCOMPARE(int(records.at(k).length), expected.at(k).second);
            QCOMPARE(records.at(k).payload.size(), expected.at(k).second);
            QCOMPARE(records.at(k).index, indexes.at(k));
        }
        // A section of 0 is how FindRecord reports that there is no such record; a configuration
        // file holds no journal.
        QCOMPARE(reader.FindRecord(ConfigSection::Journal).section, 0);
    }

    void typeWithoutRecords_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("unknown") << 0;
        QTest::newRow("panel bootloader") << 8;
        QTest::newRow("console bootloader") << 9;
        QTest::newRow("negative") << -1;
    }

    // A type with no record layout sets the writer's error flag but still yields a file of the
    // minimum size. That file decrypts, so a reader has to ask HasRecords as well as IsDecrypted.
    void typeWithoutRecords()
    {
        QFETCH(int, type);
        systemConfiguration configuration;
        ConfigStorage storage;
        const QByteArray file = storage.BuildConfigFile(configuration, type);
        QVERIFY(storage.HasError());
        QCOMPARE(file.size(), ConfigStorage::minFileSize);
        ConfigStorage reader;
        reader.ParseFile(file);
        QVERIFY(reader.IsDecrypted());
        QVERIFY(!reader.HasRecords());
    }

    void roundTrip_data()
    {
        QTest::addColumn<int>("type");
        for (int type = 1; type <= 7; ++type)
            QTest::addRow("type %d", type) << type;
    }

    // What a file carries comes back; a console's main configuration, the service data and the
    // rule masks are not carried, and the slots take the console's type.
    void roundTrip()
    {
        QFETCH(int, type);
        systemConfiguration source;
        if (deviceConfiguration::IsConsole(type)) {
            QVERIFY(FillConsole(source, type));
        } else {
            QVERIFY(FillDevice(*source.GetMainConfiguration(), type, 77));
            FillKeys(*source.GetKeySettings(), 3);
        }
        ConfigStorage writer;
        writer.SetSaltSource([] { return FixedSalt(); });
        const QByteArray file = writer.BuildConfigFile(source, type);

        ConfigStorage reader;
        QCOMPARE(FileLoadCheck::Run(reader, file, ConfigStorage::ConfigurationFile, type), FileLoadCheck::Success);
        // A reference into the reader's own configuration, so the reader has to outlive each use
        // of loaded, including the rebuild at the end.
        systemConfiguration &loaded = *reader.GetConfiguration();

        CompareKeys(*loaded.GetKeySettings(), *source.GetKeySettings(), type);
        // Panels keep their device in the main configuration and leave the slots unmarked.
        // Consoles do the reverse: the slots are loaded and the main configuration keeps type 0.
        if (deviceConfiguration::IsPanel(type)) {
            CompareDevices(*loaded.GetMainConfiguration(), *source.GetMainConfiguration());
            QVERIFY(!loaded.AnyDevice());
        } else {
            QCOMPARE(loaded.GetMainConfiguration()->GetType(), 0);
            for (quint16 i = 0; i < systemConfiguration::deviceSlots; ++i)
                CompareDevices(*loaded.GetDevice(i), *source.GetDevice(i));
            QCOMPARE(loaded.GetDeviceMask(), source.GetDeviceMask());
            QCOMPARE(loaded.GetPiuMask(), source.GetPiuMask());
            for (quint16 i = 0; i < systemConfiguration::deviceSlots; ++i)
                QCOMPARE(loaded.GetDeviceId(i), source.GetDeviceId(i));
            for (quint16 i = 0; i < systemConfiguration::piuSlots; ++i) {
                QCOMPARE(loaded.GetPiuId(i), source.GetPiuId(i));
                // PIU 0 to 5 carry lines and the later ones carry aut lines. The other half of
                // each PIU has to come back as in a fresh PiuSettings, whatever the source holds
                // there.
                QCOMPARE(loaded.GetPiu(i)->EncodeLines(), i < 6 ? source.GetPiu(i)->EncodeLines() : PiuSettings().EncodeLines());
                QCOMPARE(loaded.GetPiu(i)->EncodeAutLines(), i < 6 ? PiuSettings().EncodeAutLines() : source.GetPiu(i)->EncodeAutLines());
            }
            for (quint16 i = 0; i < systemConfiguration::ruleCount; ++i) {
                QCOMPARE(loaded.GetDirRule(i)->Encode(), source.GetDirRule(i)->Encode());
                QCOMPARE(loaded.GetRelayRule(i)->Encode(), source.GetRelayRule(i)->Encode());
            }
            // Rule 59 is the last of the 60. IsSet shows that the filler reached it, so the field
            // checks below compare real values and not two blanks.
            QVERIFY(source.GetDirRule(59)->IsSet());
            QCOMPARE(loaded.GetDirRule(59)->GetDevice(), source.GetDirRule(59)->GetDevice());
            QCOMPARE(loaded.GetRelayRule(59)->GetAreaMask(9), source.GetRelayRule(59)->GetAreaMask(9));
            QCOMPARE(loaded.GetPiu(5)->GetLine(143).device, source.GetPiu(5)->GetLine(143).device);
            QCOMPARE(loaded.GetPiu(20)->GetAutLine(15), source.GetPiu(20)->GetAutLine(15));
        }

        // Nothing was lost on the way: the loaded configuration writes the same file again.
        ConfigStorage again;
        again.SetSaltSource([] { return FixedSalt(); });
        QCOMPARE(again.BuildConfigFile(loaded, type), file);
    }

    void mixedTypesRoundTrip_data()
    {
        // A slot of -1 stands for the main configuration, used when the file's type is a panel.
        QTest::addColumn<int>("fileType");
        QTest::addColumn<int>("deviceType");
        QTest::addColumn<int>("slot");
        QTest::newRow("K35 panel in a security console's slot") << 5 << 7 << 3;
        QTest::newRow("K35 panel in a fire console's last slot") << 4 << 7 << 29;
        QTest::newRow("fire panel saved as a K35 panel") << 7 << 1 << -1;
        QTest::newRow("K35 panel saved as a fire panel") << 1 << 7 << -1;
    }

    // A device whose own type differs from the file's is written in the form the loader reads,
    // and comes back as it was written. Its settings are filled as the file's type has them, so
    // that only the form is at stake.
    void mixedTypesRoundTrip()
    {
        QFETCH(int, fileType);
        QFETCH(int, deviceType);
        QFETCH(int, slot);
        systemConfiguration source;
        // The type is changed after filling, so the settings keep the shape of the file's type
        // while the device reports another one.
        if (slot >= 0)
            QVERIFY(FillConsole(source, fileType));
        else
            QVERIFY(FillDevice(*source.GetMainConfiguration(), fileType, 31));
        (slot < 0 ? *source.GetMainConfiguration() : *source.GetDevice(quint16(slot))).SetType(deviceType);
        ConfigStorage writer;
        writer.SetSaltSource([] { return FixedSalt(); });
        const QByteArray file = writer.BuildConfigFile(source, fileType);

        ConfigStorage reader;
        QCOMPARE(FileLoadCheck::Run(reader, file, ConfigStorage::ConfigurationFile, fileType), FileLoadCheck::Success);
        ConfigStorage again;
        again.SetSaltSource([] { return FixedSalt(); });
        // Comparing files instead of settings shows that writing and reading agree on the block
        // form: a short block read as a full one, or the reverse, would change the second file.
        QCOMPARE(again.BuildConfigFile(*reader.GetConfiguration(), fileType), file);
    }

    void keyEncoderLimits()
    {
        KeySettings keys;
        FillKeys(keys, 11);
        // A range that runs past the list gives zeros for the whole request, including its valid
        // part: 250 + 10 exceeds 255, so entries 250 to 254 are not written and the result is 10 *
        // 8 zero bytes.
        QCOMPARE(ConfigStorage::EncodeKeyTable(250, 10, keys), QByteArray(80, '\0'));
        QCOMPARE(ConfigStorage::EncodeKeyTable(0, 255, keys).size(), 2040);
        QCOMPARE(ConfigStorage::EncodeKeyTable(254, 1, keys), keys.EncodeKeyTableItem(254));
        // The same limit at 2000 entries: 1999 + 2 is one too many and gives 2 * 15 zeros, while
        // 1998 + 2 just fits.
        QCOMPARE(ConfigStorage::EncodeVpuOwnerKeys(1999, 2, keys), QByteArray(30, '\0'));
        QCOMPARE(ConfigStorage::EncodeVpuOwnerKeys(1998, 2, keys).size(), 30);
        QCOMPARE(ConfigStorage::EncodeGzKeys(29, 2, keys), QByteArray(16, '\0'));
        QCOMPARE(ConfigStorage::EncodeOwnerKeys(3, 2, keys), keys.EncodeOwnerKey(3) + keys.EncodeOwnerKey(4));
    }

    void keyDecoders()
    {
        // Each console owner key is judged by its own device byte.
        QByteArray owners = Key(0x01, 1) + QByteArray(6, '\x02') + char(5);
        owners += Key(0x01, 2) + QByteArray(6, '\x02') + char(0);
        KeySettings keys;
        QCOMPARE(ConfigStorage::DecodeVpuOwnerKeys(keys, owners, 0), 1);
        QCOMPARE(keys.GetVpuOwnerKey(0).device, quint8(5));
        QVERIFY(KeySettings::IsKey(keys.GetVpuOwnerKey(0).code));
        QVERIFY(!KeySettings::IsKey(keys.GetVpuOwnerKey(1).code));

        // Whole entries from start on, a short tail ignored, nothing past the list's end.
        KeySettings gz;
        // Keys lie in the file with the bytes of each pair swapped, so the test swaps the key
        // before decoding and expects the plain order back.
        const QByteArray entry = KeySettings::SwapBytePairs(Key(0x01, 3));
        QCOMPARE(ConfigStorage::DecodeGzKeys(gz, entry + entry.left(5), 28), 1);
        QCOMPARE(gz.GetGzKey(28), Key(0x01, 3));
        QVERIFY(!KeySettings::IsKey(gz.GetGzKey(29)));
        // Three entries from 28 would reach 30, past the last place, 29. The result is 1 although
        // two entries fit; place 28 already held this key from the call before.
        QCOMPARE(ConfigStorage::DecodeGzKeys(gz, entry + entry + entry, 28), 1);
        QCOMPARE(gz.GetGzKey(29), Key(0x01, 3));
        QVERIFY(!KeySettings::IsKey(gz.GetGzKey(0)));

        KeySettings master;
        ConfigStorage::DecodeMasterKey(master, "918273");
        QCOMPARE(master.GetMasterKey(), QByteArray("918273"));
    }

    void installationBlocks()
    {
        systemConfiguration configuration;
        QVERIFY(FillConsole(configuration, deviceConfiguration::CombinedConsole));
        // Aut lines exist for PIU 6 to 20. The check for non-zero bytes after the loop keeps it
        // from passing on blank settings, and the neighbours 5 and 21 give a zero block of the
        // usual length.
        for (quint16 i = 6; i <= 20; ++i)
            QCOMPARE(ConfigStorage::EncodePiuAutLines(configuration, i), configuration.GetPiu(i)->EncodeAutLines());
        QVERIFY(ConfigStorage::EncodePiuAutLines(configuration, 20) != QByteArray(32, '\0'));
        QCOMPARE(ConfigStorage::EncodePiuAutLines(configuration, 5), QByteArray(32, '\0'));
        QCOMPARE(ConfigStorage::EncodePiuAutLines(configuration, 21), QByteArray(32, '\0'));
        QCOMPARE(ConfigStorage::EncodePiuLines(configuration, 5), configuration.GetPiu(5)->EncodeLines());
        QCOMPARE(ConfigStorage::EncodePiuLines(configuration, 6), QByteArray(288, '\0'));
        QCOMPARE(ConfigStorage::EncodeDirRule(configuration, 60), QByteArray(102, '\0'));
        QCOMPARE(ConfigStorage::EncodeRelayRule(configuration, 60), QByteArray(52, '\0'));

        const QByteArray piuIds = ConfigStorage::EncodePiuIds(configuration);
        QCOMPARE(piuIds.size(), 360);
        // The block has room for 30 identifiers of 12 bytes, but PIU identifiers fill 21 of them;
        // the last 9 * 12 = 108 bytes stay zero.
        QCOMPARE(piuIds.mid(20 * 12, 12), configuration.GetPiuId(20));
        QCOMPARE(piuIds.mid(21 * 12), QByteArray(9 * 12, '\0'));
        QCOMPARE(ConfigStorage::EncodeDeviceIds(configuration).mid(29 * 12), configuration.GetDeviceId(29));

        // Bit i of the mask stands for slot i, lowest byte first: three full bytes and 0x3f make
        // 24 + 6 = 30 slots.
        QCOMPARE(ConfigStorage::EncodeDeviceMask(configuration), QByteArray::fromHex("ffffff3f"));
        // PIU 22 is marked but has no bit in the encoded mask: ff ff 1f covers 8 + 8 + 5 = 21
        // places, 0 to 20.
        configuration.SetPiu(22, true);
        QCOMPARE(ConfigStorage::EncodePiuMask(configuration), QByteArray::fromHex("ffff1f"));
    }

    // The scenario's encoders write the full forms for any slot, leave the loops alone and take
    // slot 0 for a slot out of range.
    void deviceEncoders()
    {
        systemConfiguration configuration;
        QVERIFY(FillDevice(*configuration.GetDevice(0), deviceConfiguration::CombinedConsole, 5));
        deviceConfiguration &k35 = *configuration.GetDevice(4);
        QVERIFY(FillDevice(k35, deviceConfiguration::K35Panel, 9));
        // A copy taken before encoding, to show afterwards that writing the full form did not
        // alter the K35 panel's own zones.
        const QVector<ZoneSettings> loops = *k35.GetZones();

        // These are the full lengths; the K35 form in a panel's file would be 42, 56, 64, 28 and
        // 24 bytes.
        QCOMPARE(ConfigStorage::EncodeDeviceZoneTypes(configuration, 4).size(), 72);
        QCOMPARE(ConfigStorage::EncodeDeviceZoneParams(configuration, 4).size(), 96);
        QCOMPARE(ConfigStorage::EncodeDeviceAreas(configuration, 4).size(), 100);
        QCOMPARE(ConfigStorage::EncodeDeviceRelays(configuration, 4).size(), 90);
        QCOMPARE(ConfigStorage::EncodeDeviceRelayModes(configuration, 4).size(), 80);
        QVERIFY(*k35.GetZones() == loops);

        deviceConfiguration &slot0 = *configuration.GetDevice(0);
        QCOMPARE(ConfigStorage::EncodeDeviceZoneTypes(configuration, 30), ConfigStorage::EncodeZoneTypes(slot0));
        QCOMPARE(ConfigStorage::EncodeDeviceDirections(configuration, 30), ConfigStorage::EncodeDirections(slot0));
        QCOMPARE(ConfigStorage::EncodeDeviceNetwork(configuration, 65535), ConfigStorage::EncodeNetwork(slot0));
        QCOMPARE(ConfigStorage::EncodeDeviceExpanded(configuration, 0), ConfigStorage::EncodeExpanded(slot0));
        QCOMPARE(ConfigStorage::EncodeDeviceSms(configuration, 0), ConfigStorage::EncodeSms(slot0));
        QCOMPARE(ConfigStorage::EncodeDeviceAddrZones(configuration, 0), ConfigStorage::EncodeAddrZones(slot0));
    }

    // Parsing keeps records with an impossible slot number, and applying them passes over them.
    // Slot 0 must stay at its defaults: the encoders' fallback to slot 0 does not hold for
    // loading, where it would overwrite a real device.
    void consoleRecordBeyondTheSlotsIsSkipped()
    {
        systemConfiguration configuration;
        QVERIFY(FillDevice(*configuration.GetDevice(0), deviceConfiguration::SecurityConsole, 3));
        const QByteArray zoneTypes = ConfigStorage::EncodeZoneTypes(*configuration.GetDevice(0));
        QByteArray records;
        ConfigRecord(ConfigSection::ZoneTypes, 30, zoneTypes).AppendTo(records);
        ConfigRecord(ConfigSection::ZoneTypes, 65535, zoneTypes).AppendTo(records);
        // A valid record placed after the two bad ones shows that skipping does not end the
        // loading. Slot 29 is the last slot and takes its type from the file.
        ConfigRecord(ConfigSection::Network, 29, ConfigStorage::EncodeNetwork(*configuration.GetDevice(0))).AppendTo(records);

        ConfigStorage storage;
        storage.ParseFile(storage.BuildFile(ConfigStorage::ConfigurationFile, deviceConfiguration::SecurityConsole, records));
        QCOMPARE(storage.GetRecords().size(), 3);
        storage.ApplyRecords();
        const systemConfiguration &loaded = *storage.GetConfiguration();
        QVERIFY(*loaded.GetDevice(0)->GetZones() == *deviceConfiguration().GetZones());
        QCOMPARE(loaded.GetDevice(0)->GetType(), 0);
        QCOMPARE(loaded.GetDevice(29)->GetType(), int(deviceConfiguration::SecurityConsole));
        QCOMPARE(NetworkBlock::Encode(*loaded.GetDevice(29)->GetNetwork()),
                 NetworkBlock::Encode(*configuration.GetDevice(0)->GetNetwork()));
    }

    // With nothing parsed, ApplyRecords leaves the configuration as it is, so the mark set on slot
    // 3 survives.
    void applyNeedsRecords()
    {
        ConfigStorage storage;
        storage.GetConfiguration()->SetDevice(3, true);
        storage.ApplyRecords();
        QVERIFY(storage.GetConfiguration()->HasDevice(3));
    }
};

// The generated main creates no application object, so these tests cannot rely on an event loop.
// The .moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(tst_ConfigStorage)
#include "tst_ConfigStorage.moc"
