/*
 * Drives the analytics page and its charts as a user would and checks the text, colours, sizes and
 * focus that result. A page test first registers the server's replies, then shows the screen,
 * presses a period chip and waits for a figure to appear, because showing the page sends no
 * request. The screen is handed the registry's analytics provider, and tests read that same object
 * to learn which period was asked for. The chart tests need no server: they feed entries to a
 * chart, or call the static layout helpers, and measure the outcome.
 */
#include "config/AppTheme.h"
#include "models/AnalyticsAuditModel.h"
#include "providers/AnalyticsProvider.h"
#include "providers/StateRegistry.h"
#include "screens/analytics/AnalyticsAuditTabs.h"
#include "screens/analytics/AnalyticsCharts.h"
#include "screens/analytics/AnalyticsScreen.h"
#include "widgets/AppStyle.h"
#include "widgets/ElidedLabel.h"
#include "widgets/FigureStrip.h"
#include "widgets/LoadFailureBar.h"
#include "widgets/StateView.h"
#include "widgets/list/CardListView.h"
#include "widgets/list/ListPage.h"
#include "widgets/list/RecordTableView.h"

#include "RowsInView.h"
#include "DrawnWords.h"
#include "SignedInCase.h"
#include "UiProbes.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QHelpEvent>
#include <QToolTip>

namespace {
// The reply most page tests start from. The loss of 1,500 brings out the danger accent and the
// minus sign, and 10 against 2 bookings gives one high and one low demand row. Doctors, staff,
// stock and pending payments are left out, so a test that needs them adds them to its own copy.
QJsonObject payload()
{
    return QJsonObject{{"success", true},
                       {"data", QJsonObject{{"total_revenue", 1234567.5},
                                            {"total_bookings", 42},
                                            {"net_profit", -1500},
                                            {"profit_margin", 12},
                                            {"tests", QJsonArray{QJsonObject{{"name", "CBC"}, {"bookings_count", 10}},
                                                                 QJsonObject{{"name", "Lipid"}, {"bookings_count", 2}}}}}}};
}

QString value(QWidget *screen, const QString &key)
{
    auto *label = screen->findChild<ElidedLabel *>("indicatorValue_" + key);
    return label ? label->text() : QStringLiteral("<none>");
}

// The chips share one object name, so they are told apart by their text, which must match exactly.
// No match gives null, and the callers use the result unchecked: a renamed chip has to be renamed
// in the tests too.
QPushButton *preset(QWidget *screen, const QString &text)
{
    for (auto *chip : screen->findChildren<QPushButton *>("analyticsPreset"))
        if (chip->text() == text)
            return chip;
    return nullptr;
}
} // namespace

class TestUiAnalytics : public SignedInCase {
    Q_OBJECT

    std::unique_ptr<AnalyticsScreen> showScreen(QSize size = {1300, 900})
    {
        // The caller owns the screen, which goes when the test's scope ends. Only show() is called
        // here, with no wait, so a test that needs an exposed or active window waits for that
        // itself. The default width of 1300 lies above the 850 at which the audit lists turn from
        // cards to a table.
        auto screen = std::make_unique<AnalyticsScreen>(StateRegistry::instance().analytics());
        screen->resize(size);
        screen->show();
        return screen;
    }

private Q_SLOTS:
    // Qt Test runs this once before the first test, so fonts, paddings and colours are measured
    // under the application's own style and not the platform's.
    void initTestCase() { AppStyle::apply(*qobject_cast<QApplication *>(QCoreApplication::instance())); }

    // The first showing asks nothing: no amount is shown as 0 before one is read.
    void firstShowingLoadsNothing()
    {
        auto screen = showScreen();
        // That no request was sent cannot be polled for, as it holds from the start. The wait
        // gives the event loop time to send one if the page were to ask on showing.
        QTest::qWait(50);
        QVERIFY(server().requests("GET", "/api/pathology/analytics").isEmpty());
        // An amount not yet read shows dashes, while a count not yet read shows 0; the two kinds
        // of figure differ on purpose in what is expected here.
        QCOMPARE(value(screen.get(), "totalRevenue"), "---");
        QCOMPARE(value(screen.get(), "totalBookings"), "0");
        QVERIFY(preset(screen.get(), "30 Days")->isChecked());
        auto *tabs = screen->findChild<AnalyticsAuditTabs *>();
        QCOMPARE(tabs->model(0)->rowCount(), 0);
        // Before a load the list shows its empty face with the model's own words, so the two texts
        // are compared with each other and the wording can change without touching this test.
        StateView *face = tabs->list(0)->stateView();
        QCOMPARE(face->face(), StateView::Face::empty);
        QCOMPARE(face->emptyText(), tabs->model(0)->emptyText());
        QVERIFY(face->isVisibleTo(screen.get()));
    }

    // A chip asks for its period; the figures, the loss colour rule and the audit rows follow.
    // Six cards to a row leave a title little width: it wraps whole rather than end in
    // an ellipsis, at the desk's common widths.
    void indicatorTitlesStayWhole_data()
    {
        // The row names give the window's width; the value is the narrower width given to the page
        // itself, for instance 1090 in a window of 1366.
        QTest::addColumn<int>("width");
        QTest::newRow("1366 window") << 1090;
        QTest::newRow("1920 window") << 1650;
    }
    void indicatorTitlesStayWhole()
    {
        QFETCH(int, width);
        auto screen = showScreen({width, 900});
        const QList<QLabel *> titles = screen->findChildren<QLabel *>("indicatorTitle");
        QCOMPARE(titles.size(), 6);
        QCOMPARE(titles.at(0)->text(), QStringLiteral("TOTAL NET REVENUE"));
        for (QLabel *title : titles) {
            // The title has no useful width until the layout has run, so this is polled before
            // anything is measured against it.
            QTRY_VERIFY(title->width() > 0);
            QVERIFY(title->wordWrap());
            // Asks the font how much room the text takes when wrapped at the title's present
            // width, with 1000 pixels of height to spare. Wrapping breaks between words only, so a
            // single word that is too long shows up as excess width and too many lines as excess
            // height; both are compared.
            const QRect needed = title->fontMetrics().boundingRect(QRect(0, 0, title->width(), 1000), Qt::TextWordWrap, title->text());
            QVERIFY2(needed.width() <= title->width() && needed.height() <= title->height(), qPrintable(title->text()));
        }
    }

    // Each figure card's words (its title, figure and hint) read at 4.5:1 on its white card,
    // the figure of the amber dues and of the blue visits too: their band and icon keep the
    // bright mark, the words take its deeper shade. The net figure is read as a gain and as
    // a loss.
    void figureCardWordsReadWell_data()
    {
        QTest::addColumn<double>("net");
        QTest::newRow("a profit") << 1500.0;
        QTest::newRow("a loss") << -1500.0;
    }
    void figureCardWordsReadWell()
    {
        QFETCH(double, net);
        QJsonObject body = payload();
        // toObject() gives a copy, so changing it leaves the body as it was. The changed object
        // has to be put back under "data" before the body is registered.
        QJsonObject data = body["data"].toObject();
        data["net_profit"] = net;
        data["pending_payments"] = 20745.38;
        data["total_income"] = 275617.22;
        body["data"] = data;
        server().onJson("GET", "/api/pathology/analytics", 200, body);
        auto screen = showScreen();
        preset(screen.get(), "7 Days")->click();
        // The shared reply has no pending payments, so this text can only come from the body built
        // above. Waiting for it ensures the colours are read after the figures have arrived.
        QTRY_COMPARE(value(screen.get(), "pendingPayments"), "\u20B920,745.38");
        const QList<FigureCard *> cards = screen->findChild<FigureStrip *>("analyticsCards")->figures();
        QCOMPARE(cards.size(), 6);
        for (FigureCard *card : cards) {
            const QList<DrawnWord> words = drawnWords(card);
            // With no words found the loop below would pass without checking anything, so at least
            // two are required of each card first.
            QVERIFY2(words.size() >= 2, qPrintable(card->spokenText()));
            for (const DrawnWord &word : words) {
                const qreal ratio = AppTheme::contrastRatio(word.colour, AppTheme::surface);
                QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: \"%2\" in %3: %4")
                                                      .arg(card->title(), word.text, word.colour.name()).arg(ratio)));
            }
        }
    }

    // A revenue bar says its figure in full when the pointer rests on it.
    void revenueBarTooltipGivesTheFullFigure()
    {
        RevenueTrendChart chart;
        chart.resize(300, 180);
        chart.setEntries({{QStringLiteral("Jan 2025"), Money::ofRupees(123456.5)}, {QStringLiteral("Feb 2025"), Money::ofRupees(45000)}});
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        // Two entries share 300 pixels, 150 to a column, so x = 225 is the middle of the second
        // bar and the tooltip must name February. The event is sent directly, which spares the
        // test the pointer's resting time.
        QHelpEvent help(QEvent::ToolTip, QPoint(225, 90), chart.mapToGlobal(QPoint(225, 90)));
        QApplication::sendEvent(&chart, &help);
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("Feb 2025: \u20B945,000.00"));
        // The description carries the figures in full as well, so they can be had without a
        // pointer; January is looked for here because the tooltip covered February.
        QVERIFY(chart.accessibleDescription().contains(QStringLiteral("Jan 2025: \u20B9123,456.50")));
    }

    // The day labels under the bars never run together: at a width too small for all,
    // every second (third …) one is written, at a size that reads.
    void dayLabelsStandApart_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<qreal>("width");
        // Two month lengths by four widths make eight rows, from about 18 pixels a day (31 across
        // 560) to about 107 (14 across 1500), so both crowded and roomy axes are covered.
        for (const int days : {14, 31}) {
            for (const qreal width : {560.0, 700.0, 1030.0, 1500.0})
                QTest::addRow("%d days across %d px", days, int(width)) << days << width;
        }
    }
    void dayLabelsStandApart()
    {
        QFETCH(int, days);
        QFETCH(qreal, width);
        QStringList labels;
        const QDate first(2026, 11, 16);
        for (int i = 0; i < days; ++i)
            labels << first.addDays(i).toString(QStringLiteral("dd MMM"));
        const QFont font = AppTheme::font(10.5, QFont::Medium);
        // Each entry pairs a label's index with its box, and only labels to be written are listed.
        // That is why the text is looked up by column below and not by the position in this list.
        const auto boxes = ChartAxis::labelBoxes(labels, width, font);
        QVERIFY(boxes.size() >= 2);
        QVERIFY(font.pixelSize() >= ChartAxis::leastPixels);
        for (qsizetype i = 0; i < boxes.size(); ++i) {
            const auto &[column, box] = boxes.at(i);
            // A box narrower than its text would cut the label, so passing the gap check below by
            // shrinking boxes is ruled out here.
            QVERIFY2(box.width() >= QFontMetricsF(font).horizontalAdvance(labels.at(column)), qPrintable(labels.at(column)));
            QVERIFY(box.left() >= 0 && box.right() <= width);
            // Compares each box with the one before it, so the boxes must come in order from left
            // to right. Touching edges fail too, as the comparison is strict.
            if (i > 0)
                QVERIFY2(boxes.at(i - 1).second.right() < box.left(), qPrintable(labels.at(boxes.at(i - 1).first) + " / " + labels.at(column)));
        }
    }

    // A figure over a bar is written at a size that reads, or left to the bar's tooltip.
    void barFiguresReadOrWait_data()
    {
        QTest::addColumn<QString>("figure");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<bool>("written");
        // The last two rows share the width of 19 pixels and differ only in the text: the rupee
        // figure does not fit at a readable size, the two digits do. The choice thus rests on the
        // measured text and not on the column's width alone.
        QTest::newRow("wide column") << QStringLiteral("\u20B99.9K") << 60.0 << true;
        QTest::newRow("31 bars at 1366") << QStringLiteral("\u20B99.9K") << 19.0 << false;
        QTest::newRow("a count in a narrow column") << QStringLiteral("14") << 19.0 << true;
    }
    void barFiguresReadOrWait()
    {
        QFETCH(QString, figure);
        QFETCH(qreal, width);
        QFETCH(bool, written);
        // An empty result means the figure is left out. The returned font may differ in size from
        // the 10.5 asked for, so the check is on what matters: not below the least readable size,
        // and no wider than the column.
        const std::optional<QFont> font = ChartAxis::figureFont(figure, width, 10.5, QFont::DemiBold);
        QCOMPARE(font.has_value(), written);
        if (font)
            QVERIFY(font->pixelSize() >= ChartAxis::leastPixels && QFontMetricsF(*font).horizontalAdvance(figure) <= width);
    }

    // The month chart writes all its figures over their bars, at one size that reads, or
    // none: one figure written among many left out reads as picked out. Counted on the
    // chart as drawn, column by column, in the figures' colour.
    void barFiguresAllOrNone_data()
    {
        // Expected is either 0 or 31, and a count in between means some figures were written and
        // others dropped. A column gets about 15 pixels at 480, 21 at 650 and 48 at 1500.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("written");
        QTest::newRow("31 days at 1366") << 480 << 0;
        QTest::newRow("31 days at 1920") << 650 << 0;
        QTest::newRow("31 days with room") << 1500 << 31;
    }
    void barFiguresAllOrNone()
    {
        QFETCH(int, width);
        QFETCH(int, written);
        QList<QPair<QString, Money>> days;
        // The other days climb from 9,850 on the 1st to 20,350 on the 31st, while the 20th falls
        // to 4,000. One figure unlike its neighbours is the case where it might be written alone.
        for (int d = 1; d <= 31; ++d)
            days << qMakePair(QStringLiteral("%1 Dec").arg(d, 2, 10, QLatin1Char('0')),
                              Money::ofRupees(d == 20 ? 4000.0 : 9500.0 + 350.0 * d));
        RevenueTrendChart chart;
        chart.resize(width, 180);
        chart.setEntries(days);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        const QImage drawn = chart.grab().toImage();
        const QColor figure = AppTheme::inkSecondary;
        // Smoothed text blends into its background at the edges, so a pixel counts as the figures'
        // colour when each channel is within 24 of it.
        const auto isFigure = [&figure](const QColor &c) {
            return qAbs(c.red() - figure.red()) < 24 && qAbs(c.green() - figure.green()) < 24 && qAbs(c.blue() - figure.blue()) < 24;
        };
        // The step is taken from the picture's width, not the chart's, since a grabbed picture has
        // more pixels than the widget on a scaled display.
        const qreal step = qreal(drawn.width()) / days.size();
        int columns = 0;
        for (int i = 0; i < days.size(); ++i) {
            bool seen = false;
            // Above the day labels' band.
            for (int x = int(i * step); x < int((i + 1) * step) && !seen; ++x)
                for (int y = 0; y < drawn.height() - 24 && !seen; ++y)
                    seen = isFigure(drawn.pixelColor(x, y));
            columns += seen ? 1 : 0;
        }
        QCOMPARE(columns, written);
    }

    // The revenue card is as tall as its chart, not as the longer card beside it.
    void revenueCardKeepsToItsChart_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1366 window") << QSize(1090, 700);
        QTest::newRow("1920 window") << QSize(1650, 1000);
    }
    void revenueCardKeepsToItsChart()
    {
        QFETCH(QSize, size);
        server().onJson("GET", "/api/pathology/analytics", 200, payload());
        auto screen = showScreen(size);
        auto *chart = screen->findChild<RevenueTrendChart *>();
        QVERIFY(chart);
        QTRY_VERIFY(chart->isVisible());
        QWidget *card = chart->parentWidget();
        QTRY_VERIFY(card->height() > 0);
        // The chart may be 180 pixels tall at most, and the card may add up to 100 around it, so a
        // card of more than 280 fails. A card stretched to match a longer neighbour would show up
        // in the second check.
        QVERIFY2(chart->height() <= 180, qPrintable(QString::number(chart->height())));
        QVERIFY2(card->height() - chart->height() <= 100, qPrintable(QStringLiteral("card %1, chart %2").arg(card->height()).arg(chart->height())));
    }

    void presetLoadsAndShowsFigures()
    {
        server().onJson("GET", "/api/pathology/analytics", 200, payload());
        auto screen = showScreen();
        preset(screen.get(), "7 Days")->click();
        // Amounts are grouped the Indian way, so 1234567.5 reads 12,34,567.50 after the sign, with
        // two decimals; the loss below puts a true minus sign, not a hyphen, before the rupee
        // sign.
        QTRY_COMPARE(value(screen.get(), "totalRevenue"), "\u20B91,234,567.50");
        QVERIFY(preset(screen.get(), "7 Days")->isChecked());
        QVERIFY(!preset(screen.get(), "30 Days")->isChecked());
        QCOMPARE(value(screen.get(), "totalBookings"), "42");
        QCOMPARE(value(screen.get(), "netProfit"), "\u2212\u20B91,500.00");
        QCOMPARE(server().requests("GET", "/api/pathology/analytics").size(), 1);
        // The fifth card holds the net figure, so this index depends on the order of the cards.
        // The margin is shown as the server sent it, 12 as "12.0%", and is not worked out from the
        // revenue and the loss.
        auto *card = screen->findChildren<QFrame *>("indicatorCard").at(4);
        QCOMPARE(static_cast<FigureCard *>(card)->accent(), AppTheme::danger);
        QVERIFY(card->accessibleName().contains("12.0% Margin"));

        auto *tabs = screen->findChild<AnalyticsAuditTabs *>();
        QCOMPARE(tabs->model(0)->rowCount(), 2);
        // Column 6 holds the demand verdict and column 0 the rank, which counts from one: the row
        // at index 1 reads "#2".
        QCOMPARE(tabs->model(0)->index(0, 6).data().toString(), "HIGH DEMAND");
        QCOMPARE(tabs->model(0)->index(1, 6).data().toString(), "LOW DEMAND");
        QCOMPARE(tabs->model(0)->index(1, 0).data().toString(), "#2");
    }

    // A failed load after a good one keeps the figures and names the period they are for,
    // on the page and in the report; a failed refresh of the same period is not called
    // another period's.
    void failedLoadNamesThePeriodOfTheFigures_data()
    {
        QTest::addColumn<QString>("next"); // the chip pressed after the good load; empty: refresh
        QTest::newRow("another period") << "7 Days";
        QTest::newRow("same period refreshed") << "";
    }
    void failedLoadNamesThePeriodOfTheFigures()
    {
        QFETCH(QString, next);
        // The replies are served in turn: the first request gets the figures, the second the
        // failure.
        server().onSequence("GET", "/api/pathology/analytics",
                            {FakeResponse::json(200, payload()), FakeResponse::json(500, QJsonObject{})});
        auto screen = showScreen();
        preset(screen.get(), "Today")->click();
        QTRY_COMPARE(value(screen.get(), "totalBookings"), "42");
        const QString day = QDate::currentDate().toString(Qt::ISODate);
        // The "Today" chip asks for a period of one day, so its start and end are the same date in
        // the period's text.
        const QString today = day + " to " + day;
        LoadFailureBar *stale = screen->findChild<StateView *>("analyticsState")->failureBar();
        QVERIFY(!stale->isVisibleTo(screen.get()));

        if (next.isEmpty())
            screen->findChild<QToolButton *>("analyticsRefresh")->click();
        else
            preset(screen.get(), next)->click();
        QTRY_VERIFY(stale->isVisibleTo(screen.get()));
        QCOMPARE(server().requests("GET", "/api/pathology/analytics").size(), 2);
        // The provider's period is the one last asked for, even though its load failed. It equals
        // today's only in the refresh row, and the wording checks below turn on that difference.
        const QString asked = StateRegistry::instance().analytics().period();
        QCOMPARE(asked == today, next.isEmpty());
        const QString mark = stale->text();
        QVERIFY2(mark.startsWith("The figures for " + asked), qPrintable(mark));
        QVERIFY(mark.contains("HTTP 500"));
        QVERIFY(!mark.contains("earlier period"));
        if (next.isEmpty())
            QVERIFY2(mark.endsWith("The figures shown are from the last good load of this period."), qPrintable(mark));
        else
            QVERIFY2(mark.endsWith("The figures shown are for " + today + "."), qPrintable(mark));
        QCOMPARE(value(screen.get(), "totalBookings"), "42");
        QCOMPARE(screen->findChild<StateView *>("analyticsState")->face(), StateView::Face::content);
        const QString card = screen->findChildren<QFrame *>("indicatorCard").at(1)->accessibleName();
        // The card's spoken name gains the period only when the figures belong to another one than
        // is chosen, so a screen reader hears what the bar on the page says.
        QCOMPARE(card.endsWith("(figures for " + today + ")"), !next.isEmpty());

        // The report is for the period chosen; figures of another period say whose they are.
        screen->openReportDialog();
        // The report is looked up from the screen's window and not from the screen, so the search
        // still works if the screen is placed inside another window.
        QWidget *window = screen->window();
        QCOMPARE(window->findChild<QLabel *>("reportPeriod")->text(), "Report Period: " + asked);
        QCOMPARE(window->findChild<QLabel *>("reportBookings")->text(), "Total Bookings: 42");
        auto *note = window->findChild<QLabel *>("reportFiguresPeriod");
        if (next.isEmpty()) {
            QVERIFY(!note);
        } else {
            QVERIFY(note);
            QCOMPARE(note->text(), "The figures above are for " + today + ": those for the report period have not been loaded.");
        }
    }

    // Without any figures a failure shows the error with "Retry", which asks again.
    void failureWithoutFiguresOffersRetry()
    {
        server().onSequence("GET", "/api/pathology/analytics",
                            {FakeResponse::json(500, QJsonObject{}), FakeResponse::json(200, payload())});
        auto screen = showScreen();
        preset(screen.get(), "Today")->click();
        auto *state = screen->findChild<StateView *>("analyticsState");
        QTRY_COMPARE(state->face(), StateView::Face::failed);
        // The signal is emitted in place of a click on the button, so this checks that the screen
        // loads again on retry, not that the button is wired to the signal.
        emit state->retry();
        QTRY_COMPARE(state->face(), StateView::Face::content);
        QCOMPARE(value(screen.get(), "totalBookings"), "42");
    }

    // The audit view follows the window until the user chooses, then keeps the choice.
    void auditViewFollowsWidthUntilChosen()
    {
        server().onJson("GET", "/api/pathology/analytics", 200, payload());
        // 849 and 850 stand on either side of the change: one pixel more turns the cards into a
        // table.
        auto screen = showScreen({849, 900});
        auto *tabs = screen->findChild<AnalyticsAuditTabs *>();
        QCOMPARE(tabs->viewMode(), ViewMode::Cards);
        screen->resize(850, 900);
        QTRY_COMPARE(tabs->viewMode(), ViewMode::Table);
        for (auto *b : screen->findChildren<QPushButton *>("auditViewButton"))
            if (b->text() == "Cards")
                b->click();
        screen->resize(1300, 900);
        // Cards is already the view, so a polled comparison would pass at once. The fixed wait
        // lets the resize take effect before checking that it did not bring the table back.
        QTest::qWait(20);
        QCOMPARE(tabs->viewMode(), ViewMode::Cards);
    }

    // Another tab's list, opened after the figures came, shows their rows in the view the
    // window or the user chose before it opened, and F5 in it loads the figures again.
    void auditTabOpensWithRowsViewAndReload_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("chosen"); // the switch pressed before the tab opens; empty: none
        QTest::addColumn<bool>("cards");
        QTest::newRow("doctors, wide window") << 1 << 1300 << "" << false;
        QTest::newRow("staff, narrow window") << 2 << 849 << "" << true;
        QTest::newRow("stock, cards chosen") << 3 << 1300 << "Cards" << true;
        QTest::newRow("doctors, table chosen when narrow") << 1 << 849 << "Table" << false;
    }
    void auditTabOpensWithRowsViewAndReload()
    {
        QFETCH(int, tab);
        QFETCH(int, width);
        QFETCH(QString, chosen);
        QFETCH(bool, cards);
        QJsonObject body = payload();
        QJsonObject data = body.value("data").toObject();
        // Each added list has a single row, so the row count and the first title below are enough
        // to show that the tab got its own data and not another's.
        data.insert("doctors", QJsonArray{QJsonObject{{"name", "Dr Mehta"}, {"bookings_count", 3}}});
        data.insert("staff", QJsonArray{QJsonObject{{"name", "Ravi"}, {"bookings_count", 5}}});
        data.insert("stock", QJsonArray{QJsonObject{{"name", "EDTA tubes"}, {"current_stock", 40}}});
        body.insert("data", data);
        server().onJson("GET", "/api/pathology/analytics", 200, body);
        auto screen = showScreen({width, 900});
        // Keyboard focus is given only within an active window, and the F5 part below relies on
        // it.
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        preset(screen.get(), "7 Days")->click();
        QTRY_COMPARE(value(screen.get(), "totalBookings"), "42");
        if (!chosen.isEmpty()) {
            for (auto *b : screen->findChildren<QPushButton *>("auditViewButton"))
                if (b->text() == chosen)
                    b->click();
        }

        screen->findChild<QTabBar *>("auditTabBar")->setCurrentIndex(tab);
        auto *list = screen->findChild<ListPage *>(QStringLiteral("auditPage_%1").arg(tab));
        QVERIFY(list);
        QTRY_VERIFY(list->isVisibleTo(screen.get()));
        QCOMPARE(list->stateView()->face(), StateView::Face::content);
        QCOMPARE(list->viewMode(), cards ? ViewMode::Cards : ViewMode::Table);
        QCOMPARE(list->table()->model()->rowCount(), 1);
        QCOMPARE(list->table()->model()->index(0, 0).data(AnalyticsAuditModel::CardTitle).toString(),
                 tab == 1 ? "Dr Mehta" : tab == 2 ? "Ravi" : "EDTA tubes");

        // The key goes to whichever view is showing, cards or table. The cast gives both sides of
        // the choice a common type.
        QWidget *target = cards ? static_cast<QWidget *>(list->cards()) : list->table();
        target->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(target->hasFocus());
        QTest::keyClick(target, Qt::Key_F5);
        // The first request came from the chip, so a total of two means F5 asked exactly once
        // more.
        QTRY_COMPARE(server().requests("GET", "/api/pathology/analytics").size(), 2);
    }

    // The audit lists stand at the page's foot and are made late: the first when it comes
    // into sight, another when its tab opens. Either shows its rows then, and Tab from the
    // view switch goes on into it, not to what the window made in the meantime.
    void auditListMadeLateShowsAndFollowsTheSwitch_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("rows");
        QTest::newRow("tests, scrolled into sight") << 0 << 2;
        QTest::newRow("doctors, its tab opened") << 1 << 1;
    }
    void auditListMadeLateShowsAndFollowsTheSwitch()
    {
        QFETCH(int, tab);
        QFETCH(int, rows);
        QJsonObject body = payload();
        QJsonObject data = body.value("data").toObject();
        data.insert("doctors", QJsonArray{QJsonObject{{"name", "Dr Mehta"}, {"bookings_count", 3}}});
        body.insert("data", data);
        server().onJson("GET", "/api/pathology/analytics", 200, body);
        // The screen is a child of a plain window here, so that another field can join the same
        // window, and its Tab order, after the screen is made.
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *screen = new AnalyticsScreen(StateRegistry::instance().analytics(), &window);
        column->addWidget(screen, 1);
        window.resize(1300, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        preset(screen, "7 Days")->click();
        QTRY_COMPARE(value(screen, "totalBookings"), "42");
        QTest::qWait(20);
        // At a height of 700 the lists lie below the visible part of the page, so none has been
        // made yet. Without this check the test could pass with a list that was there from the
        // start.
        QVERIFY(!screen->findChild<ListPage *>(QStringLiteral("auditPage_0")));
        // A field the window makes after the page and before the list.
        auto *later = new QLineEdit(&window);
        column->addWidget(later);
        later->show();

        auto *scroll = screen->findChild<QScrollArea *>(QStringLiteral("analyticsScroll"));
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        if (tab > 0)
            screen->findChild<QTabBar *>(QStringLiteral("auditTabBar"))->setCurrentIndex(tab);
        ListPage *list = nullptr;
        // The search is repeated until the list exists, and the assignment keeps the found pointer
        // for the checks that follow. The extra brackets mark the assignment as meant.
        QTRY_VERIFY((list = screen->findChild<ListPage *>(QStringLiteral("auditPage_%1").arg(tab))));
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(list->stateView()->face(), StateView::Face::content);
        QCOMPARE(list->table()->model()->rowCount(), rows);

        QPushButton *cards = nullptr;
        for (auto *b : screen->findChildren<QPushButton *>(QStringLiteral("auditViewButton")))
            if (b->text() == QLatin1String("Cards"))
                cards = b;
        QVERIFY(cards);
        cards->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(cards->hasFocus());
        QTest::keyClick(cards, Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        // Focus may land on a view inside the list, so being anywhere within it is enough. On
        // failure the message names the widget that took the focus.
        QVERIFY2(focus && list->isAncestorOf(focus), focus ? qPrintable(focus->objectName()) : "no focus");
    }

    // The audit tables' pills ("HIGH DEMAND", a stock level) stand under their headings at
    // a desk's sizes.
    void auditPillsStandUnderTheirHeadings_data() { deskPageRows({QStringLiteral("0"), QStringLiteral("3")}); }
    void auditPillsStandUnderTheirHeadings()
    {
        QFETCH(QString, page);
        QFETCH(QSize, size);
        // The shared desk rows carry a page as text, which here is the tab's index: 0 for the
        // tests and 3 for the stock.
        const int tab = page.toInt();
        QJsonObject body = payload();
        QJsonObject data = body.value("data").toObject();
        data.insert("stock", QJsonArray{QJsonObject{{"name", "EDTA tubes"}, {"current_stock", 40}}});
        body.insert("data", data);
        server().onJson("GET", "/api/pathology/analytics", 200, body);
        auto screen = showScreen(size);
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        preset(screen.get(), "7 Days")->click();
        QTRY_COMPARE(value(screen.get(), "totalBookings"), "42");
        screen->findChild<QTabBar *>("auditTabBar")->setCurrentIndex(tab);
        // The first tab's list may be below the fold, not made yet: it is asked for.
        ListPage *list = screen->findChild<AnalyticsAuditTabs *>()->list(tab);
        QVERIFY(list);
        // Only the table has headings to line up with, so it is set outright whatever view the
        // width would choose.
        list->setViewMode(ViewMode::Table);
        QTRY_VERIFY(list->table()->isVisible());
        // Delivers the layout requests still waiting, and the pause lets what follows from them
        // settle, so the pills are measured against the headings in their final places.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QTest::qWait(50);
        verifyPillsUnderHeadings(list->table());
    }

    void reportDialogShowsTheExportAddress()
    {
        auto screen = showScreen();
        QVERIFY(screen->exportAddress().endsWith("/pathology/analytics/export-pdf?start_date="
                                                 + StateRegistry::instance().analytics().startDateFormatted() + "&end_date="
                                                 + StateRegistry::instance().analytics().endDateFormatted()));
        // The export address is a page of the site and lies outside the "/api/" path that the
        // figures are loaded from. It is made from the chosen period alone, so no load is needed
        // before the report is opened.
        QVERIFY(!screen->exportAddress().contains("/api/"));
        screen->openReportDialog();
        auto *link = screen->window()->findChild<QLabel *>("reportLink");
        QVERIFY(link);
        QCOMPARE(link->text(), "PDF Link: " + screen->exportAddress());
    }

    // A share is rounded to the nearest whole percent: 2 of 3 is 66.7 and reads 67, where cutting
    // off would give 66. A total of zero gives 0% and must not lead to a division.
    void topTestsShareText_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("text");
        QTest::newRow("a third") << qint64(1) << qint64(3) << "1 (33%)";
        QTest::newRow("nothing counted") << qint64(0) << qint64(0) << "0 (0%)";
        QTest::newRow("rounded up") << qint64(2) << qint64(3) << "2 (67%)";
    }
    void topTestsShareText()
    {
        QFETCH(qint64, count);
        QFETCH(qint64, total);
        QFETCH(QString, text);
        QCOMPARE(TopTestsChart::countText(count, total), text);
    }
};

// Makes the QApplication that initTestCase() casts to, then runs the slots. The include after it
// brings in the generated code that a Q_OBJECT class declared in a source file needs.
QTEST_MAIN(TestUiAnalytics)
#include "tst_ui_analytics.moc"
