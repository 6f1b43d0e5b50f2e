#pragma once
#include "models/ListRoles.h"

#include <QAbstractButton>
#include <QColor>
#include <QKeySequence>
#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QAbstractItemView;
class QAction;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;

// What a person can do with one row of a list, named once with what it does (the text,
// the shortcut, whether it may be done for a given row, and the handler) and offered the
// same way everywhere: the buttons of each card, the table's context menu (the menu key or
// Shift+F10 too), the icons of the table's action column (ActionsDelegate) and the
// shortcuts, which act on the current row. An action that may not be done for a row is
// disabled for it in all of them, and triggering it for that row does nothing.
//
// Actions are reached by their place in the list (`i` below); the key only names them.
class RowActions : public QObject {
    Q_OBJECT
public:
    // The icon and tone of an action in the action column.
    struct Look {
        QString icon;
        Tone tone = Tone::neutral;
    };
    using Run = std::function<void(const QModelIndex &row)>;
    struct Action {
        QString key;              // names its QAction, menu item and buttons: "rowAction_<key>"
        QString text;             // what the person reads, on the button and in the menu
        QKeySequence shortcut{};  // acts on the current row
        QString icon{};           // the icon of the table's action column (none: not there)
        Tone tone = Tone::neutral;
        // What it does for the row.
        Run run{};
        // Which of a card's buttons it is, in the card's own numbering (none: -1); a card
        // that offers some actions, in its own order and look, finds them by it (indexOf).
        int id = -1;
        // Whether it may be done for the row (always, without a rule).
        std::function<bool(const QModelIndex &row)> enabled{};
        // Words that depend on the row ("Enter Results" or "Edit Report"); none or empty: text.
        std::function<QString(const QModelIndex &row)> words{};
        // An icon and tone that depend on the row (a switch drawn as "Activate" or as
        // "Deactivate"); none or nullopt: icon and tone.
        std::function<std::optional<Look>(const QModelIndex &row)> look{};
    };

    explicit RowActions(QList<Action> actions, QObject *parent = nullptr);

    // The action, for a write to the row's record: disabled for a row without a usable id
    // (ListRoles::NoId), whose words then say why ("Edit (not possible: no record id)").
    static Action needingId(Action action);

    const QList<Action> &actions() const { return m_actions; }
    // The place of the action with this card id, -1 when there is none.
    int indexOf(int id) const;
    QAction *action(int i) const { return m_qactions.value(i); }
    bool isEnabled(int i, const QModelIndex &row) const;
    // Runs the action for the row, when it may be done for it.
    void trigger(int i, const QModelIndex &row) const;

    // How a table reaches its rows' actions. With Click::acts a click runs the first
    // action (the rows of a short list are links to their record); with Click::selects a
    // click only selects. Enter and a double click run the first action; the context menu
    // offers them all; the shortcuts act on the view's current row.
    enum class Click { acts, selects };
    void attachTo(QAbstractItemView *view, Click click = Click::acts);
    // Columns whose clicks and activation do not run the first action (a cell that acts
    // on its own, such as the action column or a pill that opens its editor).
    void setInertColumns(QList<int> columns) { m_inertColumns = std::move(columns); }
    // A column of the attached view whose cells link to their row's record (the name): a
    // click there runs the first action, as Enter there does; a double click runs it once.
    // With another action, the cells link to that one instead (a pill that opens what it
    // counts). Called after attachTo and setInertColumns.
    void setLinkColumn(int column, int i = 0);
    // The menu of the row's actions, each enabled as the row allows.
    QMenu *makeMenu(const QModelIndex &row, QWidget *parent) const;

    // ---- The buttons of a card. The row is read again on each click, so a reused card acts
    // on the row it shows; updateButtons enables them for the row.
    // One button per action, in order, with the action's words.
    QList<QPushButton *> makeButtons(QWidget *parent, std::function<QModelIndex()> row) const;
    // The button of one action, with the action's words.
    QPushButton *makeButton(int i, QWidget *parent, std::function<QModelIndex()> row) const;
    // A button the card made in its own look, acting as action i. With Rule::card the card
    // offers the action by a rule of its own (where it stands, whether it shows), and a
    // click runs it whatever the row's rule says.
    enum class Rule { row, card };
    void bind(QAbstractButton *button, int i, std::function<QModelIndex()> row, Rule rule = Rule::row) const;
    // A small icon button of a directory card (view, edit, delete): its card id, its words
    // (the tooltip and accessible name, kept in the property "label"), its icon and colour.
    struct IconButton {
        int id = -1;
        QString label;
        QString icon;
        QColor colour;
    };
    // One icon button for each of `looks` whose action the list offers, in that order, in the
    // directory cards' look, each bound to its action.
    QList<QToolButton *> makeIconButtons(QWidget *parent, const QList<IconButton> &looks, std::function<QModelIndex()> row) const;
    template <class Button>
    void updateButtons(const QList<Button *> &buttons, const QModelIndex &row) const
    {
        for (Button *button : buttons)
            updateButton(button, row);
    }
    void updateButton(QAbstractButton *button, const QModelIndex &row) const;
    // Says which row the buttons act on to a screen reader.
    template <class Button>
    static void describe(const QList<Button *> &buttons, const QString &rowName)
    {
        for (Button *button : buttons)
            button->setAccessibleDescription(rowName);
    }
    static void describe(const QList<QPushButton *> &buttons, const QString &rowName);

    // The action's words for the row: its rule's when it gives any, else its text. The
    // menu and the action column's tooltips say these.
    QString text(int i, const QModelIndex &row) const;
    // Its rule's look for the row when it gives one, else its own icon and tone.
    Look look(int i, const QModelIndex &row) const;

private:
    void followCurrent(const QModelIndex &current);

    QList<Action> m_actions;
    QList<QAction *> m_qactions;
    QAbstractItemView *m_view = nullptr;
    QList<int> m_inertColumns;
};
