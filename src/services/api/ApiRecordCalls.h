#pragma once
#include "services/ProvidersOnly.h"
#include "models/RecordId.h"
#include "models/BookingModel.h"
#include "models/BookingPaymentDraft.h"
#include "models/ReportPaymentChanges.h"
#include "models/ReportResultsDraft.h"
#include "models/ApiAnswer.h"
#include "services/api/ApiRequest.h"
#include "models/WriteOutcome.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

// The bookings list, and the writes and mails of bookings and reports. The reports'
// loads are ApiReportCalls, the invoices' ApiInvoiceCalls.
class ApiRecordCalls {
public:
    ApiRecordCalls() = delete;

    using ReportPaymentChanges = ::ReportPaymentChanges;

    // Bookings.
    // The bookings list as records; nullopt when the server gave no list (no answer,
    // another status, no JSON object, no list under "data" nor under its "data",
    // "bookings" or "items" where the server wraps the list once more). Elements that are not
    // objects or not readable bookings are left out. The answer is read in one walk of
    // its text; only what that walk leaves undecided goes through QJsonDocument.
    static std::optional<QList<BookingModel>> readBookingsAnswer(const HttpReply &reply);
    // The same rule over a decoded answer body.
    static std::optional<QList<BookingModel>> bookingsOfBody(const QJsonObject &body);
    // Mails the booking's report and receipt to `email`: done with the server's own words.
    static QCoro::Task<WriteOutcome> sendBookingEmail(RecordId bookingId, QString email);
    // The bookings list as readBookingsAnswer reads it; a failure says why there is none.
    static QCoro::Task<ApiAnswer<QList<BookingModel>>> loadBookings(QString search = QString());

    // Reports. Each write answers done, refused with the server's words, or not known.
    static QCoro::Task<WriteOutcome> approveReport(RecordId reportId);
    static QCoro::Task<WriteOutcome> storeReportResults(RecordId reportId, ReportResultsDraft results);
    static QCoro::Task<WriteOutcome> deleteReport(RecordId reportId);
    // Mails the report to `email`: done with the server's own words.
    static QCoro::Task<WriteOutcome> sendReportEmail(RecordId reportId, QString email);
};
