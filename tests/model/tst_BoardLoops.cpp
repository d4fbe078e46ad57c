/*
 * Sets board indexes on a deviceConfiguration and compares the loop masks that BoardLoops derives
 * from them. Bit k stands for loop k + 1: bits 0 to 7 are the main board's and bits 8 to 23 the
 * expansion board's, except for type 7, whose twelve loops fill bits 0 to 11. Given covers the
 * loops of the boards, and Offered leaves out those the address loop takes.
 */
#include "model/BoardLoops.h"
#include "model/deviceConfiguration.h"

#include <QTest>

// The loops a device's board variants give it, by type and variant indexes, those no list has
// included; and those its pages offer, less the address loop's.
class tst_BoardLoops : public QObject
{
    Q_OBJECT

private slots:
    void loopsFollowTheBoards_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("main");
        QTest::addColumn<int>("exp");
        QTest::addColumn<quint32>("loops");
        QTest::newRow("К70/8 with ЗВ-К70/16") << 1 << 0 << 0 << 0xFFFFFFu;
        // Expansion loops start at bit 8 even when the main board has fewer than eight: four main
        // loops give 0x0F, eight expansion loops 0xFF00, and bits 4 to 7 stay clear.
        QTest::newRow("К70/4 with ЗВ-К70/8") << 1 << 2 << 1 << 0xFF0Fu;
        QTest::newRow("К70/2 with ЗВ-К70/8 on a security panel") << 2 << 3 << 1 << 0xFF03u;
        QTest::newRow("К70/6 without expansion") << 4 << 1 << 2 << 0x3Fu;
        // Main index 5 is expected to give all eight main loops, not none; expansion index 3 below
        // and K35 index 7 likewise give the full set.
        QTest::newRow("main board 5: every main-board loop") << 4 << 5 << 2 << 0xFFu;
        QTest::newRow("expansion 3: every expansion loop") << 5 << 3 << 3 << 0xFFFF03u;
        QTest::newRow("К35/12") << 7 << 0 << 0 << 0xFFFu;
        QTest::newRow("К35/4, the expansion index not read") << 7 << 4 << 1 << 0xFu;
        QTest::newRow("K35 main board 7: all twelve") << 7 << 7 << 0 << 0xFFFu;
    }

    void loopsFollowTheBoards()
    {
        QFETCH(int, type);
        QFETCH(int, main);
        QFETCH(int, exp);
        QFETCH(quint32, loops);
        deviceConfiguration dev;
        dev.SetMainBoardRealiz(main);
        dev.SetExpBoardRealiz(exp);
        QCOMPARE(BoardLoops::Given(dev, type), loops);
    }

    void addressLoopTakesLoops1And2_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("main");
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<quint32>("offered");
        QTest::newRow("fire panel, switch on") << 1 << 0 << true << 0xFFFFFCu;
        QTest::newRow("fire panel, switch off") << 1 << 0 << false << 0xFFFFFFu;
        // К70/2 has only loops 1 and 2 on its main board, so with the switch on just the expansion
        // bits remain: 0xFFFF03 becomes 0xFFFF00.
        QTest::newRow("security console on К70/2, switch on") << 5 << 3 << true << 0xFFFF00u;
        QTest::newRow("combined panel: no address loop") << 3 << 0 << true << 0xFFFFFFu;
        QTest::newRow("К35: no address loop") << 7 << 0 << true << 0xFFFu;
    }

    void addressLoopTakesLoops1And2()
    {
        QFETCH(int, type);
        QFETCH(int, main);
        QFETCH(bool, switchOn);
        QFETCH(quint32, offered);
        deviceConfiguration dev;
        dev.SetMainBoardRealiz(main);
        // The expansion index is left at its default, for which the expected masks of types 1, 3
        // and 5 hold all sixteen expansion loops.
        dev.SetAddressLoop(switchOn);
        QCOMPARE(BoardLoops::Offered(dev, type), offered);
    }
};

QTEST_APPLESS_MAIN(tst_BoardLoops)
#include "tst_BoardLoops.moc"
