#pragma once
#include "services/ProvidersOnly.h"
#include "models/AnalyticsDataModel.h"
#include "models/DashboardSummaryModel.h"
#include "models/ApiAnswer.h"
#include "services/api/ApiRequest.h"

// Analytics and the dashboard summary.
class ApiAnalyticsCalls {
public:
    ApiAnalyticsCalls() = delete;

    // The analytics of a date range ("yyyy-MM-dd" texts; an empty one is left out of the
    // query) read into the record, with the trend labels in the server's order. A failure
    // says why: another status than 200 "Failed to load analytics: HTTP <status>", no
    // answer in time or a body that is not a JSON object the network error ("Failed to
    // load analytics." when there is no message). An answer without readable figures is
    // a failure, never a record of zeros. The record carries the two dates it was asked for.
    static QCoro::Task<ApiAnswer<AnalyticsDataModel>> loadAnalytics(QString startDate, QString endDate);

    // The dashboard's figures for a period ("today", "month", "all"): the body's "data"
    // when present and not null, else the whole body, read into the record (times of the
    // bookings against the clock's now). Any failure, a server's own {"success": false}
    // included, is the message to show and no figures, so that a failed load cannot pass
    // for a day without bookings ("The dashboard could not be loaded." when it has none).
    static QCoro::Task<ApiAnswer<DashboardSummaryModel>> loadDashboardSummary(QString period);

private:
    static QCoro::Task<ApiResult> fetchDashboardSummary(QString period);
};
