#include "WindowTestSupport.h"

void DropPendingEvents()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::removePostedEvents(nullptr);
}

TestWindow::~TestWindow()
{
    DropPendingEvents();
}

QList<MessageBox*> ShownBoxes()
{
    QList<MessageBox*> boxes;
    for (QWindow* shown : QGuiApplication::topLevelWindows()) {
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
