#pragma once
#include "models/RecordId.h"
#include "models/BookingModel.h"
#include "models/BookingPaymentDraft.h"
#include "models/ReportPaymentChanges.h"
#include "models/ReportResultsDraft.h"
#include "services/api/ApiAnswer.h"
#include "services/api/ApiRequest.h"
#include "models/WriteOutcome.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

struct InvoiceModel;
struct ReportModel;

// Bookings, reports and invoices.
//
// The list calls answer {"success", "data"} (reports and invoices also "stats"). The
// detail calls keep the last good answer of each report and invoice and answer it when
// the server cannot be reached. Beside them the typed loads answer the records, or the
// message to show when there are none to show.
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

    // Reports.
    static QCoro::Task<ApiResult> fetchReportDetail(RecordId reportId);
    // Each write answers done, refused with the server's words, or not known.
    static QCoro::Task<WriteOutcome> approveReport(RecordId reportId);
    static QCoro::Task<WriteOutcome> storeReportResults(RecordId reportId, ReportResultsDraft results);
    static QCoro::Task<ApiResult> fetchReportPaymentDetails(RecordId reportId);
    static QCoro::Task<WriteOutcome> deleteReport(RecordId reportId);
    // Mails the report to `email`: done with the server's own words.
    static QCoro::Task<WriteOutcome> sendReportEmail(RecordId reportId, QString email);

    // Invoices.
    static QCoro::Task<ApiResult> fetchInvoiceDetail(RecordId invoiceId);
    // The invoice under "data", else under "invoice"; a failure says why there is none.
    static QCoro::Task<ApiAnswer<InvoiceModel>> loadInvoiceDetail(RecordId invoiceId);
};
