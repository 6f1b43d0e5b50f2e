#pragma once
#include "widgets/list/RecordTableView.h"

#include <QHeaderView>
#include <QScrollArea>

// How many of a table's rows a person sees at once: in the table's own viewport, or, for a
// table as tall as its rows inside a page that scrolls as a whole, in the page's viewport
// once what stands above the rows is scrolled past (the heading row stays counted).
inline int rowsInView(const RecordTableView *table)
{
    if (!table->model() || table->model()->rowCount() == 0 || table->rowHeight(0) <= 0)
        return 0;
    int height = table->viewport()->height();
    if (table->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff || table->height() >= table->horizontalHeader()->height()
                                                                                             + table->verticalHeader()->length()) {
        for (QWidget *up = table->parentWidget(); up; up = up->parentWidget()) {
            if (auto *page = qobject_cast<QScrollArea *>(up)) {
                height = std::max(height, page->viewport()->height() - table->horizontalHeader()->height());
                break;
            }
        }
    }
    return height / table->rowHeight(0);
}
