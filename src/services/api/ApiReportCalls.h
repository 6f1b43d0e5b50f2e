#pragma once
#include "services/ProvidersOnly.h"
#include "models/LabSettingsModel.h"
#include "models/RecordId.h"
#include "models/ReportDetailModel.h"
#include "models/ReportModel.h"
#include "models/ReportPaymentDraft.h"
#include "models/ResultEntryModel.h"
#include "models/ApiAnswer.h"
#include "models/ApiResult.h"

struct HttpReply;

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

// The reports list with its counts by status, and the result entry of one report.

class ApiReportCalls {
public:
    ApiReportCalls() = delete;

    // The reports list (GET /pathology/reports with the search and the status when given,
    // "all" sending none) read into records: the list under "data" (or, when "data" is an object,
    // its "data" or "reports" list). Items that are not readable reports are left out. A
    // failed request, or an answer without a list, is a failure with the text to show.
    static QCoro::Task<ApiAnswer<ReportListPage>> loadReportList(QString search = QString(), QString status = QString());
    static ApiAnswer<ReportListPage> readReportList(const ApiResult &result);
    // The answer of the list route read as readReportList reads it, in one walk of its text
    // where it has the usual shape.
    static ApiAnswer<ReportListPage> readReportListReply(const HttpReply &reply);

    // One report's detail (GET /pathology/reports/{id}), its letterhead merged with the
    // laboratory's settings; the message to show when there is none or it cannot be read.
    // An answer that says it succeeded is stored; when the route gives none (no answer,
    // another status, no JSON), the stored copy, marked as such (storedCopy).
    static QCoro::Task<ApiAnswer<ReportDetailModel>> loadReportDetail(RecordId reportId,
                                                                      std::optional<LabSettingsModel> settings = std::nullopt);
    static ApiAnswer<ReportDetailModel> readReportDetail(const ApiResult &result, const std::optional<LabSettingsModel> &settings);

    // The billing of a report for the payment editor, or the message to show.
    static QCoro::Task<ApiAnswer<ReportPaymentDetails>> loadReportPaymentDetails(RecordId reportId);

    // The booked tests and stored values of a report, with each test's reference range
    // for the patient of the report's booking.
    static QCoro::Task<ApiAnswer<ResultEntryModel>> loadResultEntry(RecordId reportId, std::optional<QString> gender,
                                                                     std::optional<qint64> age);

private:
    // The detail's answer as it came, or the stored copy with "is_offline_cached" set. A
    // refusal ("success": false) is answered as it is, and the good copy stays for the
    // next time the server cannot be reached.
    static QCoro::Task<ApiResult> fetchReportDetail(RecordId reportId);
    static QCoro::Task<ApiResult> fetchReportPaymentDetails(RecordId reportId);
};
