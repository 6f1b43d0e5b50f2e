#pragma once
#include "models/BookingModel.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

class BottomSheet;
class QWidget;

// A booking's report and invoice as PDF documents: the choice of layout, then printing or
// saving. Printing that fails ends in the save dialog, so the user can still
// keep the document; a saved document is opened with the system's program for PDFs.
namespace BookingDocuments {

enum class Kind { report, invoice };

// The paper every document of the booking is asked for on, and named after.
inline QString paper() { return QStringLiteral("a4"); }

// How a document of the booking is asked for and named.
struct Target {
    qint64 id = 0;
    // The invoice asked for by the booking's id (the booking has no invoice id).
    bool isReportId = false;
    // As suggested ("Invoice_BK-42_a4_with_header_footer.pdf"); the save call cleans it.
    QString fileName;
};
Target targetFor(Kind kind, const BookingModel &booking, const QString &format);

// A box of the choice sheet: its title, its one-line description and the format its
// "Print Directly" and "Save PDF..." buttons use.
struct Box {
    QString title;
    QString description;
    QString format;
};
const QList<Box> &boxes(Kind kind);
// "Invoice Print & Save Options (BK-42)".
QString sheetTitle(Kind kind, const BookingModel &booking);

// The choice sheet over `context`: its title and a box per format, each with "Print
// Directly" and "Save PDF...", which close the sheet and run the flows below. The paper
// is always the default "a4".
BottomSheet *openChoice(QWidget *context, Kind kind, const BookingModel &booking);

QCoro::Task<void> save(QPointer<QWidget> context, Kind kind, BookingModel booking, QString format);
QCoro::Task<void> print(QPointer<QWidget> context, Kind kind, BookingModel booking, QString format);

} // namespace BookingDocuments
