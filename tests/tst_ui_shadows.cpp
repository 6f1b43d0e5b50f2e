#include "widgets/CustomCard.h"
#include "widgets/DropShadow.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include <thread>

namespace {

// A widget filled by one rounded box, as the filled button and the logo tile are.
class RoundedBox : public QWidget {
public:
    RoundedBox(qreal corner, QColor fill, QWidget *parent) : QWidget(parent), m_corner(corner), m_fill(fill) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), m_corner, m_corner);
        painter.fillPath(path, m_fill);
    }

private:
    qreal m_corner;
    QColor m_fill;
};

struct Compared {
    int worst = 0;    // the largest difference of one channel
    int differ = 0;   // pixels that differ at all
    int shaded = 0;   // pixels of the reference the shadow darkened
};

// Draws the box on a plain ground once under Qt's drop shadow and once under DropShadow,
// each in a window of its own, and compares the two pictures pixel by pixel.
Compared compareWithQtShadow(QSize box, qreal corner, QColor colour, QPointF offset, qreal blur)
{
    const QColor ground(0xF4, 0xF6, 0xFB);
    const QColor fill(0x6C, 0x4D, 0xF6);
    const QSize windowSize = box + QSize(120, 120);
    const auto render = [&](QGraphicsEffect *effect) {
        QWidget window;
        window.setAutoFillBackground(true);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, ground);
        window.setPalette(palette);
        window.resize(windowSize);
        auto *widget = new RoundedBox(corner, fill, &window);
        widget->setGeometry(QRect(QPoint(60, 50), box));
        widget->setGraphicsEffect(effect);
        return window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    };
    auto *qtShadow = new QGraphicsDropShadowEffect;
    qtShadow->setColor(colour);
    qtShadow->setOffset(offset);
    qtShadow->setBlurRadius(blur);
    const QImage reference = render(qtShadow);
    auto *shadow = new DropShadow;
    shadow->setColor(colour);
    shadow->setOffset(offset);
    shadow->setBlurRadius(blur);
    shadow->setCornerRadius(corner);
    const QImage drawn = render(shadow);

    Compared result;
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            const QRgb a = reference.pixel(x, y), b = drawn.pixel(x, y);
            const int worst = std::max({qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))});
            result.worst = std::max(result.worst, worst);
            result.differ += worst > 0;
            result.shaded += a != ground.rgb() && !QRect(QPoint(60, 50), box).contains(x, y);
        }
    }
    return result;
}

} // namespace

class TestUiShadows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QPixmapCache::clear(); }

    // The kept shadow looks as Qt's drop shadow effect with the same colour, offset and
    // blur, to the pixel: the shapes and sizes of the sign-in button and the logo, a small
    // blur that Qt does not halve, an odd size, a tall box and a shadow cast upwards and
    // to the side.
    void looksAsQtsDropShadow_data()
    {
        QTest::addColumn<QSize>("box");
        QTest::addColumn<qreal>("corner");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<qreal>("blur");
        QTest::newRow("sign-in button") << QSize(380, 54) << 18.0 << QColor(0x6C, 0x4D, 0xF6, 77) << QPointF(0, 6) << 16.0;
        QTest::newRow("logo tile") << QSize(84, 84) << 24.0 << QColor(0x6C, 0x4D, 0xF6, 64) << QPointF(0, 6) << 18.0;
        QTest::newRow("small blur") << QSize(120, 40) << 8.0 << QColor(15, 23, 42, 90) << QPointF(0, 2) << 3.0;
        QTest::newRow("odd size") << QSize(151, 47) << 12.5 << QColor(0, 150, 136, 120) << QPointF(0, 6) << 16.0;
        QTest::newRow("tall card") << QSize(300, 260) << 22.0 << QColor(15, 23, 42, 60) << QPointF(0, 4) << 12.0;
        QTest::newRow("up and aside") << QSize(90, 60) << 10.0 << QColor(0, 0, 0, 100) << QPointF(-5, -7) << 9.0;
    }
    void looksAsQtsDropShadow()
    {
        QFETCH(QSize, box);
        QFETCH(qreal, corner);
        QFETCH(QColor, colour);
        QFETCH(QPointF, offset);
        QFETCH(qreal, blur);
        const Compared compared = compareWithQtShadow(box, corner, colour, offset, blur);
        QVERIFY2(compared.shaded > 100, qPrintable(QStringLiteral("Qt's shadow shaded %1 pixels").arg(compared.shaded)));
        QVERIFY2(compared.differ == 0, qPrintable(QStringLiteral("%1 of %2 shaded pixels differ, by up to %3")
                                                        .arg(compared.differ).arg(compared.shaded).arg(compared.worst)));
    }

    // The room the shadow reaches into is what Qt's effect claims, so that layouts that
    // leave room for it stay right.
    void claimsTheRoomOfQtsShadow()
    {
        QGraphicsDropShadowEffect qtShadow;
        qtShadow.setOffset(0, 6);
        qtShadow.setBlurRadius(16);
        DropShadow shadow;
        shadow.setOffset(QPointF(0, 6));
        shadow.setBlurRadius(16);
        const QRectF box(0, 0, 380, 54);
        QCOMPARE(shadow.boundingRectFor(box), qtShadow.boundingRectFor(box));
        QCOMPARE(shadow.boundingRectFor(box), QRectF(-16, -10, 412, 86));
    }

    // A shadow is drawn once per size and look and then shared; another size, colour or
    // screen scale gets a drawing of its own, at that scale.
    void shadowIsDrawnOncePerSizeAndLook()
    {
        const QColor violet(0x6C, 0x4D, 0xF6, 77);
        const QPixmap first = DropShadow::shadowFor(QSize(380, 54), 18, violet, QPointF(0, 6), 16, 1.0);
        QCOMPARE(first.size(), QSize(412, 86));
        QCOMPARE(DropShadow::shadowFor(QSize(380, 54), 18, violet, QPointF(0, 6), 16, 1.0).cacheKey(), first.cacheKey());
        QVERIFY(DropShadow::shadowFor(QSize(381, 54), 18, violet, QPointF(0, 6), 16, 1.0).cacheKey() != first.cacheKey());
        QVERIFY(DropShadow::shadowFor(QSize(380, 54), 18, Qt::black, QPointF(0, 6), 16, 1.0).cacheKey() != first.cacheKey());
        const QPixmap sharp = DropShadow::shadowFor(QSize(380, 54), 18, violet, QPointF(0, 6), 16, 2.0);
        QCOMPARE(sharp.size(), QSize(824, 172));
        QCOMPARE(sharp.devicePixelRatio(), 2.0);
        // The shadow's colour is the one asked for (up to the rounding of a faint pixel), at
        // most as strong, below the box.
        const QColor under = first.toImage().pixelColor(206, 60);
        QVERIFY(under.alpha() > 0 && under.alpha() <= violet.alpha());
        const int apart = qAbs(under.red() - violet.red()) + qAbs(under.green() - violet.green()) + qAbs(under.blue() - violet.blue());
        QVERIFY2(apart <= 6, qPrintable(under.name()));
    }

    // A card's shadow painted from the small card's picture with its middle stretched is
    // the picture of the whole card to the pixel: the sign-in card, a wide short card, a
    // box at fractions of a pixel, a card too small to stretch, a sharp screen.
    void cardShadowLooksAsItsWholePicture_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<qreal>("dpr");
        QTest::newRow("sign-in card") << QSize(412, 431) << QRectF(8.6, 0.6, 394.8, 417.8) << 1.0;
        QTest::newRow("wide short card") << QSize(900, 90) << QRectF(0.6, 0.6, 898.8, 88.8) << 1.0;
        QTest::newRow("fractions") << QSize(301, 207) << QRectF(7.25, 3.5, 283.4, 191.7) << 1.0;
        QTest::newRow("too small to stretch") << QSize(70, 300) << QRectF(0.6, 0.6, 68.8, 298.8) << 1.0;
        QTest::newRow("sharp screen") << QSize(412, 431) << QRectF(8.6, 0.6, 394.8, 417.8) << 2.0;
    }
    void cardShadowLooksAsItsWholePicture()
    {
        QFETCH(QSize, size);
        QFETCH(QRectF, box);
        QFETCH(qreal, dpr);
        const auto canvas = [&] {
            QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(dpr);
            image.fill(0);
            return image;
        };
        QImage whole = canvas();
        {
            QPainter painter(&whole);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.drawPixmap(0, 0, CustomCard::shadowPixmap(size, box, dpr));
        }
        QImage stretched = canvas();
        {
            QPainter painter(&stretched);
            painter.setRenderHint(QPainter::Antialiasing);
            CustomCard::drawShadow(painter, size, box, dpr);
        }
        int differ = 0, shaded = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x) {
                differ += whole.pixel(x, y) != stretched.pixel(x, y);
                shaded += qAlpha(whole.pixel(x, y)) > 0;
            }
        QVERIFY2(shaded > size.width() * dpr, qPrintable(QStringLiteral("%1 pixels shaded").arg(shaded)));
        QVERIFY2(differ == 0, qPrintable(QStringLiteral("%1 of %2 shaded pixels differ").arg(differ).arg(shaded)));
    }

    // Shadows are made on one of Qt's pool threads when one is free, and in place when
    // every one is busy: either way, to the pixel. (Qt's own fills in place still wait for
    // the pool, so the busy work here ends a little later, on a thread of its own.)
    void shadowsAreMadeAlikeWhenThePoolIsBusy()
    {
        const auto make = [] {
            QPixmapCache::clear();
            return std::pair{CustomCard::shadowPixmap(QSize(90, 110), QRectF(8.6, 0.6, 72.8, 96.8), 1.0).toImage(),
                             DropShadow::shadowFor(QSize(380, 54), 18, QColor(108, 77, 246, 90), QPointF(0, 6), 16, 1.0).toImage()};
        };
        const auto free = make();
        QVERIFY(!free.first.isNull() && !free.second.isNull());

        QThreadPool *pool = QThreadPool::globalInstance();
        QSemaphore started, release;
        const int workers = pool->maxThreadCount();
        for (int i = 0; i < workers; ++i)
            pool->start([&] {
                started.release();
                release.acquire();
            });
        QVERIFY(started.tryAcquire(workers, 5000));
        QVERIFY(!pool->tryStart([] {}));
        std::thread later([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            release.release(workers);
        });
        const auto busy = make();
        later.join();
        pool->waitForDone();
        QCOMPARE(busy.first, free.first);
        QCOMPARE(busy.second, free.second);
    }

};

QTEST_MAIN(TestUiShadows)
#include "tst_ui_shadows.moc"
