#pragma once
#include "models/ReportDetailModel.h"
#include "models/ReportModel.h"
#include "widgets/DocumentOutput.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

// The report and its invoice handed out from the report's own page: the choice of paper
// and format, printing (falling back to saving), saving and opening, e-mail and WhatsApp.
// Each goes through DocumentOutput; only the wording and how the documents are named and
// asked for live here. Messages go to the window of `context`.
namespace ReportDetailOutputs {

// What the outputs name the report by: the list's record, and what the loaded detail
// adds. A copy, so a task outlives the page's record.
struct Subject {
    ReportModel listed;
    std::optional<QString> bookingNo;
    std::optional<QString> patientName;
    std::optional<QString> patientPhone;
    std::optional<QString> patientEmail;

    // `detail`: none before the detail was loaded.
    static Subject of(const ReportModel &listed, const ReportDetailModel *detail);

    // The report's number: the detail's booking number, else the list's; empty when neither
    // gave one (none is made up from an id).
    QString reportNumber() const;
    // The invoice's number: the list's booking number; empty when it gave none.
    QString invoiceNumber() const;
    // The invoice by its own id; without one the booking's, else the report's, asked for as
    // the report's.
    qint64 invoiceId() const;
    bool invoiceIdIsReport() const;
    // The patient as the detail names them, else as the list does; empty when neither does.
    QString patient() const;
};

using Kind = DocumentOutput::Document::Kind;

DocumentOutput::Document document(const Subject &subject, Kind kind, const QString &format, const QString &paper);
// `busySaving` is told while a save of the report runs, for the page's button.
DocumentOutput::Wording wording(Kind kind, const QString &paper, std::function<void(bool)> busySaving = {});

// The paper and format choice over `context`; the choice runs `onPrint` or `onSave`.
using Action = std::function<QCoro::Task<void>(QString paper, QString format)>;
void chooseFormat(QWidget *context, Kind kind, const Subject &subject, Action onPrint, Action onSave);

QCoro::Task<void> print(QPointer<QWidget> context, Kind kind, Subject subject, QString format, QString paper);
QCoro::Task<void> save(QPointer<QWidget> context, Kind kind, Subject subject, QString format, QString paper,
                       std::function<void(bool)> busySaving = {});

// The address to start with is the patient's; the report goes in the server's default format.
void sendEmail(QWidget *context, const Subject &subject);
// The report in `format`, to a number the user confirms (the patient's to start with).
QCoro::Task<void> sendWhatsApp(QPointer<QWidget> context, Subject subject, QString format);

} // namespace ReportDetailOutputs
