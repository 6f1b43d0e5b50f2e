#pragma once
#include "providers/CatalogDeskProvider.h"

#include <QCoroTask>

class CatalogueListFrame;
class QWidget;

// The deletes the catalogue lists share: asked first, then sent; the outcome in a message
// bar of the page (done, refused with the server's words, or not known).
namespace CatalogueActions {

QCoro::Task<void> deleteOne(QWidget *page, CatalogDeskProvider &desk, CatalogDeskProvider::Entry entry, RecordId id,
                            QString title, QString doneText);
// `what` names the kind in the plural ("Test Profile(s)"). Only the ticked rows listed now
// are deleted; those deleted leave the selection, those refused or unanswered stay ticked.
QCoro::Task<void> deleteSelected(QWidget *page, CatalogDeskProvider &desk, CatalogDeskProvider::Entry entry,
                                 CatalogueListFrame *frame, QList<RecordId> ids, QString title, QString what);

} // namespace CatalogueActions
