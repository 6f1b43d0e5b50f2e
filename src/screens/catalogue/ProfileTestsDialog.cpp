/*
 * Shows the tests of one profile as numbered two-line entries that narrow as the user types, with
 * the package price below. The widget works on its own copy of the profile and does not follow
 * later changes to the catalogue. open() wraps it in a dialog, and refresh() refills the list from
 * that copy at each change of the search. Reordering is not done here: the button closes this
 * dialog and hands over to the callback given by the opener.
 */
#include "screens/catalogue/ProfileTestsDialog.h"

#include "config/AppTheme.h"
#include "models/CatalogRules.h"
#include "models/CountText.h"
#include "models/GivenText.h"
#include "widgets/AppStyle.h"
#include "widgets/FormSheet.h"
#include "widgets/Icons.h"
#include "widgets/ModalOverlay.h"
#include "widgets/StandardDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

// `profile` is moved into m_profile, so everything below reads the member and not the parameter.
ProfileTestsDialog::ProfileTestsDialog(TestPackageModel profile, std::function<void()> reorder, QWidget *parent)
    : QWidget(parent), m_profile(std::move(profile))
{
    setObjectName(QStringLiteral("profileTestsDialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *searchRow = new QHBoxLayout();
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("profileTestSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search test or parameter\u2026"));
    m_search->setAccessibleName(QStringLiteral("Search test or parameter"));
    m_search->addAction(Icons::icon(QStringLiteral("search"), AppTheme::muted), QLineEdit::LeadingPosition);
    FormSheet::markSheetInput(m_search);
    searchRow->addWidget(m_search, 1);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("profileTestCount"));
    AppStyle::setTextRole(m_count, AppTheme::TextRole::accent);
    searchRow->addWidget(m_count);
    column->addLayout(searchRow);

    m_tests = new QListWidget(this);
    m_tests->setObjectName(QStringLiteral("profileTestList"));
    m_tests->setAccessibleName(QStringLiteral("Tests"));
    m_tests->setMinimumHeight(260);
    // A long test name or range wraps onto further lines instead of being cut off.
    m_tests->setWordWrap(true);
    column->addWidget(m_tests, 1);

    auto *foot = new QHBoxLayout();
    // Written once: the search changes the list and the count, never the price line.
    QString price = QStringLiteral("Package price: ") + CatalogRules::priceText(m_profile.originalPrice());
    if (m_profile.hasOffer())
        price += QStringLiteral("  \u2022  Offer: ") + m_profile.offerPrice.text(Money::Grouping::none);
    auto *priceLabel = new QLabel(price, this);
    priceLabel->setObjectName(QStringLiteral("profilePriceLine"));
    AppStyle::setTextRole(priceLabel, AppTheme::TextRole::body, 13, QFont::DemiBold);
    foot->addWidget(priceLabel, 1);
    auto *order = new QPushButton(QStringLiteral("Reorder Tests"), this);
    order->setObjectName(QStringLiteral("reorderTests"));
    order->setAccessibleName(order->text());
    AppStyle::setStyleProperty(order, "variant", QStringLiteral("outline"));
    // The callback is captured by copy because the constructor's parameter is long gone by the
    // time of the click. An empty callback is allowed, and the button then just closes the list;
    // calling it unchecked would throw.
    connect(order, &QPushButton::clicked, this, [this, reorder] {
        // This list closes and the order dialog opens for the same profile.
        StandardDialog::closeWith(this, QVariant());
        if (reorder)
            reorder();
    });
    foot->addWidget(order);
    column->addLayout(foot);

    connect(m_search, &QLineEdit::textChanged, this, &ProfileTestsDialog::refresh);
    // Fills the list for the first time, as the connection above reacts to typing only.
    refresh();
}

// Joins the parts that exist with a bullet. Category "Biochemistry", range "70-110" and unit
// "mg/dL" give "Dept: Biochemistry  •  Range: 70-110  •  (mg/dL)"; with none of the three the line
// is "Dept: General".
QString ProfileTestsDialog::lineOf(const TestModel &test)
{
    QStringList parts{QStringLiteral("Dept: ") + test.category.value_or(QStringLiteral("General"))};
    // The range may be missing or present but empty; both leave the part out, so no bare label or
    // stray bullet appears. The unit below is treated alike.
    if (test.normalRange && !test.normalRange->isEmpty())
        parts << QStringLiteral("Range: ") + *test.normalRange;
    if (test.unit && !test.unit->isEmpty())
        parts << QStringLiteral("(%1)").arg(*test.unit);
    return parts.join(QStringLiteral("  \u2022  "));
}

// Finds the search text anywhere in the name, the short name or the category, whatever the case:
// "GLU" finds "Glucose". An empty search lists every test.
bool ProfileTestsDialog::listed(const TestModel &test, const QString &search)
{
    if (search.isEmpty())
        return true;
    const QString needle = search.toLower();
    return test.name.toLower().contains(needle) || (!test.shortName.isEmpty() && test.shortName.toLower().contains(needle))
           || (test.category && test.category->toLower().contains(needle));
}

// Empties the list and builds it again; clear() also deletes the old items, so no pointer to one
// may be kept between calls.
void ProfileTestsDialog::refresh()
{
    m_tests->clear();
    // Counts the listed tests only, so the numbers have no gaps: if the first and third of three
    // tests match, they show as 1 and 2. They are places in this result, not in the profile's
    // order.
    int n = 0;
    for (const TestModel &t : m_profile.tests) {
        if (!listed(t, m_search->text()))
            continue;
        ++n;
        // The number is put in before the name, so a percent sign in a test's name is not taken
        // for a place to fill.
        QString title = QStringLiteral("%1. %2").arg(n).arg(t.name);
        if (!t.shortName.isEmpty())
            title += QStringLiteral(" [%1]").arg(t.shortName);
        const QString price = CatalogRules::profileTestPrice(t, m_profile);
        // Passing the list as parent both appends the item and makes the list its owner.
        auto *item = new QListWidgetItem(title + QStringLiteral("  \u2014  ") + price + QLatin1Char('\n') + lineOf(t), m_tests);
        item->setData(Qt::AccessibleTextRole, item->text());
    }
    // This row is a message and is not counted, so the label still reports 0.
    if (n == 0)
        new QListWidgetItem(QStringLiteral("No tests match your search"), m_tests);
    m_count->setText(CountText::of(n, QStringLiteral("Test"), QStringLiteral("Tests")));
}

// The profile is copied into the dialog's body, so the caller's reference need not outlive this
// call.
ModalOverlay *ProfileTestsDialog::open(QWidget *page, const TestPackageModel &profile, std::function<void()> reorder)
{
    StandardDialog::Options options;
    options.title = GivenText::orDashes(profile.name);
    // The full number of tests, which stays as it is while the count beside the search follows the
    // filter.
    options.subtitle = QStringLiteral("%1 diagnostic test parameters").arg(profile.tests.size());
    options.icon = QStringLiteral("science");
    options.body = new ProfileTestsDialog(profile, std::move(reorder));
    options.secondaryActionText = QStringLiteral("Close");
    options.size = StandardDialogSize::medium;
    return StandardDialog::open(page, std::move(options));
}
