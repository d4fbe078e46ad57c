/*
 * Builds the main window for a device type and a size, fills it with devices and measures the text
 * it shows against the room the style and layout leave. The test method sets the mode, shows the
 * window and hands its outermost tab widgets to a recursive walk, which opens the tabs one by one
 * and lets events settle before it collects. Collecting joins three checks for a widget: its own
 * text, its ancestors' bounds and its siblings. The findings gather in one string list passed by
 * reference, and the test fails if that list ends up non-empty.
 */
#include "app/DarkStyle.h"
#include "app/Program.h"
#include "app/statusLineWidget.h"

#include "WindowFixture.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QComboBox>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>

// No text of the window is cut: every label, button, check box, tab and combo item of every visible
// widget, on every tab the mode enables (nested tab widgets included), fits the room its widget
// gives it and lies inside what its parents show, at the smallest and at a large window size.
// Pages need no entry here: whatever they show is walked.
class tst_TextFit : public QObject
{
    Q_OBJECT

private:
    // Text as wide as its room can still lose a pixel to rounding.
    static constexpr int tolerancePx = 1;

    // The width as drawn, not as stored: the ampersand that marks a shortcut takes no room, tabs
    // are expanded, and text with line breaks counts as wide as its widest line.
    static int TextWidth(const QFontMetrics& metrics, const QString& text)
    {
        return metrics.size(Qt::TextShowMnemonic | Qt::TextExpandTabs, text).width();
    }

    // Where the widget's text or the one of its items does not fit: "needs N px, has M".
    static QStringList Cuts(QWidget* widget)
    {
        QStringList cuts;
        // A text that needs 101 px in a room of 100 passes, one that needs 102 is reported.
        const auto fit = [&cuts](const QString& text, int needed, int room) {
            if (needed > room + tolerancePx)
                cuts << QStringLiteral("\"%1\" needs %2 px, has %3").arg(text).arg(needed).arg(room);
        };
        const QFontMetrics metrics(widget->font());
        QStyle* style = widget->style();
        // The branches here and the ones in HasText have to name the same widget classes: Collect
        // passes over a widget HasText rejects, so a branch added here alone would not run.
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (label->text().isEmpty())
                return cuts;
            // The contents rectangle already leaves out the frame, but the label's own margin
            // still has to come off all four sides.
            const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
            // A wrapping label breaks its lines to fit the width, so a shortage shows in height:
            // the height its text takes at the present width is compared with the one it has.
            if (label->wordWrap()) {
                if (label->heightForWidth(label->width()) > label->height() + tolerancePx)
                    cuts << QStringLiteral("\"%1\" needs %2 px of height, has %3").arg(label->text()).arg(label->heightForWidth(label->width())).arg(label->height());
                return cuts;
            }
            int needed = TextWidth(metrics, label->text());
            // Markup would be measured as if its tags were printed, so rich text is laid out in a
            // document instead. AutoText labels go the same way when Qt would take their text for
            // markup.
            if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()))) {
                QTextDocument document;
                document.setDefaultFont(label->font());
                // A text document keeps a margin of its own by default, which would be added to
                // the needed width.
                document.setDocumentMargin(0);
                document.setHtml(label->text());
                // Rounded up, so that a width of 80.2 counts as 81 and a fraction is not lost.
                needed = qCeil(document.idealWidth());
            }
            // An indent below zero means that none was set, so it must not shorten the needed
            // width.
            fit(label->text(), needed + qMax(0, label->indent()), room.width());
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            if (button->text().isEmpty())
                return cuts;
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            option.icon = button->icon();
            option.iconSize = button->iconSize();
            // The style lays out check boxes and radio buttons with room for their indicator, so
            // they need their own sub-element; other buttons are measured as push buttons.
            QStyle::SubElement contents = QStyle::SE_PushButtonContents;
            if (qobject_cast<QCheckBox*>(button))
                contents = QStyle::SE_CheckBoxContents;
            else if (qobject_cast<QRadioButton*>(button))
                contents = QStyle::SE_RadioButtonContents;
            // An icon shares the contents rectangle with the text: a 16 px icon adds 20 px to what
            // the text needs.
            const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            fit(button->text(), TextWidth(metrics, button->text()) + icon, style->subElementRect(contents, &option, button).width());
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = combo->isEditable();
            option.frame = combo->hasFrame();
            option.subControls = QStyle::SC_All;
            const int room = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
            // All items are measured, not just the chosen one, since a user can choose any of
            // them. Their width is the plain advance, in which an ampersand counts as a character.
            for (int i = 0; i < combo->count(); ++i) {
                const int icon = combo->itemIcon(i).isNull() ? 0 : combo->iconSize().width() + 4;
                fit(combo->itemText(i), metrics.horizontalAdvance(combo->itemText(i)) + icon, room);
            }
        } else if (auto* bar = qobject_cast<QTabBar*>(widget)) {
            // The tab rectangle includes the style's horizontal padding, so the padding is added
            // to the text's side of the comparison.
            const int padding = style->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
            for (int i = 0; i < bar->count(); ++i)
                if (bar->isTabVisible(i))
                    fit(bar->tabText(i), TextWidth(metrics, bar->tabText(i)) + padding, bar->tabRect(i).width());
        }
        return cuts;
    }

    // A widget that reaches past a parent that shows it, up to the first that scrolls.
    static QString Clipped(QWidget* widget)
    {
        // The climb moves from parent to parent, but it is the original widget that is mapped into
        // each of them, so a cut by a distant ancestor is found as well. It ends at the window.
        for (QWidget* child = widget; child->parentWidget() && !child->isWindow(); child = child->parentWidget()) {
            QWidget* parent = child->parentWidget();
            // Inside a scroll area's viewport, lying outside the visible part is no cut, as
            // scrolling brings the widget into view. This test has to come before the bounds check
            // below.
            if (qobject_cast<QAbstractScrollArea*>(parent->parentWidget()) && parent == static_cast<QAbstractScrollArea*>(parent->parentWidget())->viewport())
                return QString();
            const QRect inParent(widget->mapTo(parent, QPoint(0, 0)), widget->size());
            // In a parent 100 px wide, a widget at x 90 with a width of 15 covers 90 to 104, past
            // the allowed 100, and is reported.
            if (!parent->rect().adjusted(-tolerancePx, -tolerancePx, tolerancePx, tolerancePx).contains(inParent))
                return QStringLiteral("reaches past %1 (%2 in %3x%4)")
                    .arg(parent->objectName(), QStringLiteral("%1,%2 %3x%4").arg(inParent.x()).arg(inParent.y()).arg(inParent.width()).arg(inParent.height()))
                    .arg(parent->width())
                    .arg(parent->height());
        }
        return QString();
    }

    // A widget with text that another one shown beside it covers.
    static QString Covered(QWidget* widget)
    {
        if (!widget->parentWidget())
            return QString();
        // Only geometry counts, not stacking order. The sibling is shrunk by a pixel on each side,
        // so neighbours that share one pixel column pass and an overlap of two is reported.
        for (QObject* object : widget->parentWidget()->children()) {
            auto* sibling = qobject_cast<QWidget*>(object);
            if (sibling && sibling != widget && sibling->isVisible() && !sibling->isWindow()
                && sibling->geometry().adjusted(tolerancePx, tolerancePx, -tolerancePx, -tolerancePx).intersects(widget->geometry()))
                return QStringLiteral("overlaps %1 %2").arg(sibling->metaObject()->className(), sibling->objectName());
        }
        return QString();
    }

    // Empty labels and buttons are left out of the bounds and overlap checks too. Combo boxes and
    // tab bars count even without items.
    static bool HasText(QWidget* widget)
    {
        if (auto* label = qobject_cast<QLabel*>(widget))
            return !label->text().isEmpty();
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            return !button->text().isEmpty();
        return qobject_cast<QComboBox*>(widget) || qobject_cast<QTabBar*>(widget);
    }

    // Every cut in the window as it is shown now.
    static void Collect(QWidget* window, const QString& where, QStringList& cuts)
    {
        // The whole window is searched, not just the open tab, so a cut outside the tabs is listed
        // again under each tab path. The duplicate check merges equal lines within one path.
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (!widget->isVisible() || !HasText(widget))
                continue;
            const QString name = QStringLiteral("%1: %2 %3 ").arg(where, widget->metaObject()->className(), widget->objectName());
            for (const QString& cut : Cuts(widget))
                if (!cuts.contains(name + cut))
                    cuts << name + cut;
            for (const QString& fault : {Clipped(widget), Covered(widget)})
                if (!fault.isEmpty() && !cuts.contains(name + fault))
                    cuts << name + fault;
        }
    }

    // The nearest tab widget above this one, or null for an outermost one. The search starts at
    // the parent, so a tab widget does not find itself.
    static QTabWidget* OuterTabs(QWidget* widget)
    {
        for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(parent))
                return tabs;
        return nullptr;
    }

    // Handling a layout or show event can post further ones, so the queue is run three times
    // before geometry is read.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Each tab that the user can open, and within it each tab of the tab widgets it holds.
    static void Walk(QWidget* window, QTabWidget* tabs, const QString& where, QStringList& cuts)
    {
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            // Visibility and sizes on the newly opened page are valid only after its pending
            // events have run, so this has to precede Collect.
            Settle();
            const QString tab = where + " / " + tabs->tabText(i);
            Collect(window, tab, cuts);
            // The search returns tab widgets at any depth. Taking those whose nearest outer one is
            // the current widget leaves deeper ones to the recursion, so they are not walked
            // twice. Paths grow as "window / A / B".
            for (QTabWidget* inner : tabs->widget(i)->findChildren<QTabWidget*>())
                if (inner->isVisible() && OuterTabs(inner) == tabs)
                    Walk(window, inner, tab, cuts);
        }
        // The tab that was open comes back, so the walk leaves the window as it found it.
        tabs->setCurrentIndex(shown);
        Settle();
    }

    // The status line's rows of found devices, as a scan over the bus shows them.
    static void ShowFoundDevices(MainWindow& window, int type)
    {
        auto* statusLine = window.findChild<statusLineWidget*>("statusLine");
        const bool console = deviceConfiguration::IsConsole(type);
        // A console gets a single row, itself at address 0. A panel gets two: itself at address 3
        // and a K35 panel at address 30.
        const QList<QPair<quint16, int>> devices = console ? QList<QPair<quint16, int>>{{0, type}}
                                                           : QList<QPair<quint16, int>>{{3, type}, {30, deviceConfiguration::K35Panel}};
        for (const auto& device : devices) {
            statusLine->DeviceFounded(device.first);
            statusLine->ShowDeviceInfo(WindowFixture::InfoAnswer(device.first, quint16(device.second), 203), device.first);
        }
    }

    // A console's address page with devices and panels added through its buttons, the last device
    // given an ID that every row then offers, and then no device chosen, as the tabs stood before.
    static void AddAddresses(MainWindow& window)
    {
        for (const char* name : {"addDevBtn", "addDevBtn", "addPiuBaseBtn", "addPiuAutBtn"}) {
            auto* button = window.findChild<QPushButton*>(name);
            // A disabled button is passed over, so the page may end up with fewer entries than
            // there are names in the list.
            if (button->isEnabled())
                button->click();
        }
        auto* id = window.findChild<QLineEdit*>("devIDTxtBx");
        // The field is emptied and the cursor put at its start, so that the 24 typed characters,
        // twelve pairs from 0a to 15, stand from the first position on.
        id->clear();
        id->setCursorPosition(0);
        QTest::keyClicks(id, "0a0b0c0d0e0f101112131415");
        window.findChild<QPushButton*>("changeDevBtn")->click();
        window.findChild<QComboBox*>("devCmBx")->setCurrentIndex(0);
    }

private slots:
    void initTestCase()
    {
        Program::RegisterTypes();
        qRegisterMetaType<statusLineWidget::RequestType>();
    }

    // Four device types by two sizes give eight rows, tagged like "fire panel, smallest".
    void nothingIsCut_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QSize>("size");
        const QList<QPair<const char*, int>> types{{"fire panel", deviceConfiguration::FirePanel},
                                                    {"K35 panel", deviceConfiguration::K35Panel},
                                                    {"fire console", deviceConfiguration::FireConsole},
                                                    {"security console", deviceConfiguration::SecurityConsole}};
        const QList<QPair<const char*, QSize>> sizes{{"smallest", QSize(1024, 768)}, {"large", QSize(1600, 900)}};
        for (const auto& type : types)
            for (const auto& size : sizes)
                QTest::addRow("%s, %s", type.first, size.first) << type.second << size.second;
    }

    void nothingIsCut()
    {
        QFETCH(int, type);
        QFETCH(QSize, size);
        WindowFixture f;
        MainWindow& window = f.window;
        f.SetMode(type, 2);
        ShowFoundDevices(window, type);
        if (deviceConfiguration::IsConsole(type))
            AddAddresses(window);
        window.resize(size);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Settle();
        // If the window's minimum size exceeded the requested one, the window would stay larger
        // and the row would measure the wrong size, so that fails here first.
        QCOMPARE(window.size(), size);

        QStringList cuts;
        QList<QTabWidget*> outer;
        // Nested tab widgets are left out because Walk reaches them from their outer one.
        for (QTabWidget* tabs : window.findChildren<QTabWidget*>())
            if (tabs->isVisible() && !OuterTabs(tabs))
                outer << tabs;
        if (outer.isEmpty())
            Collect(&window, "window", cuts);
        for (QTabWidget* tabs : outer)
            Walk(&window, tabs, "window", cuts);
        // The log gets the full list, while the failure message carries the count and the first
        // entry. On an empty list value(0) yields an empty string.
        for (const QString& cut : cuts)
            qWarning().noquote() << cut;
        QVERIFY2(cuts.isEmpty(), qPrintable(QStringLiteral("%1 texts cut, the first: %2").arg(cuts.size()).arg(cuts.value(0))));
    }
};

// The toolkit is prepared before the application object exists, and the style is set before the
// test creates a window, so its widgets are laid out and measured with it. The result of qExec
// becomes the exit code, non-zero on failures.
int main(int argc, char* argv[])
{
    Program::PrepareToolkit();
    QApplication application(argc, argv);
    QApplication::setStyle(new DarkStyle);
    tst_TextFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_TextFit.moc"
