#include "config/ResponsiveHelper.h"
#include "widgets/AdaptiveContainer.h"
#include "widgets/WrapLabel.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

class TestUiLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void widthClasses_data()
    {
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
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<QRect>("content");
        // maxWidth 460; box = min(460, window), content = box less the padding.
        QTest::newRow("desktop window") << 1280 << QRect((1280 - 460) / 2 + 32, 12, 460 - 64, 200);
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
        child->setFixedHeight(200);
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
        for (QLabel *label : {&plain, static_cast<QLabel *>(&kept)}) {
            label->setWordWrap(true);
            label->setText(QStringLiteral("Samples collected before noon are reported the same evening"));
        }
        window.show();
        QList<int> before;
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
        QVERIFY2(after != before, "the change should move the label's height");
    }

    // Heights the label does not lay out again (a width between two that took the same
    // height, a width past one where the words took one line, no width at all) are the
    // ones a plain label works out, whatever the order the widths are asked in.
    void keptHeightsAnswerEveryWidth_data()
    {
        QTest::addColumn<QString>("text");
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
        for (int width : {900, 120, 600, 1400, 300, 450, -7, 60, 1000, 200, 700, 160, 2000, 35, 250, -1, 5, 1200})
            QCOMPARE(kept.heightForWidth(width), plain.heightForWidth(width));
    }
};

QTEST_MAIN(TestUiLayout)
#include "tst_ui_layout.moc"
