/*
 * Checks how new journal records are found from a device's successive reports and split into read
 * requests. JournalWatch.TakeInfo compares a report's write position with the last one of that
 * address and plans the span between; JournalPlan cuts the plan into parts, encodes the current
 * part as a packet item and steps to the next, wrapping in the device's ring. Reports come in two
 * forms, four 16-bit values or six 32-bit ones, told apart by their size. A first report has
 * nothing to be compared with, so the tests feed at least two before they expect a plan.
 */
#include "protocol/JournalPlan.h"
#include "protocol/JournalWatch.h"

#include "model/ByteWriter.h"

#include <QTest>

namespace {

using Infos = QList<QByteArray>;

constexpr quint16 watched = 5;

// Start and end of the ring, the position of the next write and the number of records held, 8
// bytes in all. Positions are byte addresses and a record takes 8 bytes.
QByteArray PanelInfo(quint16 start, quint16 end, quint16 write, quint16 count)
{
    QByteArray info;
    ByteWriter out(info);
    for (const quint16 value : {start, end, write, count})
        out.U16(value);
    return info;
}

// The console's fourth and sixth values: the oldest record and the ring's base.
QByteArray ConsoleInfo(quint32 start, quint32 end, quint32 write, quint32 count)
{
    QByteArray info;
    ByteWriter out(info);
    for (const quint32 value : {start, end, write, start, count, start})
        out.U32(value);
    return info;
}

// One byte for each part, so a count must fit a signed char; -3 becomes 0xFD.
QByteArray Parts(std::initializer_list<int> counts)
{
    QByteArray parts;
    for (const int count : counts)
        parts.append(char(count));
    return parts;
}

// Builds a plan directly, without JournalWatch. The part index keeps its default, and the stepping
// test relies on that being 0.
JournalRequestSettings Plan(quint32 position, const QByteArray &parts, bool consoleForm)
{
    JournalRequestSettings plan;
    plan.startPointer = position;
    plan.chunkSizes = parts;
    plan.wideHeader = consoleForm ? 1 : 0;
    return plan;
}

}

class tst_JournalWatch : public QObject
{
    Q_OBJECT

private slots:
    void plan_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("parts");

        // A count of zero still gives one part of zero records and a ready plan, not an empty
        // list.
        QTest::newRow("none: one empty part") << 0 << Parts({0});
        QTest::newRow("one part") << 4 << Parts({4});
        QTest::newRow("one full part") << 50 << Parts({50});
        QTest::newRow("a part left over") << 120 << Parts({50, 50, 20});
        QTest::newRow("whole parts only") << 100 << Parts({50, 50});
    }

    // New records are read in parts of at most 50.
    void plan()
    {
        QFETCH(int, count);
        QFETCH(QByteArray, parts);
        const JournalRequestSettings plan = JournalPlan::Make(0x1FF0, count, false);
        QCOMPARE(plan.chunkSizes, parts);
        QCOMPARE(plan.startPointer, quint32(0x1FF0));
        QCOMPARE(plan.chunkIndex, quint16(0));
        QCOMPARE(plan.planReady, quint8(1));
    }

    void partItem_data()
    {
        QTest::addColumn<JournalRequestSettings>("plan");
        QTest::addColumn<QByteArray>("data");

        // The item is the position, then the record count, low bytes first: 0x1FF0 and 4 become f0
        // 1f 04 00.
        QTest::newRow("panel") << Plan(0x1FF0, Parts({4}), false) << QByteArray::fromHex("f01f0400");
        QTest::newRow("panel, position cut to 16 bits") << Plan(0x12345678, Parts({50}), false) << QByteArray::fromHex("78563200");
        // The console form widens the position to 32 bits and leaves the count at 16, so the item
        // has 6 bytes instead of 4.
        QTest::newRow("console") << Plan(0x0001FF08, Parts({20}), true) << QByteArray::fromHex("08ff01001400");
        // The part byte is read as signed and extended to 16 bits: -3 is sent as fd ff, not as fd
        // 00.
        QTest::newRow("negative entry") << Plan(0x1000, Parts({-3}), false) << QByteArray::fromHex("0010fdff");
        // With no part at the index the count is 0; nothing is read beyond the list.
        QTest::newRow("past the plan") << Plan(0x1000, QByteArray(), false) << QByteArray::fromHex("00100000");
    }

    void partItem()
    {
        QFETCH(JournalRequestSettings, plan);
        QFETCH(QByteArray, data);
        const packetItem item = JournalPlan::PartItem(plan);
        QCOMPARE(item.type, quint16(17));
        QCOMPARE(item.length, quint16(data.size()));
        QCOMPARE(item.data, data);
    }

    void nextPart_data()
    {
        QTest::addColumn<quint32>("position");
        QTest::addColumn<int>("count");
        QTest::addColumn<quint32>("next");

        QTest::newRow("inside the ring") << quint32(0x1000) << 50 << quint32(0x1190);
        // 50 records are 400 bytes: 0x1F00 + 0x190 = 0x2090, which is past 0x2000, so the ring's
        // length of 0x1000 is taken off.
        QTest::newRow("wraps beyond the end") << quint32(0x1F00) << 50 << quint32(0x1090);
        // The position wraps only when it is greater than the end; 0x1FF0 + 16 lands on 0x2000
        // exactly and stays there.
        QTest::newRow("the end itself does not wrap") << quint32(0x1FF0) << 2 << quint32(0x2000);
        QTest::newRow("back for a negative entry") << quint32(0x1100) << -2 << quint32(0x10F0);
    }

    void nextPart()
    {
        QFETCH(quint32, position);
        QFETCH(int, count);
        QFETCH(quint32, next);
        // The second part is there so that the index can move on to an existing entry.
        JournalRequestSettings plan = Plan(position, Parts({count, 1}), false);
        JournalPlan::NextPart(plan, 0x1000, 0x2000);
        QCOMPARE(plan.startPointer, next);
        QCOMPARE(plan.chunkIndex, quint16(1));
    }

    void watch_data()
    {
        QTest::addColumn<Infos>("infos");
        QTest::addColumn<quint32>("position");
        QTest::addColumn<QByteArray>("parts");
        QTest::addColumn<bool>("consoleForm");

        QTest::newRow("first report reads nothing") << Infos{PanelInfo(0x1000, 0x2000, 0x1100, 32)} << quint32(0) << QByteArray() << false;
        // From 0x1FF0 to the end are 16 bytes and from the start to 0x1010 another 16: 32 bytes,
        // or 4 records.
        QTest::newRow("across the wrap") << Infos{PanelInfo(0x1000, 0x2000, 0x1FF0, 100), PanelInfo(0x1000, 0x2000, 0x1010, 104)}
                                         << quint32(0x1FF0) << Parts({4}) << false;
        QTest::newRow("120 new") << Infos{PanelInfo(0x1000, 0x2000, 0x1000, 10), PanelInfo(0x1000, 0x2000, 0x1000 + 120 * 8, 130)}
                                 << quint32(0x1000) << Parts({50, 50, 20}) << false;
        QTest::newRow("100 new") << Infos{PanelInfo(0x1000, 0x2000, 0x1000, 10), PanelInfo(0x1000, 0x2000, 0x1000 + 100 * 8, 110)}
                                 << quint32(0x1000) << Parts({50, 50}) << false;
        // The count has grown from 32 to 33, but the write position decides, and without a move
        // there nothing is planned.
        QTest::newRow("write position unchanged") << Infos{PanelInfo(0x1000, 0x2000, 0x1100, 32), PanelInfo(0x1000, 0x2000, 0x1100, 33)}
                                                  << quint32(0) << QByteArray() << false;
        // The report of an empty journal plans nothing but must still move the remembered position
        // to 0x1000. Otherwise the third report would be measured from 0x1800.
        QTest::newRow("cleared, then one event") << Infos{PanelInfo(0x1000, 0x2000, 0x1800, 256), PanelInfo(0x1000, 0x2000, 0x1000, 0),
                                                          PanelInfo(0x1000, 0x2000, 0x1008, 1)}
                                                 << quint32(0x1000) << Parts({1}) << false;
        // The span from 0x1800 round to 0x1010 is 258 records, but the device holds 2. The count
        // wins and the start moves to 0x1010 - 16 = 0x1000.
        QTest::newRow("clear missed: the newest records") << Infos{PanelInfo(0x1000, 0x2000, 0x1800, 256), PanelInfo(0x1000, 0x2000, 0x1010, 2)}
                                                          << quint32(0x1000) << Parts({2}) << false;
        // The ring takes 32 records, so a count of 0xFFFF limits nothing; the span of 0x80 + 0x78
        // bytes gives 31.
        QTest::newRow("nonsense count: the span between the positions") << Infos{PanelInfo(0x1000, 0x1100, 0x1080, 0xFFFF), PanelInfo(0x1000, 0x1100, 0x1078, 0xFFFF)}
                                          << quint32(0x1080) << Parts({31}) << false;
        // In this row and the next two a position lies outside the ring or the ring is reversed,
        // so no span can be worked out and no plan is made.
        QTest::newRow("old position past the end") << Infos{PanelInfo(0x1000, 0x2000, 0x3000, 5), PanelInfo(0x1000, 0x2000, 0x1010, 6)}
                                                   << quint32(0) << QByteArray() << false;
        QTest::newRow("new position before the start") << Infos{PanelInfo(0x1000, 0x2000, 0x1100, 5), PanelInfo(0x1000, 0x2000, 0x0800, 6)}
                                                       << quint32(0) << QByteArray() << false;
        QTest::newRow("end before start") << Infos{PanelInfo(0x2000, 0x1000, 0x1800, 5), PanelInfo(0x2000, 0x1000, 0x1010, 6)}
                                          << quint32(0) << QByteArray() << false;
        // The 10-byte report in the middle matches neither form. It must not touch the remembered
        // 0x1000, from which the third report then yields one record.
        QTest::newRow("other sizes ignored") << Infos{PanelInfo(0x1000, 0x2000, 0x1000, 1), QByteArray(10, '\x10'),
                                                      PanelInfo(0x1000, 0x2000, 0x1008, 2)}
                                             << quint32(0x1000) << Parts({1}) << false;
        QTest::newRow("console across the wrap")
            << Infos{ConsoleInfo(0x1FF00, 0x20000, 0x1FFF0, 30), ConsoleInfo(0x1FF00, 0x20000, 0x1FF10, 32)} << quint32(0x1FFF0)
            << Parts({4}) << true;
        QTest::newRow("console cleared, then one event")
            << Infos{ConsoleInfo(0x1FF00, 0x20000, 0x1FFF0, 30), ConsoleInfo(0x1FF00, 0x20000, 0x1FF00, 0), ConsoleInfo(0x1FF00, 0x20000, 0x1FF08, 1)}
            << quint32(0x1FF00) << Parts({1}) << true;
    }

    // A console whose ring spans the whole address range and whose count is all ones plans no more
    // than the bound: the newest records, ending where it now writes.
    void nonsenseConsoleRingIsBounded()
    {
        JournalWatch watch;
        // From 8 up to the end and on to 0 are 0xFFFFFFF0 bytes, over 500 million records. Neither
        // the count nor the ring's size brings that down, so only maxPlanRecords does.
        watch.TakeInfo(watched, ConsoleInfo(0, 0xFFFFFFF8, 0x8, 0xFFFFFFFF));
        QVERIFY(watch.TakeInfo(watched, ConsoleInfo(0, 0xFFFFFFF8, 0, 0xFFFFFFFF)));
        const JournalRequestSettings plan = watch.Plan(watched);
        int records = 0;
        for (const char part : plan.chunkSizes)
            records += part;
        QCOMPARE(records, JournalPlan::maxPlanRecords);
        // The new write position 0 is the same place as the ring's end, so the newest records are
        // counted back from 0xFFFFFFF8.
        QCOMPARE(plan.startPointer, quint32(0xFFFFFFF8 - JournalPlan::maxPlanRecords * JournalPlan::recordSize));
    }

    // The records between the last and the new write position are planned for reading, never more
    // than the device holds or its ring takes.
    void watch()
    {
        QFETCH(Infos, infos);
        QFETCH(quint32, position);
        QFETCH(QByteArray, parts);
        QFETCH(bool, consoleForm);
        JournalWatch watch;
        bool planned = false;
        // The result of the last report alone is kept; the earlier ones just set up the remembered
        // position.
        for (const QByteArray &info : infos)
            planned = watch.TakeInfo(watched, info);
        const JournalRequestSettings plan = watch.Plan(watched);
        QCOMPARE(planned, !parts.isEmpty());
        QCOMPARE(plan.chunkSizes, parts);
        QCOMPARE(watch.HasPartsLeft(watched), !parts.isEmpty());
        // Without a plan its start and form mean nothing, and the rows give 0 there as a filler.
        if (parts.isEmpty())
            return;
        QCOMPARE(plan.startPointer, position);
        QCOMPARE(plan.wideHeader, quint8(consoleForm ? 1 : 0));
        QCOMPARE(plan.planReady, quint8(1));
    }

    // TakePart gets only the address, so the bounds for the wrap must be those kept from that
    // device's own report. The two rows have different rings to show it.
    void partsWrapAtTheirOwnRing_data()
    {
        QTest::addColumn<Infos>("infos");
        QTest::addColumn<quint32>("second");

        // 60 new records from 0x1F00: the second part starts 50 records on, past the end.
        QTest::newRow("panel") << Infos{PanelInfo(0x1000, 0x2000, 0x1F00, 100), PanelInfo(0x1000, 0x2000, 0x10E0, 160)} << quint32(0x1090);
        // 0x1FF00 + 0x190 = 0x20090 is past 0x20000; less the ring's 0x1000 bytes it is 0x1F090.
        QTest::newRow("console") << Infos{ConsoleInfo(0x1F000, 0x20000, 0x1FF00, 100), ConsoleInfo(0x1F000, 0x20000, 0x1F0E0, 160)}
                                 << quint32(0x1F090);
    }

    void partsWrapAtTheirOwnRing()
    {
        QFETCH(Infos, infos);
        QFETCH(quint32, second);
        JournalWatch watch;
        for (const QByteArray &info : infos)
            watch.TakeInfo(watched, info);
        QCOMPARE(watch.Plan(watched).chunkSizes, Parts({50, 10}));
        // Moves to the next part, changing both the start and the index; the list of parts stays
        // whole.
        watch.TakePart(watched);
        QCOMPARE(watch.Plan(watched).startPointer, second);
        QCOMPARE(watch.Plan(watched).chunkIndex, quint16(1));
        QVERIFY(watch.HasPartsLeft(watched));
        watch.TakePart(watched);
        // The index now equals the number of parts, which is how the end of the plan is told.
        QVERIFY(!watch.HasPartsLeft(watched));
        QCOMPARE(watch.Plan(watched).chunkIndex, quint16(2));
        // Closing withdraws the plan by clearing its ready mark.
        watch.Close(watched);
        QCOMPARE(watch.Plan(watched).planReady, quint8(0));
    }

    void marksAndReset()
    {
        JournalWatch watch;
        watch.SetWatched(watched, true);
        // Address 255 can't be marked: the call is ignored, and asking about it or about 0xFFFF
        // gives false.
        watch.SetWatched(255, true);
        QVERIFY(watch.IsWatched(watched));
        QVERIFY(!watch.IsWatched(255));
        QVERIFY(!watch.IsWatched(0xFFFF));
        // Two reports leave an unread plan of 2 records, so Reset has a mark, a plan and a
        // remembered position to clear. The mark isn't needed for planning: other tests here get
        // plans without setting it.
        watch.TakeInfo(watched, PanelInfo(0x1000, 0x2000, 0x1000, 1));
        watch.TakeInfo(watched, PanelInfo(0x1000, 0x2000, 0x1010, 3));
        QVERIFY(watch.HasPartsLeft(watched));
        watch.Reset();
        QVERIFY(!watch.IsWatched(watched));
        QVERIFY(!watch.HasPartsLeft(watched));
        // Forgotten: the next report only initialises again.
        QVERIFY(!watch.TakeInfo(watched, PanelInfo(0x1000, 0x2000, 0x1100, 30)));
    }
};

QTEST_APPLESS_MAIN(tst_JournalWatch)
#include "tst_JournalWatch.moc"
