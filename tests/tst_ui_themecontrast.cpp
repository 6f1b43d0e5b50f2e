#include "config/AppTheme.h"
#include "widgets/AppStyle.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

#include <functional>

// The contrast the theme asks, measured on widgets under the application's style sheet:
// what the sheet does to a colour on its way to the screen (the hints of an input) is
// seen only there.
class TestUiThemeContrast : public QObject {
    Q_OBJECT

    using Make = std::function<QWidget *(QWidget *parent)>;

private Q_SLOTS:
    void initTestCase() { AppStyle::apply(*qApp); }

    // Every kind of input writes its hint ("e.g. 13.5 - 17.5 g/dL") at 4.5:1 on its ground,
    // also after the sheet polished it again for another look.
    void hintsReadWell_data()
    {
        QTest::addColumn<Make>("make");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QString>("value");
        const QList<std::pair<const char *, Make>> inputs{
            {"line", [](QWidget *p) { return new QLineEdit(p); }},
            {"text area", [](QWidget *p) { return new QPlainTextEdit(p); }},
            {"rich text area", [](QWidget *p) { return new QTextEdit(p); }},
            {"editable drop-down", [](QWidget *p) {
                 auto *box = new QComboBox(p);
                 box->setEditable(true);
                 return box;
             }},
        };
        for (const auto &[name, make] : inputs) {
            QTest::addRow("%s", name) << make << QByteArray() << QString();
            QTest::addRow("%s marked not valid", name) << make << QByteArray("invalid") << QStringLiteral("true");
            QTest::addRow("%s in a sheet", name) << make << QByteArray("field") << QStringLiteral("sheet");
        }
    }
    void hintsReadWell()
    {
        QFETCH(Make, make);
        QFETCH(QByteArray, property);
        QFETCH(QString, value);
        QWidget window;
        QWidget *input = make(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (!property.isEmpty())
            AppStyle::setStyleProperty(input, property.constData(), value);
        // The words are written by the line inside a drop-down.
        QWidget *writer = qobject_cast<QComboBox *>(input) ? static_cast<QComboBox *>(input)->lineEdit() : input;
        QVERIFY(writer);
        const QPalette palette = writer->palette();
        const QColor ground = palette.color(QPalette::Active, QPalette::Base);
        const QColor ink = palette.color(QPalette::Active, QPalette::PlaceholderText);
        // A hint drawn part-transparent reads as its blend with the ground.
        const qreal a = ink.alphaF();
        const QColor seen = QColor::fromRgbF(ink.redF() * a + ground.redF() * (1 - a), ink.greenF() * a + ground.greenF() * (1 - a),
                                             ink.blueF() * a + ground.blueF() * (1 - a));
        const qreal ratio = AppTheme::contrastRatio(seen, ground);
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("hint %1 on %2: %3").arg(seen.name(), ground.name()).arg(ratio)));
    }
};

QTEST_MAIN(TestUiThemeContrast)
#include "tst_ui_themecontrast.moc"
