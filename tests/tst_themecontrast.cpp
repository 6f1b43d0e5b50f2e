#include "config/AppTheme.h"

#include <QTest>

// What is written on the theme's coloured grounds reads at the contrast the accessibility
// guidelines ask: 4.5:1 for text, 3:1 for icons.
class TestThemeContrast : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void ratioOfKnownPairs_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("same colour") << AppTheme::whatsApp << AppTheme::whatsApp << 1.0;
        QTest::newRow("white on the messaging green") << QColor(Qt::white) << AppTheme::whatsApp << 1.98;
        QTest::newRow("white on the error red") << QColor(Qt::white) << AppTheme::error << 3.34;
    }
    void ratioOfKnownPairs()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        QVERIFY2(qAbs(AppTheme::contrastRatio(a, b) - ratio) < 0.01, qPrintable(QString::number(AppTheme::contrastRatio(a, b))));
        QVERIFY(qAbs(AppTheme::contrastRatio(b, a) - ratio) < 0.01);
    }

    void labelsOnGreenAndRedReadWell_data()
    {
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<QColor>("ground");
        QTest::addColumn<double>("least");
        QTest::newRow("number prompt's send button") << AppTheme::onWhatsApp << AppTheme::whatsApp << 4.5;
        QTest::newRow("send button under the pointer") << AppTheme::onWhatsApp << AppTheme::whatsAppHover << 4.5;
        QTest::newRow("failure message bar") << AppTheme::onError << AppTheme::error << 4.5;
        // Filled buttons: "Pair Phone", "Change Number", the cards' green and amber actions.
        for (const auto &[name, ground] : {std::pair{"messaging green", AppTheme::whatsApp}, std::pair{"green", AppTheme::success},
                                           std::pair{"error red", AppTheme::error}, std::pair{"danger red", AppTheme::danger},
                                           std::pair{"amber", AppTheme::warningIcon}}) {
            QTest::addRow("filled button on %s: label", name) << AppTheme::labelOnFill(ground) << ground << 4.5;
        }
        for (const AppTheme::ChipColours &chip : AppTheme::supportChipColours()) {
            QTest::addRow("support chip %s: label", chip.name) << chip.text << chip.ground << 4.5;
            QTest::addRow("support chip %s: under the pointer", chip.name) << chip.text << chip.ground.lighter(115) << 4.5;
        }
    }
    void labelsOnGreenAndRedReadWell()
    {
        QFETCH(QColor, ink);
        QFETCH(QColor, ground);
        QFETCH(double, least);
        const qreal ratio = AppTheme::contrastRatio(ink, ground);
        QVERIFY2(ratio >= least, qPrintable(QStringLiteral("%1 on %2: %3").arg(ink.name(), ground.name()).arg(ratio)));
    }
};

QTEST_GUILESS_MAIN(TestThemeContrast)
#include "tst_themecontrast.moc"
