#include "providers/ReportDetailProvider.h"

#include "models/ReportSheet.h"
#include "providers/SettingsProvider.h"
#include "services/ApiService.h"

#include <QPointer>

ReportDetailProvider::ReportDetailProvider(ReportModel report, SettingsProvider &settings, QObject *parent)
    : QObject(parent), m_listed(std::move(report)), m_settings(settings)
{
}

QCoro::Task<void> ReportDetailProvider::load()
{
    const quint64 ticket = ++m_ticket;
    m_loading = true;
    Q_EMIT changed();

    QPointer<ReportDetailProvider> self(this);
    const ApiResult answer = co_await ApiService::fetchReportDetail(m_listed.id);
    if (!self || ticket != m_ticket)
        co_return;

    const QJsonValue report = answer.value(QStringLiteral("report"));
    if (report.isObject()) {
        const QJsonObject r = report.toObject();
        std::optional<QJsonObject> branding;
        const QJsonValue pathology = answer.value(QStringLiteral("pathology"));
        if (pathology.isObject())
            branding = pathology.toObject();
        else if (auto nested = ReportSheet::at(r, {"booking", "pathology"}); nested && nested->isObject())
            branding = nested->toObject();
        m_report = r;
        m_storedCopy = answer.isStoredCopy();
        const auto tests = ReportSheet::at(r, {"booking", "tests"});
        m_tests = tests && tests->isArray() ? tests->toArray() : QJsonArray();
        const QJsonValue results = r.value(QStringLiteral("results"));
        m_results = results.isArray() ? results.toArray() : QJsonArray();
        if (branding)
            m_pathology = branding;
    }
    m_pathology = ReportSheet::mergeBranding(m_pathology, m_settings.settings());
    m_loading = false;
    Q_EMIT changed();
}
