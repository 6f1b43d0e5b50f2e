/*
 * Fetches one report's detail and works out from it what the page shows. Each load takes a ticket,
 * waits for the server and is applied only if no newer load has begun since. A good answer
 * replaces the letterhead and the grouped rows and raises the revision.
 */
#include "providers/ReportDetailProvider.h"

#include "providers/SettingsProvider.h"
#include "services/ApiService.h"

#include <QPointer>

ReportDetailProvider::ReportDetailProvider(ReportModel report, SettingsProvider &settings, QObject *parent)
    : QObject(parent), m_listed(std::move(report)), m_settings(settings)
{
}

QCoro::Task<void> ReportDetailProvider::load()
{
    const quint64 ticket = m_detail.begin();
    Q_EMIT changed();

    QPointer<ReportDetailProvider> self(this);
    // Copied before the wait, so the request and the fallback letterhead below use the same
    // settings even if others are loaded meanwhile.
    const std::optional<LabSettingsModel> settings = m_settings.settings();
    // A report listed without an id names no route: nothing is asked for it.
    ApiAnswer<ReportDetailModel> answer =
        ApiAnswer<ReportDetailModel>::failure(RecordId::reason(QStringLiteral("report"), QStringLiteral("opened")));
    if (const std::optional<RecordId> id = RecordId::of(m_listed.id)) {
        QCoro::Task<ApiAnswer<ReportDetailModel>> loading = ApiService::loadReportDetail(*id, settings);
        answer = co_await std::move(loading);
        if (!self)
            co_return;
    }
    // Read now because finish() is handed the answer by move.
    const bool good = answer.ok();
    if (!m_detail.finish(ticket, std::move(answer)))
        co_return;
    if (good) {
        m_branding = m_detail.value().branding;
        m_groups = ReportSheet::groupItems(m_detail.value().results, m_detail.value().tests);
        ++m_revision;
    } else if (!m_detail.hasValue()) {
        // Nothing to show of the report: the letterhead still comes from the settings.
        m_branding = ReportBranding::merged(std::nullopt, settings);
    }
    Q_EMIT changed();
}
