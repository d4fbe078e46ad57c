/*
 * Checks the packets a Scenario builds, without sending them: each test builds for a device type,
 * a firmware version and a read or write flag, then looks at the items of the steps.
 * Configuration, keys and firmware image go in through setters before Build; commands come back
 * through GetCommands, or one at a time through BuildCommand. Shape turns a step into text, such
 * as 5:72 for item type 5 with 72 bytes, so the data tables can hold packet layouts as strings.
 * The table-driven tests compare lengths and leading bytes, while goldenPanelWrite compares whole
 * blocks byte by byte.
 */
#include "protocol/Scenario.h"
#include "tests/protocol/FirmwareFixture.h"

#include <QTest>

namespace {

using C = ScenarioCommand;

// Listed device and panel slots, each with an ID: a write leaves out the slots without one.
systemConfiguration ListedWithIds(const QList<quint16> &devices, const QList<quint16> &panels)
{
    systemConfiguration installation;
    for (quint16 slot : devices) {
        installation.SetDevice(slot, true);
        // The fill byte is slot + 1, so slot 0 gets an ID of 01 bytes rather than zeros, and slot
        // 29 one of 1e bytes. A zero ID could not be told from a slot that has none.
        installation.SetDeviceId(QByteArray(systemConfiguration::idBytes, char(slot + 1)), slot);
    }
    for (quint16 slot : panels) {
        installation.SetPiu(slot, true);
        installation.SetPiuId(QByteArray(systemConfiguration::idBytes, char(slot + 1)), slot);
    }
    return installation;
}

// A block of zero bytes with some runs written in, offsets taken from the block layouts.
QByteArray Block(int size, const QList<QPair<int, QByteArray>> &runs)
{
    // A run replaces as many bytes as it brings, so the block keeps its size as long as offset
    // plus run length stays inside it. A run reaching past the end would lengthen the block, and
    // the comparison would then fail on length.
    QByteArray block(size, '\0');
    for (const auto &run : runs)
        block.replace(run.first, run.second.size(), run.second);
    return block;
}

QByteArray Hex(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// Items of a step as "type:length:first bytes", the first bytes only where asked for.
QStringList Shape(const ScenarioCommand &command, int step, int headBytes = 0)
{
    // Data bytes appear in packet order, so a 16-bit 15 reads 0f00, not 000f. With headBytes left
    // at 0 the third field is dropped together with its colon, and a step without items gives an
    // empty list.
    QStringList shape;
    for (const packetItem &item : command.StepItems(step)) {
        QString text = QStringLiteral("%1:%2").arg(item.type).arg(item.length);
        if (headBytes)
            text += QLatin1Char(':') + QString::fromLatin1(item.data.left(headBytes).toHex());
        shape.append(text);
    }
    return shape;
}

// Returns the first command with this code. The reference points into the scenario's own list, so
// use it while that scenario is alive and before it is built again.
const ScenarioCommand &Command(const Scenario &scenario, int code)
{
    for (const ScenarioCommand &command : scenario.GetCommands()) {
        if (command.GetCommand() == code)
            return command;
    }
    // Static, because a reference is returned and has to stay valid after the function ends. A
    // missing command therefore shows up as an empty one, not as a crash.
    static const ScenarioCommand none;
    return none;
}

// Builds the per-slot form of a request: perDevice asks for one step per set bit, and bits is the
// number of slots that exist. Slots in set must be below bits. An empty set is valid and is what
// emptySelection relies on.
ScenarioBuildItem Selection(int bits, const QList<int> &set)
{
    ScenarioBuildItem item;
    item.perDevice = 1;
    item.selection = QBitArray(bits);
    for (int slot : set)
        item.selection.setBit(slot);
    return item;
}

} // namespace

// The slots ending in _data fill the table for the test of the same name, which Qt Test then runs
// once per row. Column names there must match the names in QFETCH and QTEST, since they are looked
// up as text at run time.
class tst_ScenarioSteps : public QObject
{
    Q_OBJECT

private slots:
    void everyStepIsClosed_data();
    void everyStepIsClosed();
    void emptySelection();
    void slotReads();
    void singleDeviceWrites_data();
    void singleDeviceWrites();
    void keyTable_data();
    void keyTable();
    void keyKinds();
    void consoleWrites_data();
    void consoleWrites();
    void fixedRequests();
    void firmwareBlocks();
    void firmwareInfoBlock();
    void goldenPanelWrite();
};

void tst_ScenarioSteps::everyStepIsClosed_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("write");
    QTest::newRow("fire panel write") << 1 << 201 << 1;
    QTest::newRow("K35 read") << 7 << 100 << 0;
    QTest::newRow("fire console write") << 4 << 201 << 1;
    QTest::newRow("security console read") << 5 << 201 << 0;
    QTest::newRow("firmware") << 8 << 0 << 1;
}

void tst_ScenarioSteps::everyStepIsClosed()
{
    QFETCH(int, type);
    QFETCH(int, version);
    QFETCH(int, write);

    // First and last device slots of a 30-slot range are listed, so a loop that starts late or
    // stops early has something to miss. The image and the bootloader switch are set for every
    // row, although only the firmware row concerns them.
    systemConfiguration installation = ListedWithIds({0, 29}, {0, 20});
    Scenario scenario;
    scenario.SetSystemConfiguration(installation);
    scenario.SetFirmwareImage(FirmwareFixture(2, 2));
    scenario.SetBootloaderSwitch(1);
    QCOMPARE(scenario.Build(type, quint16(version), quint8(write)), 1);
    scenario.ExpandConsole(0);

    // The closing item has type 2 and two zero bytes, written 2:2:0000 in the shapes of the other
    // tests. Equality with it checks type and data together.
    const packetItem end(ItemTypes::deviceAddress, QByteArray(2, '\0'));
    for (const ScenarioCommand &command : scenario.GetCommands()) {
        // A command that is not multi-step keeps its items in step 0 and counts as one step here.
        // For a multi-step command a count of zero fails the next check, so the loop cannot pass
        // by doing nothing.
        const int steps = command.IsMultiStep() ? command.GetStepCount() : 1;
        QVERIFY(steps > 0);
        for (int step = 0; step < steps; ++step)
            QVERIFY2(command.StepItems(step).last() == end, qPrintable(command.Caption()));
        // Asking for the step after the last must give no items, which shows that the step count
        // covers all that was built. The check is waived when the count equals stepSlots, as no
        // slot is left after the last one then.
        QVERIFY(command.StepItems(steps).isEmpty() || steps == ScenarioCommand::stepSlots);
    }
}

void tst_ScenarioSteps::emptySelection()
{
    Scenario scenario;
    scenario.Build(4, 201, 1);
    for (int code : {C::ReadLoops, C::WriteLoops, C::WriteSms, C::WritePiu, C::ReadPiu}) {
        const ScenarioCommand command = scenario.BuildCommand(4, code, Selection(30, {}));
        // Nothing selected still gives a multi-step command, only with zero steps. It must not
        // fall back to the single-step form, which slotReads shows to be a plain request without a
        // slot selector.
        QCOMPARE(command.IsMultiStep(), quint8(1));
        QCOMPARE(command.GetStepCount(), quint16(0));
        QVERIFY(command.StepItems(0).isEmpty());
    }
}

void tst_ScenarioSteps::slotReads()
{
    Scenario scenario;
    scenario.Build(4, 201, 0);
    const QList<QPair<int, int>> reads = {{C::ReadLoops, ItemTypes::loopConfig},
                                          {C::ReadRelays, ItemTypes::relayConfig},
                                          {C::ReadAreas, ItemTypes::areas},
                                          {C::ReadDirections, ItemTypes::directions},
                                          {C::ReadSms, ItemTypes::sms},
                                          {C::ReadPiu, ItemTypes::selector}};
    // Slots 2 and 7 leave gaps on purpose: step 1 has to carry slot 7, not its own index. The slot
    // is both the step object and the selector, low byte first, so slot 7 is sent as 0700.
    for (const auto &read : reads) {
        const ScenarioCommand command = scenario.BuildCommand(4, read.first, Selection(30, {2, 7}));
        QCOMPARE(command.GetStepCount(), quint16(2));
        QCOMPARE(command.GetStepObject(0), quint16(2));
        QCOMPARE(command.GetStepObject(1), quint16(7));
        QCOMPARE(command.GetExpectedParts(1), 1);
        const QString type = QString::number(read.second);
        QCOMPARE(Shape(command, 0, 2), (QStringList{type + ":2:0200", "2:2:0000"}));
        QCOMPARE(Shape(command, 1, 2), (QStringList{type + ":2:0700", "2:2:0000"}));

        // A default build item has no selection, so the command has one step holding just the
        // closing item, and one answer part is expected.
        const ScenarioCommand single = scenario.BuildCommand(4, read.first, ScenarioBuildItem());
        QCOMPARE(single.IsMultiStep(), quint8(0));
        QCOMPARE(single.GetExpectedParts(), 1);
        QCOMPARE(Shape(single, 0), QStringList{"2:2"});
    }
}

void tst_ScenarioSteps::singleDeviceWrites_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("shape");

    // The rows sit on both sides of the versions where items are added: loop items 33 and 38 are
    // missing for type 1 at 1.99 but present for type 2 at 2.00, while the K35 has them at 1.50.
    // Relay item 71 comes in between 2.00 and 2.01. The 72 bytes of item 5 are 24 type bytes and
    // 24 parameter words, laid out as in goldenPanelWrite.
    QTest::newRow("loops K35 1.50") << 7 << 150 << int(C::WriteLoops) << QStringList{"5:42", "33:56", "38:182", "2:2"};
    QTest::newRow("loops 1 1.99") << 1 << 199 << int(C::WriteLoops) << QStringList{"5:72", "2:2"};
    QTest::newRow("loops 2 2.00") << 2 << 200 << int(C::WriteLoops) << QStringList{"5:72", "33:96", "38:182", "2:2"};
    QTest::newRow("relays K35 2.00") << 7 << 200 << int(C::WriteRelays) << QStringList{"10:28", "37:24", "2:2"};
    QTest::newRow("relays K35 2.01") << 7 << 201 << int(C::WriteRelays)
                                     << QStringList{"10:28", "37:24", "71:260", "2:2"};
    QTest::newRow("relays 1 1.99") << 1 << 199 << int(C::WriteRelays) << QStringList{"10:90", "2:2"};
    QTest::newRow("zones K35 1.00") << 7 << 100 << int(C::WriteAreas) << QStringList{"6:64", "44:118", "2:2"};
    QTest::newRow("zones 3 2.00") << 3 << 200 << int(C::WriteAreas) << QStringList{"6:100", "44:118", "2:2"};
    QTest::newRow("directions") << 3 << 201 << int(C::WriteDirections) << QStringList{"14:176", "2:2"};
    QTest::newRow("sms") << 7 << 100 << int(C::WriteSms) << QStringList{"63:290", "2:2"};
}

void tst_ScenarioSteps::singleDeviceWrites()
{
    QFETCH(int, type);
    QFETCH(int, version);
    QFETCH(int, code);
    Scenario scenario;
    QCOMPARE(scenario.Build(type, quint16(version), 1), 1);
    const ScenarioCommand &command = Command(scenario, code);
    // Command returns an empty command when the code is not found, so this check separates a
    // command that was never built from one with the wrong items.
    QCOMPARE(command.GetCommand(), code);
    QCOMPARE(command.IsMultiStep(), quint8(0));
    QTEST(Shape(command, 0), "shape");
}

void tst_ScenarioSteps::keyTable_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("partSize");
    QTest::addColumn<int>("partTotal");
    QTest::addColumn<QStringList>("shape");

    // Expected parts times part size gives the total: 4 x 20 = 80 before 2.00 and 17 x 15 = 255
    // from there on. A write portion is 4 bytes of start and count plus 8 bytes per key, so 20
    // keys take 164 bytes and 15 take 124. A read sends the 4-byte header alone.
    QTest::newRow("write 1.99") << 1 << 199 << int(C::WriteKeys) << 4 << 20 << 80 << QStringList{"16:164:00001400", "2:2:0000"};
    QTest::newRow("write 2.00") << 1 << 200 << int(C::WriteKeys) << 17 << 15 << 255
                                << QStringList{"16:124:00000f00", "2:2:0000"};
    QTest::newRow("read 1.99") << 1 << 199 << int(C::ReadKeys) << 4 << 20 << 80 << QStringList{"16:4:00001400", "2:2:0000"};
    QTest::newRow("read 2.01") << 1 << 201 << int(C::ReadKeys) << 17 << 15 << 255
                               << QStringList{"16:4:00000f00", "2:2:0000"};
}

void tst_ScenarioSteps::keyTable()
{
    QFETCH(int, type);
    QFETCH(int, version);
    QFETCH(int, code);
    Scenario scenario;
    // The comparison doubles as the write flag: 1 for WriteKeys and 0 for ReadKeys, so a row needs
    // no column of its own for the direction.
    QCOMPARE(scenario.Build(type, quint16(version), code == C::WriteKeys), 1);
    const ScenarioCommand &command = Command(scenario, code);
    QCOMPARE(command.IsMultiStep(), quint8(0));
    QTEST(command.GetExpectedParts(), "expected");
    QTEST(int(command.GetPartSize()), "partSize");
    QTEST(int(command.GetPartTotal()), "partTotal");
    QTEST(Shape(command, 0, 4), "shape");
}

void tst_ScenarioSteps::keyKinds()
{
    // Panel kinds: 14-byte owner keys; console kinds: 15-byte owner keys and larger portions.
    Scenario panel;
    QCOMPARE(panel.Build(2, 200, 1), 1);
    const ScenarioCommand &panelKeys = Command(panel, C::WriteKeys);
    // Each length is 4 header bytes plus count times entry size. For step 0 that is 4 + 15 x 14 =
    // 214, and for steps 1 and 2 it is 4 + 30 x 8 = 244, where 1e00 is the count 30.
    QCOMPARE(Shape(panelKeys, 0, 4), (QStringList{"34:214:00000f00", "2:2:0000"}));
    QCOMPARE(Shape(panelKeys, 1, 4), (QStringList{"35:244:00001e00", "2:2:0000"}));
    QCOMPARE(Shape(panelKeys, 2, 4), (QStringList{"36:244:00001e00", "2:2:0000"}));
    QCOMPARE(panelKeys.GetExpectedParts(0), 17);
    QCOMPARE(panelKeys.GetPartTotal(0), quint16(255));
    QCOMPARE(panelKeys.GetExpectedParts(2), 1);
    QCOMPARE(panelKeys.GetStepObject(2), quint16(0));

    Scenario console;
    QCOMPARE(console.Build(5, 201, 1), 1);
    const ScenarioCommand &consoleKeys = Command(console, C::WriteKeys);
    // Here 4 + 20 x 15 = 304 bytes per portion, and 100 portions of 20 make the total of 2000
    // checked below. Step 1 keeps 8-byte entries: 4 + 15 x 8 = 124.
    QCOMPARE(Shape(consoleKeys, 0, 4), (QStringList{"34:304:00001400", "2:2:0000"}));
    QCOMPARE(Shape(consoleKeys, 1, 4), (QStringList{"35:124:00000f00", "2:2:0000"}));
    QCOMPARE(consoleKeys.GetExpectedParts(0), 100);
    QCOMPARE(consoleKeys.GetPartTotal(0), quint16(2000));
    QCOMPARE(consoleKeys.GetPartTotal(2), quint16(255));

    Scenario read;
    QCOMPARE(read.Build(7, 100, 0), 1);
    const ScenarioCommand &readKeys = Command(read, C::ReadKeys);
    // A read keeps the start and count of the matching write but carries no entries, so the item
    // shrinks to its 4 header bytes.
    QCOMPARE(Shape(readKeys, 0, 4), (QStringList{"34:4:00000f00", "2:2:0000"}));
    QCOMPARE(Shape(readKeys, 2, 4), (QStringList{"36:4:00001e00", "2:2:0000"}));
}

void tst_ScenarioSteps::consoleWrites_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("step");
    QTest::addColumn<QStringList>("shape");
    QTest::addColumn<QStringList>("heads");

    // Device slot 3 and indication-panel slots 2 and 6 are present. Heads are the leading bytes of each
    // item's data where the selector or a known value stands; an empty head is not compared.
    QTest::newRow("loops") << int(C::WriteLoops) << 0 << QStringList{"5:74", "33:96", "38:182", "2:2"}
                           << QStringList{"030010", "", "", "0000"};
    QTest::newRow("relays") << int(C::WriteRelays) << 0 << QStringList{"10:92", "37:80", "71:262", "2:2"}
                            << QStringList{"0300", "", "0300", "0000"};
    // After the selector comes zone 0 as three bytes of loop set, 010000, and a byte with the
    // board variants: main board 1 in the low half and expansion board 2 in the high half give 21.
    QTest::newRow("zones with board variants") << int(C::WriteAreas) << 0 << QStringList{"6:102", "44:120", "2:2"}
                                               << QStringList{"030001000021", "0300", "0000"};
    QTest::newRow("directions") << int(C::WriteDirections) << 0 << QStringList{"14:178", "2:2"}
                                << QStringList{"0300", "0000"};
    QTest::newRow("sms") << int(C::WriteSms) << 0 << QStringList{"63:292", "2:2"} << QStringList{"0300", "0000"};
    // Steps follow the listed panels, not the slot numbers: step 0 is slot 2 and step 1 is slot 6.
    // The slot also decides the size of item 26, 288 bytes for slot 2 against 32 for slot 6.
    QTest::newRow("base panel") << int(C::WritePiu) << 0 << QStringList{"24:2", "26:288", "2:2"}
                                << QStringList{"0200", "", "0000"};
    QTest::newRow("automatic panel") << int(C::WritePiu) << 1 << QStringList{"24:2", "26:32", "2:2"}
                                     << QStringList{"0600", "", "0000"};
    // The step index is the rule number here, and 59 is 3b in hex. The ID rows below count their
    // selector from 1 instead, so step 0 sends 0100 and step 1 sends 0200.
    QTest::newRow("rule 59") << int(C::WriteRules) << 59 << QStringList{"24:2", "31:102", "32:52", "2:2"}
                             << QStringList{"3b00", "", "", "0000"};
    QTest::newRow("device IDs") << int(C::WriteIds) << 0 << QStringList{"24:362", "2:2"}
                                << QStringList{"0100", "0000"};
    QTest::newRow("panel IDs") << int(C::WriteIds) << 1 << QStringList{"24:362", "2:2"}
                               << QStringList{"0200", "0000"};
}

void tst_ScenarioSteps::consoleWrites()
{
    QFETCH(int, code);
    QFETCH(int, step);
    QFETCH(QStringList, heads);

    systemConfiguration installation = ListedWithIds({3}, {2, 6});
    // These settings are the source of the known bytes in the heads column, and they must be in
    // place before Build turns the installation into packet items.
    deviceConfiguration &device = *installation.GetDevice(3);
    device.GetZone(0).SetType(1);
    device.SetMainBoardRealiz(1);
    device.SetExpBoardRealiz(2);
    device.GetAreas()->SetZones(0x1, 0);
    Scenario scenario;
    scenario.SetSystemConfiguration(installation);
    QCOMPARE(scenario.Build(4, 201, 1), 1);

    const ScenarioCommand &command = Command(scenario, code);
    QCOMPARE(command.IsMultiStep(), quint8(1));
    QTEST(Shape(command, step), "shape");
    const QList<packetItem> &items = command.StepItems(step);
    for (int i = 0; i < heads.size(); ++i) {
        const QByteArray head = heads.at(i).toLatin1();
        // A head has two hex digits per byte, so half its length is the number of data bytes to
        // compare. An empty head takes zero bytes and matches whatever the item holds. The shape
        // check above has already fixed the number of items, which keeps the index in range.
        QCOMPARE(items.at(i).data.left(head.size() / 2).toHex(), head);
    }
}

void tst_ScenarioSteps::fixedRequests()
{
    Scenario scenario;
    QCOMPARE(scenario.Build(4, 201, 0), 1);

    // The type passed to BuildCommand decides the result, not the type the scenario was built for:
    // this one was built for type 4, yet type 5 gets six steps and type 1 gets none.
    const ScenarioCommand state = scenario.BuildCommand(5, C::ReadDeviceState, ScenarioBuildItem());
    QCOMPARE(state.GetStepCount(), quint16(6));
    for (int k = 0; k < 6; ++k) {
        // The selector runs from 1 to 6, one more than the step index, while the step object stays
        // 0 because no slot is addressed. The fixed leading 0 in the text works as long as k + 1
        // is a single digit.
        QCOMPARE(Shape(state, k, 2), (QStringList{QStringLiteral("24:2:0%1").arg(k + 1) + QStringLiteral("00"), "2:2:0000"}));
        QCOMPARE(state.GetStepObject(k), quint16(0));
        QCOMPARE(state.GetExpectedParts(k), 1);
    }
    QCOMPARE(scenario.BuildCommand(1, C::ReadDeviceState, ScenarioBuildItem()).GetStepCount(), quint16(0));

    const ScenarioCommand rules = scenario.BuildCommand(4, C::ReadRules, ScenarioBuildItem());
    QCOMPARE(Shape(rules, 0, 4), (QStringList{"24:4:01000000", "2:2:0000"}));
    QCOMPARE(rules.GetExpectedParts(), 1);

    // No image has been set on this scenario, and the request is still complete: 20 zero bytes.
    // With zero expected parts, no answer part is waited for.
    const ScenarioCommand switchOver = scenario.BuildCommand(8, C::SwitchToBootloader, ScenarioBuildItem());
    QCOMPARE(switchOver.StepItems(0).first(), packetItem(ItemTypes::firmwareInfo, QByteArray(20, '\0')));
    QCOMPARE(switchOver.GetExpectedParts(), 0);

    for (int code : {int(C::Restart), int(C::ReadService)}) {
        const ScenarioCommand command = scenario.BuildCommand(4, code, ScenarioBuildItem());
        QCOMPARE(Shape(command, 0), QStringList{"2:2"});
        QCOMPARE(command.GetExpectedParts(), 1);
    }
    const ScenarioCommand other = scenario.BuildCommand(4, C::PresenceCheck, ScenarioBuildItem());
    QCOMPARE(Shape(other, 0), QStringList{"2:2"});
    QCOMPARE(other.GetExpectedParts(), 0);
}

void tst_ScenarioSteps::firmwareBlocks()
{
    Scenario scenario;
    scenario.SetFirmwareImage(FirmwareFixture(128, 128));
    QCOMPARE(scenario.Build(8, 0, 1), 1);
    const ScenarioCommand &blocks = Command(scenario, C::FirmwareBlock);
    QCOMPARE(blocks.GetStepCount(), quint16(128));

    // The number sent is the step index halved, so two blocks of 1024 bytes share one: steps 0 and
    // 1 send 0, step 2 sends 1, and steps 126 and 127 send 63, which is 3f. The step object keeps
    // the full index. The fixture fills a block with its own index, so a swapped block shows.
    const QList<QPair<int, QByteArray>> numbers = {{0, Hex("0000")}, {1, Hex("0000")}, {2, Hex("0100")},
                                                   {126, Hex("3f00")}, {127, Hex("3f00")}};
    for (const auto &number : numbers) {
        const QList<packetItem> &items = blocks.StepItems(number.first);
        QCOMPARE(items.size(), 3);
        QCOMPARE(items.at(0), packetItem(ItemTypes::firmwareInfo, number.second));
        QCOMPARE(items.at(1), packetItem(ItemTypes::firmwareBlock, QByteArray(1024, char(number.first))));
        QCOMPARE(blocks.GetStepObject(number.first), quint16(number.first));
        QCOMPARE(blocks.GetExpectedParts(number.first), 1);
    }

    // Reassembled in step order, the blocks give back the image.
    QByteArray sent;
    QByteArray image;
    for (int step = 0; step < blocks.GetStepCount(); ++step) {
        sent += blocks.StepItems(step).at(1).data;
        image += scenario.GetFirmwareImage().blocks.at(step);
    }
    QCOMPARE(sent, image);

    const ScenarioCommand &info = Command(scenario, C::FirmwareInfo);
    QCOMPARE(info.StepItems(0).first().type, quint16(ItemTypes::firmwareInfo));
    QCOMPARE(info.StepItems(0).first().length, quint16(264));
}

void tst_ScenarioSteps::firmwareInfoBlock()
{
    // The header fields get values whose bytes differ, and the table words count up from 0x0100,
    // so a swapped byte order or a shifted offset changes the result.
    FirmwareImage image = FirmwareFixture(3, 3);
    FirmwareHeader &header = image.header;
    header.crc = 0x1122;
    header.magic = 0x3344;
    header.version = 0x0201;
    header.word3 = 0x5566;
    header.targetType = 8;
    header.word5 = 0x7788;
    header.word6 = 0x99AA;
    for (int i = 0; i < FirmwareHeader::infoWordCount; ++i)
        header.infoArea[i] = quint16(0x0100 + i);
    header.extraLength = 0x01020304;
    header.totalSize = 0x0A0B0C0D;

    // Header bytes 0-15 as stored, the first 120 table words, then the u32 pair from offset 4016.
    QByteArray expected = Hex("22114433010266550800887" "7aa990300");
    // Low byte first, so word 119, 0x0177, is added as 77 01. The high byte is wrapped in a
    // QByteArray because adding two chars would give a sum rather than two bytes. In total 16 +
    // 240 + 8 = 264 bytes.
    for (int i = 0; i < 120; ++i)
        expected += char((0x0100 + i) & 0xFF) + QByteArray(1, char((0x0100 + i) >> 8));
    expected += Hex("040302010d0c0b0a");
    QCOMPARE(expected.size(), 264);

    Scenario scenario;
    scenario.SetFirmwareImage(image);
    QCOMPARE(scenario.Build(8, 0, 1), 1);
    QCOMPARE(scenario.FirmwareInfoBlock(264), expected);
    QCOMPARE(Command(scenario, C::FirmwareInfo).StepItems(0).first().data, expected);

    // The same parsed image gives an all-zero block of the requested size for type 9, so the block
    // depends on the build type as well as on the image.
    Scenario consoleLoader;
    consoleLoader.SetFirmwareImage(image);
    QCOMPARE(consoleLoader.Build(9, 0, 1), 1);
    QCOMPARE(consoleLoader.FirmwareInfoBlock(264), QByteArray(264, '\0'));

    image.parsed = 0;
    Scenario unparsed;
    unparsed.SetFirmwareImage(image);
    QCOMPARE(unparsed.Build(8, 0, 1), 1);
    QCOMPARE(unparsed.FirmwareInfoBlock(264), QByteArray(264, '\0'));
}

void tst_ScenarioSteps::goldenPanelWrite()
{
    // A small fire-panel configuration written to firmware 1.99, every block checked against its layout.
    deviceConfiguration device;
    // Loop 0 becomes byte 10 and loop 3 byte 21, type in the high half and mode in the low half.
    // Parameter words take two bytes each from offset 24, so loop 3 has its word at 24 + 3 x 2 =
    // 30.
    device.GetZone(0).SetType(1);
    device.GetZone(0).SetMode(0);
    device.GetZone(0).SetParamWord(0x0208);
    device.GetZone(3).SetType(2);
    device.GetZone(3).SetMode(1);
    device.GetZone(3).SetParamWord(0x0001);
    // The first argument is a loop mask and the second the zone: 0x000009 puts loops 0 and 3 in
    // zone 0. Zone 5 starts at 5 x 4 = 20, where 0x800000 is stored as 000080. Its linked flag is
    // bit 5, byte 20 at offset 96.
    device.GetAreas()->SetZones(0x000009, 0);
    device.GetAreas()->SetZones(0x800000, 5);
    device.GetAreas()->SetLinked(5, true);
    device.SetMainBoardRealiz(2);
    device.SetExpBoardRealiz(1);
    device.GetRelay(0).SetType(1);
    device.GetRelay(0).SetDelay(10);
    device.GetRelay(0).SetDuration(30);
    device.GetRelay(0).SetMask(0x5);
    device.GetRelay(9).SetType(6);
    // Direction 1 gets mode 0 while the others stay at 2. Its relay set is at 16 + 1 x 2 = 18 and
    // its zone set at 144 + 1 x 4 = 148.
    device.SetDirMode(DirSettings::ModeAutomatic, 1);
    device.GetDir(1).SetKey(3);
    device.GetDir(1).SetRelay(0, true);
    device.GetDir(1).SetArea(0, true);
    KeySettings keys;
    // The seven key bytes are followed by a flag byte, where flag 7 gives 80. Swapping within
    // pairs turns 01 11, 22 33, 44 55, 66 80 into 11 01, 33 22, 55 44, 80 66.
    keys.SetKeyTableItem(Hex("01112233445566"), 0);
    keys.SetKeyTableFlag(0, 7, true);

    Scenario scenario;
    scenario.SetDeviceConfiguration(device);
    scenario.SetKeySettings(keys);
    scenario.SetPassword(QStringLiteral("1234"));
    QCOMPARE(scenario.Build(1, 199, 1), 1);

    // Loop types: type and mode byte per loop, then the parameter words from offset 24.
    const QByteArray loops = Block(72, {{0, Hex("10")}, {3, Hex("21")}, {24, Hex("0802")}, {30, Hex("0100")}});
    // Zones: loop sets of four bytes, byte 3 the board variants, linked flags at 96.
    const QByteArray zones = Block(100, {{0, Hex("09000012")}, {20, Hex("00008000")}, {96, Hex("20000000")}});
    // Relays: function column, delays at 10, durations at 30, activation masks at 50.
    const QByteArray relays = Block(90, {{0, Hex("01")}, {9, Hex("06")}, {10, Hex("0a00")}, {30, Hex("1e00")},
                                         {50, Hex("05000000")}});
    // Directions: keys, modes (2 = none), relay sets at 16, zone sets at 144.
    const QByteArray directions = Block(176, {{1, Hex("03")}, {8, Hex("0200020202020202")}, {18, Hex("0100")},
                                              {148, Hex("01000000")}});
    // Key table portion: start 0, count 20, then 20 entries with their byte pairs swapped.
    const QByteArray keyPortion = Block(164, {{2, Hex("14")}, {4, Hex("1101332255448066")}});
    const QByteArray end(2, '\0');

    // The order is part of the check: password first, then loops, relays, zones, directions and
    // keys, and last a command with nothing but the closing item. The password is padded to six
    // characters with the character 0, not with zero bytes. At 1.99 none of the additional items
    // of later versions appear.
    const QList<QList<packetItem>> expected = {
        {packetItem(24, QByteArray("123400")), packetItem(2, end)},
        {packetItem(5, loops), packetItem(2, end)},
        {packetItem(10, relays), packetItem(2, end)},
        {packetItem(6, zones), packetItem(2, end)},
        {packetItem(14, directions), packetItem(2, end)},
        {packetItem(16, keyPortion), packetItem(2, end)},
        {packetItem(2, end)},
    };
    QCOMPARE(scenario.GetCommandCount(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QList<packetItem> &items = scenario.GetCommands().at(i).StepItems(0);
        QCOMPARE(items.size(), expected.at(i).size());
        for (int n = 0; n < items.size(); ++n) {
            // Type, length and data are compared one by one, and the data as hex, so a failure
            // names the field and shows readable bytes.
            QCOMPARE(items.at(n).type, expected.at(i).at(n).type);
            QCOMPARE(items.at(n).length, expected.at(i).at(n).length);
            QCOMPARE(items.at(n).data.toHex(), expected.at(i).at(n).data.toHex());
        }
    }
}

// No application object is created, because the tests only build packets and need no event loop.
// The include below brings in the generated meta-object code, which a Q_OBJECT class defined in a
// source file needs.
QTEST_APPLESS_MAIN(tst_ScenarioSteps)
#include "tst_ScenarioSteps.moc"
