#include "widgets/WriteOutcomeBar.h"

#include "widgets/MessageBar.h"

namespace WriteOutcomeBar {

QString text(const WriteOutcome &outcome, const QString &doneText, const QString &failedText, const QString &maybeText)
{
    switch (outcome.kind) {
    case WriteOutcome::Kind::Done:
        return doneText;
    case WriteOutcome::Kind::Refused:
        return outcome.message.isEmpty() ? failedText : failedText + QStringLiteral(": ") + outcome.message;
    case WriteOutcome::Kind::Unknown:
        break;
    }
    return QStringLiteral("No clear answer from the server: %1. The list was reloaded; check it before trying again.").arg(maybeText);
}

void show(QWidget *where, const WriteOutcome &outcome, const QString &doneText, const QString &failedText,
          const QString &maybeText)
{
    if (!where)
        return;
    const QString message = text(outcome, doneText, failedText, maybeText);
    if (outcome.done())
        MessageBar::show(where, message, MessageBar::Kind::success);
    else
        MessageBar::show(where, message, MessageBar::Kind::failure, outcome.unknown() ? 8000 : MessageBar::defaultDurationMs);
}

} // namespace WriteOutcomeBar
