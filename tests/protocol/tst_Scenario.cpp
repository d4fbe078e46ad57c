#include "protocol/Scenario.h"

#include "BuildSettings.h"

#include <QThread>
#include <QtTest>

// The engine's end of the hand-over: it keeps changing its own scenario after every emission.
class ScenarioSender : public QObject
{
    Q_OBJECT

public:
    Scenario own;

public slots:
    void Run(int count)
    {
        for (int i = 0; i < count; ++i) {
            own.SetAddress(quint16(i));
            emit RequestUpdateScenario(own.Snapshot());
            own.SetAddress(quint16(1000 + i));
            own.GetSystemConfiguration()->SetDevice(quint16(i % systemConfiguration::deviceSlots), true);
        }
    }

signals:
    void RequestUpdateScenario(Scenario *data);
};

class ScenarioReceiver : public QObject
{
    Q_OBJECT

public:
    Scenario own;
    QList<int> addresses;
    QList<int> deviceCounts;

public slots:
    void ChangeScenario(Scenario *data)
    {
        own.AdoptSnapshot(data);
        addresses.append(own.GetAddress());
        deviceCounts.append(own.GetSystemConfiguration()->GetDeviceMask().count(true));
    }
};

class tst_Scenario : public QObject
{
    Q_OBJECT

private slots:
    void newScenario();
    void setPassword_data();
    void setPassword();
    void progress_data();
    void progress();
    void copyIsDeep();
    void currentCommandPastTheEnd();
    void handOverCarriesSnapshots();
};

void tst_Scenario::newScenario()
{
    const Scenario scenario;
    QCOMPARE(scenario.GetPassword(), QString::fromLatin1(BuildSettings::defaultPassword));
    QCOMPARE(scenario.GetPassword().size(), Scenario::passwordLength);
    QCOMPARE(scenario.GetCommandCount(), 0);
    QCOMPARE(scenario.GetDeviceType(), 0);
    QCOMPARE(scenario.IsBuilt() | scenario.IsComplete() | scenario.IsAnswerPending() | scenario.IsPasswordPending()
                 | scenario.HasProgress() | scenario.IsLastUnanswered(),
             0);
    QCOMPARE(scenario.GetPercent(), 0.0);
    QCOMPARE(scenario.GetFirmwareImage().parsed, quint8(0));
    QVERIFY(scenario.GetFirmwareImage().blocks.isEmpty());
}

void tst_Scenario::setPassword_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("data");

    QTest::newRow("short") << QStringLiteral("12") << QStringLiteral("120000") << QByteArray("120000");
    QTest::newRow("long") << QStringLiteral("12345678") << QStringLiteral("123456") << QByteArray("123456");
    QTest::newRow("empty") << QString() << QStringLiteral("000000") << QByteArray("000000");
    // Six Cyrillic letters are twelve UTF-8 bytes: the item still carries six, cut at a letter.
    QTest::newRow("non-ASCII") << QStringLiteral("пароль12") << QStringLiteral("пароль")
                               << QStringLiteral("пар").toUtf8();
    QTest::newRow("odd byte boundary") << QStringLiteral("12345ж") << QStringLiteral("12345ж")
                                       << QByteArray("12345\0", 6);
}

void tst_Scenario::setPassword()
{
    QFETCH(QString, text);
    QFETCH(QString, password);
    QFETCH(QByteArray, data);

    Scenario scenario;
    scenario.SetPassword(text);
    QCOMPARE(scenario.GetPassword(), password);
    QCOMPARE(Scenario::PasswordData(scenario.GetPassword()), data);
    const packetItem item = scenario.AuthorisationItem();
    QCOMPARE(item.type, quint16(Scenario::SelectorItem));
    QCOMPARE(item.length, quint16(6));
    QCOMPARE(item.data, data);
}

void tst_Scenario::progress_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("done");
    QTest::addColumn<double>("percent");
    QTest::newRow("quarter") << 40 << 10 << 25.0;
    QTest::newRow("all") << 7 << 7 << 100.0;
    QTest::newRow("nothing to count") << 0 << 0 << 0.0;
}

void tst_Scenario::progress()
{
    QFETCH(int, total);
    QFETCH(int, done);
    Scenario scenario;
    scenario.totalParts = quint16(total);
    scenario.doneParts = quint16(done);
    QTEST(scenario.UpdateProgress(), "percent");
    QTEST(scenario.GetPercent(), "percent");
}

void tst_Scenario::copyIsDeep()
{
    systemConfiguration installation;
    installation.SetDevice(4, true);
    installation.GetKeySettings()->StoreMasterKey(QByteArray("123456"));
    Scenario scenario;
    scenario.SetSystemConfiguration(installation);
    scenario.SetAddress(5);
    scenario.SetPasswordPending(1);
    QCOMPARE(scenario.GetKeySettings()->GetMasterKey(), QByteArray("123456"));

    installation.SetDevice(4, false);
    QVERIFY(scenario.GetSystemConfiguration()->HasDevice(4));

    Scenario copy;
    copy = scenario;
    scenario.GetSystemConfiguration()->SetDevice(7, true);
    scenario.GetDeviceConfiguration()->SetMainBoardRealiz(3);
    QVERIFY(!copy.GetSystemConfiguration()->HasDevice(7));
    QVERIFY(copy.GetSystemConfiguration()->HasDevice(4));
    QCOMPARE(copy.GetDeviceConfiguration()->GetMainBoardRealiz(), quint16(0));
    QCOMPARE(copy.GetAddress(), quint16(5));
    QCOMPARE(copy.IsPasswordPending(), quint8(1));
    QCOMPARE(copy.GetKeySettings()->GetMasterKey(), QByteArray("123456"));
}

void tst_Scenario::currentCommandPastTheEnd()
{
    Scenario scenario;
    QVERIFY(!scenario.HasCurrentCommand());
    QCOMPARE(scenario.CurrentCommand().GetCommand(), int(ScenarioCommand::NoCommand));
    QCOMPARE(scenario.CurrentCommand().Caption(), QStringLiteral("Нет команды"));
}

void tst_Scenario::handOverCarriesSnapshots()
{
    qRegisterMetaType<Scenario *>("Scenario*");
    constexpr int handOvers = 200;

    QThread worker;
    ScenarioSender sender;
    sender.moveToThread(&worker);
    ScenarioReceiver receiver;
    connect(&sender, &ScenarioSender::RequestUpdateScenario, &receiver, &ScenarioReceiver::ChangeScenario,
            Qt::QueuedConnection);
    worker.start();
    QMetaObject::invokeMethod(&sender, "Run", Qt::QueuedConnection, Q_ARG(int, handOvers));

    QTRY_COMPARE(receiver.addresses.size(), handOvers);
    worker.quit();
    worker.wait();

    QList<int> expected;
    for (int i = 0; i < handOvers; ++i)
        expected.append(i);
    QCOMPARE(receiver.addresses, expected);
    // Each snapshot holds the devices added before its emission, none of those added after it.
    for (int i = 0; i < handOvers; ++i)
        QCOMPARE(receiver.deviceCounts.at(i), qMin(i, int(systemConfiguration::deviceSlots)));

    Scenario untouched;
    untouched.AdoptSnapshot(nullptr);
    QCOMPARE(untouched.GetCommandCount(), 0);
}

QTEST_GUILESS_MAIN(tst_Scenario)
#include "tst_Scenario.moc"
