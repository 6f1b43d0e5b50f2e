#include "config/AppTheme.h"
#include "screens/analytics/AnalyticsCharts.h"
#include "widgets/AppStyle.h"
#include "widgets/DropDown.h"
#include "widgets/SyncStatusBadge.h"
#include "widgets/list/ListPage.h"

#include "DrawnWords.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// The icon of a button as it reaches the screen, and the ground it stands on: the button
// drawn with its icon and again with a clear one of the same size; the pixels that differ
// are the icon's, and its ink is the one of them that stands farthest from the ground (its
// edges are blends). The ground is the colour most of the button's pixels take: its fill.
struct SeenIcon {
    QColor ink;
    QColor ground;
};
SeenIcon seenIcon(QAbstractButton *button)
{
    const QImage drawn = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QIcon icon = button->icon();
    QPixmap clear(button->iconSize());
    clear.fill(Qt::transparent);
    button->setIcon(QIcon(clear));
    const QImage bare = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    button->setIcon(icon);
    QHash<QRgb, int> counts;
    for (int y = 0; y < bare.height(); ++y)
        for (int x = 0; x < bare.width(); ++x)
            ++counts[bare.pixel(x, y)];
    QRgb ground = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(ground))
            ground = it.key();
    SeenIcon seen{QColor(), QColor::fromRgba(ground)};
    qreal farthest = 0;
    for (int y = 0; y < drawn.height() && y < bare.height(); ++y)
        for (int x = 0; x < drawn.width() && x < bare.width(); ++x) {
            if (drawn.pixel(x, y) == bare.pixel(x, y))
                continue;
            const QColor ink = QColor::fromRgba(drawn.pixel(x, y));
            const qreal ratio = AppTheme::contrastRatio(ink, seen.ground);
            if (ratio > farthest) {
                farthest = ratio;
                seen.ink = ink;
            }
        }
    return seen;
}

} // namespace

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

    // Every word a chart writes (its figures, the counts beside its bars, its labels, what
    // it says when it has nothing) reads at 4.5:1 on the chart's white card, whatever the
    // colour of the mark beside it: more rows than the series have colours, a day without
    // bookings, a month whose revenue is not known.
    void chartWordsReadWell_data()
    {
        QTest::addColumn<Make>("make");
        QTest::addColumn<int>("least");
        const int series = AppTheme::chartSeriesCount();
        QTest::newRow("top tests, a row of every series and more") << Make([series](QWidget *p) {
            auto *chart = new TopTestsChart(p);
            QList<QPair<QString, qint64>> rows;
            for (int i = 0; i < series + 2; ++i)
                rows.append({QStringLiteral("Test %1").arg(i + 1), 90 - 10 * i});
            chart->setEntries(rows);
            return chart;
        }) << series + 2;
        QTest::newRow("top tests, none yet") << Make([](QWidget *p) {
            auto *chart = new TopTestsChart(p);
            chart->setEntries({});
            return chart;
        }) << 1;
        QTest::newRow("booking velocity") << Make([](QWidget *p) {
            auto *chart = new VelocityChart(p);
            chart->setEntries({{QStringLiteral("Mon"), 12}, {QStringLiteral("Tue"), 0}, {QStringLiteral("Wed"), 7}});
            return chart;
        }) << 6;
        QTest::newRow("booking velocity, none yet") << Make([](QWidget *p) {
            auto *chart = new VelocityChart(p);
            chart->setEntries({});
            return chart;
        }) << 1;
        QTest::newRow("revenue trend") << Make([](QWidget *p) {
            auto *chart = new RevenueTrendChart(p);
            chart->setEntries({{QStringLiteral("Jan 2026"), Money::ofRupees(125000)},
                               {QStringLiteral("Feb 2026"), Money()},
                               {QStringLiteral("Mar 2026"), Money::ofRupees(98000)}});
            return chart;
        }) << 6;
        QTest::newRow("revenue trend, none yet") << Make([](QWidget *p) {
            auto *chart = new RevenueTrendChart(p);
            chart->setEntries({});
            return chart;
        }) << 1;
    }
    void chartWordsReadWell()
    {
        QFETCH(Make, make);
        QFETCH(int, least);
        QWidget card;
        card.resize(640, 420);
        QWidget *chart = make(&card);
        chart->setGeometry(0, 0, 640, std::max(chart->height(), chart->sizeHint().height()));
        const QList<DrawnWord> words = drawnWords(chart);
        // The chart wrote what it shows: a rule over no words would pass anything.
        QVERIFY2(words.size() >= least, qPrintable(QString::number(words.size())));
        for (const DrawnWord &word : words) {
            const qreal ratio = AppTheme::contrastRatio(word.colour, AppTheme::surface);
            QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("\"%1\" in %2: %3").arg(word.text, word.colour.name()).arg(ratio)));
        }
    }

    // An icon on a filled button reads at 3:1 on the fill, as drawn: the chosen view of a
    // list's table/cards switch is filled with the accent, and its icon turns with it.
    void iconsOnFilledButtonsReadWell_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::newRow("list view switch, table chosen") << QStringLiteral("tableViewButton");
        QTest::newRow("list view switch, cards chosen") << QStringLiteral("cardsViewButton");
        QTest::newRow("list view switch, table chosen again") << QStringLiteral("cardsViewButton,tableViewButton");
    }
    void iconsOnFilledButtonsReadWell()
    {
        QFETCH(QString, chosen);
        QStandardItemModel model(3, 2);
        ListPage page;
        page.setModel(&model);
        page.setCards([](QWidget *parent) { return new QWidget(parent); }, [](QWidget *, const QModelIndex &) {});
        page.resize(900, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QRadioButton *button = nullptr;
        for (const QString &name : chosen.split(QLatin1Char(','))) {
            button = page.findChild<QRadioButton *>(name);
            QVERIFY(button);
            button->click();
        }
        QVERIFY(button->isChecked());
        const SeenIcon seen = seenIcon(button);
        QVERIFY(seen.ink.isValid());
        QVERIFY2(seen.ground != QColor(AppTheme::surface), "the chosen button is filled");
        const qreal ratio = AppTheme::contrastRatio(seen.ink, seen.ground);
        QVERIFY2(ratio >= 3.0, qPrintable(QStringLiteral("icon %1 on %2: %3").arg(seen.ink.name(), seen.ground.name()).arg(ratio)));
    }

    // The icon of a pill reads at 3:1 on the pill's ground in each of its states: the sync
    // badge draws its icon in the colour of its words.
    void iconsOnPillsReadWell_data()
    {
        QTest::addColumn<SyncStatus>("status");
        QTest::addColumn<int>("pending");
        QTest::addColumn<int>("setAside");
        QTest::addColumn<bool>("unreadable");
        QTest::newRow("sync badge online") << SyncStatus::online << 0 << 0 << false;
        QTest::newRow("sync badge online, bookings waiting") << SyncStatus::online << 3 << 0 << false;
        QTest::newRow("sync badge offline") << SyncStatus::offline << 2 << 0 << false;
        QTest::newRow("sync badge checking") << SyncStatus::checking << 0 << 0 << false;
        QTest::newRow("sync badge with bookings set aside") << SyncStatus::online << 0 << 2 << false;
        QTest::newRow("sync badge, queue unreadable") << SyncStatus::offline << 0 << 0 << true;
    }
    void iconsOnPillsReadWell()
    {
        QFETCH(SyncStatus, status);
        QFETCH(int, pending);
        QFETCH(int, setAside);
        QFETCH(bool, unreadable);
        const SyncStatusBadge::Look look = SyncStatusBadge::lookFor(status, pending, setAside, unreadable);
        QVERIFY(!look.icon.isEmpty());
        const qreal ratio = AppTheme::contrastRatio(look.accent, look.ground);
        QVERIFY2(ratio >= 3.0, qPrintable(QStringLiteral("icon %1 on %2: %3").arg(look.accent.name(), look.ground.name()).arg(ratio)));
    }

    // A round icon button is round at every side it is made at: its corners show what it
    // stands on. A radius over half the side is dropped by the sheet, which then drew the
    // list pages' 44-px refresh and the booking summary's 36-px actions as squares.
    void roundButtonsAreRound_data()
    {
        QTest::addColumn<int>("side");
        for (int side : AppStyle::roundSides)
            QTest::addRow("%d px", side) << side;
    }
    void roundButtonsAreRound()
    {
        QFETCH(int, side);
        struct Ground : QWidget {
            void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::red); }
        } ground;
        ground.resize(side + 20, side + 20);
        auto *button = new QToolButton(&ground);
        AppStyle::setRoundButton(button, side);
        button->move(10, 10);
        QCOMPARE(button->size(), QSize(side, side));
        const QImage seen = ground.grab().toImage();
        // Just inside the corner, outside a circle; half way down the left edge, on its ring
        // or inside it.
        QCOMPARE(seen.pixelColor(12, 12), QColor(Qt::red));
        QCOMPARE(seen.pixelColor(side + 7, side + 7), QColor(Qt::red));
        QVERIFY(seen.pixelColor(10 + side / 2, 10 + side / 2) != QColor(Qt::red));
    }

    // The list page's refresh beside its search is one of them.
    void listRefreshIsRound()
    {
        ListPage page;
        auto *refresh = page.findChild<QToolButton *>(QStringLiteral("refreshButton"));
        QVERIFY(refresh);
        QVERIFY(std::ranges::find(AppStyle::roundSides, refresh->width()) != std::end(AppStyle::roundSides));
        QCOMPARE(refresh->property("side").toString(), QString::number(refresh->width()));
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
