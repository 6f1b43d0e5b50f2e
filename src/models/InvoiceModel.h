#pragma once
#include "models/InvoicePaymentModel.h"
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
    QString patientName = QStringLiteral("Patient");
    QString patientPhone;
    std::optional<qint64> age;
    std::optional<QString> gender;
    QString city;
    QString doctorName = QStringLiteral("Self / Walk-in");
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
    double subtotal = 0.0;
    double discount = 0.0;
    double tax = 0.0;
    double totalAmount = 0.0;
    double paidAmount = 0.0;
    double dueAmount = 0.0;
    // Whether each amount was read. An amount that was not is 0 here without meaning 0:
    // the views show "---" for it, and an invoice whose due is not known is never called
    // paid nor counted as settled.
    //  - totalKnown: "total_amount" (or the booking's "net_amount") read;
    //  - paidKnown: "paid_amount" read, or absent (nothing paid yet); false when the
    //    server sent a value that does not read as an amount ("1,000.00", null, -5);
    //  - dueKnown: "due_amount" read, else the total less what was paid when both are
    //    known;
    //  - subtotalKnown: the tests' prices, else the total, known.
    bool totalKnown = false;
    bool paidKnown = true;
    bool dueKnown = false;
    bool subtotalKnown = false;
    // Lower case. Without a "status" from the server: "paid" or "due" from the amounts,
    // and "unknown" when the amounts are unknown. A status the server gave stands even
    // when the due is not known, but the views then go by the unknown due.
    QString status;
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
