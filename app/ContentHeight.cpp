#include "app/ContentHeight.h"

#include <QEvent>
#include <QScrollArea>

ContentHeight::ContentHeight(QScrollArea* area, int mostPx) : QObject(area), area(area), most(mostPx)
{
    area->widget()->installEventFilter(this);
    area->viewport()->installEventFilter(this);
    Fit();
}

// A row shown, hidden or given another text asks its layout again; a wrapped text's height
// follows the width.
bool ContentHeight::eventFilter(QObject* watched, QEvent* event)
{
    // While the area is destroyed its content still asks for layouts; by then it is no scroll area.
    if (!qobject_cast<QScrollArea*>(parent()))
        return false;
    if (event->type() == QEvent::LayoutRequest || (watched == area->viewport() && event->type() == QEvent::Resize))
        Fit();
    return QObject::eventFilter(watched, event);
}

void ContentHeight::Fit()
{
    QWidget* content = area->widget();
    const int width = area->viewport()->width();
    const int needed = content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
    const int frame = area->height() - area->viewport()->height();
    area->setFixedHeight(qMin(needed, most) + frame);
}
