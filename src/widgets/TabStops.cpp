/*
 * Lists, finds and reorders Tab stops by walking the window's focus chain; the list is complete
 * before any widget is moved, so reordering cannot disturb the walk.
 */
#include "widgets/TabStops.h"

#include <QWidget>

QList<QWidget *> tabStopsWithin(QWidget *root)
{
    QList<QWidget *> found;
    for (QWidget *w = root->nextInFocusChain(); w != root && root->isAncestorOf(w); w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus)
            found.append(w);
    }
    return found;
}

void placeTabStopsAfter(QWidget *previous, QWidget *part)
{
    for (QWidget *stop : tabStopsWithin(part)) {
        QWidget::setTabOrder(previous, stop);
        previous = stop;
    }
}

QWidget *lastTabStopBefore(const QWidget *part)
{
    // The chain is a ring, so the walk must end at the window or at `part` itself.
    for (QWidget *w = part->previousInFocusChain(); w && w != part && w != part->window(); w = w->previousInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && !part->isAncestorOf(w))
            return w;
    }
    return nullptr;
}
