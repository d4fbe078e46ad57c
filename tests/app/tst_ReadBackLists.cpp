/*
 * Checks how lists read back from a system shrink and close up once some of their entries are
 * already listed in a loaded configuration. Each test fills a systemConfiguration, builds
 * ReadBackLists from it, calls DropListed or ClearPanels, and then WriteTo, whose target is
 * compared with the expected slots and mask. Within the range a mask covers, an entry counts only
 * with its bit set, on the read-back side and on the loaded side alike. Devices have 30 slots and
 * 30 mask bits; panels have 30 slots but only 24 bits, so the panel tests also watch a slot past
 * the mask.
 */
#include "app/ReadBackLists.h"

#include <QTest>

namespace {

// What a slot without an ID is expected to read as: twelve 0xFF bytes, the same length as the IDs
// made by Id.
const QByteArray empty(12, '\xFF');

QByteArray Id(char tag)
{
    return QByteArray(12, tag);
}

// Every index in set must be below size. QBitArray equality compares the sizes too, so an expected
// mask needs the length the configuration returns: 30 for devices, 24 for panels.
QBitArray Bits(int size, const QList<int>& set)
{
    QBitArray mask(size);
    for (int bit : set)
        mask.setBit(bit);
    return mask;
}

// The read-back device list: entry i holds ids[i] (the rest empty), bits as given.
void SetReadDevices(systemConfiguration& configuration, const QList<QByteArray>& ids, const QList<int>& bits)
{
    for (int i = 0; i < ids.size(); ++i)
        configuration.SetReadDeviceId(ids[i], quint16(i));
    configuration.SetReadDeviceMask(Bits(30, bits));
}

QList<QByteArray> ReadDevices(const systemConfiguration& configuration)
{
    QList<QByteArray> ids;
    for (quint16 i = 0; i < 30; ++i)
        ids.append(configuration.GetReadDeviceId(i));
    return ids;
}

// Appends to its own copy. A list already at or over size comes back unchanged, never cut.
QList<QByteArray> Padded(QList<QByteArray> ids, int size)
{
    while (ids.size() < size)
        ids.append(empty);
    return ids;
}

}

class tst_ReadBackLists : public QObject
{
    Q_OBJECT

private slots:
    void listedDevicesLeaveAndTheRestCloseUp_data();
    void listedDevicesLeaveAndTheRestCloseUp();
    void panelsCloseUpOverTheirFirst24Entries();
    void clearedPanelsLeaveNoEntry();
};

void tst_ReadBackLists::listedDevicesLeaveAndTheRestCloseUp_data()
{
    QTest::addColumn<QList<QByteArray>>("readIds");
    QTest::addColumn<QList<int>>("readBits");
    QTest::addColumn<QList<int>>("loadedSlots");
    QTest::addColumn<QList<QByteArray>>("loadedIds");
    QTest::addColumn<QList<QByteArray>>("expectedIds");
    QTest::addColumn<QList<int>>("expectedBits");

    QTest::newRow("listed device leaves") << QList<QByteArray>{Id('A'), Id('B'), Id('C')} << QList<int>{0, 1, 2}
                                          << QList<int>{5} << QList<QByteArray>{Id('B')}
                                          << QList<QByteArray>{Id('A'), Id('C')} << QList<int>{0, 1};
    // No slot is marked in this row, so its loadedIds goes unused; the B that the test body puts
    // in slot 7 without a bit is the one that must not match.
    QTest::newRow("slot without its bit stays") << QList<QByteArray>{Id('A'), Id('B')} << QList<int>{0, 1}
                                                << QList<int>{} << QList<QByteArray>{Id('B')}
                                                << QList<QByteArray>{Id('A'), Id('B')} << QList<int>{0, 1};
    // One loaded B takes out one B: {B, A, B} loses entry 0 and closes up to {A, B} with bits 0
    // and 1.
    QTest::newRow("first equal entry only") << QList<QByteArray>{Id('B'), Id('A'), Id('B')} << QList<int>{0, 1, 2}
                                            << QList<int>{0} << QList<QByteArray>{Id('B')}
                                            << QList<QByteArray>{Id('A'), Id('B')} << QList<int>{0, 1};
    QTest::newRow("entry without its bit dropped") << QList<QByteArray>{Id('A'), Id('B'), Id('C')}
                                                   << QList<int>{0, 2} << QList<int>{} << QList<QByteArray>{}
                                                   << QList<QByteArray>{Id('A'), Id('C')} << QList<int>{0, 1};
    // Both ends of the range: A leaves slot 0, and Z moves there from slot 29, the last one.
    QTest::newRow("last slot") << Padded({Id('A')}, 29) + QList<QByteArray>{Id('Z')} << QList<int>{0, 29}
                               << QList<int>{29} << QList<QByteArray>{Id('A')} << QList<QByteArray>{Id('Z')}
                               << QList<int>{0};
}

void tst_ReadBackLists::listedDevicesLeaveAndTheRestCloseUp()
{
    QFETCH(QList<QByteArray>, readIds);
    QFETCH(QList<int>, readBits);
    QFETCH(QList<int>, loadedSlots);
    QFETCH(QList<QByteArray>, loadedIds);
    QFETCH(QList<QByteArray>, expectedIds);
    QFETCH(QList<int>, expectedBits);
    systemConfiguration working;
    SetReadDevices(working, readIds, readBits);
    systemConfiguration loaded;
    for (int i = 0; i < loadedSlots.size(); ++i) {
        loaded.SetDevice(quint16(loadedSlots[i]), true);
        loaded.SetDeviceId(loadedIds[i], quint16(loadedSlots[i]));
    }
    // A slot whose bit is clear lists nothing, whatever its ID.
    loaded.SetDeviceId(Id('B'), 7);

    ReadBackLists lists(working);
    lists.DropListed(loaded);
    systemConfiguration target;
    lists.WriteTo(target);
    QCOMPARE(ReadDevices(target), Padded(expectedIds, 30));
    QCOMPARE(target.GetReadDeviceMask(), Bits(30, expectedBits));
}

void tst_ReadBackLists::panelsCloseUpOverTheirFirst24Entries()
{
    systemConfiguration working;
    working.SetReadPiuId(Id('A'), 3);
    working.SetReadPiuId(Id('B'), 10);
    // Entry 26 has no bit in the 24-bit mask, so it is neither moved nor dropped.
    working.SetReadPiuId(Id('T'), 26);
    working.SetReadPiuMask(Bits(24, {3, 10}));
    systemConfiguration loaded;
    // The same panel is in slot 0 here and in entry 3 of the read list: the match goes by ID, not
    // by position.
    loaded.SetPiu(0, true);
    loaded.SetPiuId(Id('A'), 0);

    ReadBackLists lists(working);
    lists.DropListed(loaded);
    // Written over its own source, so entries 3 and 10 hold A and B until WriteTo empties them. B
    // lands in 0 because A, the one marked entry before it, has left.
    lists.WriteTo(working);
    QCOMPARE(working.GetReadPiuId(0), Id('B'));
    QCOMPARE(working.GetReadPiuId(3), empty);
    QCOMPARE(working.GetReadPiuId(10), empty);
    QCOMPARE(working.GetReadPiuId(26), Id('T'));
    QCOMPARE(working.GetReadPiuMask(), Bits(24, {0}));
}

void tst_ReadBackLists::clearedPanelsLeaveNoEntry()
{
    systemConfiguration working;
    working.SetReadPiuId(Id('A'), 0);
    working.SetReadPiuId(Id('T'), 29);
    working.SetReadPiuMask(Bits(24, {0}));
    SetReadDevices(working, {Id('D')}, {0});

    ReadBackLists lists(working);
    // Clearing reaches past the mask, so entry 29 goes too, while the device list keeps its entry
    // and bit.
    lists.ClearPanels();
    lists.WriteTo(working);
    for (quint16 i = 0; i < 30; ++i)
        QCOMPARE(working.GetReadPiuId(i), empty);
    QCOMPARE(working.GetReadPiuMask(), QBitArray(24));
    QCOMPARE(working.GetReadDeviceId(0), Id('D'));
    QCOMPARE(working.GetReadDeviceMask(), Bits(30, {0}));
}

QTEST_APPLESS_MAIN(tst_ReadBackLists)
#include "tst_ReadBackLists.moc"
