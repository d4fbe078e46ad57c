/*
 * Checks how a Scenario turns a device type, a firmware version, a direction and a system
 * configuration into a list of commands with steps and a count of parts. The tests give a fresh
 * Scenario its input first, then call Build, and compare the codes, step counts and totals with
 * written-out tables. Console reads have a second stage, ExpandConsole, which appends commands
 * once the configuration names the devices. The write tests also inspect the scenario's own
 * configuration, where Build clears stale IDs and rules while the caller's object stays as it was.
 */
#include "protocol/Scenario.h"
#include "tests/protocol/FirmwareFixture.h"

#include <QTest>

namespace {

using Slots = QList<int>;

// Every listed slot with an ID: a write leaves out the slots without one.
systemConfiguration Installation(const Slots &devices, const Slots &pius)
{
    systemConfiguration configuration;
    for (int slot : devices) {
        configuration.SetDevice(quint16(slot), true);
        // The fill byte is slot + 1, so slot 0 gets bytes of 0x01 and slot 7 bytes of 0x08. Each
        // ID differs from its neighbours, and slot 0 does not end up with zeros, which would count
        // as having no ID.
        configuration.SetDeviceId(QByteArray(systemConfiguration::idBytes, char(slot + 1)), quint16(slot));
    }
    for (int slot : pius) {
        configuration.SetPiu(quint16(slot), true);
        configuration.SetPiuId(QByteArray(systemConfiguration::idBytes, char(slot + 1)), quint16(slot));
    }
    return configuration;
}

// Starting at a later index lets a test look only at the commands appended after a known point, as
// expandConsole() does with the count taken before the expansion. A start at or past the end gives
// an empty list.
QList<int> Codes(const Scenario &scenario, int from = 0)
{
    QList<int> codes;
    for (int i = from; i < scenario.GetCommandCount(); ++i)
        codes.append(scenario.GetCommands().at(i).GetCommand());
    return codes;
}

// Runs parallel to Codes(): entry n belongs to the same command in both lists when the same start
// is used. A command that is not split into steps reports 0, not 1.
QList<int> StepCounts(const Scenario &scenario, int from = 0)
{
    QList<int> counts;
    for (int i = from; i < scenario.GetCommandCount(); ++i)
        counts.append(scenario.GetCommands().at(i).GetStepCount());
    return counts;
}

} // namespace

// Qt Test runs the private slots in the order of declaration and calls a slot once per row of the
// table that its _data partner fills. Each test makes its own Scenario, so no state passes from
// one row or test to the next.
class tst_ScenarioBuild : public QObject
{
    Q_OBJECT

private slots:
    void sequences_data();
    void sequences();
    void refused_data();
    void refused();
    void authorisationParts_data();
    void authorisationParts();
    void consoleWriteSendsEachSlotsState_data();
    void consoleWriteSendsEachSlotsState();
    void expandConsole_data();
    void expandConsole();
    void expandConsoleOnlyOnce();
    void pruneRules();
};

// Each row holds the input of one Build call and the full expected result. The two lists must have
// equal length, since steps[n] describes codes[n]. The flags and totals are int columns because
// QFETCH and QTEST need exactly the type the column was declared with.
void tst_ScenarioBuild::sequences_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("write");
    QTest::addColumn<int>("bootloaderSwitch");
    QTest::addColumn<Slots>("devices");
    QTest::addColumn<Slots>("pius");
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<int>("totalParts");
    QTest::addColumn<int>("hasProgress");
    QTest::addColumn<int>("endsWithRestart");

    // Parts: a panel's authorisation counts one; the key table takes 4 portions before 2.00, else 17;
    // panel key kinds 17 + 1 + 1; console key kinds 100 + 17 + 17.
    QTest::newRow("1 read 1.99") << 1 << 199 << 0 << 0 << Slots{} << Slots{}
                                 << QList<int>{32, 3, 4, 5, 6, 7} << QList<int>{0, 0, 0, 0, 0, 0} << 9 << 1 << 0;
    // From 2.00 on, this type also reads 37 and 39, and its key table takes 17 parts: 1 for the
    // authorisation, 4 for commands 3 to 6, 17 for command 7 and 1 each for 37 and 39 make 24.
    QTest::newRow("1 read 2.00") << 1 << 200 << 0 << 0 << Slots{} << Slots{}
                                 << QList<int>{32, 3, 4, 5, 6, 7, 37, 39} << QList<int>{0, 0, 0, 0, 0, 0, 0, 0}
                                 << 24 << 1 << 0;
    // Type 2 has no command 6, and its command 7 runs in three steps, one for each key kind: 1 + 3
    // + (17 + 1 + 1) + 2 = 25.
    QTest::newRow("2 read 2.00") << 2 << 200 << 0 << 0 << Slots{} << Slots{}
                                 << QList<int>{32, 3, 4, 5, 7, 37, 39} << QList<int>{0, 0, 0, 0, 3, 0, 0} << 25 << 1
                                 << 0;
    // The three key kinds of type 3 come to 19 parts even below 2.00, so the short table of 4
    // portions does not apply here: 1 + 4 + 19 = 24.
    QTest::newRow("3 read 1.99") << 3 << 199 << 0 << 0 << Slots{} << Slots{}
                                 << QList<int>{32, 3, 4, 5, 6, 7} << QList<int>{0, 0, 0, 0, 0, 3} << 24 << 1 << 0;
    // Type 7 reads 37 and 39 at version 1.00 already; the 2.00 threshold seen with type 1 does not
    // hold for it.
    QTest::newRow("7 read 1.00") << 7 << 100 << 0 << 0 << Slots{} << Slots{}
                                 << QList<int>{32, 3, 4, 5, 7, 37, 39} << QList<int>{0, 0, 0, 0, 3, 0, 0} << 25 << 1
                                 << 0;
    // Slot 1 holds a device, yet no device command appears: Build prepares just the first stage of
    // a console read. The authorisation counts nothing here, so 6 + 1 + 1 = 8, and there is no
    // progress to show until ExpandConsole has run.
    QTest::newRow("4 read") << 4 << 200 << 0 << 0 << Slots{1} << Slots{} << QList<int>{32, 22, 37, 34}
                            << QList<int>{0, 6, 0, 0} << 8 << 0 << 0;
    QTest::newRow("5 read") << 5 << 201 << 0 << 0 << Slots{} << Slots{} << QList<int>{32, 22, 37}
                            << QList<int>{0, 6, 0} << 7 << 0 << 0;
    QTest::newRow("8 read") << 8 << 0 << 0 << 0 << Slots{} << Slots{} << QList<int>{32, 37} << QList<int>{0, 0}
                            << 1 << 0 << 0;
    QTest::newRow("9 read") << 9 << 0 << 0 << 0 << Slots{} << Slots{} << QList<int>{32, 37} << QList<int>{0, 0}
                            << 1 << 0 << 0;

    // A write sends 12 before 11, and the closing 27 counts as a part too: 1 + 4 + 4 + 1 = 10.
    QTest::newRow("1 write 1.99") << 1 << 199 << 1 << 0 << Slots{} << Slots{}
                                  << QList<int>{32, 10, 12, 11, 13, 14, 27} << QList<int>{0, 0, 0, 0, 0, 0, 0} << 10
                                  << 1 << 1;
    QTest::newRow("1 write 2.00") << 1 << 200 << 1 << 0 << Slots{} << Slots{}
                                  << QList<int>{32, 10, 12, 11, 13, 14, 40, 27}
                                  << QList<int>{0, 0, 0, 0, 0, 0, 0, 0} << 24 << 1 << 1;
    QTest::newRow("2 write 2.00") << 2 << 200 << 1 << 0 << Slots{} << Slots{}
                                  << QList<int>{32, 10, 12, 11, 14, 40, 27} << QList<int>{0, 0, 0, 0, 3, 0, 0} << 25
                                  << 1 << 1;
    // All three variations meet in this row: command 13 is present, the keys go in three steps and
    // 40 is added, so 1 + 4 + 19 + 1 + 1 = 26.
    QTest::newRow("3 write 2.01") << 3 << 201 << 1 << 0 << Slots{} << Slots{}
                                  << QList<int>{32, 10, 12, 11, 13, 14, 40, 27}
                                  << QList<int>{0, 0, 0, 0, 0, 3, 0, 0} << 26 << 1 << 1;
    QTest::newRow("7 write 1.00") << 7 << 100 << 1 << 0 << Slots{} << Slots{}
                                  << QList<int>{32, 10, 12, 11, 14, 40, 27} << QList<int>{0, 0, 0, 0, 3, 0, 0} << 25
                                  << 1 << 1;
    // Device commands get one step per present device and command 30 one per panel. The five
    // device commands give 10 parts, the key table 17, the panels 2, then 60 + 2 + 1 for the
    // closing commands: 92.
    QTest::newRow("4 write with devices and panels")
        << 4 << 200 << 1 << 0 << Slots{1, 4} << Slots{0, 7}
        << QList<int>{32, 10, 12, 11, 13, 40, 14, 30, 35, 29, 27} << QList<int>{0, 2, 2, 2, 2, 2, 0, 2, 60, 2, 0}
        << 92 << 1 << 1;
    // Without devices the per-device commands are left out altogether instead of being queued with
    // zero steps. At 1.99 the key table takes 4 parts, so the total is 4 + 60 + 2 + 1 = 67.
    QTest::newRow("4 write without devices") << 4 << 199 << 1 << 0 << Slots{} << Slots{}
                                             << QList<int>{32, 14, 35, 29, 27} << QList<int>{0, 0, 60, 2, 0} << 67
                                             << 1 << 1;
    // At 2.00 the panel in slot 1 produces no command 30. The total is 4 device parts, 100 + 17 +
    // 17 for the keys, then 2 + 1, which is 141.
    QTest::newRow("5 write 2.00 panels ignored")
        << 5 << 200 << 1 << 0 << Slots{2} << Slots{1} << QList<int>{32, 10, 12, 11, 40, 14, 29, 27}
        << QList<int>{0, 1, 1, 1, 1, 3, 2, 0} << 141 << 1 << 1;
    // One version later the panel in slot 1 is written, while the one in slot 7 lies outside the
    // base slots and gets no step. Command 30 thus has a single step and the total rises by one to
    // 142.
    QTest::newRow("5 write 2.01 base panels only")
        << 5 << 201 << 1 << 0 << Slots{2} << Slots{1, 7} << QList<int>{32, 10, 12, 11, 40, 14, 30, 29, 27}
        << QList<int>{0, 1, 1, 1, 1, 3, 1, 2, 0} << 142 << 1 << 1;
    // When no base slot is filled, command 30 disappears instead of staying with zero steps: 134 +
    // 2 + 1 = 137.
    QTest::newRow("5 write 2.01 automatic panel only")
        << 5 << 201 << 1 << 0 << Slots{} << Slots{7} << QList<int>{32, 14, 29, 27} << QList<int>{0, 3, 2, 0} << 137
        << 1 << 1;
    // Command 41 takes one step per firmware block, and sequences() supplies an image of three.
    QTest::newRow("firmware") << 8 << 0 << 1 << 0 << Slots{} << Slots{} << QList<int>{32, 42, 41, 27}
                              << QList<int>{0, 0, 3, 0} << 4 << 1 << 1;
    // The switch puts 43 after the first authorisation and authorises a second time before the
    // transfer. The total stays at 4, so neither extra command adds to the progress.
    QTest::newRow("firmware with switch") << 8 << 0 << 1 << 1 << Slots{} << Slots{}
                                          << QList<int>{32, 43, 32, 42, 41, 27} << QList<int>{0, 0, 0, 0, 3, 0} << 4
                                          << 1 << 1;
    QTest::newRow("console bootloader write") << 9 << 0 << 1 << 0 << Slots{} << Slots{}
                                              << QList<int>{32, 42, 41, 27} << QList<int>{0, 0, 3, 0} << 4 << 1 << 1;
}

void tst_ScenarioBuild::sequences()
{
    QFETCH(int, type);
    QFETCH(int, version);
    QFETCH(int, write);
    QFETCH(int, bootloaderSwitch);
    QFETCH(Slots, devices);
    QFETCH(Slots, pius);

    Scenario scenario;
    // The configuration, the image and the switch must be in place before Build, because the step
    // counts of the per-device commands and of the block transfer are derived from them.
    scenario.SetSystemConfiguration(Installation(devices, pius));
    scenario.SetFirmwareImage(FirmwareFixture(3, 3));
    scenario.SetBootloaderSwitch(quint8(bootloaderSwitch));
    QCOMPARE(scenario.Build(type, quint16(version), quint8(write)), 1);

    // QTEST compares with the column of the current row, so these five expectations need no QFETCH
    // of their own.
    QTEST(Codes(scenario), "codes");
    QTEST(StepCounts(scenario), "steps");
    QTEST(int(scenario.GetTotalParts()), "totalParts");
    QTEST(int(scenario.HasProgress()), "hasProgress");
    QTEST(int(scenario.EndsWithRestart()), "endsWithRestart");
    QCOMPARE(scenario.IsBuilt(), quint8(1));
    // Nothing has been exchanged yet, so progress starts from zero whatever the total is.
    QCOMPARE(scenario.GetDoneParts(), quint16(0));
    QCOMPARE(scenario.GetDeviceType(), type);
    QCOMPARE(scenario.GetFirmwareVersion(), quint16(version));
    // The device type has to reach each configuration the scenario owns: the single device's, the
    // console's main one and those in the device slots, for which slot 29 stands as a sample.
    QCOMPARE(scenario.GetDeviceConfiguration()->GetType(), type);
    QCOMPARE(scenario.GetSystemConfiguration()->GetMainConfiguration()->GetType(), type);
    QCOMPARE(scenario.GetSystemConfiguration()->GetDevice(29)->GetType(), type);
}

void tst_ScenarioBuild::refused_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("write");
    QTest::addColumn<int>("blocks");
    QTest::addColumn<int>("headerBlocks");

    QTest::newRow("type 0") << 0 << 0 << 3 << 3;
    QTest::newRow("type 10") << 10 << 1 << 3 << 3;
    QTest::newRow("negative type") << -1 << 0 << 3 << 3;
    // Type 6 lies between accepted types, so a plain range check from 1 to 9 would let it through.
    QTest::newRow("type 6 read") << 6 << 0 << 3 << 3;
    QTest::newRow("type 6 write") << 6 << 1 << 3 << 3;
    // Both counts agree here, which leaves the size as the sole reason to refuse. Each block needs
    // a step of its own, and a command has slots for 200.
    QTest::newRow("firmware above 200 blocks") << 8 << 1 << 201 << 201;
    // The header promises more blocks than the image holds; the type 9 row covers the opposite
    // case, five blocks against three.
    QTest::newRow("firmware count disagrees with header") << 8 << 1 << 3 << 4;
    QTest::newRow("console bootloader count disagrees") << 9 << 1 << 5 << 3;
    // Zero agrees with zero, so the comparison of counts alone would accept this image; an empty
    // transfer has to be refused separately.
    QTest::newRow("firmware without blocks") << 8 << 1 << 0 << 0;
}

void tst_ScenarioBuild::refused()
{
    QFETCH(int, type);
    QFETCH(int, write);
    QFETCH(int, blocks);
    QFETCH(int, headerBlocks);

    Scenario scenario;
    scenario.SetFirmwareImage(FirmwareFixture(blocks, headerBlocks));
    // Build answers 0 and leaves no commands behind, so a caller that misses the result still has
    // nothing to send. The requested type is kept even though the build was refused.
    QCOMPARE(scenario.Build(type, 201, quint8(write)), 0);
    QCOMPARE(scenario.GetCommandCount(), 0);
    QCOMPARE(scenario.IsBuilt(), quint8(0));
    QCOMPARE(scenario.GetDeviceType(), type);
    QVERIFY(!scenario.HasCurrentCommand());
}

void tst_ScenarioBuild::authorisationParts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("expected");
    QTest::newRow("fire panel") << 1 << 1;
    QTest::newRow("K35 panel") << 7 << 1;
    QTest::newRow("fire console") << 4 << 0;
    QTest::newRow("bootloader") << 8 << 0;
}

void tst_ScenarioBuild::authorisationParts()
{
    QFETCH(int, type);
    QFETCH(int, expected);
    Scenario scenario;
    QCOMPARE(scenario.Build(type, 200, 0), 1);
    // The reference points into the scenario's own list, so the scenario must not be rebuilt or
    // expanded while it is in use.
    const ScenarioCommand &authorisation = scenario.GetCommands().first();
    QCOMPARE(authorisation.GetCommand(), int(ScenarioCommand::Authorisation));
    QCOMPARE(authorisation.GetExpectedParts(), expected);
}

void tst_ScenarioBuild::consoleWriteSendsEachSlotsState_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Slots>("keptPius");
    QTest::addColumn<Slots>("clearedPius");
    QTest::addColumn<int>("writtenPius");
    QTest::newRow("fire console: every panel slot") << 4 << Slots{1, 7} << Slots{0, 2, 5, 6, 8, 20} << 3;
    // For type 5 the boundary lies between slots 5 and 6: an unlisted slot up to 5 is cleared,
    // while slots 6 and 20 keep their ID although they are not listed. Panel 7 is listed but not
    // written, so just slots 1 and 3 give steps.
    QTest::newRow("security console: base panel slots") << 5 << Slots{1, 6, 7, 20} << Slots{0, 2, 5} << 2;
}

// Absent slots go as twelve zero bytes, listed ones without an ID as the empty ID, however they
// hold it (the zeros of a slot that an earlier write left empty included), IDs as held. Every
// listed slot's own settings are written, with an ID or without.
void tst_ScenarioBuild::consoleWriteSendsEachSlotsState()
{
    QFETCH(int, type);
    QFETCH(Slots, keptPius);
    QFETCH(Slots, clearedPius);
    QFETCH(int, writtenPius);

    const QByteArray deviceId(12, '\x11');
    const QByteArray piuId(12, '\x22');
    const QByteArray noId(12, '\0');
    const QByteArray emptyId(12, '\xFF');
    constexpr quint16 idlessDevice = 4;
    constexpr quint16 idlessPiu = 3;
    // The loops below give every slot an ID, listed or not. That creates the stale IDs of absent
    // slots which Build has to clear, and the two listed slots without an ID are then set back to
    // zeros.
    systemConfiguration working = Installation({2, idlessDevice}, {1, idlessPiu, 7});
    for (int slot = 0; slot < systemConfiguration::deviceSlots; ++slot)
        working.SetDeviceId(deviceId, quint16(slot));
    for (int slot = 0; slot < systemConfiguration::piuSlots; ++slot)
        working.SetPiuId(piuId, quint16(slot));
    working.SetDeviceId(noId, idlessDevice);
    working.SetPiuId(noId, idlessPiu);

    Scenario scenario;
    scenario.SetSystemConfiguration(working);
    QCOMPARE(scenario.Build(type, 201, 1), 1);

    const systemConfiguration &sent = *scenario.GetSystemConfiguration();
    for (int slot = 0; slot < systemConfiguration::deviceSlots; ++slot) {
        // Three outcomes are told apart: slot 2 is listed and has an ID, slot 4 is listed without
        // one and goes out as 0xFF bytes, and the remaining slots are absent and go out as zeros.
        const QByteArray expected = slot == 2 ? deviceId : slot == idlessDevice ? emptyId : noId;
        QCOMPARE(sent.GetDeviceId(quint16(slot)), expected);
    }
    QCOMPARE(sent.GetPiuId(idlessPiu), emptyId);
    for (int slot : keptPius)
        QCOMPARE(sent.GetPiuId(quint16(slot)), piuId);
    for (int slot : clearedPius)
        QCOMPARE(sent.GetPiuId(quint16(slot)), noId);
    // Slot 0 is absent and was cleared in the scenario, yet the caller's object still holds its
    // ID: Build works on a copy.
    QCOMPARE(working.GetDeviceId(0), deviceId);
    const ScenarioCommand &loops = scenario.GetCommands().at(1);
    QCOMPARE(loops.GetCommand(), int(ScenarioCommand::WriteLoops));
    // Slots 2 and 4 each get a step, so a missing ID does not keep a device's settings from being
    // written.
    QCOMPARE(loops.GetStepCount(), 2);
    // The panel command is searched by its code because its place in the list depends on the
    // console type. The check for the end must come before the iterator is used.
    const auto panels = std::find_if(scenario.GetCommands().cbegin(), scenario.GetCommands().cend(),
                                     [](const ScenarioCommand &command) { return command.GetCommand() == ScenarioCommand::WritePiu; });
    QVERIFY(panels != scenario.GetCommands().cend());
    QCOMPARE(panels->GetStepCount(), writtenPius);

    // No device at all: the console is written without device commands and with an empty device list.
    Scenario empty;
    empty.SetSystemConfiguration(Installation({}, {}));
    QCOMPARE(empty.Build(type, 201, 1), 1);
    for (int slot = 0; slot < systemConfiguration::deviceSlots; ++slot)
        QCOMPARE(empty.GetSystemConfiguration()->GetDeviceId(quint16(slot)), noId);
}

void tst_ScenarioBuild::expandConsole_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("version");
    QTest::addColumn<Slots>("devices");
    QTest::addColumn<Slots>("pius");
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<int>("totalParts");

    // Read totals before the expansion: type 4 has 8 parts, type 5 has 7.
    QTest::newRow("4 devices and panels") << 4 << 200 << Slots{0, 3} << Slots{2} << QList<int>{3, 4, 5, 6, 7, 39, 28}
                                          << QList<int>{2, 2, 2, 2, 0, 2, 1} << 8 + 8 + 17 + 2 + 1;
    // The key table is read even when the console reported nothing; at 1.99 it adds 4 parts to the
    // 8 of the first stage.
    QTest::newRow("4 older, nothing present") << 4 << 199 << Slots{} << Slots{} << QList<int>{7} << QList<int>{0}
                                              << 8 + 4;
    QTest::newRow("5 2.00 panels ignored") << 5 << 200 << Slots{5} << Slots{1} << QList<int>{3, 4, 5, 39, 7}
                                           << QList<int>{1, 1, 1, 1, 3} << 7 + 4 + 134;
    // Reading differs from writing here: panel slot 7 is read from a type 5 console as well, so
    // command 28 has two steps.
    QTest::newRow("5 2.01 every panel slot") << 5 << 201 << Slots{5} << Slots{1, 7} << QList<int>{3, 4, 5, 39, 7, 28}
                                             << QList<int>{1, 1, 1, 1, 3, 2} << 7 + 4 + 134 + 2;
}

void tst_ScenarioBuild::expandConsole()
{
    QFETCH(int, type);
    QFETCH(int, version);
    QFETCH(Slots, devices);
    QFETCH(Slots, pius);

    Scenario scenario;
    QCOMPARE(scenario.Build(type, quint16(version), 0), 1);
    // The commands of the first stage stay at the front, so their count marks where the appended
    // ones begin.
    const int before = scenario.GetCommandCount();
    // The console reports its devices into the scenario's configuration before the expansion.
    *scenario.GetSystemConfiguration() = Installation(devices, pius);
    scenario.ExpandConsole(0);

    QTEST(Codes(scenario, before), "codes");
    QTEST(StepCounts(scenario, before), "steps");
    QTEST(int(scenario.GetTotalParts()), "totalParts");
    QCOMPARE(scenario.HasProgress(), quint8(1));
    QCOMPARE(scenario.IsConsoleExpanded(), quint8(1));
}

void tst_ScenarioBuild::expandConsoleOnlyOnce()
{
    Scenario scenario;
    scenario.SetSystemConfiguration(Installation({0}, {}));
    QCOMPARE(scenario.Build(4, 200, 0), 1);
    // A call with 1 appends nothing and must not use up the single expansion either; the call with
    // 0 that follows still has to work.
    scenario.ExpandConsole(1);
    QCOMPARE(scenario.GetCommandCount(), 4);
    QCOMPARE(scenario.IsConsoleExpanded(), quint8(0));

    scenario.ExpandConsole(0);
    const int expanded = scenario.GetCommandCount();
    const quint16 total = scenario.GetTotalParts();
    // A repeated call must leave both the commands and the total alone, or the devices would be
    // read twice and the progress would never match.
    scenario.ExpandConsole(0);
    QCOMPARE(scenario.GetCommandCount(), expanded);
    QCOMPARE(scenario.GetTotalParts(), total);
}

// Each broken rule has one defect and is otherwise plausible, so a rule that survives points to
// the check that failed. Rules name devices, directions and relays from 1, while the configuration
// is indexed from 0: device 2 is slot 1.
void tst_ScenarioBuild::pruneRules()
{
    // Devices 1 and 2 (slots 0 and 1) exist. Device 1 has direction 1 in automatic mode and relay 2
    // as a fire relay; device 2 has zone 1 (loop 1) and loop 1 in the technological mode.
    systemConfiguration working = Installation({0, 1}, {});
    deviceConfiguration &target = *working.GetDevice(0);
    target.SetDirMode(DirSettings::ModeAutomatic, 0);
    target.SetRelayType(0, 2);
    target.SetRelayType(1, 1);
    deviceConfiguration &source = *working.GetDevice(1);
    // What the comments here call a zone is an Area in the code, and a loop is a Zone. Bit 0 of
    // the mask puts loop 1 into zone 1.
    source.GetAreas()->SetZones(0x1, 0);
    source.GetZone(0).SetType(1);
    source.GetZone(0).SetMode(1);
    source.GetZone(2).SetType(1);
    source.GetZone(2).SetMode(2);

    // Fills in the target only and returns a pointer into the working configuration, so the caller
    // can add sources to the same rule.
    auto dirRule = [&](int r, quint8 device, quint8 direction) {
        DirRuleSettings &rule = *working.GetDirRule(quint16(r));
        rule.SetDevice(device);
        rule.SetDirection(direction);
        return &rule;
    };
    // Only loop source is the target itself.
    dirRule(0, 1, 1)->SetZoneSource(0, 1);
    working.GetDirRule(0)->SetZoneMask(0, 0x1);
    // Zone 2 of device 2 does not exist; loop 3 is not technological.
    DirRuleSettings *kept = dirRule(1, 1, 1);
    kept->SetAreaSource(0, 2);
    kept->SetAreaMask(0, 0x3);
    kept->SetZoneSource(1, 2);
    // 0x5 selects loops 1 and 3. Loop 3 has mode 2, so 0x1 must remain.
    kept->SetZoneMask(1, 0x5);
    kept->SetZoneSource(2, 5);
    kept->SetZoneMask(2, 0x1);
    // Direction 2 of device 1 is not configured.
    dirRule(2, 1, 2)->SetAreaSource(0, 2);
    working.GetDirRule(2)->SetAreaMask(0, 0x1);
    // Device 3 does not exist.
    dirRule(3, 3, 1)->SetAreaSource(0, 2);
    working.GetDirRule(3)->SetAreaMask(0, 0x1);
    // Its only source is an absent device.
    dirRule(4, 1, 1)->SetAreaSource(0, 5);
    working.GetDirRule(4)->SetAreaMask(0, 0x1);

    // Relay 1 exists on device 1 but is not a fire relay. The source is valid, so the relay's
    // function alone decides that the rule goes.
    RelayRuleSettings &wrongFunction = *working.GetRelayRule(0);
    wrongFunction.SetDevice(1);
    wrongFunction.SetRelay(1);
    wrongFunction.SetAreaSource(0, 2);
    wrongFunction.SetAreaMask(0, 0x1);
    RelayRuleSettings &fireRelay = *working.GetRelayRule(1);
    fireRelay.SetDevice(1);
    fireRelay.SetRelay(2);
    fireRelay.SetAreaSource(0, 2);
    fireRelay.SetAreaMask(0, 0x3);

    Scenario scenario;
    scenario.SetSystemConfiguration(working);
    QCOMPARE(scenario.Build(4, 201, 1), 1);
    const systemConfiguration &sent = *scenario.GetSystemConfiguration();

    for (int r : {0, 2, 3, 4})
        QVERIFY2(!sent.GetDirRule(quint16(r))->IsSet(), qPrintable(QString::number(r)));
    // Cleaning happens in place: the loop source stays at index 1 with its mask cut from 0x5 to
    // 0x1, and the entry for absent device 5 is zeroed in both source and mask. One valid source
    // is enough to keep the rule.
    const DirRuleSettings &cleaned = *sent.GetDirRule(1);
    QVERIFY(cleaned.IsSet());
    QCOMPARE(cleaned.GetAreaSource(0), quint8(2));
    QCOMPARE(cleaned.GetAreaMask(0), quint32(0x1));
    QCOMPARE(cleaned.GetZoneSource(1), quint8(2));
    QCOMPARE(cleaned.GetZoneMask(1), quint32(0x1));
    QCOMPARE(cleaned.GetZoneSource(2), quint8(0));
    QCOMPARE(cleaned.GetZoneMask(2), quint32(0));

    QVERIFY(!sent.GetRelayRule(0)->IsSet());
    QVERIFY(sent.GetRelayRule(1)->IsSet());
    QCOMPARE(sent.GetRelayRule(1)->GetAreaMask(0), quint32(0x1));

    // The working configuration is never touched.
    QVERIFY(working.GetDirRule(0)->IsSet());
    QCOMPARE(working.GetDirRule(1)->GetAreaMask(0), quint32(0x3));
}

// The tests work on objects in memory and need no application object or event loop. The moc file
// has to be included after the class, because a class with Q_OBJECT is declared in this source
// file.
QTEST_APPLESS_MAIN(tst_ScenarioBuild)
#include "tst_ScenarioBuild.moc"
