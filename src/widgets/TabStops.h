#pragma once
#include <QList>

class QWidget;

// The widgets inside `root` that Tab stops at, in the window's focus order. A part made
// after its neighbours joins the end of that order; callers use this to put it back.
QList<QWidget *> tabStopsWithin(QWidget *root);
