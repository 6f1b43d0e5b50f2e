#include "providers/DashboardProvider.h"

#include "services/ApiService.h"
#include "services/Clock.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcDashboard, "quillon.dashboard")

DashboardProvider::DashboardProvider(QObject *parent) : QObject(parent) {}

DashboardProvider::~DashboardProvider() = default;

const QList<RecentBookingModel> &DashboardProvider::recentBookings() const
{
    static const QList<RecentBookingModel> none;
    const auto &list = summary().recentBookings;
    return list ? *list : none;
}

QCoro::Task<void> DashboardProvider::fetchDashboardMetrics(bool force)
{
    if (m_summary.isLoading() && !force)
        co_return;
    // Only the newest load speaks: an older answer (another period, or overtaken by a
    // refresh or a reset) would show figures that are no longer asked for.
    const quint64 ticket = m_summary.begin();
    const QString period = m_period;
    Q_EMIT changed();

    QPointer<DashboardProvider> self(this);
    ApiAnswer<DashboardSummaryModel> answer = co_await ApiService::loadDashboardSummary(period);
    if (!self || !m_summary.isCurrent(ticket))
        co_return;

    const bool ok = answer.ok();
    if (ok) {
        // An answer without a list leaves the bookings shown so far.
        if (!answer.value().recentBookings)
            answer.value().recentBookings = recentBookings();
    } else {
        qCWarning(lcDashboard).noquote() << "DashboardProvider fetch error:" << answer.error();
    }
    m_summary.finish(ticket, std::move(answer));
    if (ok)
        m_figuresPeriod = period;
    Q_EMIT changed();
}

void DashboardProvider::setPeriod(const QString &period)
{
    if (period == m_period && hasLoaded())
        return;
    const bool changedPeriod = period != m_period;
    m_period = period;
    Q_EMIT changed();
    // A load of the previous period that is still running must not stand for this one.
    auto load = fetchDashboardMetrics(changedPeriod && m_summary.isLoading());
}

void DashboardProvider::addNewBookingDynamically(std::optional<qint64> age, const QString &barcode, const QString &bookingNo,
                                                 const QString &gender, const QString &patientName, const Money &amount,
                                                 const Money &totalAmount)
{
    DashboardSummaryModel &summary = m_summary.edit();
    ++summary.totalBookings;
    ++summary.totalPatients;
    // A revenue not known stays so, and so does one to which an amount not known is added.
    summary.totalRevenue += amount;
    ++summary.pendingReports;
    if (!summary.recentBookings)
        summary.recentBookings.emplace();
    summary.recentBookings->prepend(RecentBookingModel::madeHere(Clock::instance().nowMs(), age, barcode, bookingNo, gender,
                                                                 patientName, amount, totalAmount));
    Q_EMIT changed();
}

void DashboardProvider::reset()
{
    m_period = QStringLiteral("today");
    m_figuresPeriod.reset();
    m_summary.reset();
    Q_EMIT changed();
}
