#pragma once
#include "models/AnalyticsDoctorItem.h"
#include "models/AnalyticsStaffItem.h"
#include "models/AnalyticsStockItem.h"
#include "models/AnalyticsTestItem.h"
#include "models/Money.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

// The laboratory's analytics of one date range: headline figures, trends and the four
// audit tables.
struct AnalyticsDataModel {
    // Label -> figure, in the server's order.
    using MoneyTable = QList<QPair<QString, double>>;
    using CountTable = QList<QPair<QString, qint64>>;

    // Not known when missing or unreadable: never taken as 0.
    Money totalRevenue;
    qint64 totalBookings = 0;
    Money avgBookingValue;
    Money totalIncome;
    Money netProfit;              // negative for a loss
    double profitMargin = 0.0;    // percent
    Money pendingPayments;
    MoneyTable revenueTrend;      // period label -> revenue
    CountTable testVolumeData;    // test name -> bookings
    CountTable dailyBookingsTrend; // day label -> bookings
    QList<AnalyticsTestItem> tests;
    QList<AnalyticsDoctorItem> doctors;
    QList<AnalyticsStaffItem> staff;
    QList<AnalyticsStockItem> stock;
    // The dates ("yyyy-MM-dd") the figures were asked for. The answer does not name them,
    // so the load stamps them; they go with the figures wherever the figures are shown.
    QString periodStart;
    QString periodEnd;

    // nullopt when an audit list holds anything but objects. The trend tables come in
    // the decoded object's key order, which is sorted; see fromJsonText.
    static std::optional<AnalyticsDataModel> fromJson(const QJsonObject &json);
    // tableKeyOrder: per table key ("revenue_trend", ...), its labels as the server listed them.
    static std::optional<AnalyticsDataModel> fromJson(const QJsonObject &json,
                                                      const QHash<QString, QStringList> &tableKeyOrder);
    // Reads the analytics object found through `path` in JSON text ({"data"} for a whole
    // server answer), keeping the trend labels in the order the server wrote them.
    static std::optional<AnalyticsDataModel> fromJsonText(const QByteArray &text, const QStringList &path = {});

    bool operator==(const AnalyticsDataModel &) const = default;
};
