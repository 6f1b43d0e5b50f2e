#include "config/AppTheme.h"
#include "models/RecentBookingsTableModel.h"
#include "screens/dashboard/RecentBookingCard.h"
#include "widgets/list/CardListView.h"
#include "widgets/list/RecordTableView.h"
#include "widgets/list/RowActions.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QTest>

namespace {

QList<RecentBookingModel> bookings(int count, int firstId = 1)
{
    QList<RecentBookingModel> list;
    for (int i = 0; i < count; ++i) {
        RecentBookingModel b;
        b.id = QString::number(firstId + i);
        b.bookingNo = "BK-" + b.id;
        b.patientName = "Patient " + b.id;
        b.samples = {{"Serum", "S" + b.id}};
        list << b;
    }
    return list;
}

// A window with a field before the cards, the cards over the recent bookings model and
// the actions each card offers.
struct CardsFixture {
    RecentBookingsTableModel model;
    QList<QPair<QString, int>> acted;
    RowActions actions{{{"open", "Open", {}, {}, Tone::neutral, [this](const QModelIndex &row) { acted.append({"open", row.row()}); }}}};
    QWidget window;
    QLineEdit *before = new QLineEdit(&window);
    CardListView *cards = new CardListView([this](QWidget *parent) -> QWidget * { return new RecentBookingCard(actions, parent); },
                                           [](QWidget *card, const QModelIndex &row) { static_cast<RecentBookingCard *>(card)->setRow(row); },
                                           &window);
    CardsFixture()
    {
        auto *column = new QVBoxLayout(&window);
        column->addWidget(before);
        column->addWidget(cards);
        cards->setModel(&model);
        window.resize(600, 800);
    }
};

// Cells as tall as their lines of text, counting how often the table asks.
class LinesDelegate : public QStyledItemDelegate {
public:
    mutable int asked = 0;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        ++asked;
        return QSize(option.rect.width(), 20 * int(index.data().toString().count(QLatin1Char('\n')) + 1));
    }
};

// The table over ten rows of three one-line cells, shown and settled.
struct TableFixture {
    QStandardItemModel model{10, 3};
    LinesDelegate delegate;
    RecordTableView table;
    explicit TableFixture(int fixedRowHeight)
    {
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 3; ++c)
                model.setItem(r, c, new QStandardItem(QStringLiteral("cell")));
        table.setItemDelegate(&delegate);
        table.setFixedRowHeight(fixedRowHeight);
        table.setModel(&model);
        table.resize(600, 400);
        table.show();
    }
};

} // namespace

// The list kit's cards over an item model, with the recent bookings' card.
class TestUiRecordList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A change of rows measures the rows that came or changed, at once, so that they are
    // first drawn at their height; the other rows are not measured again, and rows of a
    // fixed height not at all. A row as tall as all the others comes in at that height and
    // is not laid out again.
    void tableMeasuresOnlyChangedRows_data()
    {
        QTest::addColumn<int>("fixedRowHeight");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("resized");
        QTest::newRow("taller row added on top") << 0 << "add" << 0 << 40 << 3 << 1;
        QTest::newRow("row like the others added") << 0 << "addLine" << 0 << 20 << 3 << 0;
        QTest::newRow("row changed to three lines") << 0 << "change" << 5 << 60 << 3 << 1;
        QTest::newRow("row removed") << 0 << "remove" << 2 << 20 << 0 << 0;
        QTest::newRow("fixed rows, row added") << 30 << "add" << 0 << 30 << 0 << 0;
        QTest::newRow("fixed rows, row changed") << 30 << "change" << 5 << 30 << 0 << 0;
    }
    void tableMeasuresOnlyChangedRows()
    {
        QFETCH(int, fixedRowHeight);
        QFETCH(QString, change);
        QFETCH(int, row);
        QFETCH(int, height);
        QFETCH(int, asked);
        QFETCH(int, resized);
        TableFixture f(fixedRowHeight);
        QVERIFY(QTest::qWaitForWindowExposed(&f.table));
        QCoreApplication::processEvents();
        f.delegate.asked = 0;
        QSignalSpy resizes(f.table.verticalHeader(), &QHeaderView::sectionResized);
        if (change.startsWith(QLatin1String("add")))
            f.model.insertRow(0, {new QStandardItem(change == QLatin1String("add") ? "two\nlines" : "cell"), new QStandardItem("cell"),
                                  new QStandardItem("cell")});
        else if (change == QLatin1String("change"))
            f.model.item(row, 1)->setText(QStringLiteral("three\nlines\nhere"));
        else
            f.model.removeRow(row);
        // Before any turn of the event loop: the row is drawn at this height first.
        QCOMPARE(f.table.rowHeight(row), height);
        QCoreApplication::processEvents();
        QCOMPARE(f.table.rowHeight(row), height);
        QCOMPARE(f.delegate.asked, asked);
        QCOMPARE(resizes.count(), resized);
    }

    // Rows that come while the table is hidden (its list loading, another tab shown) are
    // measured once, when it shows, before it is first drawn; not as they come.
    void hiddenTableMeasuresWhenShown_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("height");
        QTest::newRow("taller row added") << "add" << 0 << 60;
        QTest::newRow("row changed") << "change" << 5 << 40;
    }
    void hiddenTableMeasuresWhenShown()
    {
        QFETCH(QString, change);
        QFETCH(int, row);
        QFETCH(int, height);
        QStandardItemModel model(10, 3);
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 3; ++c)
                model.setItem(r, c, new QStandardItem(QStringLiteral("cell")));
        LinesDelegate delegate;
        RecordTableView table;
        table.setItemDelegate(&delegate);
        table.setModel(&model);
        table.resize(600, 400);
        if (change == QLatin1String("add"))
            model.insertRow(0, {new QStandardItem("three\nlines\nhere"), new QStandardItem("cell"), new QStandardItem("cell")});
        else
            model.item(row, 2)->setText(QStringLiteral("two\nlines"));
        QCOMPARE(delegate.asked, 0);
        table.show();
        // Every cell once, before any turn of the event loop.
        QCOMPARE(delegate.asked, model.rowCount() * model.columnCount());
        QCOMPARE(table.rowHeight(row), height);
        QCOMPARE(table.rowHeight(row == 0 ? 1 : 0), 20);
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QCoreApplication::processEvents();
        QCOMPARE(delegate.asked, model.rowCount() * model.columnCount());
        QCOMPARE(table.rowHeight(row), height);
    }

    // A heading is never cut: a column the width rule makes narrower than its heading takes
    // the difference from columns with room to spare, and the columns still fill the width
    // while they can.
    void headingsStayWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<qreal>>("shares");
        QTest::addColumn<bool>("fills");
        const QList<qreal> even{1, 1, 1, 1};
        const QList<qreal> squeezed{3, 3, 0.4, 3};
        QTest::newRow("even shares, wide") << 900 << even << true;
        QTest::newRow("even shares, narrow") << 620 << even << true;
        QTest::newRow("a squeezed column") << 700 << squeezed << true;
        QTest::newRow("no room to spare") << 200 << even << false;
    }
    void headingsStayWhole()
    {
        QFETCH(int, width);
        QFETCH(QList<qreal>, shares);
        QFETCH(bool, fills);
        QStandardItemModel model(3, 4);
        const QStringList headings{QStringLiteral("Rank"), QStringLiteral("Diagnostic Test Name"), QStringLiteral("Est. Revenue Generated"),
                                   QStringLiteral("Demand Status")};
        model.setHorizontalHeaderLabels(headings);
        RecordTableView table;
        const QFont font = AppTheme::font(12.5, QFont::Bold);
        table.setHeaderLook(font);
        table.setColumnWidthRule([shares](qreal available) {
            qreal total = 0;
            for (qreal share : shares)
                total += share;
            QList<qreal> widths;
            for (qreal share : shares)
                widths << available * share / total;
            return widths;
        });
        table.setModel(&model);
        table.resize(width, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QTRY_VERIFY(table.columnWidth(0) > 0);
        int sum = 0;
        for (int c = 0; c < 4; ++c) {
            const qreal words = QFontMetricsF(font).horizontalAdvance(headings.at(c)) + 2 * RecordTableView::headingPadding;
            QVERIFY2(table.columnWidth(c) >= words, qPrintable(QStringLiteral("%1: %2 for %3").arg(headings.at(c)).arg(table.columnWidth(c)).arg(words)));
            sum += table.columnWidth(c);
        }
        if (fills)
            QVERIFY(qAbs(sum - (width - 2)) <= 1);
    }

    // The rounded frame clips the table at every size it takes, also at a size it had
    // before and at one of the same area turned the other way.
    void frameClipsAtEverySize()
    {
        RecordTableView table;
        table.setFitsRows(false);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        for (const QSize &size : {QSize(400, 300), QSize(300, 400), QSize(640, 200), QSize(400, 300)}) {
            table.resize(size);
            const QRegion mask = table.mask();
            QCOMPARE(mask.boundingRect(), QRect(QPoint(0, 0), size));
            // The corners are cut; the middle of each edge is not.
            for (const QPoint &corner : {QPoint(0, 0), QPoint(size.width() - 1, 0), QPoint(0, size.height() - 1),
                                         QPoint(size.width() - 1, size.height() - 1)})
                QVERIFY(!mask.contains(corner));
            for (const QPoint &edge : {QPoint(size.width() / 2, 0), QPoint(0, size.height() / 2),
                                       QPoint(size.width() - 1, size.height() / 2), QPoint(size.width() / 2, size.height() - 1)})
                QVERIFY(mask.contains(edge));
        }
    }

    void showsOnePageAtMost_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("firstBooking");
        QTest::newRow("fewer than a page") << 3 << 0 << 3 << "BK-1";
        QTest::newRow("first of three pages") << 120 << 0 << 50 << "BK-1";
        QTest::newRow("last, part-filled page") << 120 << 2 << 20 << "BK-101";
        QTest::newRow("past the end") << 120 << 3 << 0 << "";
    }
    void showsOnePageAtMost()
    {
        QFETCH(int, rows);
        QFETCH(int, page);
        QFETCH(int, shown);
        QFETCH(QString, firstBooking);
        CardsFixture f;
        f.model.setRows(bookings(rows));
        f.cards->setPage(page);
        QCOMPARE(f.cards->cards().size(), shown);
        if (shown > 0) {
            QCOMPARE(f.cards->cards().first()->findChild<QLabel *>("bookingNo")->text(), firstBooking);
            QCOMPARE(f.cards->cards().first()->accessibleName(), "Booking " + firstBooking + ", Patient " + firstBooking.mid(3));
        }
    }

    // A reload writes into the cards already made: the focused card keeps its focus.
    void reloadReusesTheCards()
    {
        CardsFixture f;
        f.model.setRows(bookings(3));
        f.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        const QList<QWidget *> before = f.cards->cards();
        before[1]->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(before[1]->hasFocus());

        QList<RecentBookingModel> next = bookings(3);
        next[1].paymentStatus = PaymentStatus::paid;
        f.model.setRows(next);
        QTRY_COMPARE(before[1]->findChild<QLabel *>("paymentPill")->text(), QStringLiteral("PAID"));
        QCOMPARE(f.cards->cards(), before);
        QVERIFY(before[1]->hasFocus());

        f.model.setRows(bookings(1));
        QTRY_COMPARE(f.cards->cards().size(), 1);
        QCOMPARE(f.cards->cards().first(), before.first());
    }

    // Each card's action is a real button: Tab reaches it after its card, it is named for
    // a screen reader, and it acts on the row its card shows.
    void cardButtonIsReachedByTab()
    {
        CardsFixture f;
        f.model.setRows(bookings(2, 7));
        f.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.before->setFocus();
        QTRY_VERIFY(f.before->hasFocus());

        QTest::keyClick(&f.window, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), f.cards->cards().first());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto *button = qobject_cast<QPushButton *>(QApplication::focusWidget());
        QVERIFY(button);
        QVERIFY(f.cards->cards().first()->isAncestorOf(button));
        QCOMPARE(button->accessibleName(), QStringLiteral("Open"));
        QCOMPARE(button->accessibleDescription(), QStringLiteral("Booking BK-7, Patient 7"));
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(f.acted, (QList<QPair<QString, int>>{{"open", 0}}));

        // The card itself takes Enter as a tap, on its own row.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), f.cards->cards().at(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(f.acted.last(), (QPair<QString, int>{"open", 1}));
    }
};

QTEST_MAIN(TestUiRecordList)
#include "tst_ui_recordlist.moc"
