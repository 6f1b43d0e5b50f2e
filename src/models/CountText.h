#pragma once
#include <QString>

// How a desk reads a number of things: "1 Booking", "3 Bookings", "0 Bookings".
namespace CountText {

QString of(qint64 n, const QString &singular, const QString &plural);

} // namespace CountText
