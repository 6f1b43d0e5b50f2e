#pragma once
#include <QString>

// Money written as a figure a desk reads at a glance: grouped by thousands, two decimals
// (halves away from zero), and a loss with its minus sign before the rupee sign, so that
// it never reads as a gain: "₹30,980.00", "−₹30,980.00".
namespace MoneyText {

// Two decimals with halves away from zero, which QString::number's binary rounding does
// not promise (1.005 is stored a hair under): 1.005 -> "1.01", -2.5 -> "-2.50".
QString twoDecimals(double value);
// A number written with at most two decimals, its whole part grouped by thousands:
// "-9876543.21" -> "-9,876,543.21".
QString grouped(QString number);
// "₹30,980.00", "−₹30,980.00" (U+2212); "---" for an amount that is no finite number.
QString rupees(double amount);

} // namespace MoneyText
