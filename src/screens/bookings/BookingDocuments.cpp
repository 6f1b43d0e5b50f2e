/*
 * Offers a booking's invoice or report in two formats and prints or saves the one picked.
 * openChoice shows a box for each format with a button for either way out; a click dismisses the
 * sheet and calls print or save. Both of these build the same Document and Wording through
 * documentOf and wordingOf and leave the work to DocumentOutput. The format string chosen in boxes
 * travels the whole way: into the frame's object name, the PDF's file name and the request itself.
 */
#include "screens/bookings/BookingDocuments.h"

#include "config/AppTheme.h"
#include "widgets/AppStyle.h"
#include "widgets/BottomSheet.h"
#include "widgets/DocumentOutput.h"
#include "widgets/Icons.h"
#include "widgets/WrapLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace BookingDocuments {

// Works out which record is asked for and the name its PDF gets. The name joins kind, booking
// number, paper and format, so the two formats of one document do not overwrite each other when
// saved to the same folder.
Target targetFor(Kind kind, const BookingModel &booking, const QString &format)
{
    Target target;
    if (kind == Kind::invoice) {
        target.id = booking.invoiceId.value_or(booking.id);
        target.isReportId = !booking.invoiceId.has_value();
        // The three values are put in by one arg call, so a percent sign in the booking number is
        // not taken for a marker. Booking BK-42 gives a name that starts with "Invoice_BK-42_" and
        // ends with the format and ".pdf".
        target.fileName = QStringLiteral("Invoice_%1_%2_%3.pdf").arg(booking.bookingNo, paper(), format);
    } else {
        target.id = booking.reportId.value_or(booking.id);
        target.fileName = QStringLiteral("Report_%1_%2_%3.pdf").arg(booking.bookingNo, paper(), format);
    }
    return target;
}

// Both lists are built on the first call, whichever kind it asks for, and live until the program
// ends, so the reference may be kept.
const QList<Box> &boxes(Kind kind)
{
    static const QList<Box> invoice{
        {QStringLiteral("Official Invoice Receipt (With Header & Footer)"),
         QStringLiteral("Includes Lab logo, header details, doctor sign & payments summary"), QStringLiteral("with_header_footer")},
        {QStringLiteral("Letterhead Format (Without Header & Footer)"),
         QStringLiteral("Leaves blank margins to feed pre-printed letterhead stationary into printer"), QStringLiteral("without_header_footer")},
    };
    static const QList<Box> report{
        {QStringLiteral("Complete Report (With Header & Footer)"),
         QStringLiteral("Includes Lab logo, header details, doctor sign & verified footer"), QStringLiteral("with_header_footer")},
        {QStringLiteral("Letterhead Format (Without Header/Footer)"),
         QStringLiteral("Prints test findings only for pre-printed laboratory stationery"), QStringLiteral("without_header_footer")},
    };
    // Both sides are lists of the same type, so the choice yields a reference to one of them and
    // copies nothing.
    return kind == Kind::invoice ? invoice : report;
}

// For a report of booking BK-42 this gives "Report Print & Save Options (BK-42)". The same text is
// the sheet's heading and its accessible name.
QString sheetTitle(Kind kind, const BookingModel &booking)
{
    return (kind == Kind::invoice ? QStringLiteral("Invoice Print & Save Options (") : QStringLiteral("Report Print & Save Options ("))
        + booking.bookingNo + QLatin1Char(')');
}

// Opens the sheet before the boxes are made, since their buttons capture the sheet's pointer to
// dismiss it. The content starts without a parent and is handed to BottomSheet::open.
BottomSheet *openChoice(QWidget *context, Kind kind, const BookingModel &booking)
{
    // The paper is not chosen here: every document of this page is asked for on the
    // default paper, as its file name and the print flow assume.
    auto *content = new QWidget();
    content->setObjectName(QStringLiteral("bookingDocumentsSheet"));
    const QString heading = sheetTitle(kind, booking);
    content->setAccessibleName(heading);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 8, 20, 20);
    column->setSpacing(12);
    auto *title = new WrapLabel(heading, content);
    title->setObjectName(QStringLiteral("documentsSheetTitle"));
    title->setWordWrap(true);
    AppStyle::setTextRole(title, AppTheme::TextRole::title, 16, QFont::ExtraBold);
    column->addWidget(title);

    BottomSheet *sheet = BottomSheet::open(context, content);
    // The sheet may outlast the widget it was opened for; the QPointer then hands null to print or
    // save instead of a dangling pointer.
    QPointer<QWidget> guard(context);
    const QString icon = kind == Kind::invoice ? QStringLiteral("receipt_long") : QStringLiteral("description");
    for (const Box &box : boxes(kind)) {
        auto *frame = new QFrame(content);
        // Gives each box its own name, such as documentBox_with_header_footer, whereas the title
        // and the buttons are named alike in both boxes.
        frame->setObjectName(QStringLiteral("documentBox_") + box.format);
        AppStyle::setStyleProperty(frame, "surface", QStringLiteral("stateCard"));
        auto *inner = new QVBoxLayout(frame);
        inner->setContentsMargins(14, 12, 14, 12);
        inner->setSpacing(4);
        auto *head = new QHBoxLayout();
        head->setSpacing(10);
        head->addWidget(Icons::label(icon, AppTheme::accent, 22, frame), 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout();
        texts->setSpacing(2);
        auto *boxTitle = new WrapLabel(box.title, frame);
        boxTitle->setObjectName(QStringLiteral("documentBoxTitle"));
        boxTitle->setWordWrap(true);
        AppStyle::setTextRole(boxTitle, AppTheme::TextRole::title, 14, QFont::Bold);
        auto *description = new WrapLabel(box.description, frame);
        description->setWordWrap(true);
        AppStyle::setTextRole(description, AppTheme::TextRole::caption, 12);
        texts->addWidget(boxTitle);
        texts->addWidget(description);
        head->addLayout(texts, 1);
        inner->addLayout(head);
        inner->addSpacing(6);
        auto *buttons = new QHBoxLayout();
        buttons->setSpacing(10);
        const QString format = box.format;
        // Runs twice, printing first, so "Print Directly" stands to the left of "Save PDF...". The
        // flag decides the button's words, icon and look, and is captured to pick the flow at the
        // click.
        for (const bool printing : {true, false}) {
            auto *button = new QPushButton(printing ? QStringLiteral("Print Directly") : QStringLiteral("Save PDF..."), frame);
            button->setObjectName(printing ? QStringLiteral("printButton") : QStringLiteral("saveButton"));
            button->setAccessibleName(button->text());
            // The button names are the same in both boxes; the box title as description lets a
            // screen reader tell them apart.
            button->setAccessibleDescription(box.title);
            button->setIcon(Icons::icon(printing ? QStringLiteral("print") : QStringLiteral("download"),
                                        printing ? AppTheme::onAccent : AppTheme::primary));
            button->setCursor(Qt::PointingHandCursor);
            AppStyle::setStyleProperty(button, "variant", printing ? QStringLiteral("primary") : QStringLiteral("outline"));
            // The sheet closes first; the flow then runs on its own.
            QObject::connect(button, &QPushButton::clicked, content, [sheet, guard, kind, booking, format, printing] {
                sheet->dismiss();
                if (printing)
                    auto task = print(guard, kind, booking, format);
                else
                    auto task = save(guard, kind, booking, format);
            });
            // Equal stretch makes the two buttons share the width of the box evenly.
            buttons->addWidget(button, 1);
        }
        inner->addLayout(buttons);
        column->addWidget(frame);
    }
    return sheet;
}

namespace {

// Gathers what DocumentOutput needs for one document. Format and paper are the same values that
// targetFor wrote into the file name, so the name has to change together with them.
DocumentOutput::Document documentOf(Kind kind, const BookingModel &booking, const QString &format)
{
    const Target target = targetFor(kind, booking, format);
    DocumentOutput::Document document;
    document.kind = kind == Kind::invoice ? DocumentOutput::Document::Kind::invoice : DocumentOutput::Document::Kind::report;
    document.id = target.id;
    document.isReportId = target.isReportId;
    document.fileName = target.fileName;
    document.format = format;
    document.paper = paper();
    return document;
}

// Gives the messages for both ways out at once, so print and save can share it. The notice for a
// PDF that was opened instead of printed is the same for invoice and report.
DocumentOutput::Wording wordingOf(Kind kind)
{
    const bool invoice = kind == Kind::invoice;
    DocumentOutput::Wording wording;
    wording.saving = invoice ? QStringLiteral("Downloading Invoice PDF Receipt...") : QStringLiteral("Downloading Diagnostic PDF Report...");
    wording.printing = invoice ? QStringLiteral("Opening printer / spooling Invoice Receipt...")
                               : QStringLiteral("Opening printer / spooling Report PDF...");
    wording.openedInstead = QStringLiteral("The printer did not take the PDF; it is open for you to print from there.");
    return wording;
}

} // namespace

// A coroutine, because DocumentOutput::save yields an optional string while callers here expect
// nothing back: it waits for the end and drops the result.
QCoro::Task<void> save(QPointer<QWidget> context, Kind kind, BookingModel booking, QString format)
{
    QCoro::Task<std::optional<QString>> saving = DocumentOutput::save(context, documentOf(kind, booking, format), wordingOf(kind));
    co_await saving;
}

// No coroutine of its own: the task from DocumentOutput::print already has the right type and is
// passed straight to the caller. The document and wording are therefore built during the call
// itself.
QCoro::Task<void> print(QPointer<QWidget> context, Kind kind, BookingModel booking, QString format)
{
    return DocumentOutput::print(context, documentOf(kind, booking, format), wordingOf(kind));
}

} // namespace BookingDocuments
