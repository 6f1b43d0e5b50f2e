#pragma once
#include "models/BookingSampleModel.h"
#include "models/Money.h"
#include "models/PaymentStatus.h"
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
    // Empty when the server gave none: pages show "---", never a made-up number or name.
    QString bookingNo;
    QString patientName;
    QString patientPhone;
    QString address;
    // Empty when the booking names no doctor: the pages say "Self / Walk-in" for it.
    QString doctorName;
    // Each figure read by the order amounts' rule (Money::read):
    //  - totalAmount: "total_amount";
    //  - netAmount: "net_amount" when read above 0, else the total;
    //  - paidAmount: the invoice's paid amount, else the booking's own; absent from both,
    //    nothing is paid yet (0) for a booking without an invoice object and not known for
    //    one with it; present and unreadable, null included, not known;
    //  - dueAmount: a due read (the booking's, else the invoice's; one below 0 is a credit,
    //    which owes nothing), else 0 for a booking
    //    marked paid whose net is known, else the net less what was paid (not known when
    //    either is; below 0 after an overpayment). A status never settles a bill whose
    //    amounts cannot be read.
    Money totalAmount;
    Money netAmount;
    Money paidAmount = Money::ofPaise(0);
    Money dueAmount;
    // The paid and due amounts as the answer gave them (the booking's, else the invoice's):
    // not known where it left them out and they were worked out above. Only a figure the
    // server gave can show that a payment in doubt landed.
    Money paidGiven;
    Money dueGiven;
    // Unpaid when the server gave no status; the text it gave stands beside it, which the
    // pages show for a status not known here.
    PaymentStatus paymentStatus = PaymentStatus::unpaid;
    QString paymentStatusGiven;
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
