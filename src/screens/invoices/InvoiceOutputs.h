#pragma once
#include "models/InvoiceModel.h"

#include <QCoroTask>
#include <QString>

class QWidget;

// The invoice PDF handed out from the invoices page and from the receipt preview: the
// choice of paper and format, printing (falling back to saving), saving through the save
// dialog and opening the saved file, and sending it over WhatsApp. The server renders the
// document; messages show in the window of `context`, and only while it is still shown.
namespace InvoiceOutputs {

// Where the flow starts: the texts differ slightly between the page and the receipt.
enum class From { page, receipt };

// "Invoice_" + number + "_" + paper + "_" + format + ".pdf"; without a number, none.
QString fileName(const QString &invoiceNo, const QString &paper, const QString &format);

// Opens the paper and format choice; the receipt's also offers WhatsApp.
void choosePrintFormat(QWidget *context, const InvoiceModel &invoice, From from);
QCoro::Task<void> printPdf(QWidget *context, InvoiceModel invoice, QString format, QString paper, From from);
QCoro::Task<void> savePdf(QWidget *context, InvoiceModel invoice, QString format, QString paper, From from);
// Asks for the number (the patient's as stored to start with), then hands the invoice to
// the dispatch flow, which checks the number and shows its own messages.
QCoro::Task<void> sendWhatsApp(QWidget *context, InvoiceModel invoice);

} // namespace InvoiceOutputs
