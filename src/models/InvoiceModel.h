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
    // False when the server gave neither the due amount nor the total: dueAmount is then
    // 0 without meaning that nothing is owed.
    bool dueKnown = false;
    // Lower case. Without a "status" from the server: "paid" or "due" from the amounts,
    // and "unknown" when the amounts are unknown.
    QString status;
    // Null when the server sent no readable date.
    QDateTime createdAt;
    QList<TestModel> tests;
    QList<InvoicePaymentModel> payments;

    // nullopt when "tests", "booking"."tests" or "payments" is present and not a list.
    static std::optional<InvoiceModel> fromJson(const QJsonObject &json);

    bool isPaid() const;
    bool isPartial() const;

    bool operator==(const InvoiceModel &) const = default;
};
