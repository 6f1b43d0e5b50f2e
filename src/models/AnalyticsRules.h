#pragma once
#include "models/Money.h"

#include <QString>

struct AnalyticsStockItem;
struct AnalyticsTestItem;

// How the analytics page writes its figures and reads its audit rows; plain functions so
// they are tested without a window.
namespace AnalyticsRules {

// The figure over a revenue bar, short enough for a narrow bar: "₹" and at most two
// significant figures where the unit allows, no ".0": 120,000 -> "₹1.2L", 45,000 -> "₹45K",
// 9,050 -> "₹9.1K", 25,000,000 -> "₹2.5Cr", 640.50 -> "₹641". "-" for nothing earned, "---"
// when the amount is not known; the bar's tooltip carries the amount to the paisa.
QString barLabel(const Money &amount);
// The profit margin in its shortest exact form with at least one decimal: "12.0", "12.5".
QString marginText(double percent);

enum class Demand { high, moderate, low };
// Above 9 bookings is high, 3 to 9 moderate, the rest low.
Demand demand(qint64 bookings);
QString demandText(Demand demand);
// The rank the server gave, or the row's place counting from 1 when it gave none.
qint64 shownRank(const AnalyticsTestItem &item, int row);
// Flagged by the server, or at or under its reorder level.
bool isLowStock(const AnalyticsStockItem &item);
// "lab_admin" -> "LAB ADMIN".
QString roleText(const QString &role);

// "2025-03-01 to 2025-03-31"; empty when either date is.
QString periodText(const QString &start, const QString &end);
// The mark over figures that stay after a failed load: the period that could not be
// loaded and why, and the period the figures shown are for, the same one after a failed
// refresh.
QString staleText(const QString &askedPeriod, const QString &shownPeriod, const QString &error);
// The report's note when the figures it holds are another period's than the report's;
// empty when they are the report's own, or when there are none.
QString reportFiguresNote(const QString &reportPeriod, const QString &figuresPeriod);

// Indicator cards per row for the width they have: 6 above 900, 3 above 600, else 2.
int cardColumns(int width);
// Bar heights of the two bar charts: a share of the largest figure, never quite flat.
double revenueBarHeight(double amount, double largest);
double velocityBarHeight(double count, double largest);
// The share of a count in a total, 0 when the total is not above 0.
double share(double count, double total);

} // namespace AnalyticsRules
