#pragma once
#include <QtGlobal>

// How long a signed-in session may last, in hours. A length from the server or the store
// outside these bounds is no length at all: the default stands in for it. The bounds also
// keep every millisecond sum of the session timing far inside a 64-bit integer.
namespace SessionLength {
inline constexpr qint64 minHours = 1;
inline constexpr qint64 maxHours = 720; // thirty days
inline constexpr qint64 defaultHours = 24;

constexpr bool isValid(qint64 hours) { return hours >= minHours && hours <= maxHours; }
} // namespace SessionLength
