#include "config/ResponsiveHelper.h"
#include "widgets/AdaptiveContainer.h"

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
};

QTEST_MAIN(TestUiLayout)
#include "tst_ui_layout.moc"
