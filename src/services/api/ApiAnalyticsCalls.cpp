/*
 * Requests the analytics of a date range and the dashboard figures, and turns each HTTP answer
 * into a typed record or a failure text. Both loads check in the same order: whether there was an
 * answer, whether its status is 200, whether the body is a JSON object, and only then are figures
 * read. The analytics load uses the decoded object for these checks alone and reads its record
 * from the raw body. The dashboard load first brings the body into one shape, the figures under
 * "data", and builds its record from that.
 */
#include "services/api/ApiAnalyticsCalls.h"

#include "models/FieldRead.h"
#include "services/Clock.h"

namespace {

QCoro::Task<HttpReply> requestAnalytics(QString startDate, QString endDate)
{
    const QUrl url = ApiRequest::apiUrl(QStringLiteral("/pathology/analytics"),
                                        {{QStringLiteral("start_date"), startDate},
                                         {QStringLiteral("end_date"), endDate}});
    co_return co_await ApiRequest::sendStandard("GET", url, std::nullopt, ApiLimits::defaultMs);
}

// An unanswered request is sorted out before its status is looked at, so a timeout is reported as
// a network error and not as an HTTP number. A 200 whose body cannot be decoded also becomes a
// network error, with the decoder's text.
ApiResult analyticsResult(const HttpReply &reply)
{
    if (!reply.answered)
        return ApiResult::networkError(reply.errorText);
    if (reply.status != 200)
        return ApiResult::failure(QStringLiteral("Failed to load analytics: HTTP %1").arg(reply.status));
    QString error;
    const auto body = ApiRequest::decodeObject(reply.body, &error);
    return body ? ApiResult(*body) : ApiResult::networkError(error);
}

} // namespace

QCoro::Task<ApiAnswer<AnalyticsDataModel>> ApiAnalyticsCalls::loadAnalytics(QString startDate, QString endDate)
{
    using Answer = ApiAnswer<AnalyticsDataModel>;
    const HttpReply reply = co_await requestAnalytics(startDate, endDate);
    const ApiResult result = analyticsResult(reply);
    if (!result.success())
        co_return Answer::failure(ApiRequest::loadFailureText(result, QStringLiteral("analytics")));
    // Read from the raw text and not from `result`: a QJsonObject keeps its keys sorted, so the
    // server's order of the trend labels would be lost in it.
    auto analytics = AnalyticsDataModel::fromJsonText(reply.body, {QStringLiteral("data")});
    if (!analytics)
        co_return Answer::failure(ApiRequest::unreadableAnswerText(QStringLiteral("analytics")));
    analytics->periodStart = startDate;
    analytics->periodEnd = endDate;
    co_return Answer::success(std::move(*analytics));
}

QCoro::Task<ApiResult> ApiAnalyticsCalls::fetchDashboardSummary(QString period)
{
    // The period is one of a few fixed words; encoding leaves those unchanged and keeps
    // any other text from adding parameters of its own.
    const QUrl url = ApiRequest::apiUrl(QStringLiteral("/pathology/dashboard?period=")
                                        + ApiRequest::encodeQueryComponent(period));
    const HttpReply reply = co_await ApiRequest::sendStandard("GET", url, std::nullopt, ApiLimits::defaultMs);

    if (!reply.answered)
        co_return ApiResult::networkError(reply.errorText);
    if (reply.status != 200)
        co_return ApiResult::failure(QStringLiteral("Failed to load dashboard: HTTP %1").arg(reply.status));
    QString error;
    const auto body = ApiRequest::decodeObject(reply.body, &error);
    if (!body)
        co_return ApiResult::networkError(error);
    // Only a literal false is a refusal here. A body without "success", or with 0 or "false" in
    // it, goes on to the figures.
    if (body->value(QLatin1String("success")) == QJsonValue(false)) {
        const QJsonValue message = body->value(QLatin1String("message"));
        co_return ApiResult::failure(FieldRead::isMissing(message) ? QStringLiteral("Failed to load dashboard.")
                                                                  : FieldRead::textOf(message));
    }
    // A "data" that is present but no object, such as [], is not replaced by the whole body; it
    // ends in the failure below.
    const QJsonValue data = body->value(QLatin1String("data"));
    const QJsonValue summary = FieldRead::isMissing(data) ? QJsonValue(*body) : data;
    if (!summary.isObject())
        co_return ApiResult::failure(QStringLiteral("Failed to load dashboard: the server's answer could not be read."));
    // Wrapped anew, so that loadDashboardSummary finds the figures under "data" whether the server
    // nested them or not.
    co_return ApiResult(QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), summary}});
}

QCoro::Task<ApiAnswer<DashboardSummaryModel>> ApiAnalyticsCalls::loadDashboardSummary(QString period)
{
    const ApiResult answer = co_await fetchDashboardSummary(period);
    const QJsonValue data = answer.data();
    if (!answer.success() || !data.isObject())
        co_return ApiAnswer<DashboardSummaryModel>::failure(
            answer.message().isEmpty() ? QStringLiteral("The dashboard could not be loaded.") : answer.message());
    co_return ApiAnswer<DashboardSummaryModel>::success(DashboardSummaryModel::fromJson(data.toObject(), Clock::instance().now()));
}
