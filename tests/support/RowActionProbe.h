#pragma once
#include "widgets/list/RowActions.h"

#include <QAction>
#include <QMenu>
#include <QModelIndex>
#include <memory>

// Tests reach a row action by its key: the object name its QAction, menu item and buttons
// carry ("rowAction_<key>").
namespace RowActionProbe {

inline QString objectName(const QString &key) { return QStringLiteral("rowAction_") + key; }

// The place of the action named `key`, -1 when the list has none.
inline int indexOf(const RowActions &actions, const QString &key)
{
    const QAction *named = actions.findChild<QAction *>(objectName(key), Qt::FindDirectChildrenOnly);
    for (int i = 0; named && i < actions.actions().size(); ++i)
        if (actions.action(i) == named)
            return i;
    return -1;
}

// Runs the action named `key` for `row` as its item in the row's context menu does; false
// where the row does not offer it.
inline bool run(const RowActions &actions, const QString &key, const QModelIndex &row)
{
    const std::unique_ptr<QMenu> menu(actions.makeMenu(row, nullptr));
    QAction *item = menu->findChild<QAction *>(objectName(key));
    if (!item || !item->isEnabled())
        return false;
    item->trigger();
    return true;
}

// The row of `rows` (a list's page) whose record key (ListRoles::RowKey) is `rowKey`.
inline QModelIndex rowOf(const QAbstractItemModel &rows, const QString &rowKey)
{
    for (int r = 0; r < rows.rowCount(); ++r)
        if (rows.index(r, 0).data(ListRoles::RowKey).toString() == rowKey)
            return rows.index(r, 0);
    return {};
}

} // namespace RowActionProbe
