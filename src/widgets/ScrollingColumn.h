#pragma once
#include <QMargins>
#include <QString>
#include <functional>

class QScrollArea;
class QVBoxLayout;
class QWidget;

// A page that scrolls up and down as a whole: one column of blocks, centred, at most
// `maxWidth` wide. The column takes the width it is given (its blocks elide, wrap or scroll
// sideways) rather than holding the window wider. Object names are `name` followed by
// "Scroll", "Page" and "Column".
struct ScrollingColumn {
    QScrollArea *scroll = nullptr;
    QWidget *column = nullptr;
    QVBoxLayout *blocks = nullptr;

    ScrollingColumn(QWidget *page, const QString &name, int maxWidth, const QMargins &margins, int spacing,
                    bool alignTop = false);

    // Runs `arrange` when the width shown changes (the window, or the vertical scroll bar
    // coming or going), once the layouts have settled; a burst of resizes runs it once.
    void arrangeOnResize(std::function<void()> arrange) const;
};
