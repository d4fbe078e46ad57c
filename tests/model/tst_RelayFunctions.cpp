/*
 * Checks RelayFunctions::Change by giving a fully configured relay a new function and comparing
 * each setting with the row's expectation. A row names the old and new function and whether the
 * device is a security device; the result shows which mask bits, times and pulse settings remain.
 */
#include "model/RelayFunctions.h"
#include "model/RelaySettings.h"

#include <QTest>

// A relay given another function keeps what the new function offers and nothing else.
class tst_RelayFunctions : public QObject
{
    Q_OBJECT

private slots:
    void changeKeepsWhatTheFunctionOffers_data();
    void changeKeepsWhatTheFunctionOffers();
};

void tst_RelayFunctions::changeKeepsWhatTheFunctionOffers_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("securityDevice");
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("duration");
    QTest::addColumn<bool>("pulse");
    // Held before: every mask bit, a delay of 30 s, a duration of 5 s and a custom pulse pattern;
    // loops or zones 1 and 3 can activate the relay under its new function.
    QTest::newRow("fire to automation") << 1 << 3 << false << 0u << 30 << 5 << false;
    QTest::newRow("fire to warning") << 1 << 10 << false << 0xA0000005u << 30 << 5 << true;
    QTest::newRow("control to fire") << 2 << 1 << false << 0xA0000000u << 30 << 5 << true;
    QTest::newRow("alarm output to access") << 5 << 6 << true << 0xDF000005u << 0 << 5 << false;
    // Reset is the row where the duration is replaced: 5 becomes 10.
    QTest::newRow("fire to reset") << 1 << 8 << false << 0x00000005u << 30 << 10 << false;
    QTest::newRow("off to fault") << 0 << 4 << false << 0x1F000000u << 30 << 5 << false;
    QTest::newRow("off to zone output, security device") << 0 << 13 << true << 0xFF000000u << 30 << 5 << false;
}

void tst_RelayFunctions::changeKeepsWhatTheFunctionOffers()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, securityDevice);
    QFETCH(quint32, mask);
    QFETCH(int, delay);
    QFETCH(int, duration);
    QFETCH(bool, pulse);
    RelaySettings relay;
    relay.SetType(from);
    // With all 32 bits set beforehand, each bit the new function does not offer shows up as
    // cleared.
    relay.SetMask(~0u);
    relay.SetDelay(30);
    relay.SetDuration(5);
    // These pulse values differ from the ones that replace them, mode 0, times of 125 and no pause
    // or repeat, so keeping and resetting cannot be confused.
    relay.SetMode(4);
    relay.SetDurOn(500);
    relay.SetDurOff(600);
    relay.SetPause(7);
    relay.SetRepeat(3);

    // 0x5 sets bits 0 and 2, the loops or zones 1 and 3; they stay in the mask just for functions
    // that use them.
    RelayFunctions::Change(relay, to, 0x5, securityDevice);

    QCOMPARE(relay.GetType(), to);
    QCOMPARE(relay.GetMask(), mask);
    QCOMPARE(int(relay.GetDelay()), delay);
    QCOMPARE(int(relay.GetDuration()), duration);
    QCOMPARE(int(relay.GetMode()), pulse ? 4 : 0);
    QCOMPARE(int(relay.GetDurOn()), pulse ? 500 : 125);
    QCOMPARE(int(relay.GetDurOff()), pulse ? 600 : 125);
    QCOMPARE(int(relay.GetPause()), pulse ? 7 : 0);
    QCOMPARE(int(relay.GetRepeat()), pulse ? 3 : 0);
}

QTEST_APPLESS_MAIN(tst_RelayFunctions)
#include "tst_RelayFunctions.moc"
