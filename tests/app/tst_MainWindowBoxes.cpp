#include "app/MainWindow.h"

#include "WindowFixture.h"
#include "WindowTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <utility>

namespace {

QStringList warnings;

// Queued types the meta-object system does not know and spies on nothing only warn at run time.
void CatchWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtDebugMsg && type != QtInfoMsg && (text.contains("QObject::") || text.contains("QSignalSpy")))
        warnings.append(text);
}

// A box closes by deleting itself later; its destructor's Decline arrives only then.
void LetBoxesClose()
{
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

void Accept(MessageBox* box)
{
    box->findChild<QPushButton*>("applyBtn")->click();
}

void Cancel(MessageBox* box)
{
    box->findChild<QPushButton*>("closBtn")->click();
}

void Escape(MessageBox* box)
{
    QTest::keyClick(box, Qt::Key_Escape);
}

// The scenarios a spy caught belong to the spy's owner.
QList<ScenarioSnapshot> HandedOver(const QSignalSpy& spy)
{
    QList<ScenarioSnapshot> scenarios;
    for (const QList<QVariant>& call : spy)
        scenarios.append(call.at(0).value<ScenarioSnapshot>());
    return scenarios;
}

}

class tst_MainWindowBoxes : public QObject
{
    Q_OBJECT

private:
    struct Fixture
    {
        Fixture() : window(nullptr, NoPorts()) {}
        MessageBox* Newest() { return window.State().openBoxes.isEmpty() ? nullptr : window.State().openBoxes.last(); }
        void Request(statusLineWidget::RequestType request, quint16 address)
        {
            window.pendingRequest = request;
            window.pendingAddress = address;
        }
        void UseStatusLinePassword(const QString& password)
        {
            window.findChild<QCheckBox*>("autoPasswChBx")->setChecked(true);
            window.findChild<QLineEdit*>("passwordTxtBx")->setText(password);
        }
        TestWindow window;
    };

private slots:
    void initTestCase();
    void cleanup();
    void typeChoiceStartsOfflineEditing_data();
    void typeChoiceStartsOfflineEditing();
    void offlineButtonEndsOfflineEditing();
    void confirmationHandsTheScenarioOverOnce_data();
    void confirmationHandsTheScenarioOverOnce();
    void decliningCancelsTheRequest_data();
    void decliningCancelsTheRequest();
    void onlyTheNewestBoxIsAnswered();
    void consoleResultTakesTheInstallation();
    void staleResultOnlyCopiesTheData();
    void firmwareResultReturnsToIdle();
    void portFailureClosesThePort_data();
    void portFailureClosesThePort();
    void destroyingTheWindowLeavesOpenBoxesUnanswered();
};

void tst_MainWindowBoxes::initTestCase()
{
    qRegisterMetaType<ScenarioSnapshot>();
    qRegisterMetaType<statusLineWidget::RequestType>();
    qRegisterMetaType<deviceConfiguration::Type>();
    qRegisterMetaType<SerialPortK70::Task>();
    qRegisterMetaType<SerialPortK70::ConfigStruct>();
    qInstallMessageHandler(CatchWarnings);
}

void tst_MainWindowBoxes::cleanup()
{
    LetBoxesClose();
    const QStringList caught = std::exchange(warnings, {});
    QVERIFY2(caught.isEmpty(), qPrintable(caught.join('\n')));
}

void tst_MainWindowBoxes::typeChoiceStartsOfflineEditing_data()
{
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
    Fixture f;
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
    QCOMPARE(main->GetDevResistor() == 1 && main->GetModuleResistor() == 1, mainResistors);
    for (quint16 slot = 0; slot < systemConfiguration::deviceSlots; ++slot) {
        const NetworkSettings* device = f.window.Configuration().GetDevice(slot)->GetNetwork();
        QCOMPARE(device->GetDevResistor() == 1 && device->GetModuleResistor() == 1, deviceResistors);
    }
}

void tst_MainWindowBoxes::offlineButtonEndsOfflineEditing()
{
    Fixture f;
    auto* offline = f.window.findChild<QPushButton*>("offlineBtn");
    offline->click();
    Escape(f.Newest());
    LetBoxesClose();
    QCOMPARE(f.window.Mode(), 0);
    QVERIFY(f.window.State().openBoxes.isEmpty());

    offline->click();
    Accept(f.Newest());
    LetBoxesClose();
    QCOMPARE(f.window.Mode(), 1);

    offline->click();
    QCOMPARE(f.window.Mode(), 0);
    QCOMPARE(int(f.window.ConnectedType()), 0);
    QCOMPARE(offline->toolTip(), QString("Оффлайн режим"));
    QVERIFY(f.window.State().openBoxes.isEmpty());
}

void tst_MainWindowBoxes::confirmationHandsTheScenarioOverOnce_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("request");
    QTest::addColumn<QString>("statusLinePassword");
    QTest::newRow("write, password typed in a box") << 7 << 15 << "";
    QTest::newRow("update, password typed in a box") << 11 << 41 << "";
    QTest::newRow("write, status-line password") << 7 << 18 << "654321";
    QTest::newRow("update, status-line password") << 11 << 42 << "654321";
}

void tst_MainWindowBoxes::confirmationHandsTheScenarioOverOnce()
{
    QFETCH(int, box);
    QFETCH(int, request);
    QFETCH(QString, statusLinePassword);
    Fixture f;
    if (!statusLinePassword.isEmpty())
        f.UseStatusLinePassword(statusLinePassword);
    f.Request(statusLineWidget::RequestType(request), 3);
    f.window.scenario->SetPasswordPending(true);
    QSignalSpy handedOver(&f.window, &MainWindow::RequestUpdateScenario);
    QSignalSpy declined(&f.window, &MainWindow::RequestDeclined);
    f.window.ShowQuery(MessageBox::BoxType(box));

    Accept(f.Newest());
    LetBoxesClose();
    QString password = statusLinePassword;
    if (statusLinePassword.isEmpty()) {
        QCOMPARE(handedOver.count(), 0);
        QCOMPARE(f.window.State().openBoxes.size(), 1);
        QCOMPARE(Header(f.Newest()), QString("Авторизация"));
        password = "123456";
        f.Newest()->findChild<QLineEdit*>("firstTxtBx")->setText(password);
        Accept(f.Newest());
        LetBoxesClose();
    }

    const QList<ScenarioSnapshot> scenarios = HandedOver(handedOver);
    QCOMPARE(scenarios.size(), 1);
    QCOMPARE(scenarios[0]->GetPassword(), password);
    QVERIFY(!scenarios[0]->IsPasswordPending());
    QVERIFY(scenarios[0].get() != f.window.scenario);
    QCOMPARE(declined.count(), 0);
    QVERIFY(f.window.State().openBoxes.isEmpty());
    QCOMPARE(int(f.window.PendingRequest()), request);
}

void tst_MainWindowBoxes::decliningCancelsTheRequest_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("request");
    QTest::addColumn<bool>("escape");
    QTest::addColumn<QString>("text");
    QTest::newRow("password of a connect, cancelled")
        << 5 << 4 << false << "Вы отменили запрос на подключение к устройству.";
    QTest::newRow("password of a connect, escaped")
        << 5 << 37 << true << "Вы отменили запрос на подключение к устройству.";
    QTest::newRow("password of a bootloader connect") << 5 << 39 << false << "";
    QTest::newRow("password of a write") << 5 << 17 << false << "Вы отменили запрос на запись программы.";
    QTest::newRow("write confirmation") << 7 << 16 << true << "Вы отменили запрос на запись программы.";
    QTest::newRow("update confirmation")
        << 11 << 42 << false << "Вы отменили запрос на обновление программного обеспечения.";
}

void tst_MainWindowBoxes::decliningCancelsTheRequest()
{
    QFETCH(int, box);
    QFETCH(int, request);
    QFETCH(bool, escape);
    QFETCH(QString, text);
    Fixture f;
    f.Request(statusLineWidget::RequestType(request), 5);
    QSignalSpy declined(&f.window, &MainWindow::RequestDeclined);
    QSignalSpy tasks(&f.window, &MainWindow::RequestStartTask);
    QSignalSpy handedOver(&f.window, &MainWindow::RequestUpdateScenario);
    f.window.ShowQuery(MessageBox::BoxType(box));

    if (escape)
        Escape(f.Newest());
    else
        Cancel(f.Newest());
    LetBoxesClose();

    if (text.isEmpty()) {
        QVERIFY(f.window.State().openBoxes.isEmpty());
    } else {
        QCOMPARE(f.window.State().openBoxes.size(), 1);
        QCOMPARE(Header(f.Newest()), QString("Запрос отменен"));
        QCOMPARE(Text(f.Newest()), text);
    }
    QCOMPARE(declined.count(), 1);
    QCOMPARE(declined.at(0).at(0).toInt(), request);
    QCOMPARE(tasks.count(), 1);
    QCOMPARE(tasks.at(0).at(0).value<SerialPortK70::Task>(), SerialPortK70::ScanPort);
    QCOMPARE(tasks.at(0).at(1).toInt(), 0);
    QCOMPARE(handedOver.count(), 0);
    QCOMPARE(int(f.window.PendingRequest()), 0);
    QCOMPARE(f.window.State().pendingAddress, quint16(0));
}

void tst_MainWindowBoxes::onlyTheNewestBoxIsAnswered()
{
    Fixture f;
    f.Request(statusLineWidget::ConnectFirePanel, 2);
    QSignalSpy handedOver(&f.window, &MainWindow::RequestUpdateScenario);
    QSignalSpy declined(&f.window, &MainWindow::RequestDeclined);
    f.window.ShowQuery(MessageBox::Authorization);
    MessageBox* password = f.Newest();
    f.window.ShowMessage(MessageBox::Information, "Потеря связи", "Связь с прибором 7 была потеряна.");

    Escape(f.Newest());
    LetBoxesClose();
    QCOMPARE(f.window.State().openBoxes.size(), 1);
    QCOMPARE(f.Newest(), password);
    QCOMPARE(declined.count(), 0);

    Accept(password);
    LetBoxesClose();
    QCOMPARE(HandedOver(handedOver).size(), 1);
    QCOMPARE(declined.count(), 0);
    QVERIFY(f.window.State().openBoxes.isEmpty());
}

void tst_MainWindowBoxes::consoleResultTakesTheInstallation()
{
    Fixture f;
    f.window.findChild<statusLineWidget*>("statusLine")
        ->StoreDeviceInfo(WindowFixture::InfoAnswer(0, deviceConfiguration::FireConsole, 206), 0);
    systemConfiguration* read = f.window.scenario->GetSystemConfiguration();
    read->GetDeviceMask().setBit(3);
    read->GetDevice(3)->GetNetwork()->SetDevNum(33);
    // A key of device slot 2 behind a gap: the taken keys are packed to the front.
    KeySettings keys;
    keys.SetVpuOwnerDevice(4, 3);
    f.window.scenario->SetKeySettings(keys);
    systemConfiguration* working = f.window.configuration;
    f.Request(statusLineWidget::ConnectVpu, 0);
    QSignalSpy complete(&f.window, &MainWindow::RequestComplete);
    QSignalSpy tasks(&f.window, &MainWindow::RequestStartTask);
    QSignalSpy announced(&f.window, &MainWindow::RequestSetConfig);
    QSignalSpy typeChanged(&f.window, &MainWindow::ConnectedTypeChanged);
    f.window.ShowMessage(MessageBox::RequestResult, "Соединение установлено", "Соединение с устройством установлено.");

    Accept(f.Newest());
    LetBoxesClose();

    QCOMPARE(f.window.configuration, working);
    QCOMPARE(working->GetDevice(3)->GetNetwork()->GetDevNum(), quint16(33));
    QVERIFY(working->HasDevice(3));
    const QVector<KeySettings::DeviceKeys> index = working->GetKeySettings()->BuildDeviceKeyIndex();
    QCOMPARE(index[2].ownerPositions, QVector<quint16>{0});
    QCOMPARE(int(f.window.ConnectedType()), int(deviceConfiguration::FireConsole));
    QCOMPARE(f.window.ConnectedAddress(), quint16(0));
    // The mode switch shows the first listed subordinate device.
    QCOMPARE(f.window.SelectedDevice(), 3);
    QCOMPARE(f.window.Mode(), 2);
    QCOMPARE(int(f.window.PendingRequest()), 0);
    QCOMPARE(complete.count(), 1);
    QCOMPARE(complete.at(0).at(0).toInt(), int(statusLineWidget::ConnectVpu));
    QCOMPARE(tasks.count(), 1);
    QCOMPARE(tasks.at(0).at(0).value<SerialPortK70::Task>(), SerialPortK70::ScanPort);
    QCOMPARE(announced.count(), 1);
    // For the console's own address, not the subordinate device it shows.
    QCOMPARE(announced.at(0).at(1).toInt(), 0);
    QCOMPARE(typeChanged.count(), 1);
    QVERIFY(f.window.findChild<QLabel*>("connectLabel")->text().startsWith("Статус подключения: "));
    QVERIFY(f.window.State().openBoxes.isEmpty());
}

void tst_MainWindowBoxes::staleResultOnlyCopiesTheData()
{
    Fixture f;
    f.window.scenario->GetDeviceConfiguration()->GetNetwork()->SetDevNum(12);
    f.Request(statusLineWidget::ConnectFirePanel, 4);
    f.window.ShowMessage(MessageBox::RequestResult, "Соединение установлено", "Соединение с устройством установлено.");
    f.Request(statusLineWidget::KeyRead, 4);
    QSignalSpy complete(&f.window, &MainWindow::RequestComplete);

    Escape(f.Newest());
    LetBoxesClose();

    QCOMPARE(f.window.Configuration().GetMainConfiguration()->GetNetwork()->GetDevNum(), quint16(12));
    QCOMPARE(f.window.Mode(), 0);
    QCOMPARE(f.window.ConnectedAddress(), quint16(0xAAAA));
    QCOMPARE(int(f.window.PendingRequest()), int(statusLineWidget::KeyRead));
    QCOMPARE(complete.count(), 0);
    QVERIFY(f.window.State().openBoxes.isEmpty());
}

void tst_MainWindowBoxes::firmwareResultReturnsToIdle()
{
    Fixture f;
    WindowFixture::Connect(f.window, deviceConfiguration::PanelBootloader, 6, WindowFixture::connectPassword);
    f.Request(statusLineWidget::FirmwareUpdate, 6);
    QSignalSpy complete(&f.window, &MainWindow::RequestComplete);
    QSignalSpy tasks(&f.window, &MainWindow::RequestStartTask);
    f.window.ShowMessage(MessageBox::RequestResult, "Операция завершена", "Обновление ПО завершено успешно.");

    Accept(f.Newest());
    LetBoxesClose();

    QCOMPARE(f.window.Mode(), 0);
    QVERIFY(!f.window.findChild<QPushButton*>("offlineBtn")->isEnabled());
    QCOMPARE(f.window.ConnectedAddress(), quint16(0xAAAA));
    QCOMPARE(complete.count(), 1);
    QCOMPARE(complete.at(0).at(1).toInt(), 6);
    QCOMPARE(tasks.count(), 1);
    QCOMPARE(tasks.at(0).at(1).toInt(), 6);
    QCOMPARE(int(f.window.PendingRequest()), 0);
    QCOMPARE(f.window.State().pendingAddress, quint16(0));
}

void tst_MainWindowBoxes::portFailureClosesThePort_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QStringList>("clicks");
    QTest::newRow("accepted: save, then close") << true << QStringList{"saveBtn", "searchBtn"};
    QTest::newRow("declined: close only") << false << QStringList{"searchBtn"};
}

void tst_MainWindowBoxes::portFailureClosesThePort()
{
    QFETCH(bool, accept);
    QFETCH(QStringList, clicks);
    PortLists lists = NoPorts();
    lists.portNames = [] { return QStringList{"COM1"}; };
    TestWindow window(nullptr, lists);
    window.SerialExchangeStartResult(QSerialPort::NoError, true, false);
    WindowFixture::Connect(window, deviceConfiguration::FirePanel, WindowFixture::someDevice,
                           WindowFixture::connectPassword);
    // The save that an accepted box starts ends at its file dialog, cancelled.
    FileNames cancelled;
    cancelled.saveName = [](QWidget*, const QString&, const QString&) { return QString(); };
    window.SetFileNames(cancelled);
    QStringList clicked;
    for (const char* name : {"saveBtn", "searchBtn"}) {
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
    window->pendingRequest = statusLineWidget::ConnectFirePanel;
    window->ShowQuery(MessageBox::Authorization);
    window->ShowMessage(MessageBox::RequestResult, "Соединение установлено", "Соединение с устройством установлено.");
    QPointer<MessageBox> first(window->messageBoxes.first());
    QPointer<MessageBox> last(window->messageBoxes.last());
    int outcomes = 0;
    connect(window, &MainWindow::RequestDeclined, this, [&outcomes] { ++outcomes; });
    connect(window, &MainWindow::RequestComplete, this, [&outcomes] { ++outcomes; });
    connect(window, &MainWindow::RequestStartTask, this, [&outcomes] { ++outcomes; });

    delete window;
    LetBoxesClose();

    QVERIFY(first.isNull());
    QVERIFY(last.isNull());
    QCOMPARE(outcomes, 0);
}

WINDOW_TEST_MAIN(tst_MainWindowBoxes)
#include "tst_MainWindowBoxes.moc"
