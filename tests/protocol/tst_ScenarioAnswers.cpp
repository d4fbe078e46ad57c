/*
 * Feeds answer frames to Scenario::ApplyAnswer and checks the outcome it returns, the counters it
 * keeps and the configuration it fills. The helpers pack items into a frame and parse it back, and
 * build a scenario that already stands at the command under test. A case then applies one or more
 * answers in order, since an accepted answer may open the next portion, step or command while a
 * rejected one leaves the request as it was. Device type, firmware version and direction decide
 * which commands exist and which items an answer must hold.
 */
#include "protocol/Scenario.h"
#include "tests/model/FilledInstallation.h"
#include "tests/protocol/FirmwareFixture.h"

#include <QDataStream>
#include <QTest>

namespace {

using Sizes = QMap<int, int>;

// An answer frame as the engine parses it: address item, command item and the items given.
Host Answer(int code, const QList<packetItem> &items)
{
    // Packed by one Host and parsed by another, so the answer knows only what the raw bytes carry.
    Host built;
    QList<packetItem> all{packetItem(ItemTypes::deviceAddress, QByteArray(2, '\0'))};
    all << items;
    built.MakePacket(all, code, 0, 1, 1);
    QByteArray raw = built.GetRaw();
    Host answer;
    answer.ParsePacket(raw);
    return answer;
}

// An answer whose items have the given sizes, filled with noise; a presence mask names the first
// twelve entries of a masked block.
Host SizedAnswer(int code, const Sizes &sizes)
{
    QList<packetItem> items;
    // The map is walked by ascending item type, so the order in which a row lists its items has no
    // effect on the frame: 10 goes in before 37 even where a row names 37 first.
    for (auto size = sizes.cbegin(); size != sizes.cend(); ++size) {
        // A selector always gets these four bytes, whatever size its row gives; ff sets eight bits
        // and 0f four more.
        const bool mask = size.key() == ItemTypes::selector;
        items << packetItem(quint16(size.key()), mask ? QByteArray::fromHex("ff0f0000") : Noise(size.value(), quint32(size.key())));
    }
    return Answer(code, items);
}

Host Result(int code, const QByteArray &result)
{
    return Answer(code, {packetItem(ItemTypes::result, result)});
}

// Results are sent low byte first, so this is 1. It suits the write commands below but not the
// authorisation, where 0100 counts as refused and 0400 as confirmed.
const QByteArray confirmed = QByteArray::fromHex("0100");
const QByteArray refused = QByteArray::fromHex("0000");

// A built scenario whose current command is the first one with that code.
Scenario At(int type, int version, bool write, int code)
{
    // Commands before the wanted one are skipped without an answer. If the code does not occur,
    // the loop ends past the last command and the scenario has no current one.
    Scenario scenario;
    scenario.Build(type, quint16(version), write ? 1 : 0);
    while (scenario.HasCurrentCommand() && scenario.CurrentCommand().GetCommand() != code)
        scenario.NextCommand();
    return scenario;
}

QByteArray Le16Pair(quint16 first, quint16 second)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // QDataStream writes the high byte first by default. With this order the pair 15, 15 becomes
    // 0f 00 0f 00, as the key requests carry it.
    out.setByteOrder(QDataStream::LittleEndian);
    out << first << second;
    return bytes;
}

}

class tst_ScenarioAnswers : public QObject
{
    Q_OBJECT

private slots:
    void pastTheLastCommand()
    {
        // Code 0 matches no command in this list, so At runs off its end.
        Scenario scenario = At(1, 200, false, 0);
        QVERIFY(!scenario.HasCurrentCommand());
        QCOMPARE(scenario.ApplyAnswer(Result(2, confirmed)), int(Scenario::ScenarioComplete));
        QVERIFY(scenario.IsComplete());
    }

    // Only a two-byte 0400 authorises. The last row starts with the same two bytes and is still
    // refused, because the length has to match exactly.
    void authorisation_data()
    {
        QTest::addColumn<QByteArray>("result");
        QTest::addColumn<int>("expected");
        QTest::newRow("confirmed") << QByteArray::fromHex("0400") << int(Scenario::Authorised);
        QTest::newRow("refused") << QByteArray::fromHex("0100") << int(Scenario::PasswordRefused);
        QTest::newRow("no result") << QByteArray() << int(Scenario::PasswordRefused);
        QTest::newRow("result of another length") << QByteArray::fromHex("040000") << int(Scenario::PasswordRefused);
    }

    // The authorisation decides at once and counts nothing; the main window moves on.
    void authorisation()
    {
        QFETCH(QByteArray, result);
        QFETCH(int, expected);
        Scenario scenario = At(1, 200, false, ScenarioCommand::Authorisation);
        // An empty row value stands for an answer without a result item, not for an item of length
        // zero.
        const Host answer = result.isEmpty() ? Answer(ScenarioCommand::Authorisation, {}) : Result(ScenarioCommand::Authorisation, result);
        QCOMPARE(scenario.ApplyAnswer(answer), expected);
        // The authorisation is command 0 and stays current whether confirmed or refused, so the
        // caller has to call NextCommand itself; other commands are left by ApplyAnswer.
        QCOMPARE(scenario.GetCommandIndex(), quint16(0));
        QCOMPARE(scenario.CurrentCommand().GetReceivedParts(), 0);
        QCOMPARE(scenario.CurrentCommand().GetRetries(), 0);
        QCOMPARE(scenario.GetDoneParts(), quint16(0));
    }

    // Rejections count together for the command; the fiftieth ends the job.
    void writeRetries()
    {
        Scenario scenario = At(1, 201, true, ScenarioCommand::WriteLoops);
        // Answers 1 to 49 ask for a retry, and the one after the loop is the fiftieth. The count
        // stays at 50 afterwards and is not reset.
        for (int i = 1; i < 50; ++i)
            QCOMPARE(scenario.ApplyAnswer(Result(ScenarioCommand::WriteLoops, refused)), int(Scenario::RetryCommand));
        QCOMPARE(scenario.ApplyAnswer(Result(ScenarioCommand::WriteLoops, refused)), int(Scenario::RetriesExhausted));
        QCOMPARE(scenario.CurrentCommand().GetRetries(), 50);
    }

    // Items are given as item type and size in bytes. Versions are whole numbers, 200 for 2.00,
    // and the rows sit on both sides of the limits where an answer needs more items.
    void blockReads_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("code");
        QTest::addColumn<Sizes>("items");
        QTest::addColumn<int>("expected");

        const int done = Scenario::CommandDone;
        const int retry = Scenario::RetryCommand;
        // Below 200 item 5 is enough for type 1; from 200 on, items 33 and 38 must come with it,
        // and leaving out 38 rejects the whole answer.
        QTest::newRow("loops before 2.00") << 1 << 199 << 3 << Sizes{{5, 72}} << done;
        QTest::newRow("loops before 2.00, none") << 1 << 199 << 3 << Sizes{} << retry;
        QTest::newRow("loops at 2.00") << 1 << 200 << 3 << Sizes{{5, 72}, {33, 96}, {38, 182}} << done;
        QTest::newRow("loops at 2.00 without network") << 1 << 200 << 3 << Sizes{{5, 72}, {33, 96}} << retry;
        // Item 5 may be shorter than its full 72 bytes only if a mask comes along: the next row
        // has the same 36 bytes without item 24 and is rejected.
        QTest::newRow("loops masked") << 1 << 200 << 3 << Sizes{{5, 36}, {24, 4}, {33, 96}, {38, 182}} << done;
        QTest::newRow("loops of another size, unmasked") << 1 << 200 << 3 << Sizes{{5, 36}, {33, 96}, {38, 182}} << retry;
        // Type 7 has sizes of its own, 42 and 56 bytes, and does not accept the 72 and 96 of type
        // 1. It also needs all three items at version 150.
        QTest::newRow("K35 loops") << 7 << 150 << 3 << Sizes{{5, 42}, {33, 56}, {38, 182}} << done;
        QTest::newRow("K35 loops at full size") << 7 << 150 << 3 << Sizes{{5, 72}, {33, 96}, {38, 182}} << retry;
        QTest::newRow("fire relays at 2.00") << 1 << 200 << 4 << Sizes{{10, 90}} << done;
        // Item 37 may be missing for type 1, whereas type 2 needs it next to item 10, as the rows
        // for security relays show.
        QTest::newRow("fire relays at 2.01, no modes") << 1 << 201 << 4 << Sizes{{10, 90}, {71, 260}} << done;
        QTest::newRow("fire relays at 2.01, modes unmasked") << 1 << 201 << 4 << Sizes{{10, 90}, {37, 70}} << retry;
        QTest::newRow("fire relays missing at 2.01") << 1 << 201 << 4 << Sizes{{37, 80}} << retry;
        QTest::newRow("security relays without modes") << 2 << 200 << 4 << Sizes{{10, 90}} << retry;
        QTest::newRow("security relays") << 2 << 200 << 4 << Sizes{{37, 80}, {10, 90}} << done;
        QTest::newRow("K35 relays") << 7 << 200 << 4 << Sizes{{37, 24}, {10, 28}} << done;
        QTest::newRow("K35 relays without modes") << 7 << 200 << 4 << Sizes{{10, 28}} << retry;
        QTest::newRow("zones before 2.00") << 1 << 199 << 5 << Sizes{{6, 100}} << done;
        // Item 44 is required from 200 on, but its size is not held against the answer: one byte
        // is accepted two rows below just as 118 are.
        QTest::newRow("zones at 2.00 without extended") << 1 << 200 << 5 << Sizes{{6, 100}} << retry;
        QTest::newRow("zones at 2.00") << 1 << 200 << 5 << Sizes{{6, 100}, {44, 118}} << done;
        QTest::newRow("zones at 2.00, short extended") << 1 << 200 << 5 << Sizes{{6, 100}, {44, 1}} << done;
        QTest::newRow("K35 zones") << 7 << 200 << 5 << Sizes{{6, 64}, {44, 118}} << done;
        QTest::newRow("K35 zones at full size") << 7 << 200 << 5 << Sizes{{6, 100}, {44, 118}} << retry;
        QTest::newRow("directions") << 1 << 200 << 6 << Sizes{{14, 176}} << done;
        QTest::newRow("directions masked") << 1 << 200 << 6 << Sizes{{14, 44}, {24, 4}} << done;
        QTest::newRow("directions of another size") << 1 << 200 << 6 << Sizes{{14, 44}} << retry;
        QTest::newRow("service") << 1 << 200 << 37 << Sizes{{59, 26}, {19, 4}, {24, 2}} << done;
        QTest::newRow("service without clock") << 1 << 200 << 37 << Sizes{{59, 26}, {24, 2}} << retry;
        // This is the last command of the read, so accepting it reports ScenarioComplete where
        // other rows report CommandDone.
        QTest::newRow("SMS, the last command") << 1 << 200 << 39 << Sizes{{63, 290}} << int(Scenario::ScenarioComplete);
        QTest::newRow("SMS missing") << 1 << 200 << 39 << Sizes{} << retry;
    }

    // Each block read by type and firmware version: taken, counted, and the command done; or rejected.
    void blockReads()
    {
        QFETCH(int, type);
        QFETCH(int, version);
        QFETCH(int, code);
        QFETCH(Sizes, items);
        QFETCH(int, expected);
        Scenario scenario = At(type, version, false, code);
        // Without a current command ApplyAnswer returns ScenarioComplete, which is just what the
        // SMS row expects; this check keeps that row from passing for the wrong reason.
        QVERIFY(scenario.HasCurrentCommand());
        QCOMPARE(scenario.ApplyAnswer(SizedAnswer(code, items)), expected);
    }

    // The service read keeps the master key that the device holds as digits.
    void serviceMasterKey()
    {
        Scenario scenario = At(2, 200, false, ScenarioCommand::ReadService);
        QByteArray identity(26, '\0');
        // The key fills the last six bytes of the item, offsets 20 to 25, one digit in each: 04 00
        // 02 07 01 05 is read as 402715.
        identity.replace(20, 6, QByteArray::fromHex("040002070105"));
        // The other two items only make the answer acceptable; a service answer without the clock,
        // for one, is rejected.
        const Host answer = Answer(ScenarioCommand::ReadService, {packetItem(ItemTypes::identity, identity),
                                                                  packetItem(ItemTypes::deviceTime, QByteArray(4, '\0')),
                                                                  packetItem(ItemTypes::selector, QByteArray(2, '\0'))});
        QCOMPARE(scenario.ApplyAnswer(answer), int(Scenario::CommandDone));
        QCOMPARE(scenario.GetKeySettings()->GetMasterKey(), QByteArray("402715"));
    }

    // Keys come in portions; each asks for the next one, and the last completes the command.
    void keyTablePortions()
    {
        Scenario scenario = At(1, 200, false, ScenarioCommand::ReadKeys);
        KeySettings keys;
        FillKeys(keys, 3);
        const QByteArray table = ConfigStorage::EncodeKeyTable(0, 255, keys);
        // A portion is 120 bytes for 15 keys, 8 bytes each. 112 bytes are one key short and are
        // rejected as a whole, so the loop below still starts with the first portion.
        QCOMPARE(scenario.ApplyAnswer(Answer(ScenarioCommand::ReadKeys, {packetItem(ItemTypes::keyTable, table.left(112))})),
                 int(Scenario::RetryCommand));
        // 255 keys in portions of 15 make 17 portions; the first 16 leave the step open.
        for (int part = 0; part < 17; ++part) {
            const QByteArray portion = table.mid(part * 120, 120);
            const int result = scenario.ApplyAnswer(Answer(ScenarioCommand::ReadKeys, {packetItem(ItemTypes::keyTable, portion)}));
            if (part < 16) {
                QCOMPARE(result, int(Scenario::StepOpen));
                // The request is rewritten in place with the first key and the count: after
                // portion 0 it asks for 15 keys from 15, after portion 15 for the last 15 from
                // 240.
                QCOMPARE(scenario.CurrentCommand().FindItem(ItemTypes::keyTable)->data, Le16Pair(quint16(15 * (part + 1)), 15));
            } else {
                QCOMPARE(result, int(Scenario::CommandDone));
            }
        }
        // Encoding the whole table again shows that each portion landed at its own position, which
        // the outcomes alone would not.
        QCOMPARE(ConfigStorage::EncodeKeyTable(0, 255, *scenario.GetKeySettings()), table);
    }

    // A confirmed key portion turns the request into the next portion, keys included.
    void keyWritePortions()
    {
        KeySettings keys;
        FillKeys(keys, 5);
        // Built by hand, because At leaves no chance to set the keys before Build.
        Scenario scenario;
        scenario.SetKeySettings(keys);
        scenario.Build(2, 200, 1);
        while (scenario.CurrentCommand().GetCommand() != ScenarioCommand::WriteKeys)
            scenario.NextCommand();
        // A refusal must not move the request on: the confirmation that follows leads to key 15,
        // not to key 30.
        QCOMPARE(scenario.ApplyAnswer(Result(ScenarioCommand::WriteKeys, refused)), int(Scenario::RetryCommand));
        QCOMPARE(scenario.ApplyAnswer(Result(ScenarioCommand::WriteKeys, confirmed)), int(Scenario::StepOpen));
        const packetItem &request = scenario.CurrentCommand().CurrentStepItems().first();
        QCOMPARE(request.type, quint16(ItemTypes::ownerKeys));
        // Four bytes with the first key and the count come ahead of the encoded keys of that same
        // range.
        QCOMPARE(request.data, Le16Pair(15, 15) + ConfigStorage::EncodeOwnerKeys(15, 15, keys));
        // The length is a separate field, so it has to be updated whenever the data of the request
        // is replaced.
        QCOMPARE(int(request.length), request.data.size());
    }

    // The rule masks make one step per rule there is, direction rules first.
    void ruleSteps()
    {
        Scenario scenario = At(4, 200, false, ScenarioCommand::ReadRules);
        // Two masks of eight bytes, direction rules and then relay rules. Bit 0 of byte 0 is
        // object 0, bit 3 of byte 7 is object 7 * 8 + 3 = 59, and bit 3 of byte 8 is object 3 of
        // the second mask.
        QByteArray masks(16, '\0');
        masks[0] = 0x01;
        masks[7] = 0x08;
        masks[8] = 0x08;
        QCOMPARE(scenario.ApplyAnswer(Answer(ScenarioCommand::ReadRules, {packetItem(ItemTypes::selector, masks)})),
                 int(Scenario::StepDone));
        ScenarioCommand &command = scenario.CurrentCommand();
        // The step that read the masks counts as step 0, and the three rules found add steps 1 to
        // 3.
        QCOMPARE(int(command.GetStepCount()), 4);
        // The first pair of bytes is the kind of rule, 2 or 3, and the second its number counted
        // from one, while the step's object counts from zero: object 59 is asked for as 3c, which
        // is 60.
        const QList<QByteArray> selectors{QByteArray::fromHex("02000100"), QByteArray::fromHex("02003c00"), QByteArray::fromHex("03000400")};
        const QList<int> objects{0, 59, 3};
        for (int step = 1; step <= 3; ++step) {
            QCOMPARE(command.StepItems(step).first().data, selectors[step - 1]);
            QCOMPARE(command.StepItems(step).last().type, quint16(ItemTypes::deviceAddress));
            QCOMPARE(int(command.GetStepObject(step)), objects[step - 1]);
        }

        const QByteArray rule = Noise(102, 42);
        QCOMPARE(scenario.ApplyAnswer(Answer(ScenarioCommand::ReadRules, {packetItem(ItemTypes::dirRule, rule)})), int(Scenario::StepDone));
        // The noise is parsed into a fresh configuration and both sides are encoded again, so the
        // test does not require that every noise byte survives the parser.
        systemConfiguration expected;
        expected.ParseDirRule(rule, 0);
        QCOMPARE(ConfigStorage::EncodeDirRule(*scenario.GetSystemConfiguration(), 0), ConfigStorage::EncodeDirRule(expected, 0));
        // A direction rule step takes no fire-relay rule.
        QCOMPARE(scenario.ApplyAnswer(Answer(ScenarioCommand::ReadRules, {packetItem(ItemTypes::relayRule, Noise(52, 1))})),
                 int(Scenario::RetryCommand));
    }

    // Without rules the read is done with its masks (here the last command: the console's devices were never listed).
    void ruleMasksEmpty()
    {
        Scenario scenario = At(4, 200, false, ScenarioCommand::ReadRules);
        QCOMPARE(scenario.ApplyAnswer(Answer(ScenarioCommand::ReadRules, {packetItem(ItemTypes::selector, QByteArray(16, '\0'))})),
                 int(Scenario::ScenarioComplete));
        // No mask bit was set, so no rule step was added and the command keeps its single step.
        QVERIFY(!scenario.GetCommands().last().IsMultiStep());
    }

    // The console's lists come in six steps; the panel mask, last, brings its device commands.
    void consoleLists()
    {
        Scenario scenario = At(5, 201, false, ScenarioCommand::ReadDeviceState);
        const int built = scenario.GetCommandCount();
        QCOMPARE(scenario.ApplyAnswer(SizedAnswer(22, {{21, 360}})), int(Scenario::StepDone));
        QCOMPARE(scenario.ApplyAnswer(SizedAnswer(22, {{21, 360}})), int(Scenario::StepDone));
        // A rejected answer leaves the step where it is; the next one is taken for the same third
        // step.
        QCOMPARE(scenario.ApplyAnswer(SizedAnswer(22, {{21, 3}})), int(Scenario::RetryCommand));
        // 05 has bits 0 and 2 set, which lists device 2 but not device 1, as checked at the end.
        QCOMPARE(scenario.ApplyAnswer(Answer(22, {packetItem(ItemTypes::idList, QByteArray::fromHex("05000000"))})), int(Scenario::StepDone));
        QCOMPARE(scenario.ApplyAnswer(SizedAnswer(22, {{21, 360}})), int(Scenario::StepDone));
        QCOMPARE(scenario.ApplyAnswer(SizedAnswer(22, {{21, 360}})), int(Scenario::StepDone));
        // Five lists are in and the command list has not grown yet; it grows only with the sixth.
        QCOMPARE(scenario.GetCommandCount(), built);
        QCOMPARE(scenario.ApplyAnswer(Answer(22, {packetItem(ItemTypes::idList, QByteArray::fromHex("01000000"))})), int(Scenario::CommandDone));
        QVERIFY(scenario.IsConsoleExpanded());
        QVERIFY(scenario.GetCommandCount() > built);
        QVERIFY(scenario.GetSystemConfiguration()->HasPiu(0));
        QVERIFY(scenario.GetSystemConfiguration()->HasDevice(2));
        QVERIFY(!scenario.GetSystemConfiguration()->HasDevice(1));
    }

    // Statuses 2, 4, 5 and 6 each have an outcome of their own, while 0 and 3 only ask for a
    // retry. A single byte 01 is not taken for status 1, since the result must have two bytes.
    void firmwareStatus_data()
    {
        QTest::addColumn<QByteArray>("result");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("retries");
        QTest::newRow("taken") << QByteArray::fromHex("0100") << int(Scenario::CommandDone) << 0;
        QTest::newRow("data error") << QByteArray::fromHex("0200") << int(Scenario::DeviceDataError) << 0;
        QTest::newRow("cipher error") << QByteArray::fromHex("0400") << int(Scenario::DeviceCipherError) << 0;
        QTest::newRow("critical error") << QByteArray::fromHex("0500") << int(Scenario::DeviceCriticalError) << 0;
        QTest::newRow("desynchronised") << QByteArray::fromHex("0600") << int(Scenario::UpdateDesync) << 0;
        QTest::newRow("status 3") << QByteArray::fromHex("0300") << int(Scenario::RetryCommand) << 1;
        QTest::newRow("status 0") << QByteArray::fromHex("0000") << int(Scenario::RetryCommand) << 1;
        QTest::newRow("one byte") << QByteArray::fromHex("01") << int(Scenario::RetryCommand) << 1;
    }

    // The device's own errors end an update at once, without a retry.
    void firmwareStatus()
    {
        QFETCH(QByteArray, result);
        QFETCH(int, expected);
        QFETCH(int, retries);
        Scenario scenario;
        scenario.SetFirmwareImage(FirmwareFixture(4, 4));
        QCOMPARE(scenario.Build(8, 200, 1), 1);
        while (scenario.CurrentCommand().GetCommand() != ScenarioCommand::FirmwareInfo)
            scenario.NextCommand();
        QCOMPARE(scenario.ApplyAnswer(Result(ScenarioCommand::FirmwareInfo, result)), expected);
        // Shows whether the answer was counted as a rejection: the device's own errors leave the
        // count at zero.
        QCOMPARE(scenario.CurrentCommand().GetRetries(), retries);
    }

    // The restart that ends a write is marked unanswered as it becomes current; its answer completes.
    void restartCompletes()
    {
        Scenario scenario = At(1, 201, true, ScenarioCommand::WriteSms);
        QVERIFY(!scenario.IsLastUnanswered());
        // Accepting the write makes ApplyAnswer itself move to the restart, and the unanswered
        // mark must be up at that moment, before any answer to the restart is seen.
        QCOMPARE(scenario.ApplyAnswer(Result(ScenarioCommand::WriteSms, confirmed)), int(Scenario::CommandDone));
        QVERIFY(scenario.IsLastUnanswered());
        QCOMPARE(scenario.CurrentCommand().GetCommand(), int(ScenarioCommand::Restart));
        // The restart needs no result item; an answer with nothing but address and command is
        // enough.
        QCOMPARE(scenario.ApplyAnswer(Answer(ScenarioCommand::Restart, {})), int(Scenario::ScenarioComplete));
        QVERIFY(scenario.IsComplete());
    }

    // Progress counts every answer that moves on, and never past the whole.
    void progressStopsAtTotal()
    {
        Scenario scenario = At(1, 200, false, ScenarioCommand::ReadKeys);
        QVERIFY(scenario.HasProgress());
        // The answers belong to a presence check, not to the key read that is current, so they
        // leave the step open and can be repeated at will. Ten more than the total are sent to go
        // past the limit.
        for (int i = 0; i < scenario.GetTotalParts() + 10; ++i)
            QCOMPARE(scenario.ApplyAnswer(Result(ScenarioCommand::PresenceCheck, confirmed)), int(Scenario::StepOpen));
        QCOMPARE(scenario.GetDoneParts(), scenario.GetTotalParts());
    }
};

// ApplyAnswer is called directly and nothing waits for events, so no application object is
// created.
QTEST_APPLESS_MAIN(tst_ScenarioAnswers)
#include "tst_ScenarioAnswers.moc"
