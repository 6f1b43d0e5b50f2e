#pragma once
#include "models/BookingModel.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

class QWidget;

// A booking's report and invoice as PDF documents: the choice of paper and layout, then
// printing or saving. Printing that fails ends in the save dialog, so the user can still
// keep the document; a saved document is opened with the system's program for PDFs.
namespace BookingDocuments {

enum class Kind { report, invoice };

// How a document of the booking is asked for and named.
struct Target {
    qint64 id = 0;
    // The invoice asked for by the booking's id (the booking has no invoice id).
    bool isReportId = false;
    // As suggested; the save call cleans it.
    QString fileName;
};
Target targetFor(Kind kind, const BookingModel &booking, const QString &format);

// The choice sheet over `context`; its print and save buttons run the flows below.
void openChoice(QWidget *context, Kind kind, const BookingModel &booking);

QCoro::Task<void> save(QPointer<QWidget> context, Kind kind, BookingModel booking, QString format,
                       QString paper = QStringLiteral("a4"));
QCoro::Task<void> print(QPointer<QWidget> context, Kind kind, BookingModel booking, QString format,
                        QString paper = QStringLiteral("a4"));

} // namespace BookingDocuments
