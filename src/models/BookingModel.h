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
    // False when the server gave no readable due, the booking is not marked paid, and
    // neither its net nor its total amount can be read: dueAmount is then 0 without
    // meaning that nothing is owed.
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
