/*
 * Drives a main window through its own widgets and public calls, standing in for the user and,
 * where no engine is joined, for the engine too. A connect presses the row's button, accepts the
 * password box if one shows, runs the handed over scenario to its end and accepts the result box.
 * What the window sends meanwhile gathers in the spies and in handedOver until Forget empties
 * them. Boxes are looked up anew by header text at each step, because accepting one may delete it.
 */
#include "WindowFixture.h"

PortLists WindowFixture::Lists(const QString& port)
{
    PortLists lists;
    // The port is captured by value, since the list is asked for after this call has returned.
    lists.portNames = [port] { return QStringList{port}; };
    lists.hostAddresses = [] { return QStringList{"127.0.0.1"}; };
    return lists;
}

WindowFixture::WindowFixture(const PortLists& lists, bool withEngine)
    : window(nullptr, lists)
{
    if (withEngine)
        return;
    QObject::connect(&window, &MainWindow::RequestUpdateScenario, [this](const ScenarioSnapshot& data) {
        // The entry is appended empty and filled in place, so the scenario that stays in the list
        // is the one that adopts the snapshot.
        handedOver.append(Scenario());
        handedOver.last().AdoptSnapshot(data);
    });
}

WindowFixture::~WindowFixture()
{
    // Both steps run while the window is still alive, as members are destroyed only after this
    // body.
    CloseBoxes();
    DropPendingEvents();
}

void WindowFixture::CloseBoxesOf(MainWindow& window)
{
    // A box can be listed twice, as one of the window's own and as a top-level widget, or go with
    // its owner. The QPointer is null by then, and deleting null does nothing.
    QList<QPointer<MessageBox>> boxes;
    for (MessageBox* box : window.State().openBoxes) {
        QObject::disconnect(box, &MessageBox::SendData, &window, nullptr);
        QObject::disconnect(box, &MessageBox::Decline, &window, nullptr);
        boxes.append(box);
    }
    // A box may own another top-level box: deleting it takes that one too.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<MessageBox*>(widget))
            boxes.append(box);
    for (const QPointer<MessageBox>& box : qAsConst(boxes))
        delete box.data();
}

void WindowFixture::SetMode(int type, int mode)
{
    if (mode == MainWindow::ModeConnected && window.Mode() == mode && window.ConnectedType() == type)
        return;
    // A console is connected at address 0, a device of another type at someDevice, which is 1.
    if (mode == MainWindow::ModeOffline)
        StartOffline(window, type);
    else if (mode == MainWindow::ModeConnected)
        Connect(window, type, deviceConfiguration::IsConsole(type) ? 0 : someDevice, connectPassword);
    else
        window.SetMode(mode, false);
    Forget();
}

void WindowFixture::ReadFrom(int type, quint16 address, const QString& password)
{
    if (address == noDevice)
        return;
    Connect(window, type, address, password);
    Forget();
}

void WindowFixture::StartOffline(MainWindow& window, int type)
{
    window.findChild<QPushButton*>("offlineBtn")->click();
    MessageBox* box = FindBox("Предварительная настройка");
    QVERIFY(box);
    box->findChild<QComboBox*>("firstCmBx")->setCurrentIndex(OfflineWindow::ChoiceOf(type));
    box->findChild<QPushButton*>("applyBtn")->click();
    // No event loop runs between these steps, so a box left to be deleted later is deleted here
    // and the next FindBox cannot meet it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void WindowFixture::Connect(MainWindow& window, int type, quint16 address, const QString& password, quint16 version,
                            const std::function<void(Scenario&)>& shape)
{
    PressConnect(window, type, address, version);
    // The password box is optional, while the result box below is required.
    if (MessageBox* box = FindBox("Авторизация"))
        Accept(box, password);
    EndScenario(window, address, shape);
    MessageBox* result = FindBox("Соединение установлено");
    QVERIFY(result);
    Accept(result);
}

void WindowFixture::PressConnect(MainWindow& window, int type, quint16 address, quint16 version)
{
    // The device must be listed and its type known before its row's button is pressed.
    window.SerialDeviceFounded(address);
    window.SerialInfoRecieved(InfoAnswer(address, quint16(type), version), address);
    QMetaObject::invokeMethod(window.findChild<statusLineWidget*>("statusLine"), "GetConnect", Q_ARG(int, address));
}

void WindowFixture::EndScenario(MainWindow& window, quint16 address, const std::function<void(Scenario&)>& shape)
{
    // The work is done on a copy; the window gets the outcome only through the snapshot below.
    Scenario done = *window.State().scenario;
    while (done.HasCurrentCommand())
        done.NextCommand();
    const systemConfiguration& working = window.Configuration();
    done.SetSystemConfiguration(working);
    done.SetDeviceConfiguration(*working.GetMainConfiguration());
    done.SetKeySettings(*working.GetKeySettings());
    // The shape comes after the three settings, so that they do not overwrite its changes.
    if (shape)
        shape(done);
    // The snapshot goes in before the empty answer, so the finished scenario is already there when
    // the answer arrives.
    window.SerialChangeScenario(done.Snapshot());
    window.PortRequestAnswer(Host(), address, 0);
}

void WindowFixture::Forget()
{
    tasks.clear();
    declined.clear();
    completed.clear();
    handedOver.clear();
}

QPair<int, int> WindowFixture::LastTask() const
{
    // The pair (-1, -1) stands for no request since the last Forget.
    if (tasks.isEmpty())
        return {-1, -1};
    return {tasks.last().at(0).toInt(), tasks.last().at(1).toInt()};
}

QString WindowFixture::BoxText(QWidget* box)
{
    return box->findChild<QLabel*>("headerLabel")->text() + " / " + box->findChild<QLabel*>("infoLabel")->text();
}

QStringList WindowFixture::Boxes()
{
    QStringList texts;
    for (MessageBox* box : ShownBoxes())
        texts << BoxText(box);
    return texts;
}

MessageBox* WindowFixture::FindBox(const QString& header)
{
    for (MessageBox* box : ShownBoxes()) {
        if (box->findChild<QLabel*>("headerLabel")->text() == header)
            return box;
    }
    return nullptr;
}

void WindowFixture::Accept(MessageBox* box, const QString& password)
{
    // Both children are used unchecked, so a box passed here must have them. Without a password
    // the field is emptied.
    box->findChild<QLineEdit*>("firstTxtBx")->setText(password);
    box->findChild<QPushButton*>("applyBtn")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Host WindowFixture::InfoAnswer(quint16 address, quint16 type, quint16 version)
{
    // The low byte goes first: version 203, which is 0x00CB, becomes the bytes CB 00.
    const auto u16 = [](quint16 value) {
        QByteArray bytes;
        bytes.append(char(value & 0xFF)).append(char(value >> 8));
        return bytes;
    };
    Host answer;
    answer.SetItems({packetItem(address == 0 ? 7 : 24, u16(type)), packetItem(42, u16(version))});
    return answer;
}
