#pragma once
#include <QJsonValue>
#include <QString>

// A payment's status as the server names it. Read once from its text, compared as this
// type everywhere after. A text that is none of the four, or no text at all, is `unknown`:
// never taken for paid.
enum class PaymentStatus { paid, partial, due, unpaid, unknown };

namespace PaymentStatusText {

// "paid", "partial", "due", "unpaid" in any letter case, spaces around allowed; anything
// else is `unknown`.
PaymentStatus read(const QString &text);
// A string as read(const QString &); a missing, null or non-string value is `unknown`.
PaymentStatus read(const QJsonValue &value);
// The key the server takes ("paid", "partial", "due", "unpaid"); empty for `unknown`, which
// is never sent.
QString write(PaymentStatus status);
// The status as the pages word it: the key of a known status, else the text the server
// gave, as it gave it (so that a status nobody here knows still shows what it said).
QString shown(PaymentStatus status, const QString &given);

} // namespace PaymentStatusText
