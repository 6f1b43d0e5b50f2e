/*
 * Runs the catalogue's deletes as coroutines: ask, send the request through the desk, then tell
 * the outcome on the page. The page can be closed at either wait, so it is held in a QPointer and
 * tested after each one. The ids and texts are taken by value because they must outlive the
 * caller's own copies.
 */
#include "screens/catalogue/CatalogueActions.h"

#include "models/CatalogRules.h"
#include "screens/catalogue/CatalogueForm.h"
#include "screens/catalogue/CatalogueListFrame.h"
#include "widgets/MessageBar.h"
#include "widgets/StandardDialog.h"
#include "widgets/WriteOutcomeBar.h"

#include <QPointer>

namespace CatalogueActions {

QCoro::Task<void> deleteOne(QWidget *page, CatalogDeskProvider &desk, CatalogDeskProvider::Entry entry, RecordId id, QString title,
                            QString doneText)
{
    QPointer<QWidget> guard(page);
    // Read before the delete: afterwards the desk may no longer list the record, and the message
    // still needs its name.
    const QString name = desk.nameOf(entry, id);
    const std::optional<bool> sure = co_await StandardDialog::confirm(
        page, title, QStringLiteral("Are you sure you want to delete %1?").arg(name), QStringLiteral("Delete"),
        QStringLiteral("delete"), true);
    // A question closed without an answer ends here just like a no, before anything is sent.
    if (!guard || !sure || !*sure)
        co_return;
    QPointer<CatalogDeskProvider> alive(&desk);
    const WriteOutcome outcome = co_await desk.remove(entry, id);
    if (!guard)
        co_return;
    WriteOutcomeBar::show(guard, outcome, CatalogRules::deleteWords(name, doneText));
}

QCoro::Task<void> deleteSelected(QWidget *page, CatalogDeskProvider &desk, CatalogDeskProvider::Entry entry,
                                 CatalogueListFrame *frame, QList<RecordId> ids, QString title, QString what)
{
    if (ids.isEmpty())
        co_return;
    QPointer<QWidget> guard(page);
    QPointer<CatalogueListFrame> list(frame);
    // Put into the title, the question and the button: with three ids the button reads "Delete
    // (3)". The title passed in therefore needs a %1.
    const qsizetype k = ids.size();
    const std::optional<bool> sure = co_await StandardDialog::confirm(
        page, title.arg(k),
        QStringLiteral("Are you sure you want to delete %1 selected %2? This action cannot be undone.").arg(k).arg(what.toLower()),
        QStringLiteral("Delete (%1)").arg(k), QStringLiteral("delete"), true);
    if (!guard || !sure || !*sure)
        co_return;
    QPointer<CatalogDeskProvider> alive(&desk);
    const BulkDeleteReport report = co_await desk.removeMany(entry, ids);
    // The desk is tested too, since the message below asks it for names.
    if (!guard || !alive)
        co_return;
    // The frame has a pointer of its own, as it can go while the page stays. The deleted ids leave
    // the selection first, so that the refresh counts what is still ticked.
    if (list) {
        list->selection().remove(report.deleted);
        list->refreshSelection();
    }
    const QString text = report.text(what, [&desk, entry](RecordId id) { return desk.nameOf(entry, id); });
    MessageBar::show(guard, text, report.allDone() ? MessageBar::Kind::plain : MessageBar::Kind::failure, 6000);
}

} // namespace CatalogueActions
