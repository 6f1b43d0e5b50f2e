#pragma once
#include "models/ReportModel.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

class ModalOverlay;
class QWidget;

// The report's and its invoice's outputs from the reports list: e-mail, WhatsApp, print
// and save. `list` is the list page; every message goes to its window, and nothing is
// shown once it has gone (a file already saved is still opened).
namespace ReportOutputActions {

void handleEmail(QWidget *list, const ReportModel &report);
QCoro::Task<void> handleWhatsApp(QWidget *list, ReportModel report);
QCoro::Task<void> handleInvoiceWhatsApp(QWidget *list, ReportModel report);
QCoro::Task<void> showPrintFormatDialog(QWidget *list, ReportModel report);
QCoro::Task<void> showReportInvoiceFormatDialog(QWidget *list, ReportModel report);

QCoro::Task<void> downloadReportPdf(QWidget *list, ReportModel report, QString format);
QCoro::Task<void> printReportPdf(QWidget *list, ReportModel report, QString format);
QCoro::Task<void> downloadReportInvoicePdf(QWidget *list, ReportModel report, QString format);
QCoro::Task<void> printReportInvoicePdf(QWidget *list, ReportModel report, QString format);

// A sheet of choices: each entry a title and a subtitle, or a block of buttons. It
// answers the key of the button pressed (the sheet closes first), or none when dismissed.
struct Choice {
    QString key;       // empty for a block heading without its own button
    QString title;
    QString subtitle;
    // Buttons of a block: key and label.
    QList<QPair<QString, QString>> buttons;
};
ModalOverlay *openChoiceSheet(QWidget *context, const QString &heading, const QString &subheading, const QList<Choice> &choices);

} // namespace ReportOutputActions
