/*
 * Drives the table pagination bar and the label that shortens its text through Qt Test, using real
 * widgets, synthetic clicks and key presses. The page list is first checked as plain numbers, then
 * the same patterns are read back from the buttons on screen, so a fault in the list can be told
 * from a fault in drawing it. Later tests cover page requests, keyboard focus, tab order and
 * layout at narrow widths. Child widgets are found by object name, which makes those names part of
 * what the tests hold fixed. Each test builds its own widgets, so none depends on another having
 * run.
 */
#include "widgets/ElidedLabel.h"
#include "widgets/TablePaginationBar.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// "1 2 ... 10" from the page list.
QString pagesText(const QList<int> &items)
{
    QStringList parts;
    // The gap marker is an int in the same list as the page numbers, so it has to be compared
    // before the conversion, or it would print as a number.
    for (int item : items)
        parts << (item == TablePaginationBar::ellipsis ? QStringLiteral("...") : QString::number(item));
    return parts.join(QLatin1Char(' '));
}

// What the bar shows between Prev and Next, in order.
QString shownPages(const TablePaginationBar &bar)
{
    QStringList parts;
    // findChildren gives no promise of left-to-right order, so the matches are collected first and
    // sorted by position below.
    QList<QWidget *> widgets;
    for (QWidget *w : bar.findChildren<QWidget *>()) {
        // isVisibleTo asks whether the widget would show if the bar did, which drops buttons the
        // bar keeps hidden. The name prefixes leave out Prev, Next, the range and the chip.
        if (w->isVisibleTo(&bar) && (w->objectName().startsWith("pagerPage") || w->objectName().startsWith("pagerEllipsis")))
            widgets << w;
    }
    // Positions are mapped into the bar's coordinates so that widgets with different parents still
    // compare correctly. They mean something only once the layout has run, which is why callers
    // show the bar and wait first.
    std::sort(widgets.begin(), widgets.end(), [&bar](QWidget *a, QWidget *b) {
        return a->mapTo(&bar, QPoint()).x() < b->mapTo(&bar, QPoint()).x();
    });
    for (QWidget *w : widgets) {
        if (auto *button = qobject_cast<QPushButton *>(w))
            parts << button->text();
        else if (auto *label = qobject_cast<QLabel *>(w))
            parts << label->text();
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

// Qt Test finds the private slots by name: a slot ending in _data fills a table, and the slot with
// the same name less that ending runs once for each row. Column names in addColumn and QFETCH must
// match exactly.
class TestUiPager : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pageList_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one page") << 1 << 1 << "1";
        // Page 4 of 7 would read "1 ... 3 4 5 ... 7" if shortened, so this row pins the limit
        // below which the whole list is shown. The next row, with 8 pages, is the first that is
        // cut.
        QTest::newRow("seven pages, no ellipsis") << 7 << 4 << "1 2 3 4 5 6 7";
        QTest::newRow("eight pages, first") << 8 << 1 << "1 2 ... 8";
        QTest::newRow("ten, first") << 10 << 1 << "1 2 ... 10";
        QTest::newRow("ten, second") << 10 << 2 << "1 2 3 ... 10";
        // The list keeps the first page, the last page and the current one with its neighbours.
        // Here the neighbours 2 to 4 touch page 1, so no gap is left on that side.
        QTest::newRow("ten, third") << 10 << 3 << "1 2 3 4 ... 10";
        // Neighbours 3 to 5 leave only page 2 out, and the ellipsis still stands in for that
        // single page. Page 7 mirrors this at the other end, where only page 9 is left out.
        QTest::newRow("ten, fourth") << 10 << 4 << "1 ... 3 4 5 ... 10";
        QTest::newRow("ten, seventh") << 10 << 7 << "1 ... 6 7 8 ... 10";
        QTest::newRow("ten, eighth") << 10 << 8 << "1 ... 7 8 9 10";
        QTest::newRow("ten, ninth") << 10 << 9 << "1 ... 8 9 10";
        QTest::newRow("ten, last") << 10 << 10 << "1 ... 9 10";
        QTest::newRow("hundred, middle") << 100 << 50 << "1 ... 49 50 51 ... 100";
    }
    void pageList()
    {
        QFETCH(int, count);
        QFETCH(int, page);
        QFETCH(QString, expected);
        QCOMPARE(pagesText(TablePaginationBar::pageItems(count, page)), expected);
    }

    void rangeAndButtons_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("range");
        QTest::addColumn<QString>("pages");
        QTest::addColumn<bool>("prevEnabled");
        QTest::addColumn<bool>("nextEnabled");
        // With no rows there is still a page 1 to draw, and both arrows are off.
        QTest::newRow("empty list") << 0 << 1 << "No entries found" << "1" << false << false;
        QTest::newRow("exactly one page") << 50 << 1 << "Showing 1 to 50 of 50 entries" << "1" << false << false;
        // The end of the range is capped by the total: page 2 would run from 51 to 100, but only
        // 51 rows exist.
        QTest::newRow("one row on page two") << 51 << 2 << "Showing 51 to 51 of 51 entries" << "1 2" << true << false;
        QTest::newRow("seven pages") << 350 << 1 << "Showing 1 to 50 of 350 entries" << "1 2 3 4 5 6 7" << false << true;
        QTest::newRow("eight pages") << 400 << 1 << "Showing 1 to 50 of 400 entries" << "1 2 ... 8" << false << true;
        // 480 rows at 50 a page need 10 pages, the last one partly filled. Page 4 starts after 3 *
        // 50 rows, so it covers 151 to 200.
        QTest::newRow("middle of ten") << 480 << 4 << "Showing 151 to 200 of 480 entries" << "1 ... 3 4 5 ... 10" << true << true;
    }
    void rangeAndButtons()
    {
        QFETCH(int, total);
        QFETCH(int, page);
        QFETCH(QString, range);
        QFETCH(QString, pages);
        QFETCH(bool, prevEnabled);
        QFETCH(bool, nextEnabled);
        TablePaginationBar bar;
        bar.resize(900, 60);
        bar.setState(total, page);
        bar.show();
        // Waiting for exposure lets the layout place the buttons, whose x positions shownPages
        // reads.
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QCOMPARE(bar.findChild<ElidedLabel *>("pagerRange")->text(), range);
        QCOMPARE(bar.findChild<QLabel *>("pagerChip")->text(), QStringLiteral("Max 50 / page"));
        QCOMPARE(shownPages(bar), pages);
        QCOMPARE(bar.findChild<QPushButton *>("pagerPrev")->isEnabled(), prevEnabled);
        QCOMPARE(bar.findChild<QPushButton *>("pagerNext")->isEnabled(), nextEnabled);
    }

    // The bar only asks; the list moves it. A tap on the current page asks again.
    void pagingSignals()
    {
        TablePaginationBar bar;
        bar.resize(900, 60);
        bar.setState(480, 4);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // The spy is attached after setState, so it counts only what the clicks below cause.
        QSignalSpy asked(&bar, &TablePaginationBar::pageChanged);

        // Nothing is connected to move the bar yet, so it stays on page 4 throughout. Next
        // therefore asks for 5, and Prev then asks for 3, not 4.
        QTest::mouseClick(bar.findChild<QPushButton *>("pagerNext"), Qt::LeftButton);
        QTest::mouseClick(bar.findChild<QPushButton *>("pagerPrev"), Qt::LeftButton);
        QTest::mouseClick(bar.findChild<QPushButton *>("pagerPage10"), Qt::LeftButton);
        QTest::mouseClick(bar.findChild<QPushButton *>("pagerPage4"), Qt::LeftButton);
        QCOMPARE(asked.count(), 4);
        QCOMPARE(asked.at(0).at(0).toInt(), 5);
        QCOMPARE(asked.at(1).at(0).toInt(), 3);
        QCOMPARE(asked.at(2).at(0).toInt(), 10);
        QCOMPARE(asked.at(3).at(0).toInt(), 4);
        QCOMPARE(bar.currentPage(), 4);

        // A list that follows the request from inside the signal: the pressed button is
        // relabelled under the press without harm, and the new page is drawn.
        connect(&bar, &TablePaginationBar::pageChanged, &bar, &TablePaginationBar::setCurrentPage);
        QTest::mouseClick(bar.findChild<QPushButton *>("pagerPage10"), Qt::LeftButton);
        QCOMPARE(bar.currentPage(), 10);
        QCOMPARE(shownPages(bar), QStringLiteral("1 ... 9 10"));
        // Page 10 is the last one, so Next must be off, and the click on it below must leave the
        // page alone.
        QVERIFY(!bar.findChild<QPushButton *>("pagerNext")->isEnabled());
        QTest::mouseClick(bar.findChild<QPushButton *>("pagerNext"), Qt::LeftButton);
        QCOMPARE(bar.currentPage(), 10);
    }

    // Space on a page button moves there; the buttons are relabelled for the new page and
    // the keyboard focus stays on the page it pressed, whichever button now shows it. Only
    // the current page's button says so to a screen reader.
    void keyboardFollowsThePage_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("pressed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("first to second") << 1 << 2 << QStringLiteral("1 2 3 ... 10");
        QTest::newRow("middle, one on") << 4 << 5 << QStringLiteral("1 ... 4 5 6 ... 10");
        // Going from 4 to 3 turns "1 ... 3 4 5 ... 10" into "1 2 3 4 ... 10". Page 3 moves from
        // the second button in the row to the third, so focus has to follow the page and not the
        // position.
        QTest::newRow("ellipsis goes") << 4 << 3 << QStringLiteral("1 2 3 4 ... 10");
        // The row shrinks from five page buttons to three, so focus must not be left on one that
        // gets hidden.
        QTest::newRow("to the last") << 5 << 10 << QStringLiteral("1 ... 9 10");
        QTest::newRow("back to the first") << 9 << 1 << QStringLiteral("1 2 ... 10");
    }
    void keyboardFollowsThePage()
    {
        QFETCH(int, start);
        QFETCH(int, pressed);
        QFETCH(QString, shown);
        TablePaginationBar bar;
        bar.resize(900, 60);
        bar.setState(480, start);
        connect(&bar, &TablePaginationBar::pageChanged, &bar, &TablePaginationBar::setCurrentPage);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // QApplication::focusWidget reports a widget only while its window is active, so the focus
        // checks below need this.
        QApplication::setActiveWindow(&bar);
        // The pressed page must be among those shown for the start page, or there is no button to
        // find.
        auto *button = bar.findChild<QPushButton *>(QStringLiteral("pagerPage%1").arg(pressed));
        QVERIFY(button);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);

        QCOMPARE(bar.currentPage(), pressed);
        QCOMPARE(shownPages(bar), shown);
        // Focus is looked up afresh because the button pressed above may show a different page by
        // now.
        auto *focused = qobject_cast<QPushButton *>(QApplication::focusWidget());
        QVERIFY(focused);
        QCOMPARE(focused->objectName(), QStringLiteral("pagerPage%1").arg(pressed));
        for (QPushButton *b : bar.findChildren<QPushButton *>()) {
            if (!b->isVisibleTo(&bar) || !b->objectName().startsWith(QStringLiteral("pagerPage")))
                continue;
            const bool current = b->text() == QString::number(pressed);
            QCOMPARE(b->accessibleName(), QStringLiteral("Page %1").arg(b->text()));
            QCOMPARE(b->accessibleDescription(), current ? QStringLiteral("Current page") : QString());
            QCOMPARE(b->property("pager").toString(), current ? QStringLiteral("current") : QStringLiteral("page"));
        }
    }

    // A list that grows after the bar was made: Tab goes from Next through the page
    // buttons in their order, before anything made after the bar.
    void tabWalksThePagesAfterGrowth_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("walk");
        QTest::newRow("one page to ten") << 50 << 480 << 1 << QStringLiteral("pagerPage1 pagerPage2 pagerPage10 after");
        QTest::newRow("empty to three") << 0 << 150 << 1 << QStringLiteral("pagerPage1 pagerPage2 pagerPage3 after");
        // The ellipses between 1 and 4 and between 6 and 10 are not stops on the walk.
        QTest::newRow("two to the middle of ten") << 100 << 480 << 5
                                                  << QStringLiteral("pagerPage1 pagerPage4 pagerPage5 pagerPage6 pagerPage10 after");
    }
    void tabWalksThePagesAfterGrowth()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(int, page);
        QFETCH(QString, walk);
        QWidget holder;
        auto *column = new QVBoxLayout(&holder);
        auto *bar = new TablePaginationBar(&holder);
        bar->setState(before, 1);
        column->addWidget(bar);
        // Made after the bar, this button follows it in the window's tab chain. Qt appends new
        // widgets to the end of that chain, so page buttons created later would come after this
        // one unless the bar puts them in order.
        auto *later = new QPushButton(QStringLiteral("After"), &holder);
        later->setObjectName(QStringLiteral("after"));
        column->addWidget(later);
        holder.resize(900, 140);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        QApplication::setActiveWindow(&holder);
        bar->setState(after, page);

        auto *next = bar->findChild<QPushButton *>(QStringLiteral("pagerNext"));
        next->setFocus();
        QStringList visited;
        // The walk holds one more name than it has spaces, so four names mean four Tab presses,
        // each sent to whichever widget has focus at that moment.
        for (int i = 0; i < walk.count(QLatin1Char(' ')) + 1; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited.join(QLatin1Char(' ')), walk);
    }

    void stacksBelow600()
    {
        QWidget holder;
        auto *bar = new TablePaginationBar(&holder);
        bar->setState(480, 4);
        holder.show();
        // The holder has no layout, so the bar keeps exactly the width given here. 600 is the
        // narrowest width that stays on one row, and 599 the first that stacks.
        bar->setGeometry(0, 0, 600, bar->sizeHint().height());
        QVERIFY(!bar->isStacked());
        bar->setGeometry(0, 0, 599, 120);
        QVERIFY(bar->isStacked());
        const QWidget *range = bar->findChild<ElidedLabel *>("pagerRange");
        const QWidget *prev = bar->findChild<QPushButton *>("pagerPrev");
        // The stacked flag is checked at once, but child positions may settle later, so this
        // polls. Prev must start at or below the bottom of the range: with the range at y 0 and 20
        // high, y 20 passes and 19 fails.
        QTRY_VERIFY(prev->mapTo(bar, QPoint()).y() > range->mapTo(bar, QPoint()).y() + range->height() - 1);
        bar->setGeometry(0, 0, 600, 60);
        QVERIFY(!bar->isStacked());
    }

    // A bar too narrow for the whole range cuts it with an ellipsis, and the page-size
    // chip beside it keeps its full text.
    void narrowBarElidesTheRange()
    {
        QWidget holder;
        holder.resize(300, 130);
        auto *bar = new TablePaginationBar(&holder);
        bar->setState(480, 4);
        bar->setGeometry(0, 0, 300, 130);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        auto *range = bar->findChild<ElidedLabel *>("pagerRange");
        auto *chip = bar->findChild<QLabel *>("pagerChip");
        QVERIFY(range);
        QTRY_VERIFY(range->isElided());
        // This is the single ellipsis character, not the three dots pagesText writes.
        QVERIFY(range->displayedText().endsWith(QChar(0x2026)));
        // Shortening affects only what is drawn: text, accessible name and tooltip all keep the
        // full range.
        QCOMPARE(range->text(), QStringLiteral("Showing 151 to 200 of 480 entries"));
        QCOMPARE(range->accessibleName(), range->text());
        QCOMPARE(range->toolTip(), range->text());
        QVERIFY(range->geometry().right() < chip->geometry().left());
        QVERIFY(chip->width() >= chip->sizeHint().width());
        // The chip's right edge, mapped into the bar, must lie within the bar's width, so the chip
        // is neither squeezed nor pushed out of view.
        QVERIFY(chip->mapTo(bar, QPoint(chip->width(), 0)).x() <= bar->width());

        bar->setGeometry(0, 0, 900, 60);
        QTRY_VERIFY(!range->isElided());
    }

    // What a label shows is worked out again when its text or font changes, not only its
    // width; its tooltip follows.
    void elidedLabelFollowsTextAndFont()
    {
        // The label is never shown, so its answers must be right straight after each setter,
        // without waiting for a paint.
        ElidedLabel label(QStringLiteral("Short"));
        label.resize(140, 30);
        QVERIFY(!label.isElided());
        QCOMPARE(label.displayedText(), QStringLiteral("Short"));
        const QString longText = QStringLiteral("A text far too long for a label this narrow to hold");
        label.setText(longText);
        QVERIFY(label.isElided());
        QVERIFY(label.displayedText().endsWith(QChar(0x2026)));
        QCOMPARE(label.toolTip(), longText);
        label.setText(QStringLiteral("Short"));
        QVERIFY(!label.isElided());
        // The tooltip is there only while the text is cut, so it must be cleared once the text
        // fits again.
        QCOMPARE(label.toolTip(), QString());
        QFont large = label.font();
        // Width and text stay the same here, so only the font change can make "Short" overflow 140
        // pixels, and the smaller size below must undo it.
        large.setPixelSize(60);
        label.setFont(large);
        QVERIFY(label.isElided());
        QCOMPARE(label.toolTip(), QStringLiteral("Short"));
        large.setPixelSize(10);
        label.setFont(large);
        QVERIFY(!label.isElided());
        QCOMPARE(label.displayedText(), QStringLiteral("Short"));
    }
};

// Supplies main with a QApplication, which widgets need. The moc file has to come after the class,
// because a Q_OBJECT class defined in a .cpp file gets its meta-object code from that include.
QTEST_MAIN(TestUiPager)
#include "tst_ui_pager.moc"
