#pragma once
#include "models/BookingModel.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

class BottomSheet;
class QWidget;

// A booking's documents and messages sent to the patient: over WhatsApp (the report or the
// invoice, with or without letterhead, or the booking confirmation) through the dispatch
// helper, and by e-mail through the server.
namespace BookingDispatch {

enum class Flow { report, invoice, booking };

struct WhatsAppOption {
    QString title;
    QString description;
    QString dialogTitle;
    QString promptLead;   // followed by the patient, the booking number and " to:"
    QString confirmText;
    Flow flow;
    QString format;       // none for the booking confirmation
};
// The five options, in the order the sheet shows them.
const QList<WhatsAppOption> &whatsAppOptions();
// "Send booking confirmation for Test Patient (#BK-42) to:"
QString promptFor(const WhatsAppOption &option, const BookingModel &booking);
// The id the option's flow is given: the report's or the invoice's, else the booking's.
qint64 idFor(const WhatsAppOption &option, const BookingModel &booking);

// The sheet of the five options over `context`.
BottomSheet *openWhatsAppSheet(QWidget *context, const BookingModel &booking);
// Asks for the number, then runs the option's flow while `context` is still shown.
QCoro::Task<void> sendWhatsApp(QPointer<QWidget> context, WhatsAppOption option, BookingModel booking);

// The e-mail dialog, then the server's e-mail of the report and the invoice.
QCoro::Task<void> sendEmail(QPointer<QWidget> context, BookingModel booking);

} // namespace BookingDispatch
