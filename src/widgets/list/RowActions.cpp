#include "widgets/list/RowActions.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPushButton>

RowActions::RowActions(QList<Action> actions, Handler handler, QObject *parent)
    : QObject(parent), m_actions(std::move(actions)), m_handler(std::move(handler))
{
    for (const Action &entry : std::as_const(m_actions)) {
        auto *action = new QAction(entry.text, this);
        action->setObjectName(QStringLiteral("rowAction_") + entry.key);
        action->setShortcut(entry.shortcut);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        const QString key = entry.key;
        connect(action, &QAction::triggered, this, [this, key] {
            if (m_view)
                trigger(key, m_view->currentIndex());
        });
        m_qactions << action;
    }
}

QAction *RowActions::action(const QString &key) const
{
    for (QAction *action : m_qactions)
        if (action->objectName() == QStringLiteral("rowAction_") + key)
            return action;
    return nullptr;
}

void RowActions::setEnabledRule(EnabledRule rule)
{
    m_enabled = std::move(rule);
    if (m_view)
        followCurrent(m_view->currentIndex());
}

bool RowActions::isEnabled(const QString &key, const QModelIndex &row) const
{
    return row.isValid() && (!m_enabled || m_enabled(key, row));
}

void RowActions::trigger(const QString &key, const QModelIndex &row) const
{
    if (m_handler && isEnabled(key, row))
        m_handler(key, row);
}

void RowActions::followCurrent(const QModelIndex &current)
{
    for (int i = 0; i < m_actions.size(); ++i)
        m_qactions[i]->setEnabled(isEnabled(m_actions[i].key, current));
}

void RowActions::attachTo(QAbstractItemView *view, Click click)
{
    if (m_actions.isEmpty())
        return;
    m_view = view;
    const QString primary = m_actions.first().key;
    if (click == Click::acts)
        connect(view, &QAbstractItemView::clicked, this, [this, primary](const QModelIndex &index) {
            if (!m_inertColumns.contains(index.column()))
                trigger(primary, index);
        });
    // Where the style activates on a single click, the click above has already acted.
    const bool clickActivates = view->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, view) != 0;
    connect(view, &QAbstractItemView::activated, this, [this, primary, click, clickActivates](const QModelIndex &index) {
        if ((click == Click::acts && clickActivates) || m_inertColumns.contains(index.column()))
            return;
        trigger(primary, index);
    });
    view->addActions(m_qactions);
    const auto follow = [this, view] {
        if (view->selectionModel())
            connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, &RowActions::followCurrent,
                    Qt::UniqueConnection);
        followCurrent(view->currentIndex());
    };
    follow();
    // A view given another model gets another selection model.
    connect(view->model(), &QAbstractItemModel::modelReset, this, [this, view] { followCurrent(view->currentIndex()); });
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view, follow](const QPoint &pos) {
        follow();
        QModelIndex row = view->indexAt(pos);
        if (!row.isValid())
            row = view->currentIndex();
        if (!row.isValid())
            return;
        view->setCurrentIndex(row);
        QMenu *menu = makeMenu(row, view);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(view->viewport()->mapToGlobal(pos));
    });
}

void RowActions::setLinkColumn(int column, const QString &key)
{
    if (!m_view || m_actions.isEmpty())
        return;
    // Inert for the row-wide handling above, which would act a second time.
    if (!m_inertColumns.contains(column))
        m_inertColumns << column;
    const QString primary = key.isEmpty() ? m_actions.first().key : key;
    connect(m_view, &QAbstractItemView::clicked, this, [this, column, primary](const QModelIndex &index) {
        if (index.column() == column)
            trigger(primary, index);
    });
    connect(m_view, &QAbstractItemView::activated, this, [this, column, primary](const QModelIndex &index) {
        // A double click has acted with its first click already.
        if (index.column() == column && QApplication::mouseButtons() == Qt::NoButton)
            trigger(primary, index);
    });
}

QMenu *RowActions::makeMenu(const QModelIndex &row, QWidget *parent) const
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("rowActionsMenu"));
    const QPersistentModelIndex target(row);
    for (const Action &entry : m_actions) {
        QAction *item = menu->addAction(text(entry.key, row));
        item->setObjectName(QStringLiteral("rowAction_") + entry.key);
        item->setShortcut(entry.shortcut);
        item->setEnabled(isEnabled(entry.key, row));
        const QString key = entry.key;
        connect(item, &QAction::triggered, this, [this, key, target] { trigger(key, target); });
    }
    return menu;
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

void RowActions::updateButtons(const QList<QPushButton *> &buttons, const QModelIndex &row) const
{
    for (QPushButton *button : buttons)
        button->setEnabled(isEnabled(button->objectName().mid(int(qstrlen("rowAction_"))), row));
}

void RowActions::describe(const QList<QPushButton *> &buttons, const QString &rowName)
{
    for (QPushButton *button : buttons)
        button->setAccessibleDescription(rowName);
}

QString RowActions::text(const QString &key, const QModelIndex &row) const
{
    const QString ruled = m_textRule && row.isValid() ? m_textRule(key, row) : QString();
    if (!ruled.isEmpty())
        return ruled;
    for (const Action &action : m_actions)
        if (action.key == key)
            return action.text;
    return {};
}

RowActions::Look RowActions::look(const QString &key, const QModelIndex &row) const
{
    if (m_lookRule && row.isValid())
        if (const std::optional<Look> ruled = m_lookRule(key, row))
            return *ruled;
    for (const Action &action : m_actions)
        if (action.key == key)
            return Look{action.icon, action.tone};
    return {};
}
