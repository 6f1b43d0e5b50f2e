#pragma once
#include "models/PaymentStatus.h"
#include "models/InvoicePaymentModel.h"
#include "models/Money.h"
#include "models/TestModel.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// An invoice with its tests, its payments and the laboratory's letterhead data.
//
// What the server leaves out stays absent: a printed invoice or receipt shows a blank
// where the patient's age or gender, or the laboratory's name and address, are unknown.
struct InvoiceModel {
    qint64 id = 0;
    QString invoiceNo;
    QString bookingNo;
    // The booking it bills and that booking's report; none when the answer gave no id above 0.
    std::optional<qint64> bookingId;
    std::optional<qint64> reportId;
    // Empty when the server gave none; pages show "---".
    QString patientName;
    QString patientPhone;
    std::optional<qint64> age;
    std::optional<QString> gender;
    QString city;
    // Empty when the invoice names no doctor: the lists say "Self / Walk-in" for it.
    QString doctorName;
    std::optional<QString> labName;
    std::optional<QString> labAddress;
    std::optional<QString> labPhone;
    std::optional<QString> labEmail;
    std::optional<QString> logo;
    QString headerText = QStringLiteral("Accurate | Caring | Instant");
    QString footerText = QStringLiteral("THANK YOU FOR CHOOSING OUR LABORATORY SERVICES");
    std::optional<QString> reportHeaderImage;
    std::optional<QString> reportFooterImage;
    std::optional<QString> signatureStamp;
    // Each amount is not known when it could not be read, and then shows "---"; an invoice
    // whose due is not known is never called paid nor counted as settled.
    //  - totalAmount: "total_amount", else the booking's "net_amount";
    //  - paidAmount: "paid_amount", or 0 when absent (nothing paid yet); not known when
    //    the server sent a value that does not read as an amount ("1,000.00", null, -5);
    //  - dueAmount: "due_amount" (below 0, a credit, which owes nothing), else the total
    //    less what was paid;
    //  - discount, tax: 0 when not given; not known when given as anything that does not
    //    read as an amount (null included);
    //  - subtotal: the tests' prices, else what the total implies (not known with the
    //    discount or the tax).
    Money subtotal;
    Money discount = Money::ofPaise(0);
    Money tax = Money::ofPaise(0);
    Money totalAmount;
    Money paidAmount = Money::ofPaise(0);
    Money dueAmount;
    // The paid and due amounts as the answer gave them: not known where it left them out
    // and they were worked out above. Only a figure the server gave can show that a payment
    // in doubt landed.
    Money paidGiven;
    Money dueGiven;
    // The server's "status" read as a payment status (a word not known here is unknown).
    // Without one: paid or due from the amounts, and unknown when the amounts are unknown.
    // A status the server gave stands even when the due is not known, but the views then
    // go by the unknown due.
    PaymentStatus status = PaymentStatus::unknown;
    // Null when the server sent no readable date.
    QDateTime createdAt;
    QList<TestModel> tests;
    QList<InvoicePaymentModel> payments;

    // nullopt when "tests", "booking"."tests" or "payments" is present and not a list.
    static std::optional<InvoiceModel> fromJson(const QJsonObject &json);

    // Settled: the due is known and is 0 or less, or the server calls it paid (never
    // while the due is not known).
    bool isPaid() const;
    bool isPartial() const;

    bool operator==(const InvoiceModel &) const = default;
};

// Moved as bytes, for the reason TestModel gives.
Q_DECLARE_TYPEINFO(InvoiceModel, Q_RELOCATABLE_TYPE);

// One invoice for the receipt, and whether it is the copy stored at the last good answer
// rather than the server's word of now.
struct ReceiptInvoice {
    InvoiceModel invoice;
    bool stored = false;
};
