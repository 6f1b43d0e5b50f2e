/*
 * Keeps the reports list in step with the chosen status, the typed search and the writes made to
 * it. Every change of the list goes through fetchReports(), which takes a ticket, asks the server
 * and applies the answer only if no newer load or reset came in between. The writes hand their
 * outcome on and start such a load themselves. Result sheets, bills and mails only pass through to
 * the service.
 */
#include "providers/ReportProvider.h"

#include "services/ApiService.h"

#include <QPointer>

ReportProvider::ReportProvider(QObject *parent) : QObject(parent) {}

ReportProvider::~ReportProvider() = default;

void ReportProvider::setStatusFilter(const QString &status)
{
    m_statusFilter = status;
    // One announcement, with the load already under way: no page sees the new chip over
    // the old list as if it were the answer.
    auto load = fetchReports();
}

void ReportProvider::setSearchQuery(const QString &text)
{
    // An unchanged text is not announced again, whereas setStatusFilter() loads even for the
    // status already chosen.
    if (text == m_searchQuery)
        return;
    m_searchQuery = text;
    Q_EMIT changed();
}

QCoro::Task<void> ReportProvider::fetchReports()
{
    const quint64 ticket = m_page.begin();
    Q_EMIT changed();
    QPointer<ReportProvider> self(this);
    ApiAnswer<ReportListPage> answer = co_await ApiService::loadReportList(m_searchQuery, m_statusFilter);
    if (!self)
        co_return;
    // An answer without counts keeps the last ones.
    const std::optional<QMap<QString, qint64>> stats = answer.ok() ? answer.value().stats : std::nullopt;
    // An overtaken load stops here, before the counts: otherwise an old answer could put its
    // counts beside the newer list.
    if (!m_page.finish(ticket, std::move(answer)))
        co_return;
    if (stats)
        m_stats = *stats;
    Q_EMIT changed();
}

QCoro::Task<WriteOutcome> ReportProvider::approveReport(RecordId reportId)
{
    QPointer<ReportProvider> self(this);
    WriteOutcome outcome = co_await ApiService::approveReport(reportId);
    // The load is started but not awaited, so the caller has the outcome without waiting for the
    // list. Dropping the task object does not stop the coroutine.
    if (self)
        auto load = self->fetchReports();
    co_return outcome;
}

QCoro::Task<WriteOutcome> ReportProvider::deleteReport(RecordId reportId)
{
    QPointer<ReportProvider> self(this);
    WriteOutcome outcome = co_await ApiService::deleteReport(reportId);
    if (self && !outcome.refused())
        auto load = self->fetchReports();
    co_return outcome;
}

void ReportProvider::reset()
{
    m_page.reset();
    m_stats.clear();
    m_statusFilter = QStringLiteral("all");
    m_searchQuery.clear();
    Q_EMIT changed();
}

QCoro::Task<ApiAnswer<ResultEntryModel>> ReportProvider::loadResultEntry(RecordId reportId, std::optional<QString> gender,
                                                                         std::optional<qint64> age)
{
    // The service's own task is returned as it is; no member is read after a wait, so no QPointer
    // is needed here.
    return ApiService::loadResultEntry(reportId, std::move(gender), age);
}

QCoro::Task<WriteOutcome> ReportProvider::storeReportResults(RecordId reportId, ReportResultsDraft results)
{
    return ApiService::storeReportResults(reportId, std::move(results));
}

QCoro::Task<ApiAnswer<ReportPaymentDetails>> ReportProvider::loadReportPaymentDetails(RecordId reportId)
{
    return ApiService::loadReportPaymentDetails(reportId);
}

QCoro::Task<WriteOutcome> ReportProvider::emailReport(std::optional<RecordId> reportId, QString address)
{
    if (!reportId)
        co_return RecordId::refused();
    co_return co_await ApiService::sendReportEmail(*reportId, address);
}
