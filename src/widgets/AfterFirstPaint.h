#pragma once
#include <functional>

class QWidget;

// Runs `work` once `widget` has been painted for the first time (any widget when it is
// null), after that whole pass, so that work not needed for the first frame does not delay
// it. The work is dropped when the widget goes first.
void afterFirstPaint(QWidget *widget, std::function<void()> work);
