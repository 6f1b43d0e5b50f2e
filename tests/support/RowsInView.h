#pragma once
#include "widgets/list/RecordTableView.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QTest>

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

// The page beside the drawer and under the top bar of a desk's window: 1366x768, the
// smallest every list is held to, and 1920x1080.
inline const QList<std::pair<const char *, QSize>> &deskPageSizes()
{
    static const QList<std::pair<const char *, QSize>> sizes{{"1366x768", QSize(1096, 678)}, {"1920x1080", QSize(1650, 990)}};
    return sizes;
}

// The rows of a check at each desk page size: a column `size` and, where pages are named,
// a column `page` naming each.
inline void deskPageRows(const QStringList &pages = {})
{
    if (!pages.isEmpty())
        QTest::addColumn<QString>("page");
    QTest::addColumn<QSize>("size");
    for (const auto &[name, size] : deskPageSizes()) {
        if (pages.isEmpty())
            QTest::newRow(name) << size;
        for (const QString &page : pages)
            QTest::addRow("%s, %s", qPrintable(page), name) << page << size;
    }
}

// Fails the running test unless `table`, once it holds its rows and is laid out, shows at
// least eight of them, and all its columns without scrolling sideways.
inline void verifyEightRowsInView(const RecordTableView *table)
{
    QVERIFY(table);
    QTRY_VERIFY(table->model()->rowCount() > 0 && table->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QTest::qWait(50);
    QVERIFY2(rowsInView(table) >= 8, qPrintable(QStringLiteral("%1 rows in view").arg(rowsInView(table))));
    QVERIFY2(table->horizontalScrollBar()->maximum() == 0,
             qPrintable(QStringLiteral("the columns are %1 px wider than the table's %2")
                            .arg(table->horizontalScrollBar()->maximum())
                            .arg(table->viewport()->width())));
}
