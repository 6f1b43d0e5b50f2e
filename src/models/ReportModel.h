#pragma once
#include "models/BookingModel.h"
#include "models/RecordId.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

// The report of one booking, as the reports list gives it. Result rows are read by the
// report screens from the detail answer; this record keeps none.
struct ReportModel {
    qint64 id = 0;
    std::optional<RecordId> recordId() const { return RecordId::of(id); }
    qint64 bookingId = 0;
    QString status = QStringLiteral("pending");   // "pending", "in_process", "approved"
    std::optional<QString> approvedAt;
    std::optional<BookingModel> booking;
    std::optional<QString> technicianName;
    std::optional<QString> technicianSignature;   // an image path or address
    // The date part of the booking's "created_at" text; empty when the booking or its date
    // is missing, so that no made-up date reaches a printed report.
    QString reportDate;

    // nullopt when "id" or "booking_id" is not a JSON whole number, "status" or
    // "approved_at" is not text, or "booking" is not a readable booking object.
    static std::optional<ReportModel> fromJson(const QJsonObject &json);

    bool operator==(const ReportModel &) const = default;
};

// Moved as bytes, for the reason TestModel gives.
Q_DECLARE_TYPEINFO(ReportModel, Q_RELOCATABLE_TYPE);

// A load of the reports list.
struct ReportListPage {
    QList<ReportModel> reports;   // in the server's order
    // Counts by report status ("pending", "in_process", "approved"); none when the answer
    // carried no "stats" object, so the last known counts can stay.
    std::optional<QMap<QString, qint64>> stats;
};
