/*
 * Checks the layout helpers against real Qt widgets: a scrolling column and the bar under it keep
 * the same edges, window widths map to classes and paddings, a container caps and centres its
 * child, and a wrapped label that keeps its heights agrees with a plain QLabel. The tests share no
 * state; those that need a window build it on the stack and show it before they read geometry or
 * heights. The label tests put each question to both labels, so the plain one supplies the
 * expected value.
 */
#include "config/ResponsiveHelper.h"
#include "widgets/AdaptiveContainer.h"
#include "widgets/ScrollGutter.h"
#include "widgets/WrapLabel.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

class TestUiLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A centred column that scrolls, and a bar fixed under it laid out the same way (the
    // checkout's bottom bar, the settings' save): the bar's button ends where the column
    // ends, and the column stays put whether there is anything to scroll or not.
    void barsEndWithTheScrollingColumn_data()
    {
        // The column is at most 960 wide and the row has margins of 20 on each side. A 900 window
        // leaves at most 860, so the cap is not reached; 1366 leaves up to 1326, so the column is
        // capped and centred.
        QTest::addColumn<int>("width");
        QTest::newRow("laptop, column filling the page") << 900;
        QTest::newRow("laptop, column centred") << 1366;
        QTest::newRow("wide window, column centred") << 1920;
    }
    void barsEndWithTheScrollingColumn()
    {
        QFETCH(int, width);
        constexpr int columnWidth = 960;
        QWidget page;
        auto *outer = new QVBoxLayout(&page);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSpacing(0);
        auto *scroll = new QScrollArea(&page);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Normally a scroll bar that appears takes its width from the viewport and a centred
        // column moves sideways. Here the column's span must stay the same in both cases.
        ScrollGutter::keep(scroll);
        outer->addWidget(scroll, 1);
        auto *holder = new QWidget();
        auto *centre = new QHBoxLayout(holder);
        centre->setContentsMargins(20, 12, 20, 12);
        auto *column = new QWidget(holder);
        column->setMaximumWidth(columnWidth);
        // Ignored makes the layout disregard the column's size hint, so its width comes from the
        // stretch factors and the cap alone.
        column->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto *blocks = new QVBoxLayout(column);
        auto *block = new QWidget(column);
        block->setFixedHeight(200);
        blocks->addWidget(block);
        centre->addStretch(1);
        // Stretch 100 against 1 on each side gives the column nearly the whole row until it
        // reaches its cap; what is left beyond that is split evenly and centres it. The bar
        // repeats these factors and margins, otherwise the two would not line up.
        centre->addWidget(column, 100, Qt::AlignTop);
        centre->addStretch(1);
        scroll->setWidget(holder);

        auto *bar = new QWidget(&page);
        auto *row = new QHBoxLayout(bar);
        row->setContentsMargins(20, 12, 20, 12);
        // The bar lies outside the scroll area and has no scroll bar of its own, so its row has to
        // follow the gutter of the area above to end at the same place.
        ScrollGutter::follow(scroll, row);
        row->addStretch(1);
        auto *inner = new QWidget(bar);
        inner->setMaximumWidth(columnWidth);
        row->addWidget(inner, 100);
        row->addStretch(1);
        auto *buttons = new QHBoxLayout(inner);
        buttons->setContentsMargins(0, 0, 0, 0);
        // The stretch pushes the button to the right and the margins are zero, so the button's
        // right edge is that of the capped inner widget.
        buttons->addStretch(1);
        auto *button = new QPushButton(QStringLiteral("Pay Now"), inner);
        buttons->addWidget(button);
        outer->addWidget(bar);

        page.resize(width, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // One layout pass can cause another, as when a taller block brings in the scroll bar and
        // that resizes the content, so the requests are handled three times over.
        const auto settle = [] {
            for (int i = 0; i < 3; ++i) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                QCoreApplication::processEvents();
            }
        };
        // Left and right edge in the page's coordinates. The right one is left plus width, which
        // is also how the button's edge is measured, so the two can be compared exactly.
        const auto columnSpan = [&] {
            const QPoint left = column->mapTo(&page, QPoint(0, 0));
            return std::pair{left.x(), left.x() + column->width()};
        };
        settle();
        const auto fits = columnSpan();
        QCOMPARE(button->mapTo(&page, QPoint(button->width(), 0)).x(), fits.second);

        // 200 fits into the 700 high page and 2000 does not, so this turns the same page from one
        // with nothing to scroll into one that scrolls.
        block->setFixedHeight(2000);
        settle();
        const auto scrolls = columnSpan();
        QCOMPARE(scrolls, fits);
        QCOMPARE(button->mapTo(&page, QPoint(button->width(), 0)).x(), scrolls.second);
    }

    void widthClasses_data()
    {
        // The width is a qreal so that 649.5 can be tested: rounded it would be 650 and a tablet,
        // but it must still count as mobile.
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("widthClass");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("sidePadding");
        using W = ResponsiveHelper::WidthClass;
        QTest::newRow("narrow phone") << qreal(360) << int(W::mobile) << 3 << 16;
        QTest::newRow("just below tablet") << qreal(649) << int(W::mobile) << 3 << 16;
        QTest::newRow("fraction below tablet") << qreal(649.5) << int(W::mobile) << 3 << 16;
        QTest::newRow("exactly 650 is tablet") << qreal(650) << int(W::tablet) << 4 << 20;
        QTest::newRow("just below desktop") << qreal(1049) << int(W::tablet) << 4 << 20;
        QTest::newRow("exactly 1050 is desktop") << qreal(1050) << int(W::desktop) << 6 << 32;
        QTest::newRow("wide desktop") << qreal(1920) << int(W::desktop) << 6 << 32;
    }
    void widthClasses()
    {
        QFETCH(qreal, width);
        QFETCH(int, widthClass);
        QFETCH(int, columns);
        QFETCH(int, sidePadding);
        using W = ResponsiveHelper::WidthClass;
        QCOMPARE(int(ResponsiveHelper::widthClass(width)), widthClass);
        // Each of the three questions is compared with the row's class, so exactly one of them may
        // be true for a width.
        QCOMPARE(ResponsiveHelper::isMobile(width), widthClass == int(W::mobile));
        QCOMPARE(ResponsiveHelper::isTablet(width), widthClass == int(W::tablet));
        QCOMPARE(ResponsiveHelper::isDesktop(width), widthClass == int(W::desktop));
        QCOMPARE(ResponsiveHelper::gridCrossAxisCount(width), columns);
        QCOMPARE(AdaptiveContainer::defaultPaddingFor(width), QMargins(sidePadding, 12, sidePadding, 12));
    }

    // The content box is capped, centred, and padded by the window's class, not by the
    // container's own width.
    void containerCapsAndCentresContent_data()
    {
        // For the 1280 window the box starts at (1280 - 460) / 2 = 410; with the desktop padding
        // of 32 the content starts at 442 and is 396 wide.
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<QRect>("content");
        // maxWidth 460; box = min(460, window), content = box less the padding.
        QTest::newRow("desktop window") << 1280 << QRect((1280 - 460) / 2 + 32, 12, 460 - 64, 200);
        // The box starts at 95 and the content at 115, 420 wide. Judged by its own 460 the box
        // would be mobile with a padding of 16, so the 20 shows that the window's width decides.
        QTest::newRow("tablet window") << 650 << QRect((650 - 460) / 2 + 20, 12, 460 - 40, 200);
        QTest::newRow("window narrower than the cap") << 400 << QRect(16, 12, 400 - 32, 200);
    }
    void containerCapsAndCentresContent()
    {
        QFETCH(int, windowWidth);
        QFETCH(QRect, content);
        QWidget window;
        window.resize(windowWidth, 600);
        auto *child = new QLabel(QStringLiteral("Sign in"));
        // The fixed height is what makes the expected content 200 high in every row.
        child->setFixedHeight(200);
        // With no padding given, the container takes the default for the window's class.
        auto *container = new AdaptiveContainer(child, 460, std::nullopt, &window);
        container->setGeometry(window.rect());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(child->geometry(), content);
    }

    void givenPaddingWins()
    {
        QWidget window;
        window.resize(1280, 600);
        auto *child = new QWidget();
        child->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        // The cap of 1400 is wider than the window, so the box is the full 1280. The content is
        // then 1280 - 5 - 7 = 1268 wide and 600 - 6 - 8 = 586 high, not reduced by the desktop
        // default of 32.
        auto *container = new AdaptiveContainer(child, 1400, QMargins(5, 6, 7, 8), &window);
        container->setGeometry(window.rect());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // An expanding child takes the whole padded height.
        QCOMPARE(child->geometry(), QRect(5, 6, 1280 - 12, 600 - 14));
    }

    // A wrapped label that keeps its heights answers as a plain label does, also after each
    // thing its height depends on has changed since it last answered.
    void keptHeightsFollowTheLabel_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("text") << "text";
        QTest::newRow("font") << "font";
        QTest::newRow("style sheet") << "sheet";
        QTest::newRow("contents margins") << "contents";
        QTest::newRow("margin") << "margin";
        QTest::newRow("indent") << "indent";
        QTest::newRow("minimum width") << "minimum";
        QTest::newRow("wrapping off") << "wrap";
        QTest::newRow("rich text") << "rich";
        QTest::newRow("picture") << "picture";
    }
    void keptHeightsFollowTheLabel()
    {
        QFETCH(QString, change);
        QWidget window;
        QLabel plain(&window);
        WrapLabel kept(&window);
        const QList<int> widths{90, 140, 320};
        // The cast gives both entries the same pointer type, which the braced list needs. Both
        // labels get the same calls, so a difference in height can only come from the keeping.
        for (QLabel *label : {&plain, static_cast<QLabel *>(&kept)}) {
            label->setWordWrap(true);
            label->setText(QStringLiteral("Samples collected before noon are reported the same evening"));
        }
        window.show();
        QList<int> before;
        // Asking before the change matters: it gives the label heights to keep, which would be
        // wrong afterwards if it missed the change.
        for (int width : widths) {
            before << plain.heightForWidth(width);
            QCOMPARE(kept.heightForWidth(width), before.last());
        }
        for (QLabel *label : {&plain, static_cast<QLabel *>(&kept)}) {
            if (change == "text")
                label->setText(QStringLiteral("Fasting samples only, with a second draw two hours after the glucose drink and a third at four hours for the longer curve"));
            else if (change == "font")
                label->setFont(QFont(label->font().family(), 22));
            else if (change == "sheet")
                label->setStyleSheet(QStringLiteral("QLabel { padding: 14px; font-size: 20px; }"));
            else if (change == "contents")
                label->setContentsMargins(30, 20, 30, 20);
            else if (change == "margin")
                label->setMargin(16);
            else if (change == "indent")
                label->setIndent(40);
            else if (change == "minimum")
                label->setMinimumWidth(260);
            else if (change == "wrap")
                label->setWordWrap(false);
            else if (change == "rich")
                label->setText(QStringLiteral("<h1>Samples collected before noon</h1> are reported the <b>same evening</b>"));
            else if (change == "picture") {
                QPixmap picture(60, 90);
                picture.fill(Qt::red);
                label->setPixmap(picture);
            }
        }
        QList<int> after;
        for (int width : widths) {
            after << plain.heightForWidth(width);
            QCOMPARE(kept.heightForWidth(width), after.last());
        }
        // At least one of the three heights must differ, otherwise an outdated answer would pass
        // unnoticed and the row would prove nothing.
        QVERIFY2(after != before, "the change should move the label's height");
    }

    // Heights the label does not lay out again (a width between two that took the same
    // height, a width past one where the words took one line, no width at all) are the
    // ones a plain label works out, whatever the order the widths are asked in.
    void keptHeightsAnswerEveryWidth_data()
    {
        QTest::addColumn<QString>("text");
        // QLabel lays out selectable text through a text document and simple plain text without
        // one, so the rows cover both ways of working out a height.
        QTest::addColumn<bool>("selectable");
        QTest::addColumn<int>("margin");
        const QString line = QStringLiteral("No recent stock movements recorded yet.");
        const QString sentence = QStringLiteral("The stock could not be refreshed; what is shown is from the last good load. The server is busy");
        QTest::newRow("one line") << line << false << 0;
        QTest::newRow("a sentence") << sentence << false << 0;
        QTest::newRow("a sentence, selectable") << sentence << true << 0;
        QTest::newRow("a sentence in a margin") << sentence << false << 12;
        QTest::newRow("lines of their own") << QStringLiteral("Reagents\nConsumables and kits ordered this week") << true << 0;
    }
    void keptHeightsAnswerEveryWidth()
    {
        QFETCH(QString, text);
        QFETCH(bool, selectable);
        QFETCH(int, margin);
        QWidget window;
        QLabel plain(&window);
        WrapLabel kept(&window);
        for (QLabel *label : {&plain, static_cast<QLabel *>(&kept)}) {
            label->setWordWrap(true);
            label->setText(text);
            label->setMargin(margin);
            if (selectable)
                label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        }
        window.show();
        // The order is mixed on purpose: 450 is asked after 300 and 600 and lies between them,
        // 1400 comes after the narrower 900, and -7 and -1 stand for no width. In the row with a
        // margin of 12, the width 5 is less than the two margins together.
        for (int width : {900, 120, 600, 1400, 300, 450, -7, 60, 1000, 200, 700, 160, 2000, 35, 250, -1, 5, 1200})
            QCOMPARE(kept.heightForWidth(width), plain.heightForWidth(width));
    }
};

// Creates the application object that widgets need before the slots run.
QTEST_MAIN(TestUiLayout)
#include "tst_ui_layout.moc"
