#pragma once
#include "models/BookingModel.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <optional>

class BottomSheet;
class ModalOverlay;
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
// The id the option's flow is given: the report's or the invoice's own id, none while the
// booking has no such record; the booking's id for the confirmation.
std::optional<qint64> idFor(const WhatsAppOption &option, const BookingModel &booking);
// What is said instead of sending a report or invoice the booking does not have yet.
QString notIssuedText(const WhatsAppOption &option);

// The sheet of the five options over `context`.
BottomSheet *openWhatsAppSheet(QWidget *context, const BookingModel &booking);
// Asks for the number, then runs the option's flow while `context` is still shown. A
// report or invoice not issued yet is said so, and nothing is asked or sent.
QCoro::Task<void> sendWhatsApp(QPointer<QWidget> context, WhatsAppOption option, BookingModel booking);

// The e-mail dialog over `context`; the server mails the booking's report and invoice to
// the address it is accepted with.
ModalOverlay *openEmailDialog(QWidget *context, const BookingModel &booking);

} // namespace BookingDispatch
