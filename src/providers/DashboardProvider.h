#pragma once
#include "models/DashboardSummaryModel.h"
#include "providers/Loadable.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <optional>

// The figures of the dashboard page: the chosen period, the six indicators and the latest
// bookings.
//
// A load that fails keeps what was shown and says so (loadError); figures that were never
// loaded for the chosen period are marked as such (figuresLoaded false), so a failure can
// never pass for a day without bookings.
class DashboardProvider : public QObject {
    Q_OBJECT
public:
    explicit DashboardProvider(QObject *parent = nullptr);
    ~DashboardProvider() override;

    QString period() const { return m_period; }
    bool isLoading() const { return m_summary.isLoading(); }
    // A load has ended since the start or the last reset, well or not.
    bool hasLoaded() const { return m_summary.hasValue() || m_summary.error().has_value(); }
    // The six figures belong to the chosen period (a load of it has succeeded).
    bool figuresLoaded() const { return m_figuresPeriod && *m_figuresPeriod == m_period; }
    // Why the last load failed; none after a good load.
    std::optional<QString> loadError() const { return m_summary.error(); }

    const Loadable<DashboardSummaryModel> &summaryLoad() const { return m_summary; }
    const DashboardSummaryModel &summary() const { return m_summary.value(); }
    qint64 totalPatients() const { return summary().totalPatients; }
    qint64 testsConducted() const { return summary().testsConducted; }
    Money totalRevenue() const { return summary().totalRevenue; }
    qint64 totalBookings() const { return summary().totalBookings; }
    qint64 completedBookings() const { return summary().completedBookings; }
    qint64 pendingReports() const { return summary().pendingReports; }
    // Newest first.
    const QList<RecentBookingModel> &recentBookings() const;

    // Loads the summary of the current period. Unless forced, does nothing while a load
    // runs. Never fails to its caller.
    QCoro::Task<void> fetchDashboardMetrics(bool force = false);
    // Chooses a period and starts its load (also when it is the same period, until the
    // first load has ended).
    void setPeriod(const QString &period);

    // Counts a booking this client has just made and puts it first in the recent list.
    // `amount` is what was paid, `totalAmount` what the booking costs; the payment status
    // follows from the two (RecentBookingModel::paymentStatusFor). The paid amount is added
    // to the revenue, which it leaves not known when it is not known itself.
    void addNewBookingDynamically(std::optional<qint64> age, const QString &barcode, const QString &bookingNo, const QString &gender,
                                  const QString &patientName, const Money &amount, const Money &totalAmount);

    // Back to the state of a new object (end of a session); a load still running is
    // ignored when it answers.
    void reset();

Q_SIGNALS:
    void changed();

private:
    QString m_period = QStringLiteral("today");
    std::optional<QString> m_figuresPeriod;
    Loadable<DashboardSummaryModel> m_summary;
};
