/*
 * Lays out one catalogue test as a page of cards with a Continue button in the page's bottom
 * column. The constructor builds the whole page once from the screen's own copy of the test, and
 * the build methods each return a finished card for it to stack in the column. Nothing here
 * listens for changes, so the page keeps showing the test it was opened with. The one step that
 * touches shared state is Continue, which puts the test in the order held by the booking provider
 * and then pushes the review screen over the same two providers.
 */
#include "screens/checkout/TestDetailScreen.h"

#include "config/AppTheme.h"
#include "frame/Router.h"
#include "models/CheckoutRules.h"
#include "models/DateText.h"
#include "providers/BookingProvider.h"
#include "screens/checkout/CheckoutKit.h"
#include "screens/checkout/ReviewOrderScreen.h"
#include "services/Clock.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The widest the page's column, its cards and its button grow.
constexpr int columnWidth = 700;

// The object name tells one card from another, while the property is the same on each, so one
// style rule can serve them all.
QFrame *detailCard(QWidget *parent, const QString &name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    AppStyle::setStyleProperty(frame, "checkoutCard", true);
    return frame;
}

} // namespace

// The test is taken by value and moved into the member, so the screen does not depend on the list
// or model it came from. The two providers are kept as references and must outlive the screen. The
// build methods read m_test, which the initialiser list has filled before the body calls them.
TestDetailScreen::TestDetailScreen(CatalogueProvider &catalogue, BookingProvider &booking, TestModel test, QWidget *parent)
    : QWidget(parent), m_catalogue(catalogue), m_booking(booking), m_test(std::move(test))
{
    setObjectName(QStringLiteral("testDetail"));
    CheckoutKit::Page page = CheckoutKit::makePage(this, QStringLiteral("Test Detail"), columnWidth);
    auto *column = page.column;
    // The clock gives milliseconds since the epoch and the conversion is to local time, so the day
    // shown is the user's own. It is read once, while the page is built.
    const QDate today = QDateTime::fromMSecsSinceEpoch(Clock::instance().nowMs()).date();
    auto *date = AppStyle::label(DateText::day(today), AppTheme::TextRole::caption, this);
    date->setObjectName(QStringLiteral("detailDate"));
    column->addWidget(date);
    column->addWidget(buildHeaderCard());
    column->addWidget(CheckoutKit::heading(QStringLiteral("Billing Summary"), this));
    column->addWidget(buildBilling());
    column->addWidget(CheckoutKit::heading(QStringLiteral("Test Information & Instructions"), this));
    column->addWidget(buildInformation());
    column->addStretch(1);

    // The button keeps to the page's column, centred under it as the cards are.
    QWidget *bottom = CheckoutKit::bottomColumn(page);
    auto *row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 0, 0, 0);
    auto *next = new QPushButton(QStringLiteral("Continue"), bottom);
    next->setObjectName(QStringLiteral("detailContinue"));
    next->setAccessibleName(QStringLiteral("Continue"));
    next->setMinimumHeight(44);
    next->setCursor(Qt::PointingHandCursor);
    AppStyle::setStyleProperty(next, "variant", QStringLiteral("primary"));
    connect(next, &QPushButton::clicked, this, &TestDetailScreen::continueToReview);
    row->addWidget(next);
}

void TestDetailScreen::continueToReview()
{
    // Toggling a test that is already in the order would take it out, so the toggle runs only for
    // one that is absent. Pressing Continue twice, or opening a test already chosen, leaves the
    // order as it was.
    if (!m_booking.isTestSelected(m_test.id))
        m_booking.toggleTest(m_test);
    // Pushed after the order is settled, so that the review screen is built with this test already
    // among the chosen ones.
    Router::push(this, new ReviewOrderScreen(m_catalogue, m_booking));
}

QWidget *TestDetailScreen::buildHeaderCard()
{
    QFrame *frame = detailCard(this, QStringLiteral("detailHeaderCard"));
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(14);
    auto *badge = new QLabel(frame);
    badge->setObjectName(QStringLiteral("detailIcon"));
    badge->setFixedSize(52, 52);
    badge->setAlignment(Qt::AlignCenter);
    // A test without a category icon gets the "science" one. The picture is drawn for the widget's
    // pixel ratio, so it stays sharp on dense displays; at 28 it leaves 12 on each side of the
    // 52-wide badge.
    badge->setPixmap(Icons::pixmap(m_test.categoryIcon.value_or(QStringLiteral("science")), AppTheme::primary, 28, devicePixelRatioF()));
    row->addWidget(badge);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto *name = AppStyle::label(m_test.name, AppTheme::TextRole::title, frame, LabelLook(17, QFont::Bold));
    name->setObjectName(QStringLiteral("detailName"));
    name->setWordWrap(true);
    texts->addWidget(name);
    // A missing sample type and an empty one are treated alike: both become an empty string and
    // give the shorter line. With "Serum" the line starts "Serum Sample", followed by the fixed
    // words.
    const QString sample = m_test.sampleTypeName.value_or(QString());
    texts->addWidget(AppStyle::label(sample.isEmpty() ? QStringLiteral("Lab Test \u2022 ISO Standard")
                                            : sample + QStringLiteral(" Sample \u2022 Lab Test \u2022 ISO Standard"), AppTheme::TextRole::caption, frame));
    // The texts take all the spare width, which keeps the price at the right edge and lets a long
    // name wrap instead of pushing it out.
    row->addLayout(texts, 1);
    // An unknown price gets the fixed wording from CheckoutRules, so the header does not present
    // it as an amount.
    auto *price = AppStyle::label(m_test.price.known() ? m_test.price.text(Money::Grouping::none) : CheckoutRules::priceNotKnown, AppTheme::TextRole::accent, frame, LabelLook(18, QFont::ExtraBold));
    price->setObjectName(QStringLiteral("detailPrice"));
    row->addWidget(price);
    return frame;
}

QWidget *TestDetailScreen::buildBilling()
{
    QFrame *frame = detailCard(this, QStringLiteral("detailBilling"));
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    // Only what the order bills for the test: it carries no tax, so none is shown beside it.
    const QList<std::tuple<QString, QString, bool>> rows{
        {QStringLiteral("Sub Total"), m_test.price.text(Money::Grouping::none), true}};
    // A rule goes above each row except the first, so three rows would get two rules and the
    // single row here gets none. A row added to the list needs no change in the loop.
    for (int i = 0; i < rows.size(); ++i) {
        const auto &[name, value, strong] = rows[i];
        if (i > 0) {
            auto *rule = new QFrame(frame);
            rule->setFixedHeight(1);
            AppStyle::setStyleProperty(rule, "surface", QStringLiteral("rule"));
            column->addWidget(rule);
        }
        auto *line = new QHBoxLayout();
        line->addWidget(AppStyle::label(name, strong ? AppTheme::TextRole::title : AppTheme::TextRole::body, frame), 1);
        auto *amount = AppStyle::label(value, strong ? AppTheme::TextRole::accent : AppTheme::TextRole::body, frame, LabelLook(strong ? 16.0 : 0.0, QFont::Bold));
        // Only the strong row carries this object name, so the name stays unique as long as one
        // row is marked strong.
        if (strong)
            amount->setObjectName(QStringLiteral("detailSubTotal"));
        line->addWidget(amount);
        column->addLayout(line);
    }
    return frame;
}

QWidget *TestDetailScreen::buildInformation()
{
    QFrame *frame = detailCard(this, QStringLiteral("detailInformation"));
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(12);
    // Both optional texts are flattened to an empty string here, so that the list below can test
    // for "missing" and "blank" in one check and fall back to its general wording. The turnaround
    // and preparation lines are fixed and do not depend on the test.
    const QString sample = m_test.sampleTypeName.value_or(QString());
    const QString range = m_test.normalRange.value_or(QString());
    const QList<std::tuple<QString, QString, QString>> lines{
        {QStringLiteral("colorize"), QStringLiteral("Sample Type"), sample.isEmpty() ? QStringLiteral("Blood / Serum (2 ml)") : sample},
        {QStringLiteral("schedule"), QStringLiteral("Report Turnaround"), QStringLiteral("6 to 12 Hours (Fast Digital Delivery)")},
        {QStringLiteral("info"), QStringLiteral("Patient Preparation"),
         QStringLiteral("Overnight fasting (8-10 hours) is recommended before sample collection.")},
        {QStringLiteral("monitor_heart"), QStringLiteral("Reference Range"),
         range.isEmpty() ? QStringLiteral("Standard Normal Physiological Range") : range}};
    // The icon is aligned to the top so that it stays beside the title when a long value wraps
    // over several lines.
    for (const auto &[icon, title, value] : lines) {
        auto *row = new QHBoxLayout();
        row->setSpacing(12);
        row->addWidget(Icons::label(icon, AppTheme::primary, 22, frame), 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout();
        texts->setSpacing(1);
        texts->addWidget(AppStyle::label(title, AppTheme::TextRole::caption, frame));
        auto *v = AppStyle::label(value, AppTheme::TextRole::body, frame, LabelLook(14, QFont::DemiBold));
        v->setWordWrap(true);
        texts->addWidget(v);
        row->addLayout(texts, 1);
        column->addLayout(row);
    }
    // With no ranges the rule, the heading and the table are all left out, so the card never ends
    // in a heading that counts 0 above an empty table.
    if (!m_test.ageWiseRanges.isEmpty()) {
        auto *rule = new QFrame(frame);
        rule->setFixedHeight(1);
        AppStyle::setStyleProperty(rule, "surface", QStringLiteral("rule"));
        column->addWidget(rule);
        column->addWidget(AppStyle::label(QStringLiteral("Age & Gender Wise Reference Ranges (%1)").arg(m_test.ageWiseRanges.size()), AppTheme::TextRole::title, frame, LabelLook(14.5, QFont::Bold)));
        auto *table = new QFrame(frame);
        table->setObjectName(QStringLiteral("ageRangesTable"));
        auto *grid = new QGridLayout(table);
        grid->setContentsMargins(10, 8, 10, 8);
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(6);
        const QStringList headers{QStringLiteral("GENDER"), QStringLiteral("AGE BRACKET"), QStringLiteral("NORMAL RANGE")};
        for (int c = 0; c < 3; ++c)
            grid->addWidget(AppStyle::label(headers[c], AppTheme::TextRole::hint, table, LabelLook(11, QFont::ExtraBold)), 0, c);
        // Row 0 holds the headers, so the ranges start at row 1.
        int r = 1;
        for (const AgeWiseRangeModel &range : m_test.ageWiseRanges) {
            auto *gender = AppStyle::label(range.gender, AppTheme::TextRole::body, table, LabelLook(13, QFont::Bold));
            // The match is exact, case included: "Male" and "Female" get their own look, and any
            // other text, such as "male" or an empty one, gets "other". The label still shows the
            // text as it came.
            AppStyle::setStyleProperty(gender, "gender", range.gender == QLatin1String("Male")     ? QStringLiteral("male")
                                                         : range.gender == QLatin1String("Female") ? QStringLiteral("female")
                                                                                                   : QStringLiteral("other"));
            grid->addWidget(gender, r, 0);
            // All four texts go into one arg() call, which fills the places in a single pass; with
            // chained calls a unit holding "%2" would be taken for a place to fill. Ages rendered
            // as 1 and 12 with the unit "Years" give "1 Years - 12 Years".
            grid->addWidget(AppStyle::label(QStringLiteral("%1 %2 - %3 %4")
                                      .arg(CheckoutRules::ageText(range.ageFrom), range.fromUnit, CheckoutRules::ageText(range.ageTo), range.toUnit), AppTheme::TextRole::body, table, LabelLook(13)),
                            r, 1);
            auto *normal = AppStyle::label(range.normalRange, AppTheme::TextRole::body, table, LabelLook(13));
            normal->setWordWrap(true);
            grid->addWidget(normal, r, 2);
            ++r;
        }
        // The columns share the width 2:3:3, so of 400 pixels the gender gets about 100 and the
        // other two about 150 each.
        grid->setColumnStretch(0, 2);
        grid->setColumnStretch(1, 3);
        grid->setColumnStretch(2, 3);
        column->addWidget(table);
    }
    return frame;
}
