#include "config/AppTheme.h"
#include "widgets/FigureStrip.h"

#include <QAccessible>
#include <QGridLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

// Where each card stands: "row,column+span" in the order the cards were added.
QStringList places(FigureStrip &strip)
{
    auto *grid = static_cast<QGridLayout *>(strip.layout());
    QStringList out;
    for (FigureCard *card : strip.figures()) {
        int row = -1, column = -1, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(card), &row, &column, &rows, &columns);
        out << QStringLiteral("%1,%2+%3").arg(row).arg(column).arg(columns);
    }
    return out;
}

} // namespace

// The strip shared by the pages' indicators: how its cards fold by width, and what a
// card shows and says once its figure is set.
class TestUiFigureStrip : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void foldsByWidth_data()
    {
        QTest::addColumn<int>("cards");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("shortRowFirst");
        QTest::addColumn<QStringList>("expected");
        // The rule: three to a row from 600 pixels, else two.
        QTest::newRow("three wide") << 3 << 800 << false << QStringList{"0,0+1", "0,1+1", "0,2+1"};
        QTest::newRow("three narrow, the last row whole") << 3 << 500 << false << QStringList{"0,0+1", "0,1+1", "1,0+2"};
        QTest::newRow("three narrow, the short row first") << 3 << 500 << true << QStringList{"0,0+2", "1,0+1", "1,1+1"};
        QTest::newRow("four wide, the last alone") << 4 << 800 << false << QStringList{"0,0+1", "0,1+1", "0,2+1", "1,0+3"};
        QTest::newRow("five wide, two share the row") << 5 << 800 << false
                                                      << QStringList{"0,0+1", "0,1+1", "0,2+1", "1,0+1", "1,1+2"};
        QTest::newRow("six narrow, rows full") << 6 << 500 << false
                                               << QStringList{"0,0+1", "0,1+1", "1,0+1", "1,1+1", "2,0+1", "2,1+1"};
    }
    void foldsByWidth()
    {
        QFETCH(int, cards);
        QFETCH(int, width);
        QFETCH(bool, shortRowFirst);
        QFETCH(QStringList, expected);
        FigureStrip strip;
        strip.setColumnRule([](int w) { return w >= 600 ? 3 : 2; });
        strip.setShortRowFirst(shortRowFirst);
        for (int i = 0; i < cards; ++i)
            strip.addFigure(QStringLiteral("Figure %1").arg(i), AppTheme::accent);
        strip.resize(width, 200);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        QCOMPARE(places(strip), expected);
    }

    // A new column count is announced once, and laid out again the other way when the
    // width comes back.
    void announcesOnlyAnotherColumnCount()
    {
        FigureStrip strip;
        strip.setColumnRule([](int w) { return w >= 600 ? 3 : 2; });
        for (int i = 0; i < 3; ++i)
            strip.addFigure(QStringLiteral("Figure %1").arg(i), AppTheme::accent);
        strip.resize(800, 200);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        QSignalSpy arranged(&strip, &FigureStrip::arranged);
        strip.resize(790, 200);
        QCOMPARE(arranged.size(), 0);
        strip.resize(500, 200);
        strip.resize(480, 200);
        QCOMPARE(arranged.size(), 1);
        QCOMPARE(arranged.at(0).at(0).toInt(), 2);
        strip.resize(800, 200);
        QCOMPARE(strip.columns(), 3);
        QCOMPARE(places(strip), (QStringList{"0,0+1", "0,1+1", "0,2+1"}));
    }

    // The card shows the figure and its hint, says both with its title, and drops the
    // hint's line and words when the hint is emptied.
    void cardShowsAndSaysItsFigure()
    {
        FigureStrip strip;
        FigureCard *card = strip.addFigure(QStringLiteral("Net Profit / Loss"), AppTheme::success, FigureCard::Look::filled);
        card->setIcon(QStringLiteral("calculate"));
        strip.resize(400, 160);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        QVERIFY(!card->hintLabel()->isVisible());

        card->setValue(QStringLiteral("\u20B9-250.50"));
        card->setHint(QStringLiteral("Net Deficit (Loss)"));
        QCOMPARE(card->valueLabel()->text(), QStringLiteral("\u20B9-250.50"));
        QVERIFY(card->hintLabel()->isVisible());
        QCOMPARE(card->hintLabel()->text(), QStringLiteral("Net Deficit (Loss)"));
        QCOMPARE(card->titleLabel()->text(), QStringLiteral("Net Profit / Loss"));
        QAccessibleInterface *said = QAccessible::queryAccessibleInterface(card);
        QVERIFY(said);
        QCOMPARE(said->text(QAccessible::Name), QStringLiteral("Net Profit / Loss: \u20B9-250.50, Net Deficit (Loss)"));

        card->setHint(QString());
        QVERIFY(!card->hintLabel()->isVisible());
        QCOMPARE(said->text(QAccessible::Name), QStringLiteral("Net Profit / Loss: \u20B9-250.50"));
        QCOMPARE(card->focusPolicy(), Qt::TabFocus);
    }

    // A figure too wide for its card is drawn smaller, whole, rather than cut: a loss read as
    // "−₹30,980...." is no figure. Only a card far too narrow for it cuts it.
    void figureShrinksRatherThanCut_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("shrunk");
        QTest::addColumn<bool>("cut");
        QTest::newRow("room to spare") << 400 << false << false;
        QTest::newRow("a little narrow") << 190 << true << false;
        QTest::newRow("far too narrow") << 110 << true << true;
    }
    void figureShrinksRatherThanCut()
    {
        QFETCH(int, width);
        QFETCH(bool, shrunk);
        QFETCH(bool, cut);
        FigureStrip strip;
        strip.setTextSizes(12.5, 24);
        FigureCard *card = strip.addFigure(QStringLiteral("Net Profit / Loss"), AppTheme::danger, FigureCard::Look::filled);
        card->setValue(QStringLiteral("\u2212\u20B930,980.00"));
        strip.resize(width, 160);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        ElidedLabel *figure = card->valueLabel();
        QTRY_VERIFY(figure->width() > 0);
        QCOMPARE(figure->isElided(), cut);
        QCOMPARE(figure->displayedFont().pixelSize() < figure->font().pixelSize(), shrunk);
        if (!cut)
            QVERIFY(QFontMetricsF(figure->displayedFont()).horizontalAdvance(figure->text()) <= figure->contentsRect().width());
        // Never smaller than two thirds of its size.
        QVERIFY(figure->displayedFont().pixelSize() * 3 >= figure->font().pixelSize() * 2 - 3);
        // Widened and narrowed again, it is drawn as it was at this width.
        const QFont drawn = figure->displayedFont();
        const QString shown = figure->displayedText();
        strip.resize(600, 160);
        QTRY_COMPARE(figure->displayedFont().pixelSize(), figure->font().pixelSize());
        strip.resize(width, 160);
        QTRY_COMPARE(figure->displayedFont().pixelSize(), drawn.pixelSize());
        QCOMPARE(figure->displayedText(), shown);
    }

    // A title too long for its card wraps whole onto more lines rather than being cut.
    void longTitleWrapsWhole()
    {
        FigureStrip strip;
        FigureCard *card = strip.addFigure(QStringLiteral("TESTS CONFIGURED WITH SPECIMEN CONTAINERS"), AppTheme::accent,
                                           FigureCard::Look::striped);
        card->setIcon(QStringLiteral("science"));
        card->setValue(QStringLiteral("12"));
        strip.resize(240, 300);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        QLabel *title = card->titleLabel();
        QTRY_VERIFY(title->width() > 0);
        const QRect needed = title->fontMetrics().boundingRect(QRect(0, 0, title->width(), 1000), Qt::TextWordWrap, title->text());
        QVERIFY(needed.height() > title->fontMetrics().height());
        QVERIFY2(needed.width() <= title->width() && needed.height() <= title->height(), qPrintable(QString::number(title->height())));
    }
};

QTEST_MAIN(TestUiFigureStrip)
#include "tst_ui_figurestrip.moc"
