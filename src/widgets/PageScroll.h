#pragma once
#include <QString>

class QScrollArea;
class QWidget;

// A page that scrolls up and down as a whole, never sideways: what stands above a list
// (totals, filters, tabs) scrolls away with its rows, which then have the window's height.
// The owner's layout holds only the scroll area; the page lays its blocks out on `page`.
// Object names are `name` followed by "Scroll" and "Page".
struct PageScroll {
    QScrollArea *scroll = nullptr;
    QWidget *page = nullptr;

    PageScroll(QWidget *owner, const QString &name);
};
