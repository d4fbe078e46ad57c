#include "ScenarioExchange.h"

#include <QTest>

// Configuration reads between the engine in its thread and the emulated devices: what comes over, the
// password, faulty answers and the hand-over of the scenario.
class tst_ScenarioReads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qRegisterMetaType<ScenarioSnapshot>("ScenarioSnapshot");
    }

    void read_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("version");
        for (const int version : {200, 201}) {
            for (const int type : {1, 2, 4, 5, 7})
                QTest::addRow("type %d at %d.%02d", type, version / 100, version % 100) << type << version;
        }
    }

    // A device's whole configuration comes over as it stands in the device.
    void read()
    {
        QFETCH(int, type);
        QFETCH(int, version);
        Exchange exchange;
        const quint16 address = deviceConfiguration::IsConsole(type) ? consoleAddress : panelAddress;
        EmulatedDevice &device = exchange.AddDevice(address, type, version);
        PanelSetup panel = FilledPanel(type);
        const DeviceContent held = deviceConfiguration::IsConsole(type) ? DeviceContent::OfConsole(SmallConsole(type), type, version)
                                                   : DeviceContent::OfPanel(panel.device, panel.keys, type, version);
        held.LoadInto(device);

        QCOMPARE(exchange.Run(Job(type, version, false), SerialPortK70::ReadConfiguration, address), int(Scenario::ScenarioComplete));
        QCOMPARE(held.DifferencesFrom(ReadContent(exchange.driver.scenario, type, version)), QStringList());
        QCOMPARE(exchange.driver.results.count(Scenario::RetryCommand), 0);
        QCOMPARE(exchange.Commands().first(), int(ScenarioCommand::Authorisation));
    }

    // A refused password asks for the user's; the authorisation is sent again with it.
    void passwordRefusedThenRight()
    {
        Exchange exchange;
        exchange.AddDevice(panelAddress, 2, 200);
        Scenario job = Job(2, 200, false);
        job.SetPassword(QStringLiteral("111111"));
        exchange.driver.userPassword = devicePassword;

        QCOMPARE(exchange.Run(job, SerialPortK70::ReadConfiguration, panelAddress), int(Scenario::ScenarioComplete));
        QCOMPARE(exchange.driver.results.mid(0, 2), QList<int>({Scenario::PasswordRefused, Scenario::Authorised}));
        QList<QByteArray> passwords;
        for (const DeviceEmulator::Request &request : exchange.emulator.Log())
            if (request.frame.command == ScenarioCommand::Authorisation)
                passwords << request.frame.Item(ItemTypes::selector);
        QCOMPARE(passwords, QList<QByteArray>({"111111", "123456"}));
    }

    void faults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("retries");

        QTest::newRow("three answers without their blocks") << "refuse 3" << int(Scenario::ScenarioComplete) << 3;
        QTest::newRow("fifty refusals end the read") << "refuse 50" << int(Scenario::RetriesExhausted) << 49;
        QTest::newRow("corrupted answer") << "corrupt" << int(Scenario::ScenarioComplete) << 0;
        QTest::newRow("answer with a wrong counter") << "counter" << int(Scenario::ScenarioComplete) << 0;
        QTest::newRow("answer of another command") << "foreign" << int(Scenario::ScenarioComplete) << 0;
        QTest::newRow("lost answer") << "drop" << int(Scenario::ScenarioComplete) << 0;
    }

    // Answers the device refuses count against the command's retries; answers that never arrive
    // whole, or belong elsewhere, are repeated without counting.
    void faults()
    {
        QFETCH(QString, fault);
        QFETCH(int, outcome);
        QFETCH(int, retries);
        Exchange exchange;
        EmulatedDevice &device = exchange.AddDevice(panelAddress, 7, 200);
        DeviceEmulator &emulator = exchange.emulator;
        const QStringList words = fault.split(QLatin1Char(' '));
        if (words.first() == QLatin1String("refuse"))
            device.refusals = words.last().toInt();
        else if (fault == QLatin1String("corrupt"))
            emulator.CorruptNextAnswer(40);
        else if (fault == QLatin1String("counter"))
            emulator.WrongCounterNext();
        else if (fault == QLatin1String("foreign"))
            emulator.ForeignCommandNext(ScenarioCommand::ReadTime);
        else
            emulator.DropAnswers(1);

        QCOMPARE(exchange.Run(Job(7, 200, false), SerialPortK70::ReadConfiguration, panelAddress), outcome);
        QCOMPARE(exchange.driver.results.count(Scenario::RetryCommand), retries);
        if (retries == 0) {
            // The faulty answer to the authorisation was not taken: the request went out again.
            QCOMPARE(exchange.Commands().mid(0, 2), QList<int>({ScenarioCommand::Authorisation, ScenarioCommand::Authorisation}));
            QCOMPARE(exchange.driver.results.first(), int(Scenario::Authorised));
        }
    }

    // While the main window holds the scenario the engine sends nothing for it; the hand-back brings
    // the next request 10 ms later.
    void nothingSentWhileAway()
    {
        Exchange exchange;
        exchange.AddDevice(panelAddress, 2, 200);
        exchange.driver.holding = true;
        Scenario job = Job(2, 200, false);
        job.SetAddress(panelAddress);
        exchange.driver.Hand(job);
        exchange.run.StartTask(SerialPortK70::ReadConfiguration, panelAddress);
        ENGINE_TRY_COMPARE(exchange.run, exchange.driver.results, QList<int>{Scenario::Authorised});
        QCOMPARE(exchange.emulator.Log().size(), 1);

        exchange.run.Pass(400);
        QCOMPARE(exchange.emulator.Log().size(), 1);
        const qint64 handBack = exchange.run.NowMs();
        exchange.driver.Release();
        QVERIFY(exchange.run.Within(1000, [&] { return exchange.emulator.Log().size() > 1; }));
        QVERIFY2(exchange.run.NowMs() - handBack < 100, qPrintable(QString::number(exchange.run.NowMs() - handBack)));
        QCOMPARE(exchange.emulator.Log().last().frame.command, quint16(ScenarioCommand::ReadLoops));
    }

    // A new connection password reaches the scenario's authorisation, and the window hears of it.
    void connectPassword()
    {
        Exchange exchange;
        exchange.driver.Hand(Job(2, 200, false));
        exchange.run.Call([engine = exchange.run.engine] { engine->ChangeConnectPassword(QByteArray("6543\0\0\0", 7)); });
        ENGINE_TRY_COMPARE(exchange.run, exchange.driver.scenario.GetPassword(), QStringLiteral("654300"));
        QCOMPARE(exchange.driver.scenario.GetCommands().first().CurrentStepItems().first().data, QByteArray("654300"));
    }
};

QTEST_MAIN(tst_ScenarioReads)
#include "tst_ScenarioReads.moc"
