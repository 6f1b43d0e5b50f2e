#include "config/AppTheme.h"
#include "widgets/AppStyle.h"
#include "widgets/DropDown.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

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

    // A drop-down whose list is made late measures, draws and opens its list as one the sheet
    // styled the usual way: in the font a sheet gave it, at the same size.
    void lateListKeepsTheSheetsFont()
    {
        struct Seen {
            QFont font, listFont;
            QSize size, listSize;
        };
        const auto opened = [](QComboBox *box) {
            QWidget window;
            // A size of the drop-down's own, away from the application's font.
            window.setStyleSheet(QStringLiteral("QComboBox { font-size: 18px; }"));
            auto *column = new QVBoxLayout(&window);
            box->setParent(&window);
            box->addItems({QStringLiteral("All Test Masters"), QStringLiteral("Haematology"), QStringLiteral("Biochemistry")});
            box->setMinimumContentsLength(10);
            column->addWidget(box);
            window.show();
            if (!QTest::qWaitForWindowExposed(&window))
                return Seen{};
            Seen seen{box->font(), {}, box->size(), {}};
            box->showPopup();
            if (!QTest::qWaitFor([&] { return box->view()->isVisible(); }))
                return Seen{};
            // The list's frame wears the drop-down's font, as its list does.
            seen.listFont = box->view()->window()->font() == box->font() ? box->view()->font() : QFont();
            seen.listSize = box->view()->window()->size();
            box->hidePopup();
            return seen;
        };
        const Seen plain = opened(new QComboBox);
        const Seen late = opened(new DropDown);
        QCOMPARE(plain.font.pixelSize(), 18);
        QCOMPARE(late.font, plain.font);
        QCOMPARE(late.size, plain.size);
        QVERIFY(!plain.listSize.isEmpty());
        QCOMPARE(late.listFont, plain.listFont);
        QCOMPARE(late.listSize, plain.listSize);
    }
};

QTEST_MAIN(TestUiThemeContrast)
#include "tst_ui_themecontrast.moc"
