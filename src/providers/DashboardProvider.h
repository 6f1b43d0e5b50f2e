#pragma once
#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

// The figures of the dashboard page: the chosen period, the six indicators and the latest
// bookings, each booking kept as a flat display entry (a map with the keys "id",
// "booking_no", "patient_name", "gender", "age", "samples", "barcode", "amount",
// "amount_formatted", "payment_status", "report_status" and "time") whose missing values
// are already filled in.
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
    bool isLoading() const { return m_isLoading; }
    bool hasLoaded() const { return m_hasLoaded; }
    // The six figures belong to the chosen period (a load of it has succeeded).
    bool figuresLoaded() const { return m_figuresPeriod && *m_figuresPeriod == m_period; }
    // Why the last load failed; none after a good load.
    std::optional<QString> loadError() const { return m_loadError; }

    qint64 totalPatients() const { return m_totalPatients; }
    qint64 testsConducted() const { return m_testsConducted; }
    double totalRevenue() const { return m_totalRevenue; }
    qint64 totalBookings() const { return m_totalBookings; }
    qint64 completedBookings() const { return m_completedBookings; }
    qint64 pendingReports() const { return m_pendingReports; }
    const QVariantList &recentBookings() const { return m_recentBookings; }

    // Loads the summary of the current period. Unless forced, does nothing while a load
    // runs. Never fails to its caller.
    QCoro::Task<void> fetchDashboardMetrics(bool force = false);
    // Chooses a period and starts its load (also when it is the same period, until the
    // first load has ended).
    void setPeriod(const QString &period);

    // Counts a booking this client has just made and puts it first in the recent list.
    // `amount` is what was paid, `totalAmount` what the booking costs; the payment status
    // follows from the two ("paid", "partial" or "unpaid").
    void addNewBookingDynamically(int age, const QString &barcode, const QString &bookingNo, const QString &gender,
                                  const QString &patientName, double amount, double totalAmount);

    // Back to the state of a new object (end of a session); a load still running is
    // ignored when it answers.
    void reset();

    // Tolerant readers: numbers as they come, text with grouping commas, a "₹" and a
    // trailing "%" taken away; what cannot be read gives the default. An amount beyond
    // JsonRead::kAmountLimit cannot be read either.
    static qint64 _toInt(const QVariant &value, qint64 defaultValue = 0);
    static double _toDouble(const QVariant &value);
    static qint64 _toInt(const QJsonValue &value, qint64 defaultValue = 0);
    static double _toDouble(const QJsonValue &value);

    // The display entry of one server booking; none when the booking cannot be read (a
    // "patient" or "sample_type" that is not an object).
    static std::optional<QVariantMap> entryFromBooking(const QJsonObject &booking, const QDateTime &now);
    // "1 min ago", "<n> mins ago", "<n>h ago", "<n>d ago", then the local date d/M/yyyy;
    // "Recent" without a time, the text itself when it is no date.
    static QString timeText(const QJsonValue &createdAt, const QDateTime &now);
    // "₹" and the amount rounded to a whole number, without grouping; "---" for an amount
    // that is not finite or lies beyond JsonRead::kAmountLimit.
    static QString amountText(double amount);
    static QString paymentStatusFor(double paid, double total);

Q_SIGNALS:
    void changed();

private:
    void applySummary(const QJsonObject &data);

    QString m_period = QStringLiteral("today");
    bool m_isLoading = false;
    bool m_hasLoaded = false;
    std::optional<QString> m_figuresPeriod;
    std::optional<QString> m_loadError;
    qint64 m_totalPatients = 0;
    qint64 m_testsConducted = 0;
    double m_totalRevenue = 0.0;
    qint64 m_totalBookings = 0;
    qint64 m_completedBookings = 0;
    qint64 m_pendingReports = 0;
    QVariantList m_recentBookings;
    quint64 m_generation = 0;   // bumped by reset: answers of older loads are dropped
    quint64 m_latestRequest = 0;
    quint64 m_requests = 0;
};
