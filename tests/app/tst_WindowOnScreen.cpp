/*
 * Resizes the program's window to a screen size, connects it to a panel or a console, and feeds
 * the status line three found devices with their type, version and build. It then measures the
 * caption rectangles of the rows, delivers a state of the connected device and measures again. The
 * helpers at the top build the device answers and states as raw bytes and collect the rectangles.
 * Layout has to settle before each measurement, or the places read would be stale.
 */
#include "ProgramWindow.h"
#include "WindowTestSupport.h"

#include "model/deviceState.h"
#include "protocol/Host.h"
#include "protocol/ItemTypes.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

namespace {

// The widest caption a found row shows: a type name, a version and a build number.
constexpr quint32 wideBuild = 0xDDDDDDDD;

// Least significant byte first: 203 in two bytes becomes CB 00. The count must not exceed eight,
// since shifting a 64-bit value by 64 or more is undefined.
QByteArray Bytes(quint64 value, int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
    return bytes;
}

Host InfoAnswer(quint16 address, int type)
{
    // The type travels in a different item for address 0, the one the console case connects at,
    // than for the other addresses.
    Host answer;
    answer.SetItems({packetItem(address == 0 ? ItemTypes::deviceType : ItemTypes::selector, Bytes(quint64(type), 2)),
                     packetItem(ItemTypes::version, Bytes(203, 2)), packetItem(ItemTypes::build, Bytes(wideBuild, 4))});
    return answer;
}

// A panel's state with something in every counter and the battery and memory in fault.
deviceState PanelState()
{
    QByteArray block(40, '\0');
    block[32] = char(0xFF);
    // Bytes 36 to 38 each become 0x0F, which sets 12 of their 24 bits.
    block.replace(36, 3, Bytes(0x0F0F0F, 3));
    deviceState state;
    state.ParseStateBlock(block);
    // Each argument is six bytes, two three-byte masks joined. With the low byte first, 0x0000FF
    // sets the eight lowest bits of the first mask and 0x000003 the two lowest of the second.
    state.ParseGuardMasks(Bytes(0x0000FF, 3) + Bytes(0x000003, 3));
    state.ParseCallMasks(Bytes(0x0000F0, 3) + Bytes(0x000001, 3));
    state.SetLoopStates(QByteArray(24, char(5)));
    return state;
}

// Where each found row stands in the status page's viewport, from the row's caption.
QList<QRect> RowPlaces(statusLineWidget* line, QScrollArea* page)
{
    // The rectangles are in the viewport's coordinates and are not clipped to it, so a row
    // scrolled out of sight is still listed, with a place outside the viewport. Sorting by y puts
    // them in order from the top, whatever order the labels were created in.
    QList<QRect> places;
    for (QLabel* label : line->findChildren<QLabel*>())
        if (label->isVisibleTo(line) && (label->text().startsWith("Номер прибора") || label->text().startsWith("ВПУ-К70.")))
            places << QRect(label->mapTo(page->viewport(), QPoint()), label->size());
    std::sort(places.begin(), places.end(), [](const QRect& a, const QRect& b) { return a.y() < b.y(); });
    return places;
}

}

// The window as the program shows it on a screen of each size a user runs it on, the frame
// filling the screen: the frame fits, and the status page shows the devices found on the bus
// without being scrolled, each row in place while the connected device's states come in.
class tst_WindowOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void foundRowsShowAndStayPut_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("type");
        for (const QSize& screen : {QSize(1024, 768), QSize(1400, 768), QSize(1600, 900)})
            for (int type : {int(deviceConfiguration::FirePanel), int(deviceConfiguration::SecurityConsole)})
                QTest::addRow("%dx%d %s", screen.width(), screen.height(),
                              deviceConfiguration::IsConsole(type) ? "console" : "panel")
                    << screen << type;
    }

    void foundRowsShowAndStayPut()
    {
        QFETCH(QSize, screen);
        QFETCH(int, type);
        ProgramWindow w;
        w.Show();
        w.Resize(screen);
        QWidget& frame = w.program.Frame();
        // A widget does not shrink below its minimum size, so contents too tall for the screen
        // show up here as a frame higher than was asked for.
        QVERIFY2(frame.height() <= screen.height(), qPrintable(QStringLiteral("the frame is %1 px high").arg(frame.height())));

        const bool console = deviceConfiguration::IsConsole(type);
        const quint16 address = console ? 0 : 3;
        w.Connect(type, address);
        const QList<QPair<quint16, int>> devices =
            console ? QList<QPair<quint16, int>>{{1, deviceConfiguration::FirePanel}, {2, deviceConfiguration::SecurityPanel},
                                                 {30, deviceConfiguration::K35Panel}}
                    : QList<QPair<quint16, int>>{{7, deviceConfiguration::SecurityPanel}, {30, deviceConfiguration::K35Panel},
                                                 {31, deviceConfiguration::CombinedPanel}};
        auto* line = WindowChild<statusLineWidget>(w.window, "statusLine");
        for (const auto& device : devices)
            line->DeviceFounded(device.first);
        // The connected device gets its answer too, though it is not among the devices announced
        // as found above.
        for (const auto& device : devices + QList<QPair<quint16, int>>{{address, type}})
            line->StoreDeviceInfo(InfoAnswer(device.first, device.second), device.first);
        auto* tabs = WindowChild<QTabWidget>(w.window, "tabWidget");
        tabs->setCurrentWidget(tabs->findChild<QWidget*>("statusTab"));
        ProgramWindow::Settle();

        auto* page = WindowChild<QScrollArea>(w.window, "statusScrollArea");
        auto* list = WindowChild<QScrollArea>(w.window, "foundedScrollArea");
        QCOMPARE(page->verticalScrollBar()->value(), 0);
        const QList<QRect> before = RowPlaces(line, page);
        // The loop below indexes the first three rectangles, so fewer rows must stop the case
        // here.
        QVERIFY(before.size() >= 3);
        // The found rows sit in a scroll area inside the page's own scroll area. Mapping the inner
        // viewport into the outer one lets the two be intersected, and a row counts as shown only
        // if it lies whole within both.
        const QRect listShown(list->viewport()->mapTo(page->viewport(), QPoint()), list->viewport()->size());
        for (int i = 0; i < 3; ++i) {
            const QRect shown = page->viewport()->rect() & listShown;
            QVERIFY2(shown.contains(before[i]), qPrintable(QStringLiteral("row %1 at %2,%3 %4x%5 is not shown whole").arg(i + 1)
                                                                .arg(before[i].x()).arg(before[i].y())
                                                                .arg(before[i].width()).arg(before[i].height())));
        }
        QVERIFY2(!list->horizontalScrollBar()->isVisible(), "the found rows scroll sideways");

        if (console)
            w.window.SerialMonitoringVpuStateRecieved(QByteArray(24, char(7)), deviceConfiguration::Type(type));
        else
            w.window.StateChanged(PanelState(), address);
        ProgramWindow::Settle();
        // Compares position, size and number of rows exactly, so a state text that grows and
        // pushes the list by even one pixel fails.
        QCOMPARE(RowPlaces(line, page), before);
    }
};

PROGRAM_WINDOW_TEST_MAIN(tst_WindowOnScreen)
#include "tst_WindowOnScreen.moc"
