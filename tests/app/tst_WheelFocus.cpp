#include "ProgramTestMain.h"
#include "WindowOnDevice.h"

#include "app/WheelFocusFilter.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <QtTest/qtestspontaneevent.h>

namespace {

constexpr int consoleVersion = 201;
// One notch of a mouse wheel.
constexpr int notch = 120;

// What a box shows: its index or its text.
QString ValueOf(QWidget* box)
{
    if (auto* combo = qobject_cast<QComboBox*>(box))
        return QString::number(combo->currentIndex());
    return qobject_cast<QAbstractSpinBox*>(box)->text();
}

bool IsValueBox(QWidget* widget)
{
    return qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget);
}

QList<QWidget*> ValueBoxes(const QWidget& window)
{
    QList<QWidget*> boxes;
    for (QWidget* widget : window.findChildren<QWidget*>())
        if (qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget))
            boxes << widget;
    return boxes;
}

// The wheel over the box's centre; as the window system hands it over, it passes on to the parents
// that the box leaves it to.
void Roll(QWidget* box, int delta, bool fromWindowSystem = false)
{
    const QPointF centre = QRectF(box->rect()).center();
    QWheelEvent wheel(centre, box->mapToGlobal(centre.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    if (!fromWindowSystem) {
        QApplication::sendEvent(box, &wheel);
        return;
    }
    // Sending would clear the mark again.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(box, &wheel);
}

// A box on the tab shown whose page scrolls under it, and that scroll bar.
QPair<QWidget*, QScrollBar*> BoxOnAScrolledPage(const QWidget& window)
{
    for (QWidget* box : ValueBoxes(window)) {
        if (!box->isVisible() || !box->isEnabled())
            continue;
        for (QWidget* parent = box->parentWidget(); parent; parent = parent->parentWidget()) {
            auto* area = qobject_cast<QAbstractScrollArea*>(parent);
            if (!area || area->verticalScrollBar()->maximum() == 0)
                continue;
            const QRect inView(box->mapTo(area->viewport(), QPoint()), box->size());
            if (area->viewport()->rect().contains(inView))
                return {box, area->verticalScrollBar()};
            break;
        }
    }
    return {nullptr, nullptr};
}

}

// The mouse wheel over any value box of the window, with a read configuration on every tab.
class tst_WheelFocus : public QObject
{
    Q_OBJECT

private:
    static void Connect(WindowOnDevice& w, int type)
    {
        if (type == deviceConfiguration::FireConsole)
            w.AddSmallConsole(consoleAddress, consoleVersion);
        else
            w.AddFilledPanel(panelAddress);
        const quint16 address = type == deviceConfiguration::FireConsole ? consoleAddress : panelAddress;
        w.Open();
        QVERIFY(w.Found(address));
        QVERIFY(w.ConnectTo(address));
        if (type == deviceConfiguration::FireConsole)
            WindowChild<QComboBox>(w.f.window, "zoneDevCmBx")->setCurrentText("Прибор 4");
    }

    static int Version(int type) { return type == deviceConfiguration::FireConsole ? consoleVersion : filledPanelVersion; }

    static void ShowActive(QWidget& window)
    {
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    // The box before in the focus chain that Tab leaves for the box.
    static QWidget* TabbedFrom(QWidget* box)
    {
        for (QWidget* widget = box->previousInFocusChain(); widget != box; widget = widget->previousInFocusChain()) {
            if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled())
                return widget;
        }
        return nullptr;
    }

private slots:
    void wheelLeavesUnfocusedBoxes_data();
    void wheelLeavesUnfocusedBoxes();
    void wheelScrollsThePageUnderABox();
    void focusedBoxTakesTheWheel_data();
    void focusedBoxTakesTheWheel();
    void tabChangeArmsNoBox_data();
    void tabChangeArmsNoBox();
    void focusMovedOnFromAHiddenWidgetArmsNoBox();
};

void tst_WheelFocus::wheelLeavesUnfocusedBoxes_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("fire panel") << int(deviceConfiguration::FirePanel);
    QTest::newRow("fire console") << int(deviceConfiguration::FireConsole);
}

void tst_WheelFocus::wheelLeavesUnfocusedBoxes()
{
    QFETCH(int, type);
    WindowOnDevice w;
    Connect(w, type);
    MainWindow& window = w.f.window;
    const DeviceContent before = w.Content(type, Version(type));
    auto* tabs = WindowChild<QTabWidget>(window, "tabWidget");
    QStringList changed;
    for (int tab = 0; tab < tabs->count(); ++tab) {
        if (!tabs->isTabEnabled(tab))
            continue;
        tabs->setCurrentIndex(tab);
        for (QWidget* box : ValueBoxes(window)) {
            const QString value = ValueOf(box);
            Roll(box, -notch);
            Roll(box, -notch);
            Roll(box, notch);
            if (ValueOf(box) != value)
                changed << box->objectName();
        }
    }
    QCOMPARE(changed, QStringList());
    QCOMPARE(w.Content(type, Version(type)).DifferencesFrom(before), QStringList());
}

// A wheel as the window system hands it over passes the box by, gives it no focus and scrolls the page.
void tst_WheelFocus::wheelScrollsThePageUnderABox()
{
    WindowOnDevice w;
    Connect(w, deviceConfiguration::FirePanel);
    MainWindow& window = w.f.window;
    window.resize(1200, 700);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* tabs = WindowChild<QTabWidget>(window, "tabWidget");
    // A relay with a function opens the relay page's boxes; the page scrolls at this height.
    WindowChild<QComboBox>(window, "relayTypeCmBx")->setCurrentText("Реле управления");
    QPair<QWidget*, QScrollBar*> found{nullptr, nullptr};
    for (int tab = 0; tab < tabs->count() && !found.first; ++tab) {
        if (!tabs->isTabEnabled(tab))
            continue;
        tabs->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        found = BoxOnAScrolledPage(window);
    }
    QWidget* box = found.first;
    QVERIFY(box);
    const QString value = ValueOf(box);
    const int scrolled = found.second->value();
    Roll(box, -notch, true);
    QCOMPARE(ValueOf(box), value);
    QVERIFY(found.second->value() > scrolled);
    QVERIFY(!box->hasFocus());
}

void tst_WheelFocus::focusedBoxTakesTheWheel_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("mouse") << "mouse";
    QTest::newRow("Tab") << "Tab";
}

void tst_WheelFocus::focusedBoxTakesTheWheel()
{
    QFETCH(QString, way);
    WindowOnDevice w;
    Connect(w, deviceConfiguration::FirePanel);
    MainWindow& window = w.f.window;
    ShowActive(window);
    auto* tabs = WindowChild<QTabWidget>(window, "tabWidget");
    tabs->setCurrentWidget(WindowChild<QWidget>(window, "zoneTab"));
    auto* combo = WindowChild<QComboBox>(window, "zoneDevCmBx");
    for (QComboBox* candidate : tabs->currentWidget()->findChildren<QComboBox*>()) {
        if (candidate->isVisible() && candidate->isEnabled() && candidate->currentIndex() + 1 < candidate->count()) {
            combo = candidate;
            break;
        }
    }
    QVERIFY(combo && combo->isVisible());
    if (way == "mouse") {
        combo->setFocus(Qt::MouseFocusReason);
    } else {
        QWidget* before = TabbedFrom(combo);
        QVERIFY(before);
        before->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
    }
    QVERIFY(combo->hasFocus());
    const int index = combo->currentIndex();
    Roll(combo, -notch, true);
    QCOMPARE(combo->currentIndex(), index + 1);
}

void tst_WheelFocus::tabChangeArmsNoBox_data()
{
    wheelLeavesUnfocusedBoxes_data();
}

// The user works on the status page, then clicks each tab in turn: the toolkit hands the focus on to
// the new page's first box, and a wheel notch over it must change nothing.
void tst_WheelFocus::tabChangeArmsNoBox()
{
    QFETCH(int, type);
    WindowOnDevice w;
    Connect(w, type);
    MainWindow& window = w.f.window;
    ShowActive(window);
    const DeviceContent before = w.Content(type, Version(type));
    QTest::mouseClick(WindowChild<QLineEdit>(*w.StatusLine(), "passwordTxtBx"), Qt::LeftButton);
    QTabBar* bar = WindowChild<QTabWidget>(window, "tabWidget")->tabBar();
    QStringList focused;
    QStringList changed;
    for (int tab = 0; tab < bar->count(); ++tab) {
        if (!bar->isTabEnabled(tab))
            continue;
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
        QWidget* box = QApplication::focusWidget();
        if (!box || !IsValueBox(box))
            continue;
        focused << box->objectName();
        const QString value = ValueOf(box);
        Roll(box, -notch, true);
        if (ValueOf(box) != value)
            changed << box->objectName();
    }
    QVERIFY2(focused.contains("netModeCmBx"), qPrintable(focused.join(", ")));
    QCOMPARE(changed, QStringList());
    QCOMPARE(w.Content(type, Version(type)).DifferencesFrom(before), QStringList());
}

// Where the focused widget goes, the toolkit moves the focus on as Tab would, with no key pressed.
void tst_WheelFocus::focusMovedOnFromAHiddenWidgetArmsNoBox()
{
    WheelFocusFilter filter;
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* edit = new QLineEdit(&page);
    auto* combo = new QComboBox(&page);
    combo->addItems({"0", "1", "2"});
    layout->addWidget(edit);
    layout->addWidget(combo);
    ShowActive(page);
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->hide();
    QVERIFY(combo->hasFocus());
    Roll(combo, -notch, true);
    QCOMPARE(combo->currentIndex(), 0);
}

PROGRAM_WINDOW_TEST_MAIN(tst_WheelFocus)
#include "tst_WheelFocus.moc"
