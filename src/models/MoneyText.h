#pragma once
#include <QString>

// Money written as a figure a desk reads at a glance: its whole part grouped by thousands.
namespace MoneyText {

// A number written with at most two decimals, its whole part grouped by thousands:
// "-9876543.21" -> "-9,876,543.21".
QString grouped(QString number);

} // namespace MoneyText
