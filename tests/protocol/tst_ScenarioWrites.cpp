/*
 * Runs whole jobs against emulated devices and compares both ends afterwards. A test adds a device
 * to an Exchange, builds a Scenario, and passes it to Run, which returns the outcome; Commands
 * then gives what was sent, and the EmulatedDevice shows what was stored. Devices keep their state
 * between runs of one Exchange, which lets a test write first and read back or write again later.
 */
#include "ScenarioExchange.h"

#include <QTest>

// Configuration writes and firmware updates between the engine in its thread and the emulated devices.
class tst_ScenarioWrites : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A type has to be registered before it can be an argument of a queued signal, and signals
        // between threads are queued. Registering here covers all the tests, since Qt Test calls
        // initTestCase before the first one.
        qRegisterMetaType<ScenarioSnapshot>("ScenarioSnapshot");
    }

    void writeThenRead_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("version");
        for (const int type : {1, 2, 4, 5, 7})
            QTest::addRow("type %d", type) << type << 201;
    }

    // What is written is what the device holds, and reading it back gives it again; the restart that
    // ends the write is answered by the engine itself.
    void writeThenRead()
    {
        QFETCH(int, type);
        QFETCH(int, version);
        Exchange exchange;
        // The device must be added under the same address that Run is given, and consoles and
        // panels use different ones.
        const quint16 address = deviceConfiguration::IsConsole(type) ? consoleAddress : panelAddress;
        EmulatedDevice &device = exchange.AddDevice(address, type, version);
        Scenario write = Job(type, version, true);
        if (deviceConfiguration::IsConsole(type)) {
            write.SetSystemConfiguration(SmallConsole(type));
        } else {
            PanelSetup panel = FilledPanel(type);
            write.SetDeviceConfiguration(panel.device);
            write.SetKeySettings(panel.keys);
        }
        QCOMPARE(write.Build(type, quint16(version), 1), 1);
        write.SetPassword(devicePassword);

        QCOMPARE(exchange.Run(write, SerialPortK70::WriteConfiguration, address), int(Scenario::ScenarioComplete));
        QCOMPARE(exchange.Commands().last(), int(ScenarioCommand::Restart));
        // The last answer has to confirm the restart: item 3 repeats the command code, the source
        // is the device address and the destination is 0.
        const EngineInThread::Answer restart = exchange.run.answers.last();
        QCOMPARE(restart.frame.FindItem(3).value, quint16(ScenarioCommand::Restart));
        QCOMPARE(restart.addrS, address);
        QCOMPARE(restart.addrD, ushort(0));
        // The master key is not part of a configuration write.
        QStringList differences = ReadContent(write, type, version).DifferencesFrom(DeviceContent::Of(device));
        differences.removeAll(QStringLiteral("master key"));
        QCOMPARE(differences, QStringList());

        // The device is back after its restart.
        QCOMPARE(exchange.Run(Job(type, version, false), SerialPortK70::ReadConfiguration, address), int(Scenario::ScenarioComplete));
        QCOMPARE(ReadContent(exchange.driver.scenario, type, version).DifferencesFrom(DeviceContent::Of(device)), QStringList());
    }

    // A write that leaves a device or a panel out of the installation unlists its slot and leaves
    // what the slot held there, as a console keeps it: the next read does not bring it.
    void unlistedSlotKeepsWhatItHeld_data()
    {
        QTest::addColumn<int>("type");
        for (const int type : {4, 5})
            QTest::addRow("type %d", type) << type;
    }

    void unlistedSlotKeepsWhatItHeld()
    {
        QFETCH(int, type);
        constexpr int version = 201;
        constexpr quint16 removedDevice = 17;
        constexpr quint16 removedPanel = 4;
        Exchange exchange;
        EmulatedDevice &device = exchange.AddDevice(consoleAddress, type, version);
        systemConfiguration installation = SmallConsole(type);
        // The parameter named type stands in for the outer one, which is not captured. The
        // constant version needs no capture because it is constexpr. The outcome is returned so
        // that both calls can check it.
        const auto write = [&exchange](const systemConfiguration &configuration, int type) {
            Scenario job = Job(type, version, true);
            job.SetSystemConfiguration(configuration);
            job.Build(type, quint16(version), 1);
            job.SetPassword(devicePassword);
            return exchange.Run(job, SerialPortK70::WriteConfiguration, consoleAddress);
        };
        QCOMPARE(write(installation, type), int(Scenario::ScenarioComplete));
        QHash<EmulatedDevice::BlockKey, QByteArray> kept;
        // Block keys are pairs of item and slot. Panel lines are matched against the removed panel
        // and other items against the removed device. ID lists and rules are skipped because they
        // are not numbered by device slot, so a 17 there would not mean device 17.
        for (auto block = device.blocks.cbegin(); block != device.blocks.cend(); ++block)
            if (block.key().second == (block.key().first == BlockItem::piuLines ? removedPanel : removedDevice)
                && block.key().first != BlockItem::idLists && block.key().first != BlockItem::dirRules
                && block.key().first != BlockItem::relayRules)
                kept.insert(block.key(), block.value());
        // Without these two checks an empty collection would let the later comparison loop pass
        // without comparing anything.
        QVERIFY(kept.contains({BlockItem::loopTypes, removedDevice}));
        QVERIFY(kept.contains({BlockItem::piuLines, removedPanel}));

        // The slot is unlisted, loses its ID and has its settings reset. With the settings reset,
        // a write that wrongly included the slot would send other contents, and the comparison
        // below could notice it.
        installation.SetDevice(removedDevice, false);
        installation.ClearDeviceId(removedDevice);
        installation.ResetDevice(removedDevice);
        installation.SetPiu(removedPanel, false);
        installation.ClearPiuId(removedPanel);
        installation.ClearPiu(removedPanel);
        QCOMPARE(write(installation, type), int(Scenario::ScenarioComplete));
        // A block that has disappeared is caught as well, since value gives an empty array for a
        // missing key.
        for (auto block = kept.cbegin(); block != kept.cend(); ++block)
            QVERIFY2(device.blocks.value(block.key()) == block.value(),
                     qPrintable(QStringLiteral("item %1 of slot %2").arg(block.key().first).arg(block.key().second)));

        QCOMPARE(exchange.Run(Job(type, version, false), SerialPortK70::ReadConfiguration, consoleAddress),
                 int(Scenario::ScenarioComplete));
        const systemConfiguration &read = *exchange.driver.scenario.GetSystemConfiguration();
        QVERIFY(!read.HasDevice(removedDevice));
        QVERIFY(!read.HasPiu(removedPanel));
        // Slots 3 and 0 stay listed, which shows that the read did bring an installation and the
        // two absences above are not due to an empty one.
        QVERIFY(read.HasDevice(3));
        QVERIFY(read.HasPiu(0));
    }

    void firmware_data()
    {
        QTest::addColumn<int>("deviceType");
        QTest::addColumn<bool>("viaSwitch");
        QTest::addColumn<int>("status");
        QTest::addColumn<QList<int>>("commands");

        // This must equal the block count of the image made in firmware(), which is 5 as well. A
        // full update is then one information command, five blocks and a restart.
        const int blocks = 5;
        QList<int> update{ScenarioCommand::FirmwareInfo};
        for (int b = 0; b < blocks; ++b)
            update << ScenarioCommand::FirmwareBlock;
        update << ScenarioCommand::Restart;
        QTest::newRow("bootloader") << 8 << false << 1 << (QList<int>{ScenarioCommand::Authorisation} + update);
        // The switch restarts the device: the second authorisation goes out until the bootloader answers.
        QTest::newRow("running device, switched to its bootloader")
            << 1 << true << 1
            << (QList<int>{ScenarioCommand::Authorisation, ScenarioCommand::SwitchToBootloader, ScenarioCommand::Authorisation} + update);
        // An error status ends the job at the firmware information: no block and no restart may
        // follow.
        QTest::newRow("data error") << 8 << false << 2 << QList<int>{ScenarioCommand::Authorisation, ScenarioCommand::FirmwareInfo};
        QTest::newRow("cipher error") << 8 << false << 4 << QList<int>{ScenarioCommand::Authorisation, ScenarioCommand::FirmwareInfo};
        QTest::newRow("critical error") << 8 << false << 5 << QList<int>{ScenarioCommand::Authorisation, ScenarioCommand::FirmwareInfo};
        QTest::newRow("update desynchronised") << 8 << false << 6 << QList<int>{ScenarioCommand::Authorisation, ScenarioCommand::FirmwareInfo};
    }

    void firmware()
    {
        QFETCH(int, deviceType);
        QFETCH(bool, viaSwitch);
        QFETCH(int, status);
        QFETCH(QList<int>, commands);
        const FirmwareImage image = Image(5);
        Exchange exchange;
        // The device starts as the row's type, but the job is built for the panel bootloader in
        // all rows. For type 1 the switch has to bridge that difference.
        EmulatedDevice &device = exchange.AddDevice(panelAddress, deviceType, 200);
        device.firmwareStatus = quint8(status);
        Scenario job;
        job.SetPassword(devicePassword);
        job.SetFirmwareImage(image);
        job.SetBootloaderSwitch(viaSwitch ? 1 : 0);
        QCOMPARE(job.Build(deviceConfiguration::PanelBootloader, 200, 1), 1);

        static const QHash<int, int> outcomes{{1, Scenario::ScenarioComplete},
                                              {2, Scenario::DeviceDataError},
                                              {4, Scenario::DeviceCipherError},
                                              {5, Scenario::DeviceCriticalError},
                                              {6, Scenario::UpdateDesync}};
        QCOMPARE(exchange.Run(job, SerialPortK70::UpdateFirmware, panelAddress), outcomes.value(status));
        // While the device restarts into its bootloader the authorisation goes out again and again.
        QList<int> sent = exchange.Commands();
        // Going from the end keeps the remaining indexes valid while entries are removed. Only
        // repeated authorisations are merged, so authorisation, switch and three authorisations
        // become authorisation, switch, authorisation. Repeated firmware blocks are left alone
        // because they are separate steps.
        for (int i = sent.size() - 1; i > 0; --i)
            if (sent[i] == ScenarioCommand::Authorisation && sent[i - 1] == ScenarioCommand::Authorisation)
                sent.removeAt(i);
        QCOMPARE(sent, commands);
        // Merging hides repeated authorisations, so this makes sure that no command had to be
        // retried on the way.
        QCOMPARE(exchange.driver.results.count(Scenario::RetryCommand), 0);
        if (status != 1)
            return;
        QVERIFY(device.firmwareComplete);
        QCOMPARE(device.firmwarePayload, image.payload);
        // For the row that starts as type 1 this proves that the switch took place; the other
        // successful row starts with this type.
        QCOMPARE(device.type, quint16(deviceConfiguration::PanelBootloader));
    }

    // An answer of another command is no confirmation: the firmware information is sent again
    // until the device confirms it under its own code.
    void strayAnswerConfirmsNothing()
    {
        Exchange exchange;
        exchange.AddDevice(panelAddress, 8, 200);
        DeviceEmulator &emulator = exchange.emulator;
        bool strayed = false;
        // The flag limits the foreign answer to the first firmware information. Without it the
        // repeated request would be answered wrongly too, and the job could not go on. The request
        // is already the last log entry when the signal arrives, and the foreign code has to be
        // set before the answer to it is made.
        connect(&emulator, &DeviceEmulator::RequestLogged, this, [&emulator, &strayed] {
            if (strayed || emulator.Log().last().frame.command != ScenarioCommand::FirmwareInfo)
                return;
            strayed = true;
            emulator.ForeignCommandNext(ScenarioCommand::PresenceCheck);
        });
        Scenario job;
        job.SetPassword(devicePassword);
        job.SetFirmwareImage(Image(2));
        QCOMPARE(job.Build(deviceConfiguration::PanelBootloader, 200, 1), 1);

        QCOMPARE(exchange.Run(job, SerialPortK70::UpdateFirmware, panelAddress), int(Scenario::ScenarioComplete));
        // Two information commands in a row show the repeat, and the block after them shows that
        // the proper confirmation was accepted. The rest of the sequence is left to firmware().
        QCOMPARE(exchange.Commands().mid(0, 4), QList<int>({ScenarioCommand::Authorisation, ScenarioCommand::FirmwareInfo,
                                                             ScenarioCommand::FirmwareInfo, ScenarioCommand::FirmwareBlock}));
    }
};

// Unlike the packet tests, these need an application object, because signals from the engine's
// thread are delivered through an event loop.
QTEST_MAIN(tst_ScenarioWrites)
#include "tst_ScenarioWrites.moc"
