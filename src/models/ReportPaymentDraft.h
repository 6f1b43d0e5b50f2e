#pragma once
#include "models/RecordId.h"
#include "models/ReportPaymentChanges.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>
#include <variant>

// The billing of one report as the payment editor loads it: its profiles and individual
// tests with their prices, discount, tax, what was paid before and the payments so far.
//
// An amount absent, null, below 0 or past FieldRead::kAmountLimit is no figure anyone
// billed: it reads as not known, and the editor shows "---" for it and never sends it back.
struct ReportPaymentDetails {
    // A profile or test the server listed without an id is still billed and shown, but has
    // no key its price could be sent under: its id is none, and it stays a row of its own.
    struct Package {
        std::optional<RecordId> id;
        QString name;   // empty when the server gave none: the editor labels it "---"
        Money currentPrice;
        Money catalogPrice;
        // None when the server gave no count that reads: shown "---", never a made-up 1.
        std::optional<qint64> testsCount;
    };
    struct Test {
        std::optional<RecordId> id;
        QString name;   // empty when the server gave none: the editor labels it "---"
        Money price;
    };
    struct Payment {
        Money amount;
        QString paymentMode;   // empty when the server gave none: shown "---", never "Cash"
        QString createdAt;
        QString transactionId;
    };

    std::optional<QString> patientName;
    std::optional<QString> bookingNo;
    QList<Package> packages;
    QList<Test> unassignedTests;
    Money discount;
    Money tax;
    Money paidAmount;
    QList<Payment> payments;

    // The "data" object of the payment-details answer. Ids, prices, discount, tax and the
    // paid amount must be JSON numbers: anything else answers why the record could not be
    // read; absent or null, an amount is not known and an id is none. Items of the lists
    // that are not objects are left out. Each id appears once in its list: a profile or test
    // listed again keeps its first place and takes the later entry's name and price. Items
    // without an id are never taken for one another: each keeps a row of its own.
    static std::variant<ReportPaymentDetails, QString> fromJson(const QJsonObject &data);
};

// The editor's figures and its save, from the texts of its fields.
namespace ReportPaymentDraft {

// A field's number: its text without surrounding blanks read as a finite decimal within
// FieldRead::kAmountLimit (past it no amount anyone typed for a bill).
std::optional<double> numberOf(const QString &text);

// A figure that takes in an amount that is not known (a field left blank that started from
// an unknown figure, or a paid amount that could not be read) is not known: it then shows
// as "---".
struct Figures {
    Money subtotal = Money::ofPaise(0);
    Money netPayable = Money::ofPaise(0);
    Money totalPaid = Money::ofPaise(0);
    Money due = Money::ofPaise(0);
    // How far the paid total goes past the net payable (a credit once saved, never a
    // negative due): 0 within the bill.
    Money overpaid = Money::ofPaise(0);
};

struct PriceField {
    // None for a profile or test the server listed without an id: its price counts in the
    // figures as it was loaded, but is never sent, so the editor does not let it change.
    std::optional<RecordId> id;
    QString name;
    QString text;
    // False when the loaded price was not known: the field then starts blank, and while
    // it stays blank the price is neither counted nor sent.
    bool known = true;
};

struct Input {
    QList<PriceField> packagePrices;
    QList<PriceField> testPrices;
    QString discount;
    QString tax;
    QString amount;
    QString paymentMode;
    QString notes;
    // As PriceField::known, for the discount and the tax.
    bool discountKnown = true;
    bool taxKnown = true;
};

// Unreadable texts count 0, each field counts to the paisa as it is sent; net payable and
// due never go below 0: what is paid past the bill is `overpaid`. A blank field that started from an unknown figure leaves the sums
// it enters not known, and so does a paid amount that is not known.
Figures figures(const Input &input, const Money &paidBefore);
Figures figures(const QStringList &priceTexts, const QString &discountText, const QString &taxText,
                const Money &paidBefore, const QString &amountText);
// What this payment is held against: the net payable less what was paid before it, below
// 0 when more was paid than the bill asks (a credit); not known when either is not known.
Money dueBefore(const Input &input, const Money &paidBefore);
// What is left to pay before this payment, with two decimals ("0.00" when nothing is);
// none when it is not known.
std::optional<QString> fullDueText(const Input &input, const Money &paidBefore);
QString fullDueText(const QStringList &priceTexts, const QString &discountText, const QString &taxText,
                    const Money &paidBefore);

// The changes the editor sends, exactly as its figures show them: every price, the
// discount and the tax (an emptied field is 0), a payment only when above 0, amounts
// rounded to paise. A field that started from an unknown figure and is still blank is
// left out: nothing the desk did not type is sent for it. A price without an id is left
// out too: no key would name its profile or test. A text that is no number, or a
// negative amount, is refused with the message to show, and nothing is sent.
std::variant<ReportPaymentChanges, QString> changes(const Input &input);

} // namespace ReportPaymentDraft
