#pragma once
#include <QMargins>
#include <QString>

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
};
