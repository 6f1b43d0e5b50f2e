#pragma once
#include "models/PaymentStatus.h"
#include "models/Money.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

// One of the dashboard's latest bookings, ready to show: a missing value is already filled
// in with what the page writes in its place, but for the booking number, the barcode and
// the patient's name and gender, which stay empty (not known) for the page to show as such.
struct RecentBookingModel {
    struct Sample {
        // Empty when the server named no type: shown "---", never a made-up "Sample".
        QString type;
        QString barcode;
        // "<type>: <barcode>", the type "---" when not known.
        QString text() const;
        bool operator==(const Sample &) const = default;
    };

    // The server's id in its text form (empty without one); a booking made here takes the
    // time it was made, in milliseconds.
    QString id;
    // Empty when the server gave none: shown "---", never made up from the id.
    QString bookingNo;
    // Empty when the server gave none: the page shows "---", never a made-up name or gender.
    QString patientName;
    QString gender;
    // None when the booking carries no whole age: no age is shown in its place.
    std::optional<qint64> age;
    // The samples that carry a barcode, in the server's order.
    QList<Sample> samples;
    // "<type>: <barcode>" of the first sample; for a booking made here, the barcode text
    // it was made with. Empty when the booking carries no barcode.
    QString barcode;
    // Not known when the server gave no amount that can be read (unreadable text, below 0,
    // beyond FieldRead::kAmountLimit): the text is then "---", never "₹0".
    Money amount;
    QString amountText = QStringLiteral("---");
    PaymentStatus paymentStatus = PaymentStatus::unpaid;
    QString reportStatus = QStringLiteral("pending");   // lower case
    QString timeText = QStringLiteral("---");

    // None when the booking cannot be read (a "patient" or a sample's "sample_type" that
    // is present but no object).
    static std::optional<RecentBookingModel> fromJson(const QJsonObject &json, const QDateTime &now);

    // A booking this client has just made. `paid` is what was paid, `total` what it
    // costs; `barcode` is "<type>: <barcode>" or a bare barcode.
    static RecentBookingModel madeHere(qint64 id, std::optional<qint64> age, const QString &barcode, const QString &bookingNo,
                                       const QString &gender, const QString &patientName, const Money &paid, const Money &total);

    // "1 min ago", "<n> mins ago", "<n>h ago", "<n>d ago", then the local date d/M/yyyy;
    // "---" without a time (never "Recent": nobody said when), the text itself when it is no
    // date.
    static QString timeTextOf(const QJsonValue &createdAt, const QDateTime &now);
    // "₹" and the amount rounded to a whole number (halves away from zero), without
    // grouping; "---" when not known.
    static QString amountTextOf(const Money &amount);
    // Paid when nothing is owed (a total of 0) or the paid amount covers the total, both
    // known; partial when something is known paid; else unpaid.
    static PaymentStatus paymentStatusFor(const Money &paid, const Money &total);

    bool operator==(const RecentBookingModel &) const = default;
};
