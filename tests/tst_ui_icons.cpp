#include "config/AppTheme.h"
#include "widgets/Icons.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmapCache>
#include <QTest>

// Icons are drawn once and then taken from the pixmap cache; a drawing kept under the wrong
// key would show one icon's colour, size or scale in place of another's.
class TestUiIcons : public QObject {
    Q_OBJECT

    // What the drawing of `name` looks like when nothing has been kept.
    static QImage fresh(const QString &name, const QColor &color, int size, qreal dpr)
    {
        QPixmapCache::clear();
        return Icons::pixmap(name, color, size, dpr).toImage();
    }

    // What a button shows: the icon painted into a `size` square at `dpr`.
    static QImage painted(const QIcon &icon, int size, qreal dpr, QIcon::Mode mode = QIcon::Normal)
    {
        QImage image(QSize(size, size) * dpr, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        icon.paint(&painter, QRect(0, 0, size, size), Qt::AlignCenter, mode);
        return image;
    }

private Q_SLOTS:
    void keptDrawingEqualsAFreshOne_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("size");
        QTest::addColumn<qreal>("dpr");
        QTest::newRow("muted 18 at 1x") << QStringLiteral("search") << AppTheme::muted << 18 << qreal(1.0);
        QTest::newRow("primary 24 at 2x") << QStringLiteral("search") << AppTheme::primary << 24 << qreal(2.0);
        QTest::newRow("danger 20 at 1.5x") << QStringLiteral("delete") << AppTheme::danger << 20 << qreal(1.5);
    }

    void keptDrawingEqualsAFreshOne()
    {
        QFETCH(QString, name);
        QFETCH(QColor, color);
        QFETCH(int, size);
        QFETCH(qreal, dpr);
        QVERIFY(Icons::exists(name));
        const QImage expected = fresh(name, color, size, dpr);
        QCOMPARE(expected.size(), QSize(size, size) * dpr);

        // Neighbours in the cache: the same icon in another colour, size and scale, and the
        // same colour and size on another icon.
        Icons::pixmap(name, AppTheme::error, size, dpr);
        Icons::pixmap(name, color, size + 2, dpr);
        Icons::pixmap(name, color, size, dpr + 1);
        Icons::pixmap(QStringLiteral("add"), color, size, dpr);

        const QPixmap kept = Icons::pixmap(name, color, size, dpr);
        QCOMPARE(kept.devicePixelRatio(), dpr);
        QCOMPARE(kept.toImage(), expected);
        QVERIFY(Icons::pixmap(name, AppTheme::error, size, dpr).toImage() != expected);

        // The icon a button paints draws the same pixels, and its disabled state stays apart.
        const QIcon icon = Icons::icon(name, color);
        QCOMPARE(painted(icon, size, dpr), expected);
        QCOMPARE(painted(icon, size, dpr), expected);
        QVERIFY(painted(icon, size, dpr, QIcon::Disabled) != expected);
        QCOMPARE(painted(icon, size, dpr), expected);
    }

    // A notice's icon that waits to be shown is not drawn while its notice stays hidden,
    // and once shown is the icon an ordinary icon label holds, at the same size.
    void iconDrawnWhenShownWaitsForItsNotice()
    {
        const QImage expected = fresh(QStringLiteral("error"), AppTheme::error, 20, 1.0);
        QWidget window;
        window.resize(200, 100);
        auto *notice = new QWidget(&window);
        notice->hide();
        QLabel *waiting = Icons::labelDrawnWhenShown(QStringLiteral("error"), AppTheme::error, 20, notice);
        QLabel *ordinary = Icons::label(QStringLiteral("error"), AppTheme::error, 20, notice);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(waiting->pixmap().isNull());
        QCOMPARE(waiting->size(), ordinary->size());

        notice->show();
        QVERIFY(waiting->isVisible());
        QCOMPARE(waiting->pixmap().toImage(), expected);
        QCOMPARE(waiting->pixmap().toImage(), ordinary->pixmap().toImage());
        // Hidden and shown again, it keeps the same drawing.
        notice->hide();
        notice->show();
        QCOMPARE(waiting->pixmap().toImage(), expected);
    }
};

QTEST_MAIN(TestUiIcons)
#include "tst_ui_icons.moc"
