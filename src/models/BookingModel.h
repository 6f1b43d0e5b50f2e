#pragma once
#include "models/BookingSampleModel.h"
#include "models/TestModel.h"
#include "models/UserModel.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// A patient booking, as the bookings list gives it and as report objects carry it.
struct BookingModel {
    qint64 id = 0;
    QString bookingNo = QStringLiteral("BK-0000");
    QString patientName = QStringLiteral("Patient");
    QString patientPhone;
    QString address;
    QString doctorName = QStringLiteral("Self / Walk-in");
    double totalAmount = 0.0;
    double netAmount = 0.0;
    double paidAmount = 0.0;
    double dueAmount = 0.0;
    // Whether each figure was read; one that was not is 0 here without meaning 0, and the
    // views show "---" for it.
    //  - totalKnown: "total_amount" read;
    //  - netKnown: "net_amount" read above 0, else the total read (netAmount);
    //  - paidKnown: the paid amount (the invoice's when there is an invoice) read, or
    //    absent (nothing paid yet); false for a present value that does not read as an
    //    amount, null included;
    //  - dueKnown: a due read (the booking's, else the invoice's), else 0 for a booking
    //    marked paid whose net is known, else the net less what was paid when both are
    //    known. A status never settles a bill whose amounts cannot be read.
    bool totalKnown = false;
    bool netKnown = false;
    bool paidKnown = true;
    bool dueKnown = false;
    QString paymentStatus = QStringLiteral("unpaid");
    QString reportStatus = QStringLiteral("pending");
    std::optional<qint64> reportId;
    std::optional<qint64> invoiceId;
    // Null when the server sent no readable date.
    QDateTime createdAt;
    QList<BookingSampleModel> samples;
    QList<TestModel> tests;
    std::optional<QString> gender;
    // Absent when the server sent none, or nothing that reads as a whole number.
    std::optional<qint64> age;
    std::optional<UserModel> patient;

    // nullopt when "samples" or "tests" is present and not a list, or when the patient
    // object is not a readable user.
    static std::optional<BookingModel> fromJson(const QJsonObject &json);

    bool operator==(const BookingModel &) const = default;
};

// Moved as bytes, for the reason TestModel gives.
Q_DECLARE_TYPEINFO(BookingModel, Q_RELOCATABLE_TYPE);
