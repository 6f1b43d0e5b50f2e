/*
 * Holds the chosen date range and the analytics figures loaded for it. Choosing a preset or a
 * custom range stores the dates first and then starts a load, which reads them from the members.
 * Each load takes a ticket, and only the newest one may store its answer; changed() is emitted
 * when a load starts and again when its answer is taken.
 */
#include "providers/AnalyticsProvider.h"

#include "models/AnalyticsRules.h"
#include "services/ApiService.h"
#include "services/Clock.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcAnalytics, "quillon.analytics")

namespace {
constexpr qint64 daySeconds = 24 * 60 * 60;
}

AnalyticsProvider::AnalyticsProvider(QObject *parent) : QObject(parent) { reset(); }

void AnalyticsProvider::reset()
{
    m_figures.reset();
    // Forgetting the newest ticket makes a load still under way drop its answer.
    m_newest = 0;
    m_preset = QStringLiteral("30days");
    m_end = Clock::instance().now();
    m_start = m_end.addSecs(-30 * daySeconds);
}

QString AnalyticsProvider::startDateFormatted() const { return m_start.date().toString(QStringLiteral("yyyy-MM-dd")); }

QString AnalyticsProvider::endDateFormatted() const { return m_end.date().toString(QStringLiteral("yyyy-MM-dd")); }

QString AnalyticsProvider::period() const { return AnalyticsRules::periodText(startDateFormatted(), endDateFormatted()); }

Loadable<AnalyticsDataModel> AnalyticsProvider::shownFigures() const
{
    // Works on a copy, so the empty figures shown before the first load never enter the real
    // state.
    Loadable<AnalyticsDataModel> shown = m_figures;
    if (shown.status() == LoadStatus::idle && !shown.hasValue())
        shown.set(AnalyticsDataModel());
    return shown;
}

QString AnalyticsProvider::figuresPeriod() const
{
    if (!m_figures.hasValue())
        return {};
    // Uses the period the figures themselves carry, which can differ from the chosen one while a
    // new load runs.
    return AnalyticsRules::periodText(m_figures.value().periodStart, m_figures.value().periodEnd);
}

QCoro::Task<void> AnalyticsProvider::fetchAnalytics()
{
    const quint64 ticket = m_figures.begin();
    m_newest = ticket;
    // Taken before changed() is emitted and before the wait, so a range altered meanwhile does not
    // touch this request.
    const QString start = startDateFormatted();
    const QString end = endDateFormatted();
    Q_EMIT changed();

    // The provider may be destroyed during the wait, so the pointer is tested before any member is
    // used.
    QPointer<AnalyticsProvider> self(this);
    ApiAnswer<AnalyticsDataModel> answer = co_await ApiService::loadAnalytics(start, end);
    // A newer load (another period, or the same asked again) or a reset speaks instead:
    // unlike a list, an earlier period's good answer is not worth showing late.
    if (!self || ticket != m_newest)
        co_return;
    const bool ok = answer.ok();
    if (!ok)
        qCWarning(lcAnalytics).noquote() << "analytics load failed:" << answer.error();
    if (!m_figures.finish(ticket, std::move(answer)))
        co_return;
    Q_EMIT changed();
}

void AnalyticsProvider::applyPreset(const QString &key)
{
    // A key matched by no branch below is still stored and still starts a load, with the range
    // left as it was.
    m_preset = key;
    const QDateTime now = Clock::instance().now();
    const QDateTime midnight(now.date(), QTime(0, 0));
    if (key == QLatin1String("today")) {
        // Only the dates are sent, so both ends at midnight ask for today alone.
        m_start = midnight;
        m_end = midnight;
    } else if (key == QLatin1String("7days")) {
        // On 8 March this starts on 1 March, at the same time of day.
        m_start = now.addSecs(-7 * daySeconds);
        m_end = now;
    } else if (key == QLatin1String("30days")) {
        m_start = now.addSecs(-30 * daySeconds);
        m_end = now;
    } else if (key == QLatin1String("this_month")) {
        m_start = QDateTime(QDate(now.date().year(), now.date().month(), 1), QTime(0, 0));
        m_end = now;
    }
    // Not awaited: the load carries on after this returns and reports through changed().
    auto load = fetchAnalytics();
}

void AnalyticsProvider::setCustomRange(const QDate &start, const QDate &end)
{
    // The time of day is a mere filler, as the request uses only the dates.
    m_start = QDateTime(start, QTime(0, 0));
    m_end = QDateTime(end, QTime(0, 0));
    m_preset = QStringLiteral("custom");
    auto load = fetchAnalytics();
}
