#include "widgets/WhatsAppDispatchHelper.h"

#include <QRegularExpression>

QString WhatsAppDispatchHelper::cleanIndiaPhone(const QString &number)
{
    static const QRegularExpression notDigit(QStringLiteral("[^0-9]"));
    QString digits = QString(number).remove(notDigit);
    if (digits.size() == 11 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    if (digits.size() == 10)
        digits.prepend(QStringLiteral("91"));
    return digits;
}

QString WhatsAppDispatchHelper::formatDisplayIndiaPhone(const QString &number)
{
    const QString clean = cleanIndiaPhone(number);
    if (clean.size() == 12 && clean.startsWith(QStringLiteral("91")))
        return QStringLiteral("+91 %1 %2").arg(clean.mid(2, 5), clean.mid(7, 5));
    return u'+' + clean;
}

// The prompt and the flows arrive with the messaging work; until then nothing is sent and
// the prompt answers as a cancelled one, so no caller reports a message that never left.
QCoro::Task<std::optional<QString>> WhatsAppDispatchHelper::showIndiaPhoneDialog(QWidget *, QString, QString,
                                                                                 QString, QString)
{
    co_return std::nullopt;
}

QCoro::Task<> WhatsAppDispatchHelper::handleBookingWhatsApp(QWidget *, qint64, QString)
{
    co_return;
}

QCoro::Task<> WhatsAppDispatchHelper::handleReportWhatsApp(QWidget *, qint64, QString, std::optional<QString>,
                                                           QString, QString)
{
    co_return;
}

QCoro::Task<> WhatsAppDispatchHelper::handleInvoiceWhatsApp(QWidget *, qint64, QString, QString, QString,
                                                            QString)
{
    co_return;
}

QCoro::Task<bool> WhatsAppDispatchHelper::launchDirectWhatsApp(QString, QString, QString)
{
    co_return false;
}
