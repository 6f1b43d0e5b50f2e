#pragma once
#include "models/WriteOutcome.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class ApiResult;
class ModalOverlay;
class QWidget;

// A document the server renders (a report or an invoice), handed out the one way every
// page does it: printed (when printing fails, saved instead, so the user still gets it),
// saved through the save dialog and opened with the system's program, or sent by
// messaging. The page gives the document and the words of its messages; messages go to
// the window of `context`, and only while it still stands.
namespace DocumentOutput {

struct Document {
    enum class Kind { report, invoice };
    Kind kind = Kind::report;
    qint64 id = 0;
    // An invoice asked for by its booking's report id (the booking has no invoice id).
    bool isReportId = false;
    // As suggested in the save dialog; the save call cleans it.
    QString fileName;
    // The name a print that fell back to saving suggests, where a page names the two apart.
    QString savedFileName;
    QString format;
    QString paper = QStringLiteral("a4");
    // For messaging: the booking or invoice number and the patient as the message names them.
    std::optional<QString> number;
    QString patientName;
};

struct Wording {
    QString saving;     // shown while the document is fetched to be saved
    QString printing;   // shown while it is fetched to be printed
    // Shown when the system opened the document instead of printing it; nothing when empty.
    QString openedInstead;
    // Messages only while the context is visible (a dialog that may have closed).
    bool onlyWhileVisible = false;
    // The message naming the saved file; "Saved: " and the file's name when unset.
    std::function<QString(const QString &path)> savedText;
    // Told when saving starts (true) and ends (false), for a page's busy button.
    std::function<void(bool)> busySaving;
};

// The saved path, or none (no document, the dialog cancelled, the write failed).
QCoro::Task<std::optional<QString>> save(QPointer<QWidget> context, Document document, Wording wording);
QCoro::Task<void> print(QPointer<QWidget> context, Document document, Wording wording);

// What the number prompt of messaging says.
struct MessageWording {
    QString title;
    QString prompt;
    QString button;
};
// Asks for the number (`phone` to start with), then hands the document to the dispatch,
// which checks the number and says what became of it. An invoice goes by its own id only.
QCoro::Task<void> sendByMessage(QPointer<QWidget> context, Document document, MessageWording wording, QString phone);

// What the e-mail dialog and its outcome say.
struct EmailWording {
    QString title;
    QString intro;      // the line above the address
    QString fieldLabel; // the address's caption and accessible name
    QString button;
    QString sent;       // when the server names no outcome of its own
    QString failed;     // leads the server's words of a refusal
};
// The call that sends the document to the address.
using EmailSend = std::function<QCoro::Task<WriteOutcome>(QString address)>;
// Asks for the address (`address` to start with; an empty one is not sent) and sends it
// from the dialog, which waits busy for the answer; `context` says the outcome, also when
// the dialog was closed meanwhile. Refused, the dialog stays with the server's words;
// sent, or not known (the mail may have gone: no second press), it closes.
ModalOverlay *sendByEmail(QWidget *context, EmailWording wording, QString address, EmailSend send);

} // namespace DocumentOutput
