#pragma once
#include "config/AppTheme.h"

#include <QColor>
#include <QString>
#include <functional>

class QToolButton;
class QWidget;

// The close box of a form, dialog or sheet: an "x" read and shown as "Close", passed over
// by the first focus, that does `close` when pressed. One box for every kind of window;
// each gives its size and the ink that reads on its heading.
class CloseBox {
public:
    CloseBox() = delete;

    struct Look {
        // The square's side; 0 leaves the box as large as its icon, flat until pointed at.
        int side = 0;
        int iconSide = 20;
        QColor ink = AppTheme::inkSecondary;
    };

    static QToolButton *make(QWidget *parent, const QString &objectName, const Look &look, std::function<void()> close);
};
