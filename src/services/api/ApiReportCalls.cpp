/*
 * Loads reports over HTTP and reads them into records: the list with its counts, one report's
 * detail, its result entry and its billing. Each load awaits a reply and hands it to a reader that
 * answers with a record or with a text to show. The list is read straight from its text first and
 * decoded as JSON only when that walk does not end in rows. Detail and result entry share
 * fetchReportDetail, which stores successful answers and falls back on the stored copy; list and
 * billing have no such copy.
 */
#include "services/api/ApiReportCalls.h"

#include "models/FieldRead.h"
#include "models/ListTextRead.h"
#include "services/StorageService.h"
#include "services/api/ApiRequest.h"

#include <QJsonArray>
#include <cmath>

namespace {

QMap<QString, qint64> statusCounts(const QJsonObject &stats)
{
    QMap<QString, qint64> counts;
    for (auto it = stats.constBegin(); it != stats.constEnd(); ++it) {
        // Counts are whole numbers; one sent as text or with a fraction still counts. One
        // that is no count of anything (below 0, past kCountLimit) is left out, as text
        // that is no number is.
        const std::optional<double> n = FieldRead::number(it.value());
        // The bound is tested on the double before the cast, because converting one too large for
        // qint64 is undefined. The fraction is then cut towards zero: 12.7 counts as 12, and -0.5
        // reaches countInRange as 0.
        if (!n || std::abs(*n) >= FieldRead::kExactWholeLimit)
            continue;
        if (const std::optional<qint64> count = FieldRead::countInRange(qint64(std::trunc(*n))))
            counts.insert(it.key(), *count);
    }
    return counts;
}

} // namespace

ApiAnswer<ReportListPage> ApiReportCalls::readReportList(const ApiResult &result)
{
    const QString what = QStringLiteral("reports");
    if (!result.success())
        return ApiAnswer<ReportListPage>::failure(ApiRequest::loadFailureText(result, what));
    QJsonValue list = result.data();
    // Besides a plain array this takes {"data": [..]} or {"reports": [..]} as the wrapped value;
    // when both keys hold arrays, "data" is used.
    if (list.isObject()) {
        const QJsonObject inner = list.toObject();
        if (inner.value(QLatin1String("data")).isArray())
            list = inner.value(QLatin1String("data"));
        else if (inner.value(QLatin1String("reports")).isArray())
            list = inner.value(QLatin1String("reports"));
    }
    // An empty array passes and gives a page without reports; a missing or non-array value is an
    // unreadable answer.
    if (!list.isArray())
        return ApiAnswer<ReportListPage>::failure(ApiRequest::unreadableAnswerText(what));

    ReportListPage page;
    for (const QJsonArray items = list.toArray(); const QJsonValue &item : items) {
        if (!item.isObject())
            continue;
        if (std::optional<ReportModel> report = ReportModel::fromJson(item.toObject()))
            page.reports << std::move(*report);
    }
    // The counts are looked up on the answer itself, not inside the wrapped list; without an
    // object there, page.stats keeps its default.
    const QJsonValue stats = result.value(QStringLiteral("stats"));
    if (stats.isObject())
        page.stats = statusCounts(stats.toObject());
    return ApiAnswer<ReportListPage>::success(std::move(page));
}

ApiAnswer<ReportListPage> ApiReportCalls::readReportListReply(const HttpReply &reply)
{
    if (reply.statusIn({200})) {
        ListTextRead::Result<ReportModel> read = ListTextRead::reports(reply.body);
        // Any outcome but Rows falls through to the full decode below, so the walk alone never
        // fails the list.
        if (read.outcome == ListTextRead::Outcome::Rows) {
            ReportListPage page;
            page.reports = std::move(read.rows);
            if (read.stats)
                page.stats = statusCounts(*read.stats);
            return ApiAnswer<ReportListPage>::success(std::move(page));
        }
    }
    // A 200 whose body says it failed is the server's refusal in its words, never an empty list.
    const auto body = reply.statusIn({200}) ? ApiRequest::decodeObject(reply.body) : std::nullopt;
    // An answer without "success" gives an undefined value here, which does not equal false, so it
    // is still read as a list; only an explicit false counts as the refusal.
    if (!body || body->value(QLatin1String("success")) == QJsonValue(false))
        return ApiAnswer<ReportListPage>::failure(ApiRequest::loadFailureText(reply, QStringLiteral("reports")));
    return readReportList(ApiRequest::wrappedResult(reply, {200}, true));
}

QCoro::Task<ApiAnswer<ReportListPage>> ApiReportCalls::loadReportList(QString search, QString status)
{
    // The search goes as typed; "all" asks for every status, which the server reads as no
    // filter.
    const QueryList query{{QStringLiteral("search"), search},
                          {QStringLiteral("status"), status == QLatin1String("all") ? QString() : status}};
    const HttpReply reply = co_await ApiRequest::sendStandard("GET", ApiRequest::apiUrl(QStringLiteral("/pathology/reports"), query));
    // Made before it is awaited: GCC 12 destroys a closure in the co_await expression twice.
    auto reading = ApiRequest::readAnswer(reply.body.size(), [reply] { return readReportListReply(reply); });
    co_return co_await std::move(reading);
}

QCoro::Task<ApiAnswer<ResultEntryModel>> ApiReportCalls::loadResultEntry(RecordId reportId, std::optional<QString> gender,
                                                                         std::optional<qint64> age)
{
    const QString what = QStringLiteral("the report's tests");
    const ApiResult detail = co_await fetchReportDetail(reportId);
    // The test is for the "report" object and not for success, so a stored copy can serve as well
    // as a fresh answer, while a refusal without that object ends in the failure text.
    if (!detail.value(QStringLiteral("report")).isObject())
        co_return ApiAnswer<ResultEntryModel>::failure(ApiRequest::loadFailureText(detail, what));
    if (std::optional<ResultEntryModel> model = ResultEntryModel::fromDetail(detail.map(), gender, age))
        co_return ApiAnswer<ResultEntryModel>::success(std::move(*model));
    co_return ApiAnswer<ResultEntryModel>::failure(ApiRequest::unreadableAnswerText(what));
}

QCoro::Task<ApiAnswer<ReportDetailModel>> ApiReportCalls::loadReportDetail(RecordId reportId, std::optional<LabSettingsModel> settings)
{
    const ApiResult result = co_await fetchReportDetail(reportId);
    co_return readReportDetail(result, settings);
}

ApiAnswer<ReportDetailModel> ApiReportCalls::readReportDetail(const ApiResult &result, const std::optional<LabSettingsModel> &settings)
{
    const QString what = QStringLiteral("the report");
    if (!result.success())
        return ApiAnswer<ReportDetailModel>::failure(ApiRequest::loadFailureText(result, what));
    if (std::optional<ReportDetailModel> detail = ReportDetailModel::fromAnswer(result.map(), settings))
        return ApiAnswer<ReportDetailModel>::success(std::move(*detail));
    return ApiAnswer<ReportDetailModel>::failure(ApiRequest::unreadableAnswerText(what));
}

QCoro::Task<ApiAnswer<ReportPaymentDetails>> ApiReportCalls::loadReportPaymentDetails(RecordId reportId)
{
    const ApiResult answer = co_await fetchReportPaymentDetails(reportId);
    // A success whose "data" is no object fails here too, with the answer's own message if it has
    // one and the fixed text if not.
    if (!answer.success() || !answer.data().isObject())
        co_return ApiAnswer<ReportPaymentDetails>::failure(
            answer.text(QStringLiteral("message")).value_or(QStringLiteral("Failed to load report billing details.")));
    auto details = ReportPaymentDetails::fromJson(answer.data().toObject());
    // The details are a variant: its QString alternative says what was wrong and is shown after
    // the prefix.
    if (auto *problem = std::get_if<QString>(&details))
        co_return ApiAnswer<ReportPaymentDetails>::failure(QStringLiteral("Error loading billing details: ") + *problem);
    co_return ApiAnswer<ReportPaymentDetails>::success(std::move(std::get<ReportPaymentDetails>(details)));
}

QCoro::Task<ApiResult> ApiReportCalls::fetchReportDetail(RecordId reportId)
{
    const QUrl url = ApiRequest::apiUrl(QStringLiteral("/pathology/reports/%1").arg(reportId.text()));
    const HttpReply reply = co_await ApiRequest::sendStandard("GET", url);
    const auto body = reply.statusIn({200}) ? ApiRequest::decodeObject(reply.body) : std::nullopt;
    // Any decoded 200 answer is returned, even a refusal, and the stored copy is then not
    // consulted. Only a "success" of exactly true is stored: with the member missing, or sent as
    // the number 1, the answer is returned but not kept.
    if (body) {
        // Kept as the text that arrived.
        if (body->value(QLatin1String("success")) == QJsonValue(true))
            StorageService::cacheReportText(reportId.value(), reply.body);
        co_return ApiResult(*body);
    }
    // Reached without an answer, on another status such as 404 or 500, and on a 200 whose body
    // does not decode. A stored copy takes precedence over the server's error text in each of
    // these cases.
    if (auto copy = StorageService::getCachedReportData(reportId.value())) {
        copy->insert(QStringLiteral("is_offline_cached"), true);
        co_return ApiResult(*copy);
    }
    // Without a copy, the failure says what the server said, or that it did not answer.
    co_return ApiResult::failure(ApiRequest::loadFailureText(reply, QStringLiteral("the report")));
}

QCoro::Task<ApiResult> ApiReportCalls::fetchReportPaymentDetails(RecordId reportId)
{
    const QUrl url = ApiRequest::apiUrl(QStringLiteral("/pathology/reports/%1/payment-details").arg(reportId.text()));
    const HttpReply reply = co_await ApiRequest::sendStandard("GET", url);
    // Another status and an undecodable body both leave this empty and end in the same fixed text
    // below.
    const auto body = reply.statusIn({200}) ? ApiRequest::decodeObject(reply.body) : std::nullopt;
    if (body)
        co_return ApiResult(*body);
    co_return ApiResult::failure(QStringLiteral("Failed to load report payment details"));
}
