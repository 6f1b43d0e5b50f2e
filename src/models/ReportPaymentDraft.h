#pragma once
#include "models/ReportPaymentChanges.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>
#include <variant>

// The billing of one report as the payment editor loads it: its profiles and individual
// tests with their prices, discount, tax, what was paid before and the payments so far.
struct ReportPaymentDetails {
    struct Package {
        qint64 id = 0;
        QString name = QStringLiteral("Profile");
        double currentPrice = 0;
        double catalogPrice = 0;
        qint64 testsCount = 1;
    };
    struct Test {
        qint64 id = 0;
        QString name = QStringLiteral("Test");
        double price = 0;
    };
    struct Payment {
        double amount = 0;
        QString paymentMode = QStringLiteral("Cash");
        QString createdAt;
        QString transactionId;
    };

    std::optional<QString> patientName;
    std::optional<QString> bookingNo;
    QList<Package> packages;
    QList<Test> unassignedTests;
    double discount = 0;
    double tax = 0;
    double paidAmount = 0;
    QList<Payment> payments;

    // The "data" object of the payment-details answer. Ids, prices, discount, tax and the
    // paid amount must be JSON numbers: anything else answers why the record could not be
    // read. Items of the lists that are not objects are left out. Each id appears once in
    // its list: a profile or test listed again keeps its first place and takes the later
    // entry's name and price.
    static std::variant<ReportPaymentDetails, QString> fromJson(const QJsonObject &data);
};

// The editor's figures and its save, from the texts of its fields.
namespace ReportPaymentDraft {

// A field's number: its text without surrounding blanks read as a finite decimal.
std::optional<double> numberOf(const QString &text);

struct Figures {
    double subtotal = 0;
    double netPayable = 0;
    double totalPaid = 0;
    double due = 0;
};

// Unreadable texts count 0; net payable and due never go below 0.
Figures figures(const QStringList &priceTexts, const QString &discountText, const QString &taxText,
                double paidBefore, const QString &amountText);
// What is left to pay before this payment, with two decimals ("0.00" when nothing is).
QString fullDueText(const QStringList &priceTexts, const QString &discountText, const QString &taxText,
                    double paidBefore);

struct PriceField {
    qint64 id = 0;
    QString name;
    QString text;
};

struct Input {
    QList<PriceField> packagePrices;
    QList<PriceField> testPrices;
    QString discount;
    QString tax;
    QString amount;
    QString paymentMode;
    QString notes;
};

// The changes the editor sends, exactly as its figures show them: every price, the
// discount and the tax (an emptied field is 0), a payment only when above 0, amounts
// rounded to paise. A text that is no number, or a negative amount, is refused with the
// message to show, and nothing is sent.
std::variant<ReportPaymentChanges, QString> changes(const Input &input);

// Rounded to paise.
double paise(double amount);

} // namespace ReportPaymentDraft
