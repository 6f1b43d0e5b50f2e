#include "widgets/LayoutSettle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

void settleLayoutsAbove(QWidget *from)
{
    if (!from || !from->isVisible())
        return;
    for (QWidget *above = from->parentWidget(); above; above = above->parentWidget()) {
        QCoreApplication::sendPostedEvents(above, QEvent::LayoutRequest);
        // A scroll area shows or hides its scroll bars for the new size in a call it queues.
        QCoreApplication::sendPostedEvents(above, QEvent::MetaCall);
        if (above->isWindow())
            break;
    }
}
