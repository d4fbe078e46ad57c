/*
 * Plays the message boxes of the main window as a user would, accepting, cancelling or escaping
 * them, and checks what the window then does. A request usually passes through a confirmation, a
 * password and, once the engine ends the scenario, a result box; spies on the window's signals
 * show what was handed over, declined or completed. Fixture brings a window up to the box a case
 * is about. Boxes are deleted only later, so cases call LetBoxesClose() after an answer and before
 * they look at the outcome. cleanup() does the same and then resets the shared window.
 */
#include "app/MainWindow.h"

#include "../service/FirmwareFiles.h"
#include "FreshWindow.h"
#include "WindowFixture.h"
#include "WindowTestSupport.h"
#include "service/serviceWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <utility>

namespace {

using Request = statusLineWidget::RequestType;

// Collected by the message handler and taken out again by cleanup(), so that each case answers
// only for its own warnings.
QStringList warnings;

// The read's password, unlike any typed later: a write shows which one it sends.
const char* const readPassword = "111111";
// Headers double as the way to recognise a box: FindBox() looks one up by this text and Header()
// is compared with it, so it must match the window's wording exactly.
const char* const passwordHeader = "Авторизация";
const char* const connectedHeader = "Соединение установлено";

// Queued types the meta-object system does not know and spies on nothing only warn at run time.
void CatchWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtDebugMsg && type != QtInfoMsg && (text.contains("QObject::") || text.contains("QSignalSpy")))
        warnings.append(text);
}

// A box closes by deleting itself later; its destructor's Decline arrives only then.
void LetBoxesClose()
{
    // deleteLater() takes effect only when an event loop comes round to it, and the cases do not
    // wait for one. The null receiver covers all objects, and the event type limits the call to
    // deletions, so other queued events stay where they are.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString Header(const MessageBox* box)
{
    return box->findChild<QLabel*>("headerLabel")->text();
}

QString Text(const MessageBox* box)
{
    return box->findChild<QLabel*>("infoLabel")->text();
}

// Presses the button and leaves the fields as they are, unlike WindowFixture::Accept(), which is
// also given a password.
void Accept(MessageBox* box)
{
    box->findChild<QPushButton*>("applyBtn")->click();
}

// The object name really is "closBtn"; findChild() returns null for any other spelling.
void Cancel(MessageBox* box)
{
    box->findChild<QPushButton*>("closBtn")->click();
}

// The third way out of a box besides its two buttons. Depending on the box it declines a request
// or merely puts a notice away.
void Escape(MessageBox* box)
{
    QTest::keyClick(box, Qt::Key_Escape);
}

// The scenarios a spy caught belong to the spy's owner.
QList<ScenarioSnapshot> HandedOver(const QSignalSpy& spy)
{
    // The spy keeps the arguments as variants, and value() gives a valid scenario only because
    // initTestCase() registered the type.
    QList<ScenarioSnapshot> scenarios;
    for (const QList<QVariant>& call : spy)
        scenarios.append(call.at(0).value<ScenarioSnapshot>());
    return scenarios;
}

}

// The cases share one window and put a Fixture around it that lasts for the case only. Those about
// a port failure and about destruction build their own, because they need other port lists or end
// the window themselves.
class tst_MainWindowBoxes : public QObject
{
    Q_OBJECT

private:
    // Bundles a window with the steps that lead it to a certain box. Given a window, it only
    // refers to it and must not outlive it; given none, it makes and owns one without ports.
    struct Fixture
    {
        Fixture() : own(std::make_unique<TestWindow>(nullptr, NoPorts())), window(*own) {}
        explicit Fixture(MainWindow& shared) : window(shared) {}
        // Boxes are kept in the order they were opened, so the last is the one on top. The result
        // is null when none is open, which is why a case checks the list or the pointer before
        // using it.
        MessageBox* Newest() { return window.State().openBoxes.isEmpty() ? nullptr : window.State().openBoxes.last(); }
        // A password kept in the status line replaces the password box: a confirmed request, or a
        // connect, is then handed over at once.
        void UseStatusLinePassword(const QString& password)
        {
            window.findChild<QCheckBox*>("autoPasswChBx")->setChecked(true);
            window.findChild<QLineEdit*>("passwordTxtBx")->setText(password);
        }
        // The device's row connect button pressed and the password typed; the engine then ends the
        // read, bringing what read makes of the working configuration, and the result box waits.
        void ConnectUpToTheResult(int type, quint16 address, const std::function<void(Scenario&)>& read = {},
                                  quint16 version = WindowFixture::readableVersion)
        {
            WindowFixture::PressConnect(window, type, address, version);
            // A failed check in a helper returns from the helper only. The case is marked as
            // failed, but its remaining lines still run.
            QVERIFY(WindowFixture::FindBox(passwordHeader));
            WindowFixture::Accept(WindowFixture::FindBox(passwordHeader), readPassword);
            WindowFixture::EndScenario(window, address, read);
            QVERIFY(Newest());
            QCOMPARE(Header(Newest()), QString(connectedHeader));
        }
        // A write or firmware update as a user asks for it after a read from the device, with the
        // guard state reported: the status line's write button, or the service page's update with a
        // firmware file for a fire panel.
        void AskFor(Request request, int type, quint16 address)
        {
            // Writing needs a connected device, so a full connect comes first, with a password
            // that must not reappear in the write.
            WindowFixture::Connect(window, type, address, readPassword);
            window.SerialGuardSettRecieved(true);
            // The two kinds of update go through the service page and need a file; the other
            // requests come from the status line.
            if (request == statusLineWidget::FirmwareUpdate || request == statusLineWidget::FirmwareUpdateViaLoader)
                UpdateFromFile();
            else
                QVERIFY(QMetaObject::invokeMethod(window.findChild<statusLineWidget*>("statusLine"), "GetInfo",
                                                  Q_ARG(int, address)));
            // The window works out the request from the action and the connected type, for example
            // 15 for writing to type 1 and 18 for type 5. This confirms that it reached the one
            // the case names.
            QCOMPARE(window.PendingRequest(), request);
        }
        // The page's file dialog answers with a fire panel's firmware file; the page reads it at once.
        void UpdateFromFile()
        {
            // The folder and the file vanish when this function returns. That is early enough only
            // because the page reads the file while opening it; the replaced dialog stays with the
            // page and would afterwards name a file that is gone.
            QTemporaryDir dir;
            const QString path = FirmwareFiles::Write(dir.filePath("device.kxxfirm"),
                                                      FirmwareFiles::Build(deviceConfiguration::FirePanel, 201, 130));
            auto* page = window.findChild<serviceWidget*>("serviceTable");
            // Starts from the real services and replaces just the dialog for opening a file, which
            // would otherwise wait for a user.
            ServiceSeams seams = ServiceSeams::System();
            seams.openName = [path](QWidget*, const QString&, const QString&) { return path; };
            page->SetSeams(seams);
            // The order matters: the update request is about the file that the first call has
            // opened.
            QVERIFY(QMetaObject::invokeMethod(page, "OpenFirmwareFile"));
            QVERIFY(QMetaObject::invokeMethod(page, "UpdateFromFileReq"));
        }
        // Must be declared before the reference below: members are initialised in the order of
        // declaration, and the default constructor binds the reference to this window. It stays
        // null when the fixture uses a shared one.
        std::unique_ptr<TestWindow> own;
        MainWindow& window;
    };

    // One window for the cases that can share it, brought back between them as a user resets it; it
    // has a host address, so that the reset can close a link and empty the status line's list.
    SharedWindow<TestWindow> shared;

    MainWindow& Shared() { return shared.Take(); }

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void typeChoiceStartsOfflineEditing_data();
    void typeChoiceStartsOfflineEditing();
    void offlineButtonEndsOfflineEditing();
    void confirmationHandsTheScenarioOverOnce_data();
    void confirmationHandsTheScenarioOverOnce();
    void decliningCancelsTheRequest_data();
    void decliningCancelsTheRequest();
    void onlyTheNewestBoxIsAnswered();
    void consoleResultTakesTheInstallation();
    void staleResultChangesNothing();
    void firmwareResultReturnsToIdle();
    void portFailureClosesThePort_data();
    void portFailureClosesThePort();
    void destroyingTheWindowLeavesOpenBoxesUnanswered();
    void passwordFieldsTakeSixCharacters_data();
    void passwordFieldsTakeSixCharacters();
};

void tst_MainWindowBoxes::initTestCase()
{
    // Spies and queued connections copy arguments by their meta type. A type missing here would
    // make Qt print a warning, which the handler turns into a failed case.
    qRegisterMetaType<ScenarioSnapshot>();
    qRegisterMetaType<statusLineWidget::RequestType>();
    qRegisterMetaType<deviceConfiguration::Type>();
    qRegisterMetaType<SerialPortK70::Task>();
    qRegisterMetaType<SerialPortK70::ConfigStruct>();
    // Installed before the window is built, so that connection warnings from its constructor count
    // as well.
    qInstallMessageHandler(CatchWarnings);
    shared.Build(nullptr, WindowFixture::Lists());
}

void tst_MainWindowBoxes::cleanup()
{
    // First of all, because closing boxes can still send a Decline and set off warnings that
    // belong to this case.
    LetBoxesClose();
    // Emptied in the same step as it is read: QVERIFY2 returns on failure, and texts left behind
    // would fail the next case too.
    const QStringList caught = std::exchange(warnings, {});
    QVERIFY2(caught.isEmpty(), qPrintable(caught.join('\n')));
    const QString difference = shared.Reset();
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_MainWindowBoxes::cleanupTestCase() { shared.Drop(); }

void tst_MainWindowBoxes::typeChoiceStartsOfflineEditing_data()
{
    // The position in the type list is not the type number: position 3, for example, gives type 5.
    // The two flags tell where resistors are preset, in the main configuration or in those of the
    // device slots.
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("mainResistors");
    QTest::addColumn<bool>("deviceResistors");
    QTest::newRow("fire panel") << 0 << 1 << false << false;
    QTest::newRow("security panel") << 2 << 2 << true << false;
    QTest::newRow("security console") << 3 << 5 << false << true;
    QTest::newRow("K35") << 4 << 7 << false << false;
}

void tst_MainWindowBoxes::typeChoiceStartsOfflineEditing()
{
    QFETCH(int, choice);
    QFETCH(int, type);
    QFETCH(bool, mainResistors);
    QFETCH(bool, deviceResistors);
    Fixture f(Shared());
    auto* offline = f.window.findChild<QPushButton*>("offlineBtn");

    offline->click();
    QCOMPARE(f.window.State().openBoxes.size(), 1);
    f.Newest()->findChild<QComboBox*>("firstCmBx")->setCurrentIndex(choice);
    Accept(f.Newest());
    LetBoxesClose();

    QCOMPARE(int(f.window.ConnectedType()), type);
    QCOMPARE(f.window.Mode(), 1);
    QVERIFY(f.window.State().openBoxes.isEmpty());
    QCOMPARE(offline->toolTip(), QString("Завершить работу"));
    const NetworkSettings* main = f.window.Configuration().GetMainConfiguration()->GetNetwork();
    // Both resistors are folded into one flag. True asks for 1 in both, while false says only that
    // they are not both 1.
    QCOMPARE(main->GetDevResistor() == 1 && main->GetModuleResistor() == 1, mainResistors);
    // Checked for every slot, since the security console has to preset all of them and the other
    // types must not.
    for (quint16 slot = 0; slot < systemConfiguration::deviceSlots; ++slot) {
        const NetworkSettings* device = f.window.Configuration().GetDevice(slot)->GetNetwork();
        QCOMPARE(device->GetDevResistor() == 1 && device->GetModuleResistor() == 1, deviceResistors);
    }
}

void tst_MainWindowBoxes::offlineButtonEndsOfflineEditing()
{
    Fixture f(Shared());
    auto* offline = f.window.findChild<QPushButton*>("offlineBtn");
    offline->click();
    // Escaping the type choice must leave the window idle, with no notice box after it.
    Escape(f.Newest());
    LetBoxesClose();
    QCOMPARE(f.window.Mode(), 0);
    QVERIFY(f.window.State().openBoxes.isEmpty());

    offline->click();
    // Accepted without touching the list, so the type it offers first is used.
    Accept(f.Newest());
    LetBoxesClose();
    QCOMPARE(f.window.Mode(), 1);

    // The third click opens no box: in offline mode the button ends the editing directly and takes
    // its idle tooltip back.
    offline->click();
    QCOMPARE(f.window.Mode(), 0);
    QCOMPARE(int(f.window.ConnectedType()), 0);
    QCOMPARE(offline->toolTip(), QString("Оффлайн режим"));
    QVERIFY(f.window.State().openBoxes.isEmpty());
}

void tst_MainWindowBoxes::confirmationHandsTheScenarioOverOnce_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("request");
    QTest::addColumn<QString>("box");
    // An empty text selects the way through a password box, and a filled one is entered in the
    // status line. Both passwords differ from the one used for the read.
    QTest::addColumn<QString>("statusLinePassword");
    const QString write = "Запись конфигурации устройства";
    const QString update = "Обновление ПО устройства";
    QTest::newRow("write, password typed in a box") << 1 << 3 << 15 << write << "";
    QTest::newRow("update, password typed in a box") << 8 << 3 << 41 << update << "";
    QTest::newRow("write, status-line password") << 5 << 0 << 18 << write << "654321";
    QTest::newRow("update, status-line password") << 1 << 3 << 42 << update << "654321";
}

void tst_MainWindowBoxes::confirmationHandsTheScenarioOverOnce()
{
    QFETCH(int, type);
    QFETCH(int, address);
    QFETCH(int, request);
    QFETCH(QString, box);
    QFETCH(QString, statusLinePassword);
    Fixture f(Shared());
    f.AskFor(Request(request), type, quint16(address));
    // Entered only now, because the connect inside AskFor() goes through the password box, which a
    // status-line password would skip.
    if (!statusLinePassword.isEmpty())
        f.UseStatusLinePassword(statusLinePassword);
    // The connect has already handed over a scenario of its own, so the spies start after it.
    QSignalSpy handedOver(&f.window, &MainWindow::RequestUpdateScenario);
    QSignalSpy declined(&f.window, &MainWindow::RequestDeclined);
    QCOMPARE(f.window.State().openBoxes.size(), 1);
    QCOMPARE(Header(f.Newest()), box);
    QVERIFY(f.window.State().scenario->IsPasswordPending());

    Accept(f.Newest());
    LetBoxesClose();
    QString password = statusLinePassword;
    // Confirming alone hands nothing over when the password is missing; a second box asks for it
    // and only its acceptance does. With 654321 in the status line, this block is skipped and the
    // first acceptance is already enough.
    if (statusLinePassword.isEmpty()) {
        QCOMPARE(handedOver.count(), 0);
        QCOMPARE(f.window.State().openBoxes.size(), 1);
        QCOMPARE(Header(f.Newest()), QString(passwordHeader));
        password = "123456";
        f.Newest()->findChild<QLineEdit*>("firstTxtBx")->setText(password);
        Accept(f.Newest());
        LetBoxesClose();
    }

    const QList<ScenarioSnapshot> scenarios = HandedOver(handedOver);
    QCOMPARE(scenarios.size(), 1);
    // Finding 111111 here would mean that the write had reused the password of the read.
    QCOMPARE(scenarios[0]->GetPassword(), password);
    QVERIFY(!scenarios[0]->IsPasswordPending());
    // The receiver gets an object separate from the window's scenario, so later changes to the
    // window's own one do not reach what was handed over.
    QVERIFY(scenarios[0].get() != f.window.State().scenario);
    QCOMPARE(declined.count(), 0);
    QVERIFY(f.window.State().openBoxes.isEmpty());
    // Handing over does not finish a request. It stays pending until its result arrives.
    QCOMPARE(int(f.window.PendingRequest()), request);
}

void tst_MainWindowBoxes::decliningCancelsTheRequest_data()
{
    // The last column is the notice shown after declining; an empty one means that no box follows,
    // as for the connect to a bootloader. Cancel and Escape both occur, since either has to count
    // as declining.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("request");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("escape");
    QTest::addColumn<QString>("text");
    const QString password = passwordHeader;
    QTest::newRow("password of a connect, cancelled")
        << 1 << 4 << password << false << "Вы отменили запрос на подключение к устройству.";
    QTest::newRow("password of a connect, escaped")
        << 7 << 37 << password << true << "Вы отменили запрос на подключение к устройству.";
    QTest::newRow("password of a bootloader connect") << 8 << 39 << password << false << "";
    QTest::newRow("password of a write") << 2 << 17 << password << false << "Вы отменили запрос на запись программы.";
    QTest::newRow("write confirmation")
        << 4 << 16 << "Запись конфигурации устройства" << true << "Вы отменили запрос на запись программы.";
    QTest::newRow("update confirmation") << 1 << 42 << "Обновление ПО устройства" << false
                                         << "Вы отменили запрос на обновление программного обеспечения.";
}

void tst_MainWindowBoxes::decliningCancelsTheRequest()
{
    QFETCH(int, type);
    QFETCH(int, request);
    QFETCH(QString, box);
    QFETCH(bool, escape);
    QFETCH(QString, text);
    Fixture f(Shared());
    // A console answers at its own address; any other device here at 5.
    const quint16 address = deviceConfiguration::IsConsole(type) ? 0 : 5;
    // A connect asks for the password straight away. Other requests open with a confirmation, so a
    // row about the password box has to accept that first: for type 2 and request 17 the write is
    // confirmed, and the password box that follows is the one declined.
    if (statusLineWidget::IsConnectRequest(request)) {
        WindowFixture::PressConnect(f.window, type, address);
    } else {
        f.AskFor(Request(request), type, address);
        // Without a status-line password the write asks for one once it is confirmed.
        if (box == passwordHeader)
            Accept(f.Newest());
        LetBoxesClose();
    }
    QCOMPARE(int(f.window.PendingRequest()), request);
    QCOMPARE(f.window.State().openBoxes.size(), 1);
    QCOMPARE(Header(f.Newest()), box);
    // Set up when the box to be declined is already open, so that signals from the connect before
    // it are not counted.
    QSignalSpy declined(&f.window, &MainWindow::RequestDeclined);
    QSignalSpy tasks(&f.window, &MainWindow::RequestStartTask);
    QSignalSpy handedOver(&f.window, &MainWindow::RequestUpdateScenario);

    if (escape)
        Escape(f.Newest());
    else
        Cancel(f.Newest());
    // Needed before the checks, as the box may report its Decline only when it is destroyed.
    LetBoxesClose();

    if (text.isEmpty()) {
        QVERIFY(f.window.State().openBoxes.isEmpty());
    } else {
        QCOMPARE(f.window.State().openBoxes.size(), 1);
        QCOMPARE(Header(f.Newest()), QString("Запрос отменен"));
        QCOMPARE(Text(f.Newest()), text);
    }
    // Exactly once, although the box is first dismissed and then destroyed, and either could be
    // taken for a refusal.
    QCOMPARE(declined.count(), 1);
    QCOMPARE(declined.at(0).at(0).toInt(), request);
    QCOMPARE(tasks.count(), 1);
    // After a refusal the engine is sent back to scanning with address 0, and the window forgets
    // both the request and its address.
    QCOMPARE(tasks.at(0).at(0).value<SerialPortK70::Task>(), SerialPortK70::ScanPort);
    QCOMPARE(tasks.at(0).at(1).toInt(), 0);
    QCOMPARE(handedOver.count(), 0);
    QCOMPARE(int(f.window.PendingRequest()), 0);
    QCOMPARE(f.window.State().pendingAddress, quint16(0));
}

void tst_MainWindowBoxes::onlyTheNewestBoxIsAnswered()
{
    Fixture f(Shared());
    WindowFixture::PressConnect(f.window, deviceConfiguration::FirePanel, 2);
    MessageBox* password = f.Newest();
    QCOMPARE(Header(password), QString(passwordHeader));
    QSignalSpy handedOver(&f.window, &MainWindow::RequestUpdateScenario);
    QSignalSpy declined(&f.window, &MainWindow::RequestDeclined);
    // The notice concerns device 7 while the password is asked for device 2. It opens on top and
    // must not disturb the waiting request.
    f.window.DeviceTimeout(7);
    QCOMPARE(Text(f.Newest()), QString("Связь с прибором 7 была потеряна."));

    // Closes the notice alone: the password box stays open as the newest, and no request counts as
    // declined.
    Escape(f.Newest());
    LetBoxesClose();
    QCOMPARE(f.window.State().openBoxes.size(), 1);
    QCOMPARE(f.Newest(), password);
    QCOMPARE(declined.count(), 0);

    password->findChild<QLineEdit*>("firstTxtBx")->setText("123456");
    // The older box still works after the notice is gone and hands its scenario over once.
    Accept(password);
    LetBoxesClose();
    QCOMPARE(HandedOver(handedOver).size(), 1);
    QCOMPARE(declined.count(), 0);
    QVERIFY(f.window.State().openBoxes.isEmpty());
}

void tst_MainWindowBoxes::consoleResultTakesTheInstallation()
{
    Fixture f(Shared());
    // Kept to show later that the window fills its existing configuration object from the read and
    // does not swap it for another, which would leave pointers like this one dangling.
    systemConfiguration* working = &f.window.Configuration();
    f.ConnectUpToTheResult(
        deviceConfiguration::FireConsole, 0,
        [](Scenario& read) {
            systemConfiguration* installation = read.GetSystemConfiguration();
            // The read brings one subordinate device in slot 3. Its number 33 serves as a mark
            // that can be found again in the working configuration.
            installation->GetDeviceMask().setBit(3);
            installation->GetDevice(3)->GetNetwork()->SetDevNum(33);
            // A key of device slot 2 behind a gap: the taken keys are packed to the front.
            KeySettings keys;
            keys.SetVpuOwnerCode(QByteArray::fromHex("01112233445566"), 4);
            keys.SetVpuOwnerDevice(4, 3);
            read.SetKeySettings(keys);
        },
        206);
    // The spies begin while the result box waits, so they see only what accepting the result sets
    // off.
    QSignalSpy complete(&f.window, &MainWindow::RequestComplete);
    QSignalSpy tasks(&f.window, &MainWindow::RequestStartTask);
    QSignalSpy announced(&f.window, &MainWindow::RequestSetConfig);
    QSignalSpy typeChanged(&f.window, &MainWindow::ConnectedTypeChanged);

    Accept(f.Newest());
    LetBoxesClose();

    // The same object as before the read, now with the contents that were read.
    QCOMPARE(&f.window.Configuration(), working);
    QCOMPARE(working->GetDevice(3)->GetNetwork()->GetDevNum(), quint16(33));
    QVERIFY(working->HasDevice(3));
    const QVector<KeySettings::DeviceKeys> index = working->GetKeySettings()->BuildDeviceKeyIndex();
    // The key was at position 4 with owner device 3. Packing moves it to position 0, and the index
    // counts devices from 0, so it is found under 2.
    QCOMPARE(index[2].ownerPositions, QVector<quint16>{0});
    QCOMPARE(int(f.window.ConnectedType()), int(deviceConfiguration::FireConsole));
    QCOMPARE(f.window.ConnectedAddress(), quint16(0));
    // The mode switch shows the first listed subordinate device.
    QCOMPARE(f.window.SelectedDevice(), 3);
    QCOMPARE(f.window.Mode(), 2);
    QCOMPARE(int(f.window.PendingRequest()), 0);
    QCOMPARE(complete.count(), 1);
    QCOMPARE(complete.at(0).at(0).toInt(), int(statusLineWidget::ConnectVpu));
    // A finished connect also returns the engine to scanning, just as a refusal does.
    QCOMPARE(tasks.count(), 1);
    QCOMPARE(tasks.at(0).at(0).value<SerialPortK70::Task>(), SerialPortK70::ScanPort);
    QCOMPARE(announced.count(), 1);
    // For the console's own address, not the subordinate device it shows.
    QCOMPARE(announced.at(0).at(1).toInt(), 0);
    QCOMPARE(typeChanged.count(), 1);
    QVERIFY(f.window.findChild<QLabel*>("connectLabel")->text().startsWith("Статус подключения: "));
    QVERIFY(f.window.State().openBoxes.isEmpty());
}

void tst_MainWindowBoxes::staleResultChangesNothing()
{
    Fixture f(Shared());
    // The look of the idle window is recorded before the read, to be compared at the end.
    const QStringList idle = WindowLook(f.window);
    f.ConnectUpToTheResult(deviceConfiguration::FirePanel, 4,
                           [](Scenario& read) { read.GetDeviceConfiguration()->GetNetwork()->SetDevNum(12); });
    // Another request raised while the result waits: the box belongs to one no longer pending.
    f.window.StatusLineRequest(statusLineWidget::KeyRead, 4);
    QSignalSpy complete(&f.window, &MainWindow::RequestComplete);

    // The answer to an outdated box must have no effect. The window goes by the request that is
    // pending now, and that has become the key read.
    Escape(f.Newest());
    LetBoxesClose();

    // The read carried device number 12, so the 0 shows that nothing of it was taken over.
    QCOMPARE(f.window.Configuration().GetMainConfiguration()->GetNetwork()->GetDevNum(), quint16(0));
    QCOMPARE(f.window.Mode(), 0);
    QCOMPARE(f.window.ConnectedAddress(), quint16(0xAAAA));
    QCOMPARE(int(f.window.PendingRequest()), int(statusLineWidget::KeyRead));
    QCOMPARE(complete.count(), 0);
    QVERIFY(f.window.State().openBoxes.isEmpty());
    // The working configuration is the idle window's, whatever the stale read brought.
    const QStringList now = WindowLook(f.window);
    // Only the configuration lines are compared, because the pending key read may change others.
    // Lines are paired by position, so both recordings need the same number of them.
    for (int line = 0; line < idle.size(); ++line)
        if (idle[line].startsWith("configuration as"))
            QCOMPARE(now[line], idle[line]);
}

void tst_MainWindowBoxes::firmwareResultReturnsToIdle()
{
    Fixture f(Shared());
    f.AskFor(statusLineWidget::FirmwareUpdate, deviceConfiguration::PanelBootloader, 6);
    // The update goes through two boxes, confirmation and password, before the engine's end of the
    // scenario brings up the result.
    Accept(f.Newest());
    LetBoxesClose();
    WindowFixture::Accept(WindowFixture::FindBox(passwordHeader), "123456");
    WindowFixture::EndScenario(f.window, 6);
    QCOMPARE(f.window.State().openBoxes.size(), 1);
    QCOMPARE(Header(f.Newest()), QString("Операция завершена"));
    QCOMPARE(Text(f.Newest()), QString("Обновление ПО завершено успешно."));
    QSignalSpy complete(&f.window, &MainWindow::RequestComplete);
    QSignalSpy tasks(&f.window, &MainWindow::RequestStartTask);

    Accept(f.Newest());
    LetBoxesClose();

    QCOMPARE(f.window.Mode(), 0);
    // The mode is 0 again, yet the offline button stays off, unlike in a freshly built window.
    QVERIFY(!f.window.findChild<QPushButton*>("offlineBtn")->isEnabled());
    QCOMPARE(f.window.ConnectedAddress(), quint16(0xAAAA));
    QCOMPARE(complete.count(), 1);
    QCOMPARE(complete.at(0).at(1).toInt(), 6);
    QCOMPARE(tasks.count(), 1);
    // Scanning goes on with address 6, that of the updated device, whereas a declined request
    // starts it with 0.
    QCOMPARE(tasks.at(0).at(1).toInt(), 6);
    QCOMPARE(int(f.window.PendingRequest()), 0);
    QCOMPARE(f.window.State().pendingAddress, quint16(0));
}

void tst_MainWindowBoxes::portFailureClosesThePort_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QStringList>("clicks");
    // The order counts: the save has to come before the port is closed.
    QTest::newRow("accepted: save, then close") << true << QStringList{"saveBtn", "searchBtn"};
    QTest::newRow("declined: close only") << false << QStringList{"searchBtn"};
}

void tst_MainWindowBoxes::portFailureClosesThePort()
{
    QFETCH(bool, accept);
    QFETCH(QStringList, clicks);
    PortLists lists = NoPorts();
    // One port is listed because the window disables searchBtn when there is none, and a click on
    // a disabled button sends nothing.
    lists.portNames = [] { return QStringList{"COM1"}; };
    TestWindow window(nullptr, lists);
    window.SerialExchangeStartResult(QSerialPort::NoError, true, false);
    WindowFixture::Connect(window, deviceConfiguration::FirePanel, WindowFixture::someDevice,
                           WindowFixture::connectPassword);
    // The save that an accepted box starts ends at its file dialog, cancelled.
    FileNames cancelled;
    // An empty name is how a cancelled dialog answers. Replacing the dialog also keeps the save
    // from stopping the test in front of a real one.
    cancelled.saveName = [](QWidget*, const QString&, const QString&) { return QString(); };
    window.SetFileNames(cancelled);
    QStringList clicked;
    for (const char* name : {"saveBtn", "searchBtn"}) {
        // Records the buttons in the order they are clicked, including clicks that the window
        // makes itself. The name is captured by value, because the loop variable changes with each
        // pass.
        connect(window.findChild<QPushButton*>(name), &QPushButton::clicked, this,
                [&clicked, name] { clicked.append(name); });
    }
    window.SerialErrorOccured();

    if (accept)
        Accept(window.State().openBoxes.last());
    else
        Cancel(window.State().openBoxes.last());
    LetBoxesClose();

    QCOMPARE(clicked, clicks);
    QVERIFY(window.State().openBoxes.isEmpty());
}

void tst_MainWindowBoxes::destroyingTheWindowLeavesOpenBoxesUnanswered()
{
    auto* window = new TestWindow(nullptr, NoPorts());
    // The engine ends the read while the password box still waits.
    WindowFixture::PressConnect(*window, deviceConfiguration::FirePanel, 2);
    // Leaves two boxes open, the password box below and the result box above, so that both kinds
    // face the destruction.
    WindowFixture::EndScenario(*window, 2);
    QCOMPARE(window->State().openBoxes.size(), 2);
    QPointer<MessageBox> first(window->State().openBoxes.first());
    QPointer<MessageBox> last(window->State().openBoxes.last());
    QCOMPARE(Header(first), QString(passwordHeader));
    QCOMPARE(Header(last), QString(connectedHeader));
    int outcomes = 0;
    // One counter for three signals: whichever the window sent, the case would fail.
    connect(window, &MainWindow::RequestDeclined, this, [&outcomes] { ++outcomes; });
    connect(window, &MainWindow::RequestComplete, this, [&outcomes] { ++outcomes; });
    connect(window, &MainWindow::RequestStartTask, this, [&outcomes] { ++outcomes; });

    delete window;
    // Also removes boxes that were merely marked for deletion, so the pointers below are checked
    // at the latest moment.
    LetBoxesClose();

    QVERIFY(first.isNull());
    QVERIFY(last.isNull());
    // A dying box still sends its Decline. The window must not turn that into a declined request
    // or a new task while it is being destroyed itself.
    QCOMPARE(outcomes, 0);
}

void tst_MainWindowBoxes::passwordFieldsTakeSixCharacters_data()
{
    QTest::addColumn<bool>("statusLine");
    QTest::newRow("Авторизация") << false;
    QTest::newRow("Автоввод пароля") << true;
}

// The device takes six characters: a seventh typed would be cut off unseen and still connect.
void tst_MainWindowBoxes::passwordFieldsTakeSixCharacters()
{
    QFETCH(bool, statusLine);
    Fixture f(Shared());
    QSignalSpy handedOver(&f.window, &MainWindow::RequestUpdateScenario);
    // Typed key by key, as a user would. The seven digits all differ, so the text left over shows
    // that it was the last one, 9, that was refused; the field itself displays six asterisks.
    const auto type = [](QLineEdit* field) {
        QTest::keyClicks(field, "3582719");
        QCOMPARE(field->text(), QString("358271"));
        QCOMPARE(field->displayText(), QString(6, '*'));
    };
    if (statusLine) {
        // The status line takes input once the link is open.
        f.window.findChild<QPushButton*>("ethSearchButton")->click();
        // Reports the link as open, standing in for the engine's answer to the button click.
        f.window.SerialExchangeStartResult(QSerialPort::NoError, true, true);
        f.window.findChild<QCheckBox*>("autoPasswChBx")->setChecked(true);
        type(f.window.findChild<QLineEdit*>("passwordTxtBx"));
        // No box is answered in this branch: with the password in the status line, the connect
        // hands its scenario over at once.
        WindowFixture::PressConnect(f.window, deviceConfiguration::FirePanel, 5);
    } else {
        WindowFixture::PressConnect(f.window, deviceConfiguration::FirePanel, 5);
        QVERIFY(f.Newest());
        QCOMPARE(Header(f.Newest()), QString(passwordHeader));
        type(f.Newest()->findChild<QLineEdit*>("firstTxtBx"));
        Accept(f.Newest());
        LetBoxesClose();
    }

    const QList<ScenarioSnapshot> scenarios = HandedOver(handedOver);
    QVERIFY(!scenarios.isEmpty());
    // The last scenario is the connect's. It must carry the six characters that the field showed,
    // and no password may still be awaited.
    QVERIFY(!scenarios.last()->IsPasswordPending());
    QCOMPARE(scenarios.last()->GetPassword(), QString("358271"));
}

WINDOW_TEST_MAIN(tst_MainWindowBoxes)
#include "tst_MainWindowBoxes.moc"
