#pragma once
#include <QCoroTask>
#include <QString>
#include <optional>

class QWidget;

// Every WhatsApp message the client sends goes through here: the Indian mobile number
// rules, the number prompt, and the booking, report and invoice flows (server, then the
// local bridge, then a chat with the text filled in). The flows show their own progress
// and outcome in message bars of `context`, and stop touching it once it has gone; they
// never fail to their caller.
class WhatsAppDispatchHelper {
public:
    WhatsAppDispatchHelper() = delete;

    // Digits only; ten national digits (or eleven with a leading 0) become "91" + ten.
    static QString cleanIndiaPhone(const QString &number);
    // "+91 98765 43210" for an Indian mobile number, else "+" and the cleaned digits.
    static QString formatDisplayIndiaPhone(const QString &number);

    // Asks for a ten-digit number; none when the user cancels.
    static QCoro::Task<std::optional<QString>> showIndiaPhoneDialog(QWidget *context, QString title,
                                                                   QString subtitle, QString buttonLabel,
                                                                   QString initialPhone);

    static QCoro::Task<> handleBookingWhatsApp(QWidget *context, qint64 bookingId, QString phone);
    static QCoro::Task<> handleReportWhatsApp(QWidget *context, qint64 reportId, QString phone,
                                              std::optional<QString> bookingNumber, QString format,
                                              QString patientName);
    static QCoro::Task<> handleInvoiceWhatsApp(QWidget *context, qint64 invoiceId, QString phone,
                                               QString invoiceNumber, QString patientName,
                                               QString format = QStringLiteral("with_header_footer"));
    // Opens a chat with `message` filled in; true when one was opened.
    static QCoro::Task<bool> launchDirectWhatsApp(QString message, QString phone, QString fallbackUrl = {});
};
