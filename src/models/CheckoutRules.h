#pragma once
#include "models/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct TestModel;

// What the patient-facing catalogue and checkout show and choose, as plain rules.
namespace CheckoutRules {

// One way the patient says they will pay. No money is taken in the client: only the mode
// reaches the server, with the booking sent as unpaid.
struct PaymentMethod {
    QString label;   // the value kept as the booking's payment method
    QString icon;
    QString mode;    // "card" or "cash"
};
const QList<PaymentMethod> &paymentMethods();
// The mode sent for a method's label: "cash" for cash on collection, else "card".
QString paymentModeFor(const QString &label);
// The card brands offered under "Credit / Debit Card".
const QStringList &cardBrands();
inline const QString cardMethod = QStringLiteral("Credit / Debit Card");

// The category tiles of the catalogue: name (the category it selects) and icon.
struct CategoryTile {
    QString name;
    QString icon;
};
const QList<CategoryTile> &categoryTiles();

// A test's price as its list row writes it, in whole rupees ("₹1251" for 1,250.50), or
// "Price not known" when the catalogue gave none that can be read.
inline const QString priceNotKnown = QStringLiteral("Price not known");
QString priceText(const Money &price);
// A total to the paisa, as the booking bills it ("₹1,250.50"); "---" when a price it is
// made of is not known.
QString totalText(const Money &total);
// The line that names the home visit fee a total includes: "Home visit fee ₹10.00".
QString homeVisitFeeText(const Money &fee);

// An age bound: whole numbers without decimals, others with one ("0.5", "12").
QString ageText(double age);

// The collection dates the review offers: today to 30 days ahead.
QDate firstCollectionDate(const QDate &today);
QDate lastCollectionDate(const QDate &today);
// "05 Jan, 2027", in English whatever the locale.
QString collectionDateLabel(const QDate &date);

// The line under a test in the catalogue: "<category> • Sample: <sample type>".
QString testSubtitle(const TestModel &test);

} // namespace CheckoutRules
