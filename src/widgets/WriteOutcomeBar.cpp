/*
 * Puts the result of a write into words and picks the bar that shows them. The show() taking
 * separate texts packs them with OutcomeWords::withMaybe and forwards to the other, and text()
 * packs them the same way, so both give the same message.
 */
#include "widgets/WriteOutcomeBar.h"

#include "widgets/MessageBar.h"

namespace WriteOutcomeBar {

QString text(const WriteOutcome &outcome, const QString &doneText, const QString &failedText, const QString &maybeText)
{
    return outcome.said(OutcomeWords::withMaybe(doneText, failedText, maybeText));
}

bool refusedWithoutId(QWidget *where, bool hasId, const QString &why)
{
    if (hasId)
        return false;
    // Without a page no bar is shown, but the answer stays true, so the caller still learns that
    // the write cannot go out.
    if (where)
        MessageBar::show(where, why, MessageBar::Kind::failure);
    return true;
}

void show(QWidget *where, const WriteOutcome &outcome, const OutcomeWords &words)
{
    if (!where)
        return;
    const QString message = outcome.said(words);
    switch (outcome.kind) {
    case WriteOutcome::Kind::Done:
        MessageBar::showOnPage(where, message, MessageBar::Kind::success);
        break;
    case WriteOutcome::Kind::Refused:
        MessageBar::showOnPage(where, message, MessageBar::Kind::failure);
        break;
    case WriteOutcome::Kind::Unknown:
        MessageBar::showOnPage(where, message, MessageBar::Kind::plain, unknownDurationMs);
        break;
    }
}

void show(QWidget *where, const WriteOutcome &outcome, const QString &doneText, const QString &failedText,
          const QString &maybeText)
{
    show(where, outcome, OutcomeWords::withMaybe(doneText, failedText, maybeText));
}

} // namespace WriteOutcomeBar
