#pragma once
#include "models/WriteOutcome.h"

#include <QString>

class QWidget;

// Says in the message bar what became of a write, the one way every page and form says
// it: done in the success colour; refused in the failure colour with the server's words;
// not known in the plain colour and for longer, as "may have been made" (the list is
// reloaded by then), never as a failure that invites a second send. The message is about
// `where` (the page that asked for the write): shown at once while the page is shown,
// else when it is shown again, also when the form that sent it is gone.
namespace WriteOutcomeBar {

inline constexpr int unknownDurationMs = 8000;

void show(QWidget *where, const WriteOutcome &outcome, const OutcomeWords &words);
// `doneText` for a write done; `failedText` ("Failed to delete staff account") leads a
// refusal, followed by the server's words when it gave any; `maybeText` ("the account may
// have been deleted") for an outcome not known.
void show(QWidget *where, const WriteOutcome &outcome, const QString &doneText, const QString &failedText,
          const QString &maybeText);
// For a write to a record without a usable id (models/RecordId), which is never sent: says
// `why` about `where` in the failure colour and answers true; false (and says nothing) for
// a record with one.
bool refusedWithoutId(QWidget *where, bool hasId, const QString &why);
// The text of an outcome, as show() writes it.
QString text(const WriteOutcome &outcome, const QString &doneText, const QString &failedText, const QString &maybeText);

} // namespace WriteOutcomeBar
