#include "widgets/list/RowActions.h"

#include <QAbstractItemView>
#include <QMenu>
#include <QPushButton>

RowActions::RowActions(QList<Action> actions, Handler handler, QObject *parent)
    : QObject(parent), m_actions(std::move(actions)), m_handler(std::move(handler))
{
}

void RowActions::trigger(const QString &key, const QModelIndex &row) const
{
    if (m_handler && row.isValid())
        m_handler(key, row);
}

void RowActions::attachTo(QAbstractItemView *view)
{
    if (m_actions.isEmpty())
        return;
    const QString primary = m_actions.first().key;
    // A click selects the row and acts on it at once: the rows of a short list are
    // links to their record.
    connect(view, &QAbstractItemView::clicked, this, [this, primary](const QModelIndex &index) { trigger(primary, index); });
    connect(view, &QAbstractItemView::activated, this, [this, primary, view](const QModelIndex &index) {
        // A click already acted; activation by a click (where the style makes one) must not act twice.
        if (view->property("rowActionsClickActivates").toBool())
            return;
        trigger(primary, index);
    });
    view->setProperty("rowActionsClickActivates",
                      view->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, view) != 0);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &pos) {
        QModelIndex row = view->indexAt(pos);
        if (!row.isValid())
            row = view->currentIndex();
        if (!row.isValid())
            return;
        view->setCurrentIndex(row);
        QMenu menu(view);
        for (const Action &action : std::as_const(m_actions)) {
            QAction *item = menu.addAction(action.text);
            item->setObjectName(QStringLiteral("rowAction_") + action.key);
            const QString key = action.key;
            const QPersistentModelIndex target(row);
            connect(item, &QAction::triggered, this, [this, key, target] { trigger(key, target); });
        }
        menu.exec(view->viewport()->mapToGlobal(pos));
    });
}

QList<QPushButton *> RowActions::makeButtons(QWidget *parent, std::function<QModelIndex()> row) const
{
    QList<QPushButton *> buttons;
    for (const Action &action : m_actions) {
        auto *button = new QPushButton(action.text, parent);
        button->setObjectName(QStringLiteral("rowAction_") + action.key);
        button->setAccessibleName(action.text);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::StrongFocus);
        const QString key = action.key;
        connect(button, &QPushButton::clicked, this, [this, key, row] { trigger(key, row()); });
        buttons << button;
    }
    return buttons;
}

void RowActions::describe(const QList<QPushButton *> &buttons, const QString &rowName)
{
    for (QPushButton *button : buttons)
        button->setAccessibleDescription(rowName);
}
