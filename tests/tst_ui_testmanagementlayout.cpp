#include "models/ListRoles.h"
#include "models/TestsTableModel.h"
#include "screens/testmanagement/TestManagementScreen.h"
#include "screens/testmanagement/TestsView.h"
#include "widgets/TablePaginationBar.h"
#include "widgets/list/CardListView.h"
#include "widgets/list/ListPage.h"
#include "widgets/list/RecordTableView.h"

#include "TestManagementCase.h"
#include "UiProbes.h"

#include <QJsonArray>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

// How the test management page lays its lists out: their rows, their widths and the
// floating add button beside them.
class TestUiTestManagementLayout : public TestManagementCase {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareViews(); }

    // The filter bar's three actions stand at one height with room between them, and the
    // page's column keeps to its widest, centred, on a wide window.
    void layout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("column");
        QTest::newRow("laptop window") << 1096 << 1096;
        QTest::newRow("wide window") << 1650 << TestManagementScreen::maxContentWidth + 40;
    }
    void layout()
    {
        QFETCH(int, width);
        QFETCH(int, column);
        auto screen = showScreen();
        screen->resize(width, 678);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

        QList<QPushButton *> actions;
        for (const char *name : {"addTestParameter", "downloadExcel", "uploadExcel"})
            actions << screen->findChild<QPushButton *>(name);
        for (QPushButton *b : actions) {
            QVERIFY(b->isVisible());
            QCOMPARE(b->height(), actions.first()->height());
        }
        for (int i = 1; i < actions.size(); ++i)
            QVERIFY2(actions[i]->x() - actions[i - 1]->geometry().right() > 6, actions[i]->objectName().toLatin1());

        auto *body = screen->findChild<QWidget *>("testManagementBody");
        QCOMPARE(body->width(), column);
        QVERIFY(qAbs(body->x() - (width - column) / 2) <= 1);
        // The list runs down to the foot of the page, not above a band kept empty.
        auto *list = screen->findChild<ListPage *>("testsList");
        QVERIFY(list->mapTo(screen.get(), QPoint(0, list->height())).y() >= screen->height() - 60);
    }

    // At a desk's 1366x768 window (the page 1096x678 beside the drawer) and larger, the
    // filters leave at least eight rows in view, in every list of the page.
    void eightRowsInView_data()
    {
        listsAtDeskSizes();
    }
    void eightRowsInView()
    {
        QFETCH(int, subTab);
        QFETCH(QString, table);
        QFETCH(QSize, size);
        serveEntries(20);
        auto screen = showScreen(subTab);
        screen->resize(size);
        verifyEightRowsInView(screen->findChild<RecordTableView *>(table));
    }

    // The sample types written small under a test's master read at 4.5:1 as drawn (their
    // thin strokes come out lighter than their colour), on a row and on the striped row
    // after it.
    void sampleTypesUnderTheMasterRead()
    {
        QJsonArray tests;
        for (int i = 1; i <= 2; ++i)
            tests.append(QJsonObject{{"id", 10 + i},
                                     {"name", QStringLiteral("Test %1").arg(i)},
                                     {"sample_types", QJsonArray{QJsonObject{{"id", 5}, {"name", "Whole Blood (EDTA)"}}}}});
        server().onJson("GET", testsPath, 200, listBody(tests));
        auto screen = showScreen();
        auto *table = screen->findChild<RecordTableView *>("testsTable");
        QTRY_VERIFY(table && table->isVisible() && table->model()->rowCount() == 2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QTest::qWait(50);
        const QImage rows = table->viewport()->grab().toImage();
        for (int row = 0; row < 2; ++row) {
            const QModelIndex cell = table->model()->index(row, TestsTableModel::Master);
            QCOMPARE(cell.data(ListRoles::Chips).toStringList(), QStringList{QStringLiteral("Whole Blood (EDTA)")});
            // The master's name stands above the middle of the cell, its sample types below.
            const QRect box = table->visualRect(cell);
            const QRect lower(box.left(), box.center().y() + 2, box.width(), box.bottom() - box.center().y() - 2);
            const qreal ratio = seenContrast(rows, lower);
            QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("row %1: %2").arg(row + 1).arg(ratio)));
        }
    }

    // Each list's rows run as wide as the page's header, less the scroll bar's gutter and
    // the panel's margin: no lane is kept empty beside them for the floating add button,
    // which cut the rows' names short. Scrolled to the end, the last row's action stands
    // clear of the button.
    void rowsFillTheHeadersWidth_data()
    {
        listsAtDeskSizes();
    }
    void rowsFillTheHeadersWidth()
    {
        QFETCH(int, subTab);
        QFETCH(QString, table);
        QFETCH(QSize, size);
        serveEntries(20);
        QJsonArray tests;
        for (int i = 1; i <= 20; ++i)
            tests.append(QJsonObject{{"id", 200 + i}, {"name", QStringLiteral("Test %1").arg(i)}});
        server().onJson("GET", testsPath, 200, listBody(tests));
        auto screen = showScreen(subTab);
        screen->resize(size);
        auto *rows = screen->findChild<RecordTableView *>(table);
        QTRY_VERIFY(rows && rows->isVisible() && rows->model()->rowCount() == 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QTest::qWait(50);
        const QWidget *refresh = screen->findChild<QWidget *>("testManagementRefresh");
        const int headerRight = refresh->mapTo(screen.get(), QPoint(refresh->width(), 0)).x();
        const int rowsRight = rows->mapTo(screen.get(), QPoint(rows->width(), 0)).x();
        QVERIFY2(headerRight - rowsRight <= 40, qPrintable(QStringLiteral("rows end at %1, the header at %2").arg(rowsRight).arg(headerRight)));

        QScrollArea *scroll = nullptr;
        for (QWidget *w = rows; w && !scroll; w = w->parentWidget())
            scroll = qobject_cast<QScrollArea *>(w);
        QVERIFY(scroll);
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        const QWidget *add = screen->findChild<QWidget *>("fab_add_test_mgmt");
        const QRect addArea(add->mapTo(screen.get(), QPoint(0, 0)), add->size());
        const QModelIndex last = rows->model()->index(rows->model()->rowCount() - 1, rows->model()->columnCount() - 1);
        const QRect lastCell(rows->viewport()->mapTo(screen.get(), rows->visualRect(last).topLeft()), rows->visualRect(last).size());
        QVERIFY2(!lastCell.intersects(addArea), qPrintable(QStringLiteral("the last row at %1, the button at %2")
                                                               .arg(lastCell.y()).arg(addArea.y())));
    }

    // The floating add button stands at the column's right edge, as far in as from the foot:
    // in the window's corner while the column fills the window, inside the centred column
    // on a wider one.
    void addButtonKeepsToTheColumn_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("column fills the window") << QSize(1366, 768);
        QTest::newRow("centred column") << QSize(1920, 1080);
    }
    void addButtonKeepsToTheColumn()
    {
        QFETCH(QSize, size);
        auto screen = showScreen();
        screen->resize(size);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QWidget *body = screen->findChild<QWidget *>("testManagementBody");
        const QWidget *add = screen->findChild<QWidget *>("fab_add_test_mgmt");
        QVERIFY(add->isVisible());
        const int columnRight = body->mapTo(screen.get(), QPoint(body->width(), 0)).x();
        const QRect button(add->mapTo(screen.get(), QPoint(0, 0)), add->size());
        QCOMPARE(button.x() + button.width(), columnRight - TestManagementScreen::addButtonMargin);
        QCOMPARE(button.y() + button.height(), size.height() - TestManagementScreen::addButtonMargin);
        QVERIFY(button.x() >= body->mapTo(screen.get(), QPoint(0, 0)).x());
        if (size.width() > TestManagementScreen::maxContentWidth + 40)
            QVERIFY(columnRight < size.width());
    }

    // Scrolled to the end, the last card's buttons stand clear of the page's floating add
    // button (the test masters, a list without a pager under its cards).
    void lastCardClearsTheAddButton()
    {
        QJsonArray masters;
        for (int i = 1; i <= 12; ++i)
            masters.append(QJsonObject{{"id", 100 + i}, {"name", QStringLiteral("Master %1").arg(i)}});
        server().onJson("GET", "/api/pathology/departments", 200, listBody(masters));
        auto screen = showScreen(0);
        screen->resize(1096, 678);
        screen->findChild<QPushButton *>("viewToggle")->click();
        // The view scrolls as a whole.
        QScrollArea *scroll = nullptr;
        CardListView *cards = nullptr;
        QTRY_VERIFY((scroll = screen->findChild<QScrollArea *>("mastersScroll")) && scroll->isVisible()
                    && (cards = scroll->findChild<CardListView *>()) && cards->isVisible() && scroll->verticalScrollBar()->maximum() > 0);
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        const QWidget *add = screen->findChild<QWidget *>("fab_add_test_mgmt");
        QVERIFY(add && add->isVisible());
        const QRect addArea(add->mapTo(screen.get(), QPoint(0, 0)), add->size());
        int seen = 0;
        for (QPushButton *b : cards->findChildren<QPushButton *>()) {
            if (!b->isVisible())
                continue;
            ++seen;
            const QRect area(b->mapTo(screen.get(), QPoint(0, 0)), b->size());
            QVERIFY2(!area.intersects(addArea), qPrintable(b->text()));
        }
        QVERIFY(seen > 0);
    }

    // Wherever the cards are scrolled, no card's button lies under the floating add button:
    // the cards keep a lane beside it (masters, profiles, sample types, calculations, tests;
    // the column filling a desk's 1366 window, and centred in a 1920 one).
    void addButtonCoversNoCardButton_data()
    {
        QTest::addColumn<int>("subTab");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("atEnd");
        for (const auto &[tab, name] : {std::pair{0, "masters"}, std::pair{1, "profiles"}, std::pair{2, "tests"},
                                        std::pair{3, "sample types"}, std::pair{4, "calculations"}}) {
            for (const QSize size : {QSize(1096, 678), QSize(1650, 990)}) {
                QTest::addRow("%s, %dx%d, at the top", name, size.width(), size.height()) << tab << size << false;
                QTest::addRow("%s, %dx%d, at the end", name, size.width(), size.height()) << tab << size << true;
            }
        }
    }
    void addButtonCoversNoCardButton()
    {
        QFETCH(int, subTab);
        QFETCH(QSize, size);
        QFETCH(bool, atEnd);
        serveEntries(14);
        QJsonArray tests, formulas;
        for (int i = 1; i <= 14; ++i) {
            tests.append(QJsonObject{{"id", 200 + i}, {"name", QStringLiteral("Test %1").arg(i)}, {"price", 100}});
            formulas.append(QJsonObject{{"id", 300 + i}, {"name", QStringLiteral("Formula %1").arg(i)}, {"formula_expression", "1+1"}});
        }
        server().onJson("GET", "/api/pathology/calculations", 200, listBody(formulas));
        server().onJson("GET", testsPath, 200, listBody(tests));
        auto screen = showScreen(subTab);
        screen->resize(size);
        if (auto *toggle = screen->findChild<QPushButton *>("viewToggle"))
            toggle->click();
        if (auto *display = screen->findChild<QToolButton *>("testsDisplaySwitch"))
            display->click();
        const auto cardsShown = [&screen] {
            const QList<CardListView *> lists = screen->findChildren<CardListView *>();
            return std::any_of(lists.cbegin(), lists.cend(), [](CardListView *c) { return c->isVisible() && c->cards().size() > 3; });
        };
        QTRY_VERIFY(cardsShown());
        const QWidget *add = screen->findChild<QWidget *>("fab_add_test_mgmt");
        QVERIFY(add && add->isVisible());
        // The first button the add button covers, scrolled to the top or the end; asked until
        // the page's layout has settled (a loaded machine lays it out late), so that only an
        // overlap that stays fails.
        int seen = 0;
        const auto firstCovered = [&]() -> QString {
            seen = 0;
            const QRect addArea(add->mapTo(screen.get(), QPoint(0, 0)), add->size());
            for (QScrollArea *scroll : screen->findChildren<QScrollArea *>()) {
                if (!scroll->isVisible() || !scroll->widget() || scroll->widget()->findChildren<CardListView *>().isEmpty())
                    continue;
                QScrollBar *bar = scroll->verticalScrollBar();
                bar->setValue(atEnd ? bar->maximum() : 0);
                QCoreApplication::processEvents();
                const QRect shown(scroll->viewport()->mapTo(screen.get(), QPoint(0, 0)), scroll->viewport()->size());
                for (QPushButton *b : scroll->widget()->findChildren<QPushButton *>()) {
                    if (!b->isVisible())
                        continue;
                    const QRect area = QRect(b->mapTo(screen.get(), QPoint(0, 0)), b->size()) & shown;
                    if (area.isEmpty())
                        continue;
                    ++seen;
                    if (area.intersects(addArea))
                        return QStringLiteral("%1 at %2,%3").arg(b->text()).arg(area.x()).arg(area.y());
                }
            }
            return QString();
        };
        QTRY_COMPARE(firstCovered(), QString());
        QVERIFY(seen > 0);
    }

    // At rest, as the page first shows, the floating add button lies over no row's actions
    // and not over the pager: with the laboratory's tests, and with the built-in examples
    // (each row's "Example") after a failed load, at both desk sizes.
    void addButtonClearsRowsAndPagerAtRest_data()
    {
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QSize>("size");
        for (const auto &[sizeName, size] : deskPageSizes()) {
            QTest::addRow("the laboratory's tests, %s", sizeName) << true << size;
            QTest::addRow("a failed load, %s", sizeName) << false << size;
        }
    }
    void addButtonClearsRowsAndPagerAtRest()
    {
        QFETCH(bool, loads);
        QFETCH(QSize, size);
        QJsonArray tests;
        for (int i = 1; i <= 60; ++i)
            tests.append(QJsonObject{{"id", 200 + i}, {"name", QStringLiteral("Test %1").arg(i)}});
        if (loads)
            server().onJson("GET", testsPath, 200, listBody(tests));
        else
            server().onJson("GET", testsPath, 500, QJsonObject{{"message", "Database offline"}});
        auto screen = showScreen();
        screen->resize(size);
        auto *view = screen->findChild<TestsView *>();
        auto *table = screen->findChild<RecordTableView *>("testsTable");
        QTRY_VERIFY(table->isVisible() && table->model()->rowCount() > 0);
        QVERIFY(view->list()->pager()->isVisible());
        const QWidget *add = screen->findChild<QWidget *>("fab_add_test_mgmt");
        QVERIFY(add->isVisible());
        // What of `area` (in `w`'s terms) shows on the page: clipped by all that holds it.
        const auto shown = [&screen](const QWidget *w, const QRect &area) {
            QRect seen(w->mapTo(screen.get(), area.topLeft()), area.size());
            for (const QWidget *up = w->parentWidget(); up && up != screen.get(); up = up->parentWidget())
                seen &= QRect(up->mapTo(screen.get(), QPoint(0, 0)), up->size());
            return seen;
        };
        // Asked until the page's layout has settled, so that only an overlap that stays fails.
        const auto firstCovered = [&]() -> QString {
            const QRect button(add->mapTo(screen.get(), QPoint(0, 0)), add->size());
            for (int row = 0; row < table->model()->rowCount(); ++row) {
                const QRect actions = table->visualRect(table->model()->index(row, TestsTableModel::Actions));
                if (shown(table->viewport(), actions).intersects(button))
                    return QStringLiteral("row %1's actions").arg(row + 1);
            }
            const QWidget *pager = view->list()->pager();
            if (shown(pager, pager->rect()).intersects(button))
                return QStringLiteral("the pager");
            return QString();
        };
        QTRY_COMPARE(firstCovered(), QString());
    }
};

QTEST_MAIN(TestUiTestManagementLayout)
#include "tst_ui_testmanagementlayout.moc"
