/*
 * Holds the steps the window tests share: clearing the event queue, bringing tabs and list entries
 * up, and finding the boxes on screen. The lookups go by visible title or object name, so they
 * depend on the texts and names in the forms.
 */
#include "WindowTestSupport.h"

#include "editors/ButtonMark.h"

#include <QTabWidget>

void DropPendingEvents()
{
    // Deferred deletes are sent first, because the removal below would discard them too and leave
    // their objects alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::removePostedEvents(nullptr);
}

bool MemberMarked(const QPushButton* button)
{
    return ButtonMark::Get(button) == QColor(29, 140, 16);
}

void ShowTab(MainWindow& window, const QString& title)
{
    auto* tabs = window.findChild<QTabWidget*>("tabWidget");
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) == title) {
            tabs->setCurrentIndex(i);
            return;
        }
    }
    // An unknown title ends the whole test program, not just the case.
    qFatal("no tab %s", qPrintable(title));
}

void ShowEntry(MainWindow& window, const QString& tab, const char* list, const QString& entry)
{
    ShowTab(window, tab);
    Choose(WindowChild<QComboBox>(window, list), entry);
}

TestWindow::~TestWindow()
{
    // This runs before the base class destroys the widgets, which is when the queue has to be
    // short.
    DropPendingEvents();
}

QList<MessageBox*> ShownBoxes()
{
    QList<MessageBox*> boxes;
    for (QWindow* shown : QGuiApplication::topLevelWindows()) {
        // The handle is checked before winId(), which would create a native window where there is
        // none.
        if (!shown->handle() || !shown->isVisible())
            continue;
        if (auto* box = qobject_cast<MessageBox*>(QWidget::find(shown->winId())); box && box->isVisible())
            boxes << box;
    }
    return boxes;
}

PortLists NoPorts()
{
    PortLists lists;
    lists.portNames = [] { return QStringList(); };
    lists.hostAddresses = [] { return QStringList(); };
    return lists;
}

void UseFormFont()
{
    constexpr int formFontPoints = 10;
    QFont font = QApplication::font();
    font.setPointSize(formFontPoints);
    QApplication::setFont(font);
}
