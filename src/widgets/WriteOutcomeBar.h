#pragma once
#include "models/WriteOutcome.h"

#include <QString>

class QWidget;

// Says in the window's message bar what became of a write: done in the success colour;
// refused with the server's words; not known as "may have been made" (the list is reloaded
// by then), never as a failure that invites a second send.
namespace WriteOutcomeBar {

// `doneText` for a write done; `failedText` ("Failed to delete staff account") leads a
// refusal, followed by the server's words when it gave any; `maybeText` ("the account may
// have been deleted") for an outcome not known.
void show(QWidget *where, const WriteOutcome &outcome, const QString &doneText, const QString &failedText,
          const QString &maybeText);
// The text of a refusal or of an outcome not known, as show() writes it.
QString text(const WriteOutcome &outcome, const QString &doneText, const QString &failedText, const QString &maybeText);

} // namespace WriteOutcomeBar
