/*
 * Turns a list of row actions into shortcuts, a context menu and buttons that share one set of
 * rules. The constructor makes one QAction per entry, and m_actions and m_qactions stay in the
 * same order, so a plain place in the list names an action throughout. Shortcuts, menu items and
 * row clicks end in trigger, which asks the rule again before running the handler; a button bound
 * with Rule::card goes round that rule. Shortcuts take their row from the view given to attachTo,
 * buttons from the callback they were bound with. attachTo has to run before setLinkColumn, which
 * does nothing while m_view is null.
 */
#include "widgets/list/RowActions.h"

#include "models/RecordId.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

// The action a card's button stands for.
constexpr char actionProperty[] = "rowActionIndex";
// The tooltip a card's button had before a row without an id gave it another.
constexpr char ownToolTipProperty[] = "rowActionOwnToolTip";

// The QAction, the menu item and the buttons of one action share this name, so a lookup by name
// has to give the type as well.
QString objectNameOf(const RowActions::Action &action) { return QStringLiteral("rowAction_") + action.key; }

} // namespace

RowActions::RowActions(QList<Action> actions, QObject *parent) : QObject(parent), m_actions(std::move(actions))
{
    for (int i = 0; i < m_actions.size(); ++i) {
        const Action &entry = m_actions[i];
        auto *action = new QAction(entry.text, this);
        action->setObjectName(objectNameOf(entry));
        action->setShortcut(entry.shortcut);
        // The shortcut works only while the focus is in the widget that holds the action or in a
        // child of it, so two lists in one window can use the same keys.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, [this, i] {
            if (m_view)
                trigger(i, m_view->currentIndex());
        });
        m_qactions << action;
    }
}

// The first match wins. Entries left at the default id of -1 are not told apart: asking for -1
// gives the first of them.
int RowActions::indexOf(int id) const
{
    for (int i = 0; i < m_actions.size(); ++i)
        if (m_actions[i].id == id)
            return i;
    return -1;
}

RowActions::Action RowActions::needingId(Action action)
{
    const auto noId = [](const QModelIndex &row) { return row.data(ListRoles::NoId).toBool(); };
    // The old rule moves into the capture before the new one is assigned to the same member, so
    // the wrapper calls the former rule and not itself. That rule is not asked about a row without
    // an id.
    action.enabled = [noId, enabled = std::move(action.enabled)](const QModelIndex &row) {
        return !noId(row) && (!enabled || enabled(row));
    };
    // For a row with an id an empty result is passed on, and text() then falls back to the
    // action's text. For a row without one the fallback has to happen here, since unavailableText
    // needs words to build on: an action "Edit" without words of its own hands it "Edit".
    action.words = [noId, text = action.text, words = std::move(action.words)](const QModelIndex &row) {
        const QString own = words ? words(row) : QString();
        return noId(row) ? RecordId::unavailableText(own.isEmpty() ? text : own) : own;
    };
    return action;
}

// Callers may pass a place or row unchecked, such as the current index of an empty table: both
// give false.
bool RowActions::isEnabled(int i, const QModelIndex &row) const
{
    if (i < 0 || i >= m_actions.size() || !row.isValid())
        return false;
    const Action &action = m_actions[i];
    return !action.enabled || action.enabled(row);
}

void RowActions::trigger(int i, const QModelIndex &row) const
{
    // isEnabled comes first because it also proves that i is in range for the lookup after it.
    if (isEnabled(i, row) && m_actions[i].run)
        m_actions[i].run(row);
}

// Disabling the QAction silences its shortcut too. The state is as of the last change of row,
// which is why trigger checks again.
void RowActions::followCurrent(const QModelIndex &current)
{
    for (int i = 0; i < m_actions.size(); ++i)
        m_qactions[i]->setEnabled(isEnabled(i, current));
}

void RowActions::attachTo(QAbstractItemView *view, Click click)
{
    if (m_actions.isEmpty())
        return;
    m_view = view;
    // The first entry of the list is what a click runs, so the order given to the constructor
    // matters. The inert columns are looked up at each click, so those set after this call count
    // as well.
    if (click == Click::acts)
        connect(view, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
            if (!m_inertColumns.contains(index.column()))
                trigger(0, index);
        });
    // Where the style activates on a single click, the click above has already acted.
    const bool clickActivates = view->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, view) != 0;
    connect(view, &QAbstractItemView::activated, this, [this, click, clickActivates](const QModelIndex &index) {
        if ((click == Click::acts && clickActivates) || m_inertColumns.contains(index.column()))
            return;
        trigger(0, index);
    });
    view->addActions(m_qactions);
    // Runs again with each context menu, so a selection model that has since been replaced is
    // picked up. UniqueConnection keeps the repeats from connecting the same one twice.
    const auto follow = [this, view] {
        if (view->selectionModel())
            connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, &RowActions::followCurrent,
                    Qt::UniqueConnection);
        followCurrent(view->currentIndex());
    };
    // currentChanged reports only later moves, so the first state is set here.
    follow();
    // A view given another model gets another selection model.
    connect(view->model(), &QAbstractItemModel::modelReset, this, [this, view] { followCurrent(view->currentIndex()); });
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view, follow](const QPoint &pos) {
        follow();
        // The menu key or a click below the last row may give a point without a row; the current
        // row then stands in.
        QModelIndex row = view->indexAt(pos);
        if (!row.isValid())
            row = view->currentIndex();
        if (!row.isValid())
            return;
        // Moves the current row to the one clicked, so the highlight and the shortcuts agree with
        // the menu.
        view->setCurrentIndex(row);
        QMenu *menu = makeMenu(row, view);
        // popup returns at once, so the menu has to delete itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(view->viewport()->mapToGlobal(pos));
    });
}

// Call it after setInertColumns, which replaces the whole list and would drop this column from it.
void RowActions::setLinkColumn(int column, int i)
{
    if (!m_view || i < 0 || i >= m_actions.size())
        return;
    // Inert for the row-wide handling above, which would act a second time.
    if (!m_inertColumns.contains(column))
        m_inertColumns << column;
    connect(m_view, &QAbstractItemView::clicked, this, [this, column, i](const QModelIndex &index) {
        if (index.column() == column)
            trigger(i, index);
    });
    connect(m_view, &QAbstractItemView::activated, this, [this, column, i](const QModelIndex &index) {
        // A double click has acted with its first click already.
        if (index.column() == column && QApplication::mouseButtons() == Qt::NoButton)
            trigger(i, index);
    });
}

QMenu *RowActions::makeMenu(const QModelIndex &row, QWidget *parent) const
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("rowActionsMenu"));
    // Rows may come and go while the menu is open. The persistent index moves with its row and
    // turns invalid when the row is removed, and trigger then does nothing.
    const QPersistentModelIndex target(row);
    for (int i = 0; i < m_actions.size(); ++i) {
        QAction *item = menu->addAction(text(i, row));
        item->setObjectName(objectNameOf(m_actions[i]));
        item->setShortcut(m_actions[i].shortcut);
        item->setEnabled(isEnabled(i, row));
        connect(item, &QAction::triggered, this, [this, i, target] { trigger(i, target); });
    }
    return menu;
}

QList<QPushButton *> RowActions::makeButtons(QWidget *parent, std::function<QModelIndex()> row) const
{
    QList<QPushButton *> buttons;
    for (int i = 0; i < m_actions.size(); ++i)
        buttons << makeButton(i, parent, row);
    return buttons;
}

QPushButton *RowActions::makeButton(int i, QWidget *parent, std::function<QModelIndex()> row) const
{
    if (i < 0 || i >= m_actions.size())
        return nullptr;
    auto *button = new QPushButton(m_actions[i].text, parent);
    button->setAccessibleName(m_actions[i].text);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    bind(button, i, std::move(row));
    return button;
}

// An entry whose id has no action is skipped, so the result can be shorter than looks: ids 4, 7
// and 9 with actions for 4 and 9 give two buttons. Don't pair the two lists by place.
QList<QToolButton *> RowActions::makeIconButtons(QWidget *parent, const QList<IconButton> &looks,
                                                std::function<QModelIndex()> row) const
{
    QList<QToolButton *> buttons;
    for (const IconButton &look : looks) {
        const int action = indexOf(look.id);
        if (action < 0)
            continue;
        auto *button = new QToolButton(parent);
        button->setProperty("label", look.label);
        button->setToolTip(look.label);
        button->setAccessibleName(look.label);
        button->setFixedSize(32, 32);
        button->setIconSize(QSize(18, 18));
        button->setIcon(Icons::icon(look.icon, look.colour));
        AppStyle::setStyleProperty(button, "directoryAction", true);
        bind(button, action, row);
        buttons << button;
    }
    return buttons;
}

void RowActions::bind(QAbstractButton *button, int i, std::function<QModelIndex()> row, Rule rule) const
{
    if (!button || i < 0 || i >= m_actions.size())
        return;
    button->setObjectName(objectNameOf(m_actions[i]));
    // updateButton finds the action by this property; a button without it is disabled there.
    button->setProperty(actionProperty, i);
    if (rule == Rule::row) {
        connect(button, &QAbstractButton::clicked, this, [this, i, row = std::move(row)] { trigger(i, row()); });
        return;
    }
    connect(button, &QAbstractButton::clicked, this, [this, i, row = std::move(row)] {
        // The row is read once, so the index checked is the one the handler gets. An invalid row
        // still stops the click, though the action's own rule is not asked.
        const QModelIndex at = row();
        if (at.isValid() && m_actions[i].run)
            m_actions[i].run(at);
    });
}

void RowActions::updateButton(QAbstractButton *button, const QModelIndex &row) const
{
    // The button's tooltip is saved on the first call only, before it can be replaced. An empty
    // tooltip is saved too, as a valid property. A tooltip set on the button later is overwritten
    // by the saved one at the next update.
    const QVariant i = button->property(actionProperty);
    button->setEnabled(i.isValid() && isEnabled(i.toInt(), row));
    // A row without an id says on the greyed button why, and the button of another row
    // says what it said before.
    if (!button->property(ownToolTipProperty).isValid())
        button->setProperty(ownToolTipProperty, button->toolTip());
    const bool noId = !button->isEnabled() && row.data(ListRoles::NoId).toBool();
    const QString tip = noId ? text(i.toInt(), row) : button->property(ownToolTipProperty).toString();
    button->setToolTip(tip);
}

void RowActions::describe(const QList<QPushButton *> &buttons, const QString &rowName)
{
    // The explicit template argument picks the template; a plain call would choose this overload
    // again and never end.
    describe<QPushButton>(buttons, rowName);
}

QString RowActions::text(int i, const QModelIndex &row) const
{
    if (i < 0 || i >= m_actions.size())
        return {};
    const Action &action = m_actions[i];
    const QString ruled = action.words && row.isValid() ? action.words(row) : QString();
    return ruled.isEmpty() ? action.text : ruled;
}

RowActions::Look RowActions::look(int i, const QModelIndex &row) const
{
    if (i < 0 || i >= m_actions.size())
        return {};
    const Action &action = m_actions[i];
    // Unlike empty words in text(), a look with an empty icon counts as an answer; only nullopt
    // falls back.
    if (action.look && row.isValid())
        if (const std::optional<Look> ruled = action.look(row))
            return *ruled;
    return Look{action.icon, action.tone};
}
