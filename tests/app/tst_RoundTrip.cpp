#include "FreshWindow.h"
#include "ProgramTestMain.h"
#include "RoundTrip.h"

// A device's configuration drawn at random, read in the window, looked through on every tab and
// list, and written back unedited, comes back byte for byte, but for what the device could never
// hold. The seed of a failing row replays it, here or in the round-trip benchmark.
class tst_RoundTrip : public QObject
{
    Q_OBJECT

    // One window on the emulator for every case, brought back between them as a user resets it.
    SharedWindow<WindowOnDevice> shared;

private slots:
    void initTestCase() { shared.Build(); }
    void cleanup()
    {
        const QString difference = shared.Reset();
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
    void cleanupTestCase() { shared.Drop(); }
    void viewedConfigurationIsWrittenBackAsRead_data();
    void viewedConfigurationIsWrittenBackAsRead();
};

void tst_RoundTrip::viewedConfigurationIsWrittenBackAsRead_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("withoutIds");
    for (const int type : {deviceConfiguration::FirePanel, deviceConfiguration::SecurityPanel, deviceConfiguration::K35Panel,
                           deviceConfiguration::FireConsole, deviceConfiguration::SecurityConsole})
        QTest::addRow("type %d", type) << type << quint32(type) << false;
    for (const int type : {deviceConfiguration::FireConsole, deviceConfiguration::SecurityConsole})
        QTest::addRow("type %d, a device and a panel without an ID", type) << type << quint32(type) << true;
}

void tst_RoundTrip::viewedConfigurationIsWrittenBackAsRead()
{
    QFETCH(int, type);
    QFETCH(quint32, seed);
    QFETCH(bool, withoutIds);
    const RoundTrip trip(shared.Take(), type, seed, withoutIds);
    QVERIFY2(trip.failure.isEmpty(), qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(trip.failure)));
    QVERIFY2(trip.read.beyondTable.isEmpty(),
             qPrintable(QStringLiteral("seed %1, as read: %2").arg(seed).arg(trip.read.beyondTable.join("; "))));
    QVERIFY2(trip.written.beyondTable.isEmpty(),
             qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(trip.written.beyondTable.join("; "))));
}

PROGRAM_WINDOW_TEST_MAIN(tst_RoundTrip)
#include "tst_RoundTrip.moc"
