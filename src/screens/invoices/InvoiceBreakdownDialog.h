#pragma once
#include "models/InvoiceModel.h"

#include <QString>
#include <functional>

class ModalOverlay;
class QWidget;

// The financial breakdown of one invoice: its number, date and doctor, the tests, the
// amounts, the payments so far, and "Record Payment" while something is owed. It shows
// the invoice as it was when opened and changes nothing.
namespace InvoiceBreakdownDialog {

// Opens the dialog over the window of `context`; `onRecordPayment` runs after the dialog
// closed through its "Record Payment" button.
ModalOverlay *open(QWidget *context, const InvoiceModel &invoice, std::function<void(const InvoiceModel &)> onRecordPayment);

// The body alone (what the dialog scrolls).
QWidget *buildBody(const InvoiceModel &invoice);

} // namespace InvoiceBreakdownDialog
