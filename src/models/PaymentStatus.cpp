/*
 * Converts payment statuses between the server's text and the enum. Both directions use the keys
 * in write(), so a key is spelled in one place.
 */
#include "models/PaymentStatus.h"

namespace PaymentStatusText {

PaymentStatus read(const QString &text)
{
    const QString key = text.trimmed();
    // A new status must be added to this list as well as to write(), or its text would be read as
    // unknown.
    for (const PaymentStatus status : {PaymentStatus::paid, PaymentStatus::partial, PaymentStatus::due, PaymentStatus::unpaid})
        if (key.compare(write(status), Qt::CaseInsensitive) == 0)
            return status;
    return PaymentStatus::unknown;
}

PaymentStatus read(const QJsonValue &value)
{
    return value.isString() ? read(value.toString()) : PaymentStatus::unknown;
}

QString write(PaymentStatus status)
{
    // Without a default label, compilers can warn when a status is not handled.
    switch (status) {
    case PaymentStatus::paid:
        return QStringLiteral("paid");
    case PaymentStatus::partial:
        return QStringLiteral("partial");
    case PaymentStatus::due:
        return QStringLiteral("due");
    case PaymentStatus::unpaid:
        return QStringLiteral("unpaid");
    case PaymentStatus::unknown:
        break;
    }
    return {};
}

QString shown(PaymentStatus status, const QString &given)
{
    // Given "Refunded", read() yields unknown and this returns "Refunded"; given "PAID", it
    // returns "paid".
    return status == PaymentStatus::unknown ? given : write(status);
}

} // namespace PaymentStatusText
