/*
 * Drives a status line widget through its buttons, slots and incoming answers, and checks what it
 * shows and which requests it emits. Answers and state reports are built as byte data, run through
 * the real parsers and handed to the widget, so encoding and display are exercised together. Each
 * widget test builds its own fixture, which records requests and messages in lists that the tests
 * compare as a whole. Request timeouts run on a manually advanced clock, while blinking, block
 * countdown and caption animation are stepped by calling the slots by name. A typical path is: a
 * device is found, its type is stored, a button is clicked, the emitted request is compared, and
 * an answer or refusal ends it.
 */
#include "app/WaitingSpinnerWidget.h"
#include "app/statusLineWidget.h"
#include "model/deviceState.h"
#include "model/systemConfiguration.h"
#include "protocol/Host.h"
#include "protocol/ManualClock.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using Requests = QList<QPair<int, int>>;
using Messages = QList<QPair<QString, QString>>;

namespace {
// These style sheets are compared with the widget's as whole strings, so a change of one space or
// colour in the widget has to be repeated here.
const QString buttonStyle = "QPushButton:disabled {background-color: rgb(53, 53, 53); color: rgb(127, 127, 127);} "
                            "QPushButton {background-color: rgb(53, 53, 53); color: white;}";
const QString buttonActiveStyle = "QPushButton:disabled {background-color: rgb(53, 53, 53); color: rgb(127, 127, 127);} "
                                  "QPushButton {background-color: rgb(42, 130, 218); color: black;}";
const QString labelStyle = "QLabel:disabled {color : rgb(127, 127, 127);} QLabel {color : white;}";
const QString labelDoneStyle = "QLabel:disabled {color : rgb(127, 127, 127);} QLabel {color : rgb(0, 180, 255);}";
const QString labelActiveStyle = "QLabel:disabled {color : rgb(127, 127, 127);} QLabel {color : rgb(255, 255, 0);}";
const QString labelAlarmStyle = "QLabel:disabled {color : rgb(127, 127, 127);} QLabel {color : rgb(255, 125, 0);}";
// Header and text of one message box. The lists can be added together, so pleaseWait + pleaseWait
// stands for two refusals in a row.
const Messages pleaseWait{{"Операция отменена", "Пожалуйста, подождите."}};
const Messages impossible{{"Операция отменена", "Операция невозможна."}};

// Low byte first: 201 is 0x00C9 and becomes C9 00.
QByteArray U16(quint16 value) { return QByteArray(1, char(value & 0xFF)) + char(value >> 8); }

// The low half goes first, so 6699, which is 0x1A2B, becomes 2B 1A 00 00.
QByteArray U32(quint32 value) { return U16(quint16(value)) + U16(quint16(value >> 16)); }

// An answer as the engine hands it over: built into a frame and parsed back.
Host Answer(const QList<packetItem> &items)
{
    // A QVERIFY cannot be used here because it returns without a value on failure, so a frame that
    // can't be built or parsed ends the whole run through qFatal.
    Host request;
    if (request.MakePacket(items, 1, 0, 0, 1) != Host::Made)
        qFatal("answer not built");
    QByteArray raw = request.GetRaw();
    // A second Host parses the raw bytes, so the items a test reads come from the frame and not
    // from what was left in the builder.
    Host answer;
    if (answer.ParsePacket(raw) != Host::Parsed)
        qFatal("answer not parsed");
    return answer;
}

ScenarioCommand Command(int code)
{
    // The command carries nothing but its code, which is also the index of its caption in
    // ScenarioCommand::Captions().
    ScenarioCommand command;
    command.SetCommand(code);
    return command;
}

Host TypeAnswer(quint16 address, quint16 type)
{
    // The device at address 0 reports its type in item 7, the others in item 24. Using 24 for
    // address 0 would leave the console's type unset.
    return Answer({packetItem(address == 0 ? 7 : 24, U16(type))});
}
}

// A set of 24 bits takes four bytes with the last one zero: 0x10000F becomes 0F 00 10 00.
QByteArray Set24(quint32 bits) { return U32(bits & 0xFFFFFF); }

// A state as the engine decodes it: the long state block with the triggered loops at its end,
// the guard and call masks and the loop states.
struct StateReport
{
    // Bit n stands for loop n, so 0x10000F means loops 0 to 3 and loop 20.
    quint32 triggered = 0;
    quint32 guardLoops = 0;
    // Counted apart from guardLoops: the number of zones on guard shown in the labels follows this
    // mask. With 0x21 here and 0x0F in guardLoops the label says 2, not 4.
    quint32 guardAreas = 0;
    quint32 calls = 0;
    quint32 calls2 = 0;
    // One byte for each loop, starting at loop 0. Left empty, no loop has a reported state.
    QByteArray loopStates;
    // Bits are counted from zero. A set bit 2 means that mains power is missing, so 0x14 reads as
    // no 220 V together with a low battery.
    quint8 flags = 0; // bit 1 battery absent, 2 mains, 3 discharged, 4 low, 7 EEPROM

    deviceState State() const
    {
        // Fills a 40-byte block that is zero except for the flags at offset 32 and the triggered
        // set in bytes 36 to 39. The guard and call masks are parsed as pairs of four-byte sets,
        // eight bytes each, so the order within a pair decides which mask is which.
        deviceState state;
        QByteArray block(40, '\0');
        block[32] = char(flags);
        block.replace(36, 4, Set24(triggered));
        state.ParseStateBlock(block);
        state.ParseGuardMasks(Set24(guardLoops) + Set24(guardAreas));
        state.ParseCallMasks(Set24(calls) + Set24(calls2));
        state.SetLoopStates(loopStates);
        return state;
    }
};

// Expected lists in the data tables are matched with these names by position. Reordering the names
// breaks the tables without any compile error. The same label serves different purposes by device
// type: fireCountLabel shows fires on a fire panel and two-sensor alarms on a security panel.
const char *const stateLabelNames[] = {"guardLabel", "emergencyLabel", "alarmCountLabel", "fireCountLabel",
                                       "attentCountLabel", "malfCountLabel", "powerLabel", "akbLabel", "memoryLabel"};

// QTest columns store their values in QVariant, which needs these types registered before
// addColumn and QFETCH use them.
Q_DECLARE_METATYPE(QList<packetItem>)
Q_DECLARE_METATYPE(StateReport)

class tst_statusLineWidget : public QObject
{
    Q_OBJECT

private:
    // A status line on a manual clock with its requests and messages recorded in order.
    struct Fixture
    {
        // Declared before the line, so it is constructed first and destroyed last, and outlives
        // the widget that holds on to it.
        ManualClock clock;
        statusLineWidget line;
        Requests requests;
        Messages messages;
        // Counts ConnectRestore signals, which are expected for a lost device that answers again
        // but not for a first find.
        int restored = 0;
        // Counts BlockTimeChanged signals. It ends one short of the ticks in a full countdown,
        // since the tick that reaches zero does not emit.
        int blockTicks = 0;

        Fixture()
        {
            // The clock is replaced before any request can start, so no timeout runs on real time.
            line.UseClock(clock);
            // The lambdas run directly inside the emission, so a request is already in the list
            // when click() returns. Types are stored as plain numbers, which is why the expected
            // values in the tests are numbers too.
            QObject::connect(&line, &statusLineWidget::RequestToPort,
                             [this](statusLineWidget::RequestType type, ushort address) { requests << qMakePair(int(type), int(address)); });
            QObject::connect(&line, &statusLineWidget::MessageRequest,
                             [this](QString header, QString text) { messages << qMakePair(header, text); });
            QObject::connect(&line, &statusLineWidget::ConnectRestore, [this](ushort) { ++restored; });
            QObject::connect(&line, &statusLineWidget::BlockTimeChanged, [this](ushort) { ++blockTicks; });
        }

        void Found(ushort address, quint16 type)
        {
            // The row is found first and then given its type, which leaves it informed. Later scan
            // reports change the text of such a row only.
            line.DeviceFounded(address);
            line.StoreDeviceInfo(TypeAnswer(address, type), address);
        }

        QPushButton *ConnectButton(int row) { return line.connectButtons[row]; }
        QPushButton *InfoButton(int row) { return line.infoButtons[row]; }
        QLabel *Label(const char *name) { return line.findChild<QLabel *>(name); }
        QStringList StateLabelTexts()
        {
            QStringList texts;
            for (const char *name : stateLabelNames)
                texts << Label(name)->text();
            return texts;
        }
        bool Idle() const { return line.currentRequest == statusLineWidget::NoRequest; }
        // This is the timer that ends a request without an answer and it follows the manual clock.
        // The separate requestTimer runs for requests that have no timeout as well.
        bool TimeoutRunning() const { return line.requestTimeoutTimer->IsActive(); }
        // Calls the slot at once by its name, so a test can step a periodic handler without
        // waiting. A renamed slot still compiles and fails only at run time. The failed check
        // returns from this helper, not from the test that called it.
        void Invoke(const char *slot) { QVERIFY(QMetaObject::invokeMethod(&line, slot)); }

        // Connected to the device at row through its typed request and the main window's answer.
        void Connect(ushort row, quint16 type)
        {
            // The type stored here decides which request the click emits: type 1 gives 4, type 2
            // gives 6. The answer is given for whatever was emitted last, so the helper works for
            // any type that has a typed request. Clearing the list afterwards lets a test compare
            // only what follows the connection.
            Found(row, type);
            ConnectButton(row)->click();
            line.AnswerToRequest(statusLineWidget::RequestType(requests.last().first), row);
            requests.clear();
        }
    };

private slots:
    void rowLabelShowsTypeVersionAndBuild_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<QList<packetItem>>("items");
        QTest::addColumn<QString>("label");
        // The version is split at the hundreds: 201 is major 2 and minor 01, shown as 2.1. The
        // build 6699 is shown in hexadecimal as 1a2b.
        QTest::newRow("worked example") << 3 << QList<packetItem>{{24, U16(2)}, {42, U16(201)}, {78, U32(6699)}}
                                        << "Номер прибора 3. Тип: ППКО. Версия: 2.1. Build: 1a2b";
        // Type 7 keeps both digits of the minor part, so the same 201 reads 2.01. Without a build
        // item the text ends after the version, trailing space included.
        QTest::newRow("two-digit minor on K35") << 5 << QList<packetItem>{{24, U16(7)}, {42, U16(201)}}
                                                << "Номер прибора 5. Тип: ППКО-К35. Версия: 2.01. ";
        // 200 shows a zero minor part as one digit on type 1 and as two digits on type 7 in the
        // next row.
        QTest::newRow("200 on type 1") << 12 << QList<packetItem>{{24, U16(1)}, {42, U16(200)}}
                                       << "Номер прибора 12. Тип: ППКПиУ. Версия: 2.0. ";
        QTest::newRow("200 on type 7") << 12 << QList<packetItem>{{24, U16(7)}, {42, U16(200)}}
                                       << "Номер прибора 12. Тип: ППКО-К35. Версия: 2.00. ";
        // Item 24 is present with type 1 but is ignored for address 0; item 7 gives type 4.
        QTest::newRow("console type is item 7") << 0 << QList<packetItem>{{24, U16(1)}, {7, U16(4)}, {42, U16(200)}}
                                                << "ВПУ-К70. Тип: ВПУ-К70/700. Версия: 2.0. ";
        // 99 is below 100 and has no major part, so the text says error instead of 0.99.
        QTest::newRow("version 99") << 4 << QList<packetItem>{{24, U16(2)}, {42, U16(99)}}
                                    << "Номер прибора 4. Тип: ППКО. Версия: ошибка. ";
        // A type outside the known ones is named as an error while version and build are still
        // shown. The build has its top bit set, so it would come out wrong if handled as a signed
        // number.
        QTest::newRow("type 12") << 254 << QList<packetItem>{{24, U16(12)}, {42, U16(305)}, {78, U32(0xABCDEF01)}}
                                 << "Номер прибора 254. Тип: ошибка. Версия: 3.5. Build: abcdef01";
        // No type item leaves type 0, which has a name of its own. The version item has a single
        // byte, C9, and must be read as 201, not as a negative char.
        QTest::newRow("type 0, short version item") << 9 << QList<packetItem>{{42, QByteArray(1, char(0xC9))}}
                                                    << "Номер прибора 9. Тип: Неопределен. Версия: 2.1. ";
    }

    void rowLabelShowsTypeVersionAndBuild()
    {
        QFETCH(int, address);
        QFETCH(QList<packetItem>, items);
        QFETCH(QString, label);
        Fixture f;
        // The row has not been reported as found, yet its text is set: storing the information
        // alone is enough.
        f.line.StoreDeviceInfo(Answer(items), address);
        QCOMPARE(f.line.GetRowText(address), label);
    }

    void storedValuesAreKeptWhenAnItemIsMissing()
    {
        Fixture f;
        const QByteArray id = QByteArray::fromHex("0102030405060708090a0b0c");
        f.line.StoreDeviceInfo(Answer({{24, U16(2)}, {42, U16(203)}, {78, U32(7)}, {29, id}}), 6);
        // Only the type is sent this time. The version, build and id from the first answer must
        // stay, since an absent item means no news rather than zero.
        f.line.StoreDeviceInfo(Answer({{24, U16(1)}}), 6);
        QCOMPARE(f.line.GetDeviceType(6), quint16(1));
        QCOMPARE(f.line.GetFirmwareVersion(6), quint16(203));
        QCOMPARE(f.line.GetBuild(6), quint32(7));
        QCOMPARE(f.line.GetDeviceId(6), id);
        // Address 254 is a valid row, as the label test shows. From 255 up the getters return
        // zero, and a store to 255 below is dropped instead of writing outside the rows.
        QCOMPARE(f.line.GetFirmwareVersion(255), quint16(0));
        QCOMPARE(f.line.GetBuild(300), quint32(0));
        f.line.StoreDeviceInfo(Answer({{24, U16(2)}}), 255);
        QCOMPARE(f.line.GetDeviceType(255), quint16(0));
    }

    void scanReportsShowOnlyOnInformedRowsAndDropAChangedConnection()
    {
        Fixture f;
        f.line.DeviceFounded(8);
        const QString initial = f.line.GetRowText(8);
        QCOMPARE(initial, QStringLiteral("Номер прибора 8.  Тип: неизвестно. Версия: неизвестно"));
        // The row was found but never informed, so the scan report stores the type and leaves the
        // visible text alone.
        f.line.ShowDeviceInfo(Answer({{24, U16(2)}, {42, U16(201)}}), 8);
        QCOMPARE(f.line.GetRowText(8), initial);
        QCOMPARE(f.line.GetDeviceType(8), quint16(2));

        f.Connect(3, 1);
        f.Found(4, 1);
        // Row 4 is informed, so its text follows the report. The answer has no version item and
        // the stored version is 0, which reads as an error.
        f.line.ShowDeviceInfo(TypeAnswer(4, 2), 4);
        QCOMPARE(f.line.GetRowText(4), QStringLiteral("Номер прибора 4. Тип: ППКО. Версия: ошибка. "));
        // The connected row reports the type it already has, so nothing is sent. The empty list
        // also shows that the changed type of row 4 sent nothing, since that row isn't connected.
        f.line.ShowDeviceInfo(TypeAnswer(3, 1), 3);
        QCOMPARE(f.requests, Requests());
        // The type changes from 1 to 2 on the connected row. The connection was made for another
        // kind of device, so request 21, the one ExternalDisconnect also sends, goes out for it.
        f.line.ShowDeviceInfo(TypeAnswer(3, 2), 3);
        QCOMPARE(f.requests, Requests({{21, 3}}));
    }

    void lostRowBlinksAndIsRestoredOnce()
    {
        Fixture f;
        // With row 2 connected, row 5 can still give information but can't be connected.
        f.Connect(2, 1);
        f.line.DeviceFounded(5);
        QCOMPARE(f.restored, 0);
        QVERIFY(f.Label("foundLabel")->isHidden());
        QVERIFY(!f.line.rowLabels[5]->isHidden());
        QVERIFY2(!f.ConnectButton(5)->isEnabled(), "another row is connected");
        QVERIFY(f.InfoButton(5)->isEnabled());

        // Both rows are lost, but only row 5 has its buttons disabled. Row 2 is the connected one
        // and keeps its connect button, so the user can still disconnect.
        f.line.SetDeviceTimedOut(5);
        f.line.SetDeviceTimedOut(2);
        f.Invoke("CommonHandler");
        QCOMPARE(f.line.rowLabels[5]->styleSheet(), labelAlarmStyle);
        QVERIFY(!f.InfoButton(5)->isEnabled());
        QVERIFY(f.ConnectButton(2)->isEnabled());
        // The colour changes at each call: alarm, normal, alarm. The odd number of calls leaves
        // row 5 in the alarm colour, so the next step has to restore it actively.
        f.Invoke("CommonHandler");
        QCOMPARE(f.line.rowLabels[5]->styleSheet(), labelStyle);
        f.Invoke("CommonHandler");
        QCOMPARE(f.line.rowLabels[5]->styleSheet(), labelAlarmStyle);

        // Finding a lost row again counts as one restoration, resets the colour and stops the
        // blinking, which the next handler call confirms.
        f.line.DeviceFounded(5);
        QCOMPARE(f.restored, 1);
        QCOMPARE(f.line.rowLabels[5]->styleSheet(), labelStyle);
        QVERIFY(f.InfoButton(5)->isEnabled());
        f.Invoke("CommonHandler");
        QCOMPARE(f.line.rowLabels[5]->styleSheet(), labelStyle);

        // The label for an empty list stays hidden because row 2 is still listed. Removal also
        // forgets that row 5 was ever lost, so the next find is a first one and the restoration
        // count stays at 1.
        f.line.DeviceRemoved(5);
        QVERIFY(f.line.rowLabels[5]->isHidden());
        QVERIFY(f.Label("foundLabel")->isHidden());
        f.line.DeviceFounded(5);
        QCOMPARE(f.restored, 1);
    }

    void blockedRowRefusesUntilTheCountdownEnds()
    {
        Fixture f;
        f.Found(5, 2);
        // Clears the stored type and blocks the row for 15 ticks. Both buttons then answer with a
        // message and emit nothing.
        f.line.ClearDeviceInfo(5);
        QCOMPARE(f.line.GetDeviceType(5), quint16(0));
        f.InfoButton(5)->click();
        f.ConnectButton(5)->click();
        QCOMPARE(f.messages, pleaseWait + pleaseWait);
        QCOMPARE(f.requests, Requests());

        // Clearing the list does not lift the block. The row is found again so that its buttons
        // can be pressed.
        f.line.ClearDeviceList();
        f.line.DeviceFounded(5);
        // After 14 of the 15 ticks the press is still refused. The last tick frees the row without
        // a BlockTimeChanged, so the count stays at 14.
        for (int tick = 0; tick < 14; ++tick)
            f.Invoke("SystemHandler");
        QCOMPARE(f.blockTicks, 14);
        f.ConnectButton(5)->click();
        QCOMPARE(f.messages.size(), 3);
        f.Invoke("SystemHandler");
        QCOMPARE(f.blockTicks, 14);
        f.ConnectButton(5)->click();
        // Request 13 and not 6: the type was erased along with the rest of the information, so the
        // line has to ask for it first.
        QCOMPARE(f.requests, Requests({{13, 5}}));
    }

    void passwordIsMaskedAndReadAsTyped()
    {
        Fixture f;
        auto *edit = f.line.findChild<QLineEdit *>("passwordTxtBx");
        QVERIFY(!edit->isEnabled());
        QVERIFY(!f.line.IsPasswordUsed());
        f.line.findChild<QCheckBox *>("autoPasswChBx")->setChecked(true);
        QVERIFY(edit->isEnabled());
        QVERIFY(f.line.IsPasswordUsed());
        QTest::keyClicks(edit, "ab");
        // A letter outside the accepted set is sent as a key event that carries its text. The
        // field must ignore it, leaving two asterisks for the two accepted letters.
        QKeyEvent cyrillic(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ю"));
        QApplication::sendEvent(edit, &cyrillic);
        QCOMPARE(edit->displayText(), QStringLiteral("**"));
        QCOMPARE(f.line.GetPassword(), QStringLiteral("ab"));
        // Editing the masked field has to change the kept password as well, not just the
        // asterisks.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(f.line.GetPassword(), QStringLiteral("a"));
    }

    void storedTypeChoosesTheRequest_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("connect");
        QTest::addColumn<int>("write"); // 0: refused as impossible
        // With no stored type the connect request is 13. The -1 ends the test after the connect
        // checks, since the write request is not known until a type arrives.
        QTest::newRow("unknown") << 0 << 13 << -1;
        QTest::newRow("1 ППКПиУ") << 1 << 4 << 15;
        QTest::newRow("2 ППКО") << 2 << 6 << 17;
        QTest::newRow("3 combined") << 3 << 8 << 19;
        QTest::newRow("4 ВПУ") << 4 << 5 << 16;
        QTest::newRow("5 ВПУ (О)") << 5 << 7 << 18;
        QTest::newRow("6 ВПУ (К)") << 6 << 9 << 20;
        QTest::newRow("7 К35") << 7 << 37 << 38;
        QTest::newRow("8 loader Кxx") << 8 << 39 << 0;
        QTest::newRow("9 loader ВПУ") << 9 << 40 << 0;
    }

    void storedTypeChoosesTheRequest()
    {
        QFETCH(int, type);
        QFETCH(int, connect);
        QFETCH(int, write);
        Fixture f;
        f.Found(7, type);
        f.ConnectButton(7)->click();
        QCOMPARE(f.requests, Requests({{connect, 7}}));
        QVERIFY(f.line.requestTimer->isActive());
        // Only 13 has a timeout here. The typed connect requests run for as long as they need.
        QCOMPARE(f.TimeoutRunning(), connect == 13);
        QCOMPARE(f.line.vpuButton->text(), QStringLiteral("Восстановить ВПУ"));
        if (write < 0)
            return;
        // The answer ends the request and turns the two buttons of the row into disconnect and
        // write. The same info button now sends the write request of the stored type.
        f.line.AnswerToRequest(statusLineWidget::RequestType(connect), 7);
        QVERIFY(f.Idle());
        QCOMPARE(f.ConnectButton(7)->text(), QStringLiteral("Отключиться"));
        QCOMPARE(f.InfoButton(7)->text(), QStringLiteral("Записать программу"));
        f.requests.clear();
        f.InfoButton(7)->click();
        // The loader types 8 and 9 can be connected but have no write request. The refusal must
        // not leave a request recorded.
        if (write == 0) {
            QCOMPARE(f.messages, impossible);
            QVERIFY(f.Idle());
            return;
        }
        QCOMPARE(f.requests, Requests({{write, 7}}));
        QVERIFY(!f.TimeoutRunning());
    }

    void refusalDuringTheEmissionLeavesTheLineIdle()
    {
        Fixture f;
        f.Found(3, 2);
        // Declines the request while RequestToPort is still being emitted. The line must have
        // recorded the request and started its timer before emitting; done afterwards, those steps
        // would undo the refusal and leave the line busy for good.
        QObject::connect(&f.line, &statusLineWidget::RequestToPort, &f.line,
                         [&f](statusLineWidget::RequestType type, ushort) {
                             if (type == statusLineWidget::ConnectSecurityPanel)
                                 f.line.RequestDeclined(type);
                         });
        f.ConnectButton(3)->click();
        QVERIFY(f.Idle());
        QVERIFY(!f.line.requestTimer->isActive());
        QCOMPARE(f.ConnectButton(3)->styleSheet(), buttonStyle);
        // The second press sends 6 again and not 11, which proves that nothing of the declined
        // request remained.
        f.ConnectButton(3)->click();
        QCOMPARE(f.requests, Requests({{6, 3}, {6, 3}}));
    }

    void pressWhileBusyBecomesAnotherRequestRunning()
    {
        Fixture f;
        f.Found(3, 2);
        f.Found(4, 1);
        // The information request of row 3 stays unanswered. Each later press then emits 11 with
        // the address of the row pressed, 0 for the console button, and the running request and
        // its row are left untouched.
        f.InfoButton(3)->click();
        f.ConnectButton(4)->click();
        f.InfoButton(4)->click();
        f.line.vpuButton->click();
        QCOMPARE(f.requests, Requests({{3, 3}, {11, 4}, {11, 4}, {11, 0}}));
        QCOMPARE(f.line.currentRequest, int(statusLineWidget::InfoRead));
        QCOMPARE(f.line.requestRow, ushort(3));
        // A disconnect from outside is not held back by the running request.
        f.line.ExternalDisconnect(9);
        QCOMPARE(f.requests.last(), qMakePair(21, 9));
    }

    void requestingButtonBlinks()
    {
        Fixture f;
        f.Found(3, 2);
        f.InfoButton(3)->click();
        f.Invoke("RequestHandler");
        QCOMPARE(f.InfoButton(3)->styleSheet(), buttonActiveStyle);
        f.Invoke("RequestHandler");
        QCOMPARE(f.InfoButton(3)->styleSheet(), buttonStyle);
        // The third call leaves the button highlighted on purpose, so the answer has to bring the
        // normal style back.
        f.Invoke("RequestHandler");
        f.line.AnswerToRequest(statusLineWidget::InfoRead, 3);
        QCOMPARE(f.InfoButton(3)->styleSheet(), buttonStyle);
        QVERIFY(f.Idle());
    }

    void consoleButtonAndExternMasterDisable()
    {
        Fixture f;
        f.line.DeviceFounded(0);
        f.line.vpuButton->click();
        QCOMPARE(f.requests, Requests({{1, 0}}));
        // After a refusal the console button keeps its meaning and sends 1 again. Only the answer
        // to the block request turns it into unblock, which sends 2.
        f.line.RequestDeclined(statusLineWidget::VpuBlock);
        f.line.vpuButton->click();
        f.line.AnswerToRequest(statusLineWidget::VpuBlock, 0);
        QCOMPARE(f.line.vpuButton->text(), QStringLiteral("Восстановить ВПУ"));
        f.line.vpuButton->click();
        QCOMPARE(f.requests, Requests({{1, 0}, {1, 0}, {2, 0}}));

        // Request 2 is still running, so the button's text goes back to blocking at once while the
        // block request itself is turned into 11. Once the answer to 2 has arrived, the same call
        // sends 1 with its timeout.
        f.line.ExternMasterDisable();
        QCOMPARE(f.line.vpuButton->text(), QStringLiteral("Блокировка ВПУ"));
        QCOMPARE(f.requests.last(), qMakePair(11, 0));
        f.line.AnswerToRequest(statusLineWidget::VpuUnblock, 0);
        QCOMPARE(f.line.vpuButton->text(), QStringLiteral("Блокировка ВПУ"));
        f.line.ExternMasterDisable();
        QCOMPARE(f.requests.last(), qMakePair(1, 0));
        QVERIFY(f.TimeoutRunning());
    }

    void timedRequestsEndAsTimedOut_data()
    {
        QTest::addColumn<int>("request"); // 13 and 3 from their buttons, 1 from the console, others recorded
        QTest::newRow("console block") << 1;
        QTest::newRow("information") << 3;
        QTest::newRow("unknown-type connect") << 13;
        QTest::newRow("journal read") << 34;
        QTest::newRow("key read") << 14;
    }

    void timedRequestsEndAsTimedOut()
    {
        QFETCH(int, request);
        Fixture f;
        f.line.DeviceFounded(0);
        f.line.DeviceFounded(6);
        // Three requests come from their buttons. The other two have no button in this widget and
        // are recorded directly, which starts the timeout in the same way.
        if (request == 1)
            f.line.vpuButton->click();
        else if (request == 3)
            f.InfoButton(6)->click();
        else if (request == 13)
            f.ConnectButton(6)->click();
        else
            f.line.SetCurrentRequest(statusLineWidget::RequestType(request));
        QVERIFY(f.TimeoutRunning());
        // Highlights the button of the running request, so the check after the timeout sees
        // whether the highlight is removed.
        f.Invoke("RequestHandler");
        f.requests.clear();
        // The limit is 7500: nothing happens at 7499 and one more step ends the request. The
        // timeout is reported as 10 with address 0, also when the request belonged to row 6.
        f.clock.Advance(7499);
        QVERIFY(f.requests.isEmpty());
        f.clock.Advance(1);
        QCOMPARE(f.requests, Requests({{10, 0}}));
        QVERIFY(f.Idle());
        QVERIFY(!f.TimeoutRunning());
        QVERIFY(!f.line.requestTimer->isActive());
        for (QPushButton *button : {f.line.vpuButton, f.InfoButton(6), f.ConnectButton(6)})
            QVERIFY(button->styleSheet() != buttonActiveStyle);
        // A request still recorded would turn this press into 11.
        f.line.vpuButton->click();
        QVERIFY2(f.requests.last().first != 11, "the next press is handled");
    }

    void scenarioRequestsHaveNoTimeout()
    {
        Fixture f;
        f.Found(6, 1);
        f.ConnectButton(6)->click();
        QVERIFY(!f.TimeoutRunning());
        // Releasing a hold or restarting must not start a timeout for a request that has none.
        f.line.HoldRequestTimeout(true);
        f.line.HoldRequestTimeout(false);
        f.line.RestartRequestTimeout();
        QVERIFY(!f.TimeoutRunning());
        // Even when the timeout handler is called directly, the connect request goes on and no 10
        // is emitted.
        f.Invoke("RequestTOHandler");
        QCOMPARE(f.requests, Requests({{4, 6}}));
        QVERIFY(!f.Idle());
        f.line.AnswerToRequest(statusLineWidget::ConnectFirePanel, 6);
        f.line.SetCurrentRequest(statusLineWidget::FirmwareUpdateViaLoader);
        QVERIFY(!f.TimeoutRunning());
    }

    void timeoutRestartsAndHoldsUntilTheRequestEnds()
    {
        Fixture f;
        // With no request running there is nothing to restart.
        f.line.RestartRequestTimeout();
        QVERIFY(!f.TimeoutRunning());
        // The hold is set before the request exists and still applies to it. A restart does not
        // break it; the release starts the timeout.
        f.line.HoldRequestTimeout(true);
        f.line.SetCurrentRequest(statusLineWidget::JournalInfoRead);
        QVERIFY2(!f.TimeoutRunning(), "a hold set before the request is kept");
        f.line.RestartRequestTimeout();
        QVERIFY(!f.TimeoutRunning());
        f.line.HoldRequestTimeout(false);
        QVERIFY(f.TimeoutRunning());
        // 7000 and then 7499 make 14499, nearly twice the limit. The timeout survives because the
        // restart between them counts from zero.
        f.clock.Advance(7000);
        f.line.RestartRequestTimeout();
        f.clock.Advance(7499);
        QVERIFY2(f.TimeoutRunning(), "a restart gives the full time again");

        // The hold is not released by hand. The answer ends the request and the hold with it, so
        // the next request gets its timeout.
        f.line.HoldRequestTimeout(true);
        f.line.AnswerToRequest(statusLineWidget::JournalRead, 0);
        f.line.SetCurrentRequest(statusLineWidget::DeviceTimeRead);
        QVERIFY2(f.TimeoutRunning(), "the request's end clears the hold");
    }

    void unknownTypeConnectFollowsWithTheTypedOne()
    {
        Fixture f;
        f.line.DeviceFounded(3);
        f.ConnectButton(3)->click();
        // The type has to be stored before the answer is reported, because the answer makes the
        // line look it up. With type 2 stored it sends request 6 for the same row on its own, and
        // the timeout of request 13 must not carry over to it.
        f.line.StoreDeviceInfo(TypeAnswer(3, 2), 3);
        f.line.AnswerToRequest(statusLineWidget::ConnectUnknownType, 3);
        QCOMPARE(f.requests, Requests({{13, 3}, {6, 3}}));
        QCOMPARE(f.line.currentRequest, int(statusLineWidget::ConnectSecurityPanel));
        QVERIFY(!f.TimeoutRunning());
    }

    void unknownTypeConnectWithoutAUsableTypeIsRefused_data()
    {
        QTest::addColumn<int>("type");
        // Type 0 would lead to request 13 again, so a device that never tells its type could loop
        // forever. Type 12 has no connect request at all. Both end with a refusal.
        QTest::newRow("still 0") << 0;
        QTest::newRow("12") << 12;
    }

    void unknownTypeConnectWithoutAUsableTypeIsRefused()
    {
        QFETCH(int, type);
        Fixture f;
        f.line.DeviceFounded(3);
        f.ConnectButton(3)->click();
        // Puts the button into its highlighted style before the refusal, which has to reset it.
        f.Invoke("RequestHandler");
        f.line.StoreDeviceInfo(TypeAnswer(3, type), 3);
        f.line.AnswerToRequest(statusLineWidget::ConnectUnknownType, 3);
        QCOMPARE(f.requests, Requests({{13, 3}}));
        QCOMPARE(f.messages, impossible);
        QVERIFY(f.Idle());
        QVERIFY(!f.line.requestTimer->isActive());
        QCOMPARE(f.ConnectButton(3)->styleSheet(), buttonStyle);
    }

    void writtenDeviceIsReleasedAndBlockedForTenSeconds()
    {
        Fixture f;
        f.Found(4, 1);
        f.Connect(3, 2);
        // While row 3 is connected, the other rows' connect buttons and the console button are
        // disabled. The finished write ends the connection and enables them again.
        QVERIFY(!f.ConnectButton(4)->isEnabled());
        QVERIFY(!f.line.vpuButton->isEnabled());
        f.InfoButton(3)->click();
        f.line.AnswerToRequest(statusLineWidget::WriteSecurityPanel, 3);
        QVERIFY(f.Idle());
        QVERIFY(f.ConnectButton(4)->isEnabled());
        QVERIFY(f.line.vpuButton->isEnabled());
        QCOMPARE(f.ConnectButton(3)->text(), QStringLiteral("Подключиться"));
        QCOMPARE(f.InfoButton(3)->text(), QStringLiteral("Получить информацию"));
        // The block after a write lasts 10 ticks, against 15 after ClearDeviceInfo. The last tick
        // emits no signal, so 9 are counted, and the next press sends the information request 3.
        f.InfoButton(3)->click();
        QCOMPARE(f.messages, pleaseWait);
        for (int tick = 0; tick < 10; ++tick)
            f.Invoke("SystemHandler");
        QCOMPARE(f.blockTicks, 9);
        f.InfoButton(3)->click();
        QCOMPARE(f.requests.last(), qMakePair(3, 3));
    }

    void disconnectedLookDisablesALostConnectedRow()
    {
        Fixture f;
        f.Found(4, 1);
        f.Connect(3, 2);
        // Losing the connected row alone keeps its connect button usable. Once the connection is
        // dropped that reason is gone, and both its buttons are disabled until it is found again,
        // while row 4 is freed.
        f.line.SetDeviceTimedOut(3);
        f.line.ResetToDisconnected(3);
        QVERIFY(!f.ConnectButton(3)->isEnabled());
        QVERIFY(!f.InfoButton(3)->isEnabled());
        QVERIFY(f.ConnectButton(4)->isEnabled());
        QCOMPARE(f.ConnectButton(3)->text(), QStringLiteral("Подключиться"));
        // The labels keep the security panel's captions, two sensors and one sensor, and only
        // their values go back to waiting.
        QCOMPARE(f.Label("fireCountLabel")->text(), QStringLiteral("Два датчика: Ожидание связи."));
        QCOMPARE(f.Label("attentCountLabel")->text(), QStringLiteral("Один датчик: Ожидание связи."));
        // No connection is stored as -1, since 0 is a valid row, the console's.
        QCOMPARE(f.line.connectedRow, -1);
    }

    void taskCaptionCyclesItsDots()
    {
        Fixture f;
        f.line.SetTask(1);
        QCOMPARE(f.Label("currentOperLabel")->text(), QStringLiteral("Сканирование порта."));
        QVERIFY(f.line.taskTimer->isActive());
        // The dots go 1, 2, 3, 0 and then 1 again.
        const QStringList cycle{"Сканирование порта..", "Сканирование порта...", "Сканирование порта",
                                "Сканирование порта."};
        for (const QString &caption : cycle) {
            f.Invoke("TaskHandler");
            QCOMPARE(f.Label("currentOperLabel")->text(), caption);
        }
        // Task 22 has no caption here, so the text stays and the dots do not advance. Task 7 then
        // continues the count of the earlier caption, which is why it starts with two dots.
        f.line.SetTask(22);
        QCOMPARE(f.Label("currentOperLabel")->text(), cycle.last());
        f.line.SetTask(7);
        QCOMPARE(f.Label("currentOperLabel")->text(), QStringLiteral("Считыванеи ключа.."));
    }

    void stagesFollowTheCommandsAndTheLastLabelTakesTheRest()
    {
        Fixture f;
        f.line.SetTask(5);
        // Thirteen commands for twelve labels. The twelfth, code 22, takes the last label and the
        // thirteenth, code 8, replaces it there instead of running past the end.
        const int codes[] = {32, 3, 5, 4, 6, 7, 28, 34, 36, 37, 39, 22, 8};
        const QStringList &captions = ScenarioCommand::Captions();
        f.line.StartStages(Command(codes[0]));
        QCOMPARE(f.line.stageLabels[0]->styleSheet(), labelActiveStyle);
        // The active label adds a changing ending to its caption, so only the beginning is
        // compared. Finished labels show the bare caption and are compared in full.
        QVERIFY(f.line.stageLabels[0]->text().startsWith(captions[codes[0]]));
        QVERIFY(f.line.stageLabels[1]->isHidden());
        for (int i = 1; i < 13; ++i)
            f.line.NextStage(Command(codes[i]));
        // Labels 0 to 10 keep the first eleven commands as finished; the last label stays active.
        for (int i = 0; i < 11; ++i) {
            QCOMPARE(f.line.stageLabels[i]->text(), captions[codes[i]]);
            QCOMPARE(f.line.stageLabels[i]->styleSheet(), labelDoneStyle);
            QVERIFY(!f.line.stageLabels[i]->isHidden());
        }
        QLabel *last = f.line.stageLabels[11];
        QCOMPARE(last->styleSheet(), labelActiveStyle);
        QVERIFY(!last->isHidden());
        QVERIFY2(last->text().startsWith(captions[codes[12]]), qPrintable(last->text()));
        f.Invoke("TaskHandler");
        QVERIFY(last->text().startsWith(captions[codes[12]]));

        f.line.EndStages();
        QCOMPARE(last->styleSheet(), labelDoneStyle);
        // After the end the animation must no longer touch the label, so its text has to survive
        // another handler call.
        const QString shown = last->text();
        f.Invoke("TaskHandler");
        QCOMPARE(last->text(), shown);

        f.line.ResetStages();
        QCOMPARE(f.line.stageLabels[0]->text(), QStringLiteral("Ожидание задачи"));
        QCOMPARE(f.line.stageLabels[0]->styleSheet(), labelStyle);
        QVERIFY(last->isHidden());
    }

    void linkCountersAndLineState()
    {
        Fixture f;
        f.line.PacketCountChanged(1200);
        f.line.ErrorPacketChanged(3);
        // The line counts as normal up to 19 percent lost and as faulty from 20. The number of
        // errors does not enter into it.
        f.line.LostPercentChanged(19);
        QCOMPARE(f.Label("packetLabel")->text(), QStringLiteral("Всего пакетов: 1200."));
        QCOMPARE(f.Label("errorLabel")->text(), QStringLiteral("Ошибок: 3."));
        QCOMPARE(f.Label("lostLabel")->text(), QStringLiteral("Процент потерь: 19%."));
        QCOMPARE(f.Label("lineStateLabel")->text(), QStringLiteral("Линия связи в норме."));
        QCOMPARE(f.Label("lineStateLabel")->styleSheet(), labelStyle);
        f.line.LostPercentChanged(20);
        QCOMPARE(f.Label("lineStateLabel")->text(), QStringLiteral("Линия связи не в норме."));
        QCOMPARE(f.Label("lineStateLabel")->styleSheet(), labelAlarmStyle);
    }

    void panelStateLabels_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVector<int>>("modes"); // of loops 0, 1, 2, ...
        QTest::addColumn<StateReport>("report");
        QTest::addColumn<QStringList>("labels"); // in the order of stateLabelNames
        // The texts of a new widget before any report. A row that expects them means the report
        // was ignored for that type.
        const QStringList waiting{"Зон на охране: Ожидание связи.", "Вызов: Ожидание связи.",
                                  "Тревога: Ожидание связи.",       "Пожар: Ожидание связи.",
                                  "Внимание: Ожидание связи.",      "Неисправность: Ожидание связи.",
                                  "Питание: Ожидание связи.",       "Аккумулятор: Ожидание связи.",
                                  "Память EEPROM: Ожидание связи."};
        StateReport busy;
        // Loops 0 to 3 are triggered and on guard, loop 20 is triggered without guard. Areas 0 and
        // 5 give the two zones on guard. The call masks hold one and two bits, so the fourth call
        // in the expected text comes from outside them.
        busy.triggered = 0x10000F; // loops 0..3 and 20
        busy.guardLoops = 0x00000F;
        busy.guardAreas = 0x000021;
        busy.calls = 0x2;
        busy.calls2 = 0xC;
        busy.loopStates = QByteArray::fromHex("020b04050d060100");
        busy.flags = 0x14; // mains, low battery
        const QVector<int> modes{3, 4, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7};
        QTest::newRow("2 security panel") << 2 << modes << busy
                                          << QStringList{"Зон на охране: 2.", "Вызов: 4.", "Тревога: 2.",
                                                         "Два датчика: 2.", "Один датчик: 1.", "Неисправность: 2.",
                                                         "Питание: Нет 220В.", "Аккумулятор: Ниже 12,5 В.",
                                                         "Память EEPROM: Норма."};
        // The same report gives the same 2, 1 and 2 in the last three counting labels as on the
        // security panel; only the captions differ. The guard, call and alarm labels are emptied.
        QTest::newRow("1 fire panel") << 1 << modes << busy
                                      << QStringList{"", "", "", "Пожар: 2.", "Внимание: 1.", "Неисправность: 2.",
                                                     "Питание: Нет 220В.", "Аккумулятор: Ниже 12,5 В.",
                                                     "Память EEPROM: Норма."};
        QStringList combined = waiting.mid(0, 5);
        combined << "Неисправность: 2." << "Питание: Нет 220В." << "Аккумулятор: Ниже 12,5 В."
                 << "Память EEPROM: Норма.";
        QTest::newRow("3 combined: last four only") << 3 << modes << busy << combined;
        QTest::newRow("4 console: nothing") << 4 << modes << busy << waiting;
        QTest::newRow("0 unknown: nothing") << 0 << modes << busy << waiting;

        StateReport k35;
        // All three loops are on guard with mode 3, but the alarm count is 2: this type has loops
        // 0 to 13, so loop 14 is left out.
        k35.triggered = 0x006001; // loops 0, 13, 14
        k35.guardLoops = 0x006001;
        // Bits 1, 3, 4 and 7 are set. An absent battery takes precedence over discharged and low,
        // and the memory bit is not shown because the label is empty for this type.
        k35.flags = 0x9A;         // absent and discharged and EEPROM
        QVector<int> k35Modes(15, 3);
        QTest::newRow("7 K35: 14 loops, no memory") << 7 << k35Modes << k35
                                                    << QStringList{"Зон на охране: 0.", "Вызов: 0.", "Тревога: 2.",
                                                                   "Два датчика: 0.", "Один датчик: 0.",
                                                                   "Неисправность: 0.", "Питание: Норма.",
                                                                   "Аккумулятор: Отсутствует.", ""};
        StateReport unguarded;
        // Loops 0 and 1 are triggered but no guard mask is set, so they count neither as alarms
        // nor as fires. The power and battery labels still follow the flags.
        unguarded.triggered = 0x3;
        unguarded.flags = 0x88; // discharged, EEPROM
        QTest::newRow("triggered but not on guard") << 1 << QVector<int>{3, 4} << unguarded
                                                    << QStringList{"", "", "", "Пожар: 0.", "Внимание: 0.",
                                                                   "Неисправность: 0.", "Питание: Норма.",
                                                                   "Аккумулятор: Разряжен.", "Память EEPROM: Ошибка."};
        QTest::newRow("unguarded on security panel") << 2 << QVector<int>{3, 4} << unguarded
                                                     << QStringList{"Зон на охране: 0.", "Вызов: 0.", "Тревога: 0.",
                                                                    "Два датчика: 0.", "Один датчик: 0.",
                                                                    "Неисправность: 0.", "Питание: Норма.",
                                                                    "Аккумулятор: Разряжен.",
                                                                    "Память EEPROM: Ошибка."};
    }

    void panelStateLabels()
    {
        QFETCH(int, type);
        QFETCH(QVector<int>, modes);
        QFETCH(StateReport, report);
        QFETCH(QStringList, labels);
        Fixture f;
        systemConfiguration configuration;
        for (int i = 0; i < modes.size(); ++i) {
            // The reference matters: the settings are changed inside the configuration that is
            // passed to the line, which needs the modes to sort the triggered loops.
            ZoneSettings &loop = configuration.GetMainConfiguration()->GetZone(i);
            loop.SetDevType(ZoneSettings::KindCombined);
            loop.SetMode(modes[i]);
        }
        f.line.ShowDeviceState(&configuration, report.State(), type, 0);
        const QStringList shown = f.StateLabelTexts();
        QCOMPARE(shown, labels);
    }

    void consoleStateLabels_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        QTest::addColumn<QStringList>("labels"); // in the order of stateLabelNames; empty: unchanged
        // Each counter in the data equals its position, so the number in a label tells which word
        // it was read from. Here attention is the third word and start the first, and nine words
        // fill the 18 bytes.
        QTest::newRow("4 fire console") << 4 << 18
                                        << QStringList{"Внимание: 3.", "Неисправность: 4.", "Отключение: 5.",
                                                       "Пуск: 1.", "Пожар: 2.", "Подключено приборов: 6.",
                                                       "Приборов сконфигурировано: 7.", "Подключено ПИУ: 8.",
                                                       "ПИУ сконфигурировано: 9."};
        // Ten words, of which 3, 4, 9 and 10 are not shown. The three labels without a use on this
        // console are emptied.
        QTest::newRow("5 security console") << 5 << 20
                                            << QStringList{"", "Тревога: 2.", "Охрана: 1.", "", "",
                                                           "Неисправность: 5.", "Отключение: 6.",
                                                           "Подключено приборов: 7.", "Приборов сконфигурировано: 8."};
        // One byte short of nine words: the block is rejected whole and no label changes. The
        // combined console in the next row is ignored even with 18 bytes.
        QTest::newRow("17 bytes") << 4 << 17 << QStringList();
        QTest::newRow("6 combined console") << 6 << 18 << QStringList();
    }

    void consoleStateLabels()
    {
        QFETCH(int, type);
        QFETCH(int, size);
        QFETCH(QStringList, labels);
        Fixture f;
        const QStringList before = f.StateLabelTexts();
        QByteArray data;
        // Whole words are added until the size is reached, then the surplus is cut. For 17 bytes
        // this gives nine words without the last high byte.
        for (int counter = 1; data.size() < size; ++counter)
            data += U16(quint16(counter));
        data.truncate(size);
        f.line.MonitoringVpuStateRecieved(data, deviceConfiguration::Type(type));
        const QStringList shown = f.StateLabelTexts();
        QCOMPARE(shown, labels.isEmpty() ? before : labels);
    }

    void consoleStateLabelsWait_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("4") << 4
                           << QStringList{"Внимание: Ожидание.", "Неисправность: Ожидание.", "Отключение: Ожидание.",
                                          "Пуск: Ожидание.", "Пожар: Ожидание.", "Подключено приборов: Ожидание.",
                                          "Приборов сконфигурировано: Ожидание.", "Подключено ПИУ: Ожидание.",
                                          "ПИУ сконфигурировано: Ожидание."};
        QTest::newRow("5") << 5
                           << QStringList{"", "Тревога: Ожидание.", "Охрана: Ожидание.", "", "",
                                          "Неисправность: Ожидание.", "Отключение: Ожидание.",
                                          "Подключено приборов: Ожидание.", "Приборов сконфигурировано: Ожидание."};
    }

    void consoleStateLabelsWait()
    {
        QFETCH(int, type);
        QFETCH(QStringList, labels);
        Fixture f;
        // Type 1 is not a console, so the call must leave the ordinary captions as they are. Only
        // the second call switches the labels to the console's set.
        f.line.ResetVpuStateLabels(1);
        QCOMPARE(f.Label("guardLabel")->text(), QStringLiteral("Зон на охране: Ожидание связи."));
        f.line.ResetVpuStateLabels(type);
        const QStringList shown = f.StateLabelTexts();
        QCOMPARE(shown, labels);
    }

    void spinnerStandsGreyUntilTheLinkOpens()
    {
        Fixture f;
        auto *area = f.line.findChild<QWidget *>("spinnerWidget");
        // A 160 by 160 spinner is centred in the 210 by 210 area: (210 - 160) / 2 gives the offset
        // of 25.
        area->resize(210, 210);
        WaitingSpinnerWidget *spinner = f.line.spinner;
        spinner->start();
        QCOMPARE(spinner->parentWidget(), area);
        QCOMPARE(spinner->geometry(), QRect(25, 25, 160, 160));
        QVERIFY(spinner->isSpinning());
        // It counts as spinning but stands still, since its speed is 0 while the link is closed.
        QCOMPARE(spinner->rotationSpeed(), 0.0);
        QCOMPARE(spinner->spokeColor(), QColor(127, 127, 127));
        f.line.SetLinkOpen(true);
        QCOMPARE(spinner->rotationSpeed(), 1.0);
        QCOMPARE(spinner->spokeColor(), QColor(0, 180, 255));
        // 66 ms is about fifteen steps a second. The interval and the running timer show that
        // opening the link wakes a spinner that was already started.
        QCOMPARE(spinner->findChild<QTimer *>()->interval(), 66);
        QVERIFY(spinner->findChild<QTimer *>()->isActive());
        f.line.SetProgress(true, 42.5);
        QVERIFY(spinner->isTextVisible());
        QCOMPARE(spinner->percent(), 42.5);
        // Closing the link stops the timer, not just the visible movement, and brings the grey
        // back.
        f.line.SetLinkOpen(false);
        QVERIFY(!spinner->findChild<QTimer *>()->isActive());
        QCOMPARE(spinner->spokeColor(), QColor(127, 127, 127));
    }

    void clearingTheListForgetsDevicesButKeepsBlocks()
    {
        Fixture f;
        f.Connect(3, 2);
        // Row 9 was never found, yet it gets a block. It must outlast the clearing of the list
        // with its full 15000, as no tick has passed.
        f.line.ClearDeviceInfo(9);
        // A running task gives the clearing something to stop: the caption returns to waiting and
        // its timer ends.
        f.line.SetTask(5);
        f.line.ClearDeviceList();
        QCOMPARE(f.line.GetDeviceType(3), quint16(0));
        QCOMPARE(f.line.GetRowText(3), QStringLiteral("Номер прибора 3.  Тип: неизвестно. Версия: неизвестно"));
        QVERIFY(f.line.rowLabels[3]->isHidden());
        QCOMPARE(f.ConnectButton(3)->text(), QStringLiteral("Подключиться"));
        QVERIFY(!f.Label("foundLabel")->isHidden());
        QCOMPARE(f.Label("currentOperLabel")->text(), QStringLiteral("Ожидание команды"));
        QVERIFY(!f.line.taskTimer->isActive());
        QCOMPARE(f.line.connectedRow, -1);
        QCOMPARE(f.line.rows[9].blockTime, 15000);
        // Row 3 was connected before, but the cleared list no longer knows it, so this is a first
        // find and not a restoration.
        f.line.DeviceFounded(3);
        QCOMPARE(f.restored, 0);
    }
};

// QTEST_MAIN creates the application object that the widgets need. The test class is declared in a
// source file, so its moc output has to be included after it.
QTEST_MAIN(tst_statusLineWidget)
#include "tst_statusLineWidget.moc"
