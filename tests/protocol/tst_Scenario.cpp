/*
 * Checks the state a Scenario keeps around its command list: the password and its copies in the
 * authorisation items, appended id items, progress, copies and the current command. Many cases
 * call Build for a device type, version and direction and then read the list back, so they also
 * pin how many commands it yields. The last case puts a sender in a worker thread, which goes on
 * changing its scenario while snapshots of it travel by queued signal to a receiver in the test
 * thread.
 */
#include "protocol/Scenario.h"
#include "tests/protocol/FirmwareFixture.h"

#include "BuildSettings.h"

#include <QTest>
#include <QThread>

namespace {

// Gathers, in command order, the selector data in the current step of every Authorisation command,
// so the size of the result also tells how many such items were built.
QList<QByteArray> AuthorisationData(const Scenario &scenario)
{
    QList<QByteArray> data;
    for (const ScenarioCommand &command : scenario.GetCommands()) {
        if (command.GetCommand() != ScenarioCommand::Authorisation)
            continue;
        for (const packetItem &item : command.CurrentStepItems()) {
            if (item.type == ItemTypes::selector) {
                data.append(item.data);
                // A wrong length adds an extra entry, so the caller's single list comparison fails
                // on it as well.
                if (item.length != item.data.size())
                    data.append(QByteArray("length differs from data"));
            }
        }
    }
    return data;
}

} // namespace

// The engine's end of the hand-over: it keeps changing its own scenario after every emission.
class ScenarioSender : public QObject
{
    Q_OBJECT

public:
    Scenario own;

public slots:
    // The address numbers the snapshot: emission i must arrive as i, while 1000 + i at the
    // receiver would mean that the data was still shared with this scenario.
    void Run(int count)
    {
        for (int i = 0; i < count; ++i) {
            own.SetAddress(quint16(i));
            emit RequestUpdateScenario(own.Snapshot());
            own.SetAddress(quint16(1000 + i));
            // Set after the emission, so snapshot 0 has no devices and snapshot 1 has one, until
            // the slots are full; from then on the modulo picks devices that are already set.
            own.GetSystemConfiguration()->SetDevice(quint16(i % systemConfiguration::deviceSlots), true);
        }
    }

signals:
    void RequestUpdateScenario(ScenarioSnapshot data);
};

// Adopts each snapshot into the same scenario and notes what it then reads there. The slot runs in
// the test's thread, so the test can read the lists without a lock.
class ScenarioReceiver : public QObject
{
    Q_OBJECT

public:
    Scenario own;
    QList<int> addresses;
    QList<int> deviceCounts;

public slots:
    void ChangeScenario(ScenarioSnapshot data)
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
    void passwordReachesAuthorisationItems();
    void addDeviceIdItem();
    void progress_data();
    void progress();
    void copyIsDeep();
    void assignmentTakesTheOthersCommands();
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
    // Joined by bitwise or, the six flags need one comparison; a failure does not tell which of
    // them was set.
    QCOMPARE(scenario.IsBuilt() | scenario.IsComplete() | scenario.IsAnswerPending() | scenario.IsPasswordPending()
                 | scenario.HasProgress() | scenario.IsLastUnanswered(),
             0);
    QCOMPARE(scenario.GetPercent(), 0.0);
    QCOMPARE(scenario.GetFirmwareImage().parsed, quint8(0));
    QVERIFY(scenario.GetFirmwareImage().blocks.isEmpty());
}

// The password column is cut or padded to six characters, the data column to six bytes; the two
// cuts differ once a letter takes more than one byte.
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
    // The sixth character would need bytes 6 and 7, so it is left out whole and byte 6 is a zero
    // byte, not the digit 0. The explicit size keeps that byte in the expected value.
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
    QCOMPARE(item.type, quint16(ItemTypes::selector));
    QCOMPARE(item.length, quint16(6));
    QCOMPARE(item.data, data);

    // Setting the password again after Build also runs the path that rewrites built items. The
    // list read for this type holds one authorisation item.
    QCOMPARE(scenario.Build(1, 200, 0), 1);
    scenario.SetPassword(text);
    QCOMPARE(AuthorisationData(scenario), QList<QByteArray>{data});
}

// This update list has two authorisation items, and both must follow the password: the one set
// before Build, then the one set after it without a rebuild.
void tst_Scenario::passwordReachesAuthorisationItems()
{
    Scenario scenario;
    scenario.SetPassword(QStringLiteral("4321"));
    scenario.SetFirmwareImage(FirmwareFixture(3, 3));
    scenario.SetBootloaderSwitch(1);
    QCOMPARE(scenario.Build(8, 200, 1), 1);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(AuthorisationData(scenario), (QList<QByteArray>{"432100", "432100"}));

    scenario.SetPassword(QStringLiteral("987654"));
    QCOMPARE(AuthorisationData(scenario), (QList<QByteArray>{"987654", "987654"}));

    // The text form takes the password alone; the built items keep theirs.
    scenario.SetPasswordText(QStringLiteral("1"));
    // The text is not padded either: SetPassword would have made it 100000.
    QCOMPARE(scenario.GetPassword(), QStringLiteral("1"));
    QCOMPARE(AuthorisationData(scenario), (QList<QByteArray>{"987654", "987654"}));
}

void tst_Scenario::addDeviceIdItem()
{
    systemConfiguration installation;
    installation.SetDevice(0, true);
    Scenario scenario;
    scenario.SetSystemConfiguration(installation);
    QCOMPARE(scenario.Build(4, 200, 1), 1);

    // Sizes from before the call, so that the loop below can prove that step 0 grew by exactly one
    // item.
    QList<int> itemsBefore;
    for (const ScenarioCommand &command : scenario.GetCommands())
        itemsBefore.append(command.StepItems(0).size());

    const packetItem id(ItemTypes::deviceId, QByteArray::fromHex("0102030405060708090a0b0c"));
    scenario.AddDeviceIdItem(id);

    for (int i = 0; i < scenario.GetCommandCount(); ++i) {
        const ScenarioCommand &command = scenario.GetCommands().at(i);
        // A command that is not multi-step keeps its items in step 0 alone.
        const int steps = command.IsMultiStep() ? command.GetStepCount() : 1;
        for (int step = 0; step < steps; ++step) {
            const QList<packetItem> &items = command.StepItems(step);
            QCOMPARE(items.last(), id);
            QCOMPARE(items.at(items.size() - 2).type, quint16(ItemTypes::deviceAddress));
        }
        QCOMPARE(command.StepItems(0).size(), itemsBefore.at(i) + 1);
        // The slot after the last used step has to stay empty: a one-step command gets the id in
        // slot 0 and nothing in slot 1.
        QVERIFY(command.StepItems(steps).isEmpty() || steps == ScenarioCommand::stepSlots);
    }
    // The position counted from the end depends on the order in which Build adds commands; the
    // next check catches a change of that order.
    const ScenarioCommand &rules = scenario.GetCommands().at(scenario.GetCommandCount() - 3);
    QCOMPARE(rules.GetCommand(), int(ScenarioCommand::WriteRules));
    int ids = 0;
    // Runs over every slot rather than the used steps, so ids put into unused slots would raise
    // the sum too.
    for (int step = 0; step < ScenarioCommand::stepSlots; ++step) {
        for (const packetItem &item : rules.StepItems(step))
            ids += item.type == ItemTypes::deviceId;
    }
    QCOMPARE(ids, 60);
}

void tst_Scenario::progress_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("done");
    QTest::addColumn<double>("percent");
    QTest::newRow("quarter") << 40 << 10 << 25.0;
    QTest::newRow("all") << 7 << 7 << 100.0;
    // With a total of zero the result must be 0, where a plain division would give no number at
    // all.
    QTest::newRow("nothing to count") << 0 << 0 << 0.0;
}

void tst_Scenario::progress()
{
    QFETCH(int, total);
    QFETCH(int, done);
    Scenario scenario;
    // The counters are written directly, so no command list is needed: 10 of 40 parts gives 25
    // percent.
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
    // The key settings travel with the installation, so the master key stored there is found
    // through the scenario.
    QCOMPARE(scenario.GetKeySettings()->GetMasterKey(), QByteArray("123456"));

    installation.SetDevice(4, false);
    QVERIFY(scenario.GetSystemConfiguration()->HasDevice(4));

    Scenario copy;
    // Assigned to an existing object on purpose: a copy in the declaration would test the copy
    // constructor instead.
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

// The longer list is the target, eight commands against two, so any command left over from the old
// list would show in the count.
void tst_Scenario::assignmentTakesTheOthersCommands()
{
    Scenario longer;
    QCOMPARE(longer.Build(1, 200, 1), 1);
    QCOMPARE(longer.GetCommandCount(), 8);
    Scenario shorter;
    shorter.SetAddress(7);
    QCOMPARE(shorter.Build(8, 0, 0), 1);
    QCOMPARE(shorter.GetCommandCount(), 2);
    shorter.SetPasswordPending(1);

    longer = shorter;
    QCOMPARE(longer.GetCommandCount(), 2);
    QVERIFY(longer.GetCommands() == shorter.GetCommands());
    QCOMPARE(longer.GetAddress(), quint16(7));
    QCOMPARE(longer.GetDeviceType(), 8);
    QCOMPARE(longer.IsPasswordPending(), quint8(1));

    // A retry counted in one scenario must not appear in the other, which it would if the two
    // shared their command objects.
    longer.CurrentCommand().CountRetry();
    QCOMPARE(shorter.CurrentCommand().GetRetries(), 0);
}

void tst_Scenario::currentCommandPastTheEnd()
{
    Scenario scenario;
    QVERIFY(!scenario.HasCurrentCommand());
    QCOMPARE(scenario.Build(9, 0, 0), 1);
    scenario.NextCommand();
    QVERIFY(scenario.HasCurrentCommand());
    scenario.NextCommand();
    // Build gave two commands, so the first step forward still finds one and the second runs off
    // the end. Leaving the last command marks it done all the same.
    QVERIFY(!scenario.HasCurrentCommand());
    QCOMPARE(scenario.GetCommands().at(1).IsDone(), quint8(1));
    // Past the end CurrentCommand still returns an object that can be read, with NoCommand as its
    // code and a caption of its own.
    QCOMPARE(scenario.CurrentCommand().GetCommand(), int(ScenarioCommand::NoCommand));
    QCOMPARE(scenario.CurrentCommand().Caption(), QStringLiteral("Нет команды"));
}

void tst_Scenario::handOverCarriesSnapshots()
{
    // A queued connection stores its argument in an event, for which Qt must know the type at run
    // time.
    qRegisterMetaType<ScenarioSnapshot>("ScenarioSnapshot");
    constexpr int handOvers = 200;

    QThread worker;
    ScenarioSender sender;
    sender.moveToThread(&worker);
    ScenarioReceiver receiver;
    connect(&sender, &ScenarioSender::RequestUpdateScenario, &receiver, &ScenarioReceiver::ChangeScenario,
            Qt::QueuedConnection);
    worker.start();
    // Queued, so Run executes in the worker's event loop; a direct call would run it in this
    // thread.
    QMetaObject::invokeMethod(&sender, "Run", Qt::QueuedConnection, Q_ARG(int, handOvers));

    // Keeps this thread's event loop turning while it waits, without which no queued snapshot
    // would be delivered.
    QTRY_COMPARE(receiver.addresses.size(), handOvers);
    worker.quit();
    // The thread must have ended before sender and worker go out of scope.
    worker.wait();

    QList<int> expected;
    for (int i = 0; i < handOvers; ++i)
        expected.append(i);
    QCOMPARE(receiver.addresses, expected);
    // Each snapshot holds the devices added before its emission, none of those added after it.
    for (int i = 0; i < handOvers; ++i)
        QCOMPARE(receiver.deviceCounts.at(i), qMin(i, int(systemConfiguration::deviceSlots)));

    // A default-made snapshot can be adopted too and leaves the scenario without commands.
    Scenario untouched;
    untouched.AdoptSnapshot(ScenarioSnapshot());
    QCOMPARE(untouched.GetCommandCount(), 0);
}

// The hand-over needs an event loop, so this main creates a core application.
QTEST_GUILESS_MAIN(tst_Scenario)
#include "tst_Scenario.moc"
