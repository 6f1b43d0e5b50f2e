/*
 * Supplies the fixed choices and texts of the checkout: payment methods, card brands, category
 * tiles, prices, ages and collection dates. The tables are built once on first use and handed out
 * by reference, so callers share one copy that lives until the program ends. The other functions
 * keep no state, and the date rules take today as an argument instead of reading the clock.
 */
#include "models/CheckoutRules.h"

#include "models/GivenText.h"
#include "models/DateText.h"
#include "models/TestModel.h"

#include <cmath>

namespace CheckoutRules {

const QList<PaymentMethod> &paymentMethods()
{
    // Each entry is label, icon, mode. Only collection in cash has the mode "cash"; the label is
    // also the key paymentModeFor() searches by.
    static const QList<PaymentMethod> methods{
        {QStringLiteral("E-Wallet"), QStringLiteral("account_balance_wallet"), QStringLiteral("card")},
        {cardMethod, QStringLiteral("payments"), QStringLiteral("card")},
        {QStringLiteral("Net Banking"), QStringLiteral("apartment"), QStringLiteral("card")},
        {QStringLiteral("Other UPI Apps"), QStringLiteral("barcode"), QStringLiteral("card")},
        {QStringLiteral("Cash on Sample Collection"), QStringLiteral("paid"), QStringLiteral("cash")},
    };
    return methods;
}

QString paymentModeFor(const QString &label)
{
    // The label must match exactly, case included. One that is not in the table falls through to
    // "card".
    for (const PaymentMethod &method : paymentMethods())
        if (method.label == label)
            return method.mode;
    return QStringLiteral("card");
}

const QStringList &cardBrands()
{
    static const QStringList brands{QStringLiteral("PayPal"), QStringLiteral("MasterCard"), QStringLiteral("Visa")};
    return brands;
}

const QList<CategoryTile> &categoryTiles()
{
    static const QList<CategoryTile> tiles{
        {QStringLiteral("Cardiac"), QStringLiteral("favorite")},
        {QStringLiteral("Lungs"), QStringLiteral("air")},
        {QStringLiteral("Thyroid"), QStringLiteral("bubble_chart")},
        {QStringLiteral("Child"), QStringLiteral("child_care")},
        {QStringLiteral("Hormonal"), QStringLiteral("biotech")},
        {QStringLiteral("Liver"), QStringLiteral("medication_liquid")},
        {QStringLiteral("Kidneys"), QStringLiteral("water_drop")},
        {QStringLiteral("Diabetes"), QStringLiteral("bloodtype")},
        {QStringLiteral("Pregnancy"), QStringLiteral("pregnant_woman")},
        {QStringLiteral("Bones"), QStringLiteral("accessibility_new")},
        {QStringLiteral("Widal / Fever"), QStringLiteral("thermostat")},
        {QStringLiteral("Covid-19"), QStringLiteral("coronavirus")},
    };
    return tiles;
}

// An unknown price is caught before formatting, so it gets words instead of an amount. totalText()
// makes no such check.
QString priceText(const Money &price) { return price.known() ? price.wholeText(Money::Grouping::none) : priceNotKnown; }

QString totalText(const Money &total) { return total.text(); }

QString homeVisitFeeText(const Money &fee) { return QStringLiteral("Home visit fee ") + fee.text(); }


QString ageText(double age)
{
    // A whole age loses its decimals and another keeps one: 3.0 reads "3" and 1.5 reads "1.5".
    if (std::floor(age) == age)
        return QString::number(age, 'f', 0);
    return QString::number(age, 'f', 1);
}

QDate firstCollectionDate(const QDate &today) { return today; }

// Counted from today, not from the first of a month: 1 March gives 31 March.
QDate lastCollectionDate(const QDate &today) { return today.addDays(30); }

QString collectionDateLabel(const QDate &date)
{
    return DateText::day(date);
}

QString testSubtitle(const TestModel &test)
{
    // What the catalogue did not say is "---", never a guess: a sample type above all.
    const QString category = GivenText::orDashes(test.category.value_or(QString()));
    // Each part is replaced on its own, so a test with only a category still shows it, followed by
    // "Sample: ---".
    const QString sample = GivenText::orDashes(test.sampleTypeName.value_or(QString()));
    return category + QStringLiteral(" \u2022 Sample: ") + sample;
}

} // namespace CheckoutRules
