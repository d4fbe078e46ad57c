/*
 * Runs the program's own window inside its frame, for tests that need it as shown on screen. The
 * constructor cuts the program's connections and makes both file name callbacks answer with path;
 * Open and Load work through that path, Connect and GoOffline through the shared fixture. Settle
 * lets posted work finish before sizes or boxes are compared.
 */
#include "ProgramWindow.h"

ProgramWindow::ProgramWindow()
    : program(WindowFixture::Lists())
    , window(program.Window())
{
    for (const QMetaObject::Connection& connection : program.Connections())
        QObject::disconnect(connection);
    window.SetFileNames({[this](QWidget*, const QString&, const QString&) { return path; },
                         [this](QWidget*, const QString&, const QString&) { return path; }});
}

ProgramWindow::~ProgramWindow()
{
    CloseBoxes();
    DropPendingEvents();
}

void ProgramWindow::Show(const QSize& size)
{
    QWidget& frame = program.Frame();
    program.ShowFrame(nullptr);
    frame.showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // The default QSize is invalid and means the frame's base size.
    if (size.isValid())
        return Resize(size);
    Settle();
    QCOMPARE(frame.size(), frame.baseSize());
}

void ProgramWindow::Resize(const QSize& size)
{
    QWidget& frame = program.Frame();
    frame.resize(size);
    Settle();
    QCOMPARE(frame.size(), size);
}

void ProgramWindow::Connect(int type, quint16 address, quint16 version, const systemConfiguration* held)
{
    // Holds the pointer, not a copy, and is passed on only when held is not null.
    const auto bring = [held](Scenario& read) {
        read.SetSystemConfiguration(*held);
        read.SetDeviceConfiguration(*held->GetMainConfiguration());
        read.SetKeySettings(*held->GetKeySettings());
    };
    WindowFixture::Connect(window, type, address, WindowFixture::connectPassword, version,
                           held ? std::function<void(Scenario&)>(bring) : nullptr);
    Settle();
}

void ProgramWindow::Open(const QString& file)
{
    path = file;
    window.findChild<QPushButton*>("loadBtn")->click();
    Settle();
}

void ProgramWindow::GoOffline(int type)
{
    WindowFixture::StartOffline(window, type);
    Settle();
}

void ProgramWindow::Load(systemConfiguration configuration)
{
    LoadThroughButton(window, path, configuration, window.ConnectedType());
    Settle();
    QCOMPARE(WindowFixture::Boxes(), QStringList{"Загрузка завершена / Конфигурация успешно загружена."});
    CloseBoxes();
}

void ProgramWindow::ShowFoundDevices(const QList<QPair<quint16, int>>& devices)
{
    auto* statusLine = window.findChild<statusLineWidget*>("statusLine");
    for (const auto& device : devices) {
        // The device is announced first, then its details are given for the same address.
        statusLine->DeviceFounded(device.first);
        statusLine->ShowDeviceInfo(WindowFixture::InfoAnswer(device.first, quint16(device.second), 203), device.first);
    }
}

void ProgramWindow::Settle()
{
    // Deferred deletes first, as processEvents may leave them waiting; then three rounds, since
    // handling one event can post another.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}
