#pragma once
#include <QList>

class QWidget;

// The widgets inside `root` that Tab stops at, in the window's focus order. A part made
// after its neighbours joins the end of that order; callers use this to put it back.
QList<QWidget *> tabStopsWithin(QWidget *root);

// The last Tab stop outside `part` before it, going back through the widgets made before it
// as far as its window (those made after it come round only after the window); none when
// there is none. A part made late is put back after it.
QWidget *lastTabStopBefore(const QWidget *part);

// Puts the Tab stops within `part` right after `previous`, in their own order: a part made
// late goes back to where it would have stood had it been made with its neighbours.
void placeTabStopsAfter(QWidget *previous, QWidget *part);
