/*
 * Checks the ScenarioCommand on its own: the step slots with their items and part counters, the
 * retry limit, copying and resetting. A command keeps a current step index, and calls without a
 * step argument, such as FindItem and SetItemData, work on that step. The tests fill a few slots,
 * move the index with NextStep and then look at neighbouring slots to see that nothing leaked into
 * them.
 */
#include "protocol/ScenarioCommand.h"

#include <QTest>

class tst_ScenarioCommand : public QObject
{
    Q_OBJECT

private slots:
    void newCommand();
    void captions_data();
    void captions();
    void retryLimit_data();
    void retryLimit();
    void stepBounds();
    void itemLookup();
    void itemAt();
    void copyIsDeepAndEqual();
    void resetKeepsShape();
};

void tst_ScenarioCommand::newCommand()
{
    const ScenarioCommand command;
    QCOMPARE(command.Caption(), QStringLiteral("Нет команды"));
    QCOMPARE(command.GetCommand(), 0);
    QCOMPARE(command.GetStepIndex(), quint16(0));
    QCOMPARE(command.GetStepCount(), quint16(0));
    QCOMPARE(command.IsMultiStep(), quint8(0));
    QCOMPARE(command.IsDone(), quint8(0));
    QCOMPARE(command.GetRetries(), 0);
    QCOMPARE(command.GetRetryLimit(), 50);
    // All slots are looked at, not just the first, since a fresh command must not carry leftovers
    // in a slot that is used later.
    for (int step = 0; step < ScenarioCommand::stepSlots; ++step) {
        QVERIFY(command.StepItems(step).isEmpty());
        QCOMPARE(command.GetExpectedParts(step), 0);
        QCOMPARE(command.GetStepObject(step), quint16(0));
    }
}

void tst_ScenarioCommand::captions_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("caption");
    QTest::newRow("authorisation") << 32 << QStringLiteral("Авторизация");
    QTest::newRow("device state") << 22 << QStringLiteral("Чтение состояний устройства");
    QTest::newRow("sms read") << 39 << QStringLiteral("Чтение смс настроек");
    QTest::newRow("firmware info") << 42 << QStringLiteral("Передача информации о ПО");
    QTest::newRow("last") << 43 << QStringLiteral("Перевод в загрузчик");
    // Codes run from 0 to 43, so 44 is the first without an entry. It falls back to the same
    // caption as code 0 instead of reading past the table.
    QTest::newRow("outside the table") << 44 << QStringLiteral("Нет команды");
}

void tst_ScenarioCommand::captions()
{
    QFETCH(int, code);
    QFETCH(QString, caption);
    QCOMPARE(ScenarioCommand::Captions().size(), ScenarioCommand::codeCount);
    ScenarioCommand command;
    command.SetCommand(code);
    QCOMPARE(command.Caption(), caption);
}

void tst_ScenarioCommand::retryLimit_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("stored");
    // Limits under 10 are raised to 10, so 3 is stored as 10. The last row shows that the default
    // of 50 is not an upper bound.
    QTest::newRow("below the floor") << 3 << 10;
    QTest::newRow("floor") << 10 << 10;
    QTest::newRow("above the default") << 60 << 60;
}

void tst_ScenarioCommand::retryLimit()
{
    QFETCH(int, limit);
    QFETCH(int, stored);
    ScenarioCommand command;
    command.SetRetryLimit(limit);
    QCOMPARE(command.GetRetryLimit(), stored);
}

// Valid steps are 0 to 199. Setters refuse anything else, while getters fall back to step 0, so a
// write that slipped through could go unnoticed there.
void tst_ScenarioCommand::stepBounds()
{
    ScenarioCommand command;
    const packetItem item(24, QByteArray(2, '\1'));

    QVERIFY(!command.AppendItem(item, 200));
    QVERIFY(!command.AppendItem(item, -1));
    for (int step = 0; step < ScenarioCommand::stepSlots; ++step)
        QVERIFY(command.StepItems(step).isEmpty());

    QVERIFY(command.SetExpectedParts(7, 199));
    QCOMPARE(command.GetExpectedParts(199), 7);
    QVERIFY(!command.SetExpectedParts(9, 200));
    QVERIFY(!command.SetPartSize(9, 200));
    QVERIFY(!command.SetPartTotal(9, 200));
    command.SetStepObject(9, 200);
    QCOMPARE(command.GetStepObject(200), quint16(0));

    // Out-of-range getters read step 0.
    command.SetExpectedParts(3, 0);
    command.SetPartSize(15, 0);
    QCOMPARE(command.GetExpectedParts(200), 3);
    QCOMPARE(command.GetPartSize(-1), quint16(15));

    // A step index run past the slots neither counts nor writes into step 0.
    command.AppendItem(item);
    QCOMPARE(command.StepItems(0).size(), 1);
    // 200 advances take the index from 0 to 200, the first value outside the slots. NextStep does
    // not stop at the end, so the calls that use the current step have to check it.
    for (int step = 0; step < ScenarioCommand::stepSlots; ++step)
        command.NextStep();
    command.CountReceivedPart();
    command.SetItemData(24, QByteArray(1, 'x'));
    QCOMPARE(command.GetReceivedParts(0), 0);
    QVERIFY(command.FindItem(24) == nullptr);
    QCOMPARE(command.StepItems(0).at(0), item);
}

void tst_ScenarioCommand::itemLookup()
{
    ScenarioCommand command;
    command.AppendItem(packetItem(5, QByteArray(2, '\0')), 1);
    command.AppendItem(packetItem(24, QByteArray::fromHex("0100")), 1);
    command.AppendItem(packetItem(24, QByteArray::fromHex("0200")), 1);

    // Only the first item of a type is replaced, and its length follows the new data, here from 2
    // to 4 bytes. The second item of type 24 keeps its own.
    command.SetItemData(24, QByteArray::fromHex("0f000f00"), 1);
    QCOMPARE(command.StepItems(1).at(1).data, QByteArray::fromHex("0f000f00"));
    QCOMPARE(command.StepItems(1).at(1).length, quint16(4));
    QCOMPARE(command.StepItems(1).at(2).data, QByteArray::fromHex("0200"));
    QCOMPARE(command.StepItems(1).at(2).length, quint16(2));

    // The items sit in step 1 while the command is still at step 0, so the lookup finds nothing
    // until NextStep.
    QVERIFY(command.FindItem(24) == nullptr);
    command.NextStep();
    // Comparing addresses shows that the lookup returns the stored item itself and not a copy.
    QCOMPARE(command.FindItem(24), &command.CurrentStepItems()[1]);
    // Setting data for a type that is not there must not add an item.
    command.SetItemData(99, QByteArray(3, 'x'));
    QCOMPARE(command.CurrentStepItems().size(), 3);
}

void tst_ScenarioCommand::itemAt()
{
    ScenarioCommand command;
    command.AppendItem(packetItem(2, QByteArray(2, '\0')));
    QCOMPARE(command.ItemAt(0, 0).type, quint16(2));

    // Step 200 must not fall back to step 0 as the part getters do, for item 0 exists there and
    // would be returned. Step 1 is valid but empty.
    for (const auto &[step, n] : {qMakePair(0, 1), qMakePair(0, -1), qMakePair(200, 0), qMakePair(1, 0)}) {
        const packetItem empty = command.ItemAt(step, n);
        QCOMPARE(empty, packetItem());
    }
}

void tst_ScenarioCommand::copyIsDeepAndEqual()
{
    ScenarioCommand source;
    source.SetCommand(ScenarioCommand::ReadLoops);
    source.SetMultiStep(1);
    source.SetStepCount(2);
    source.SetStepObject(7, 1);
    source.SetExpectedParts(1, 1);
    source.AppendItem(packetItem(5, QByteArray::fromHex("0700")), 1);
    source.CountRetry();

    ScenarioCommand copy(source);
    QVERIFY(copy == source);
    ScenarioCommand assigned;
    // The target already holds an item in a step the source leaves empty; assignment has to remove
    // it, not merge the two.
    assigned.AppendItem(packetItem(9, QByteArray(1, 'x')), 3);
    assigned = source;
    QVERIFY(assigned == source);

    // The copy is changed both through a setter and through the list reference, as either way
    // could reach shared data.
    copy.SetItemData(5, QByteArray::fromHex("0800"), 1);
    copy.StepItems(1).append(packetItem(2, QByteArray(2, '\0')));
    QCOMPARE(source.StepItems(1).size(), 1);
    QCOMPARE(source.StepItems(1).at(0).data, QByteArray::fromHex("0700"));
    QVERIFY(copy != source);
}

// Reset clears what belongs to one run: index, retries, items, part counters and the done flag.
// The code, the multi-step flag, the step count and the step objects stay, so the command can be
// prepared again without being rebuilt. The retry limit returns to the default 50, not to the 70
// set here.
void tst_ScenarioCommand::resetKeepsShape()
{
    ScenarioCommand command;
    command.SetCommand(ScenarioCommand::WriteKeys);
    command.SetMultiStep(1);
    command.SetStepCount(3);
    command.SetStepObject(4, 2);
    command.SetRetryLimit(70);
    command.SetExpectedParts(17, 0);
    command.SetPartSize(15, 0);
    command.SetPartTotal(255, 0);
    command.AppendItem(packetItem(34, QByteArray(4, '\0')));
    command.CountReceivedPart();
    command.CountRetry();
    command.NextStep();
    command.SetDone(1);

    command.Reset();
    QCOMPARE(command.GetStepIndex(), quint16(0));
    QCOMPARE(command.GetRetries(), 0);
    QCOMPARE(command.GetRetryLimit(), 50);
    QCOMPARE(command.IsDone(), quint8(0));
    QCOMPARE(command.GetExpectedParts(0), 0);
    QCOMPARE(command.GetReceivedParts(0), 0);
    QCOMPARE(command.GetPartSize(0), quint16(0));
    QCOMPARE(command.GetPartTotal(0), quint16(0));
    QVERIFY(command.StepItems(0).isEmpty());
    QCOMPARE(command.GetCommand(), int(ScenarioCommand::WriteKeys));
    QCOMPARE(command.IsMultiStep(), quint8(1));
    QCOMPARE(command.GetStepCount(), quint16(3));
    QCOMPARE(command.GetStepObject(2), quint16(4));
}

QTEST_APPLESS_MAIN(tst_ScenarioCommand)
#include "tst_ScenarioCommand.moc"
