#pragma once
#include "models/ListRoles.h"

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
class QWidget;

// What a person can do with one row of a list, named once as QActions (the text, the
// shortcut, and whether it may be done for a given row) and offered the same way
// everywhere: the buttons of each card, the table's context menu (the menu key or
// Shift+F10 too), the icons of the table's action column (ActionsDelegate) and the
// shortcuts, which act on the current row. An action that may not be done for a row is
// disabled for it in all of them, and triggering it for that row does nothing.
class RowActions : public QObject {
    Q_OBJECT
public:
    struct Action {
        QString key;              // for the handler and the object names
        QString text;             // what the person reads, on the button and in the menu
        QKeySequence shortcut{};  // acts on the current row
        QString icon{};           // the icon of the table's action column (none: not there)
        Tone tone = Tone::neutral;
    };
    using Handler = std::function<void(const QString &key, const QModelIndex &row)>;
    // Whether the action may be done for the row (all may without a rule).
    using EnabledRule = std::function<bool(const QString &key, const QModelIndex &row)>;

    explicit RowActions(QList<Action> actions, Handler handler, QObject *parent = nullptr);

    const QList<Action> &actions() const { return m_actions; }
    QAction *action(const QString &key) const;
    void setEnabledRule(EnabledRule rule);
    bool isEnabled(const QString &key, const QModelIndex &row) const;
    // Runs the action for the row, when it may be done for it.
    void trigger(const QString &key, const QModelIndex &row) const;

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
    // With a key, the cells link to that action instead (a pill that opens what it counts).
    // Called after attachTo and setInertColumns.
    void setLinkColumn(int column, const QString &key = QString());
    // The menu of the row's actions, each enabled as the row allows.
    QMenu *makeMenu(const QModelIndex &row, QWidget *parent) const;
    // One button per action for the card of `row`; the row is read again on each click,
    // so a reused card acts on the row it shows. updateButtons enables them for the row.
    QList<QPushButton *> makeButtons(QWidget *parent, std::function<QModelIndex()> row) const;
    void updateButtons(const QList<QPushButton *> &buttons, const QModelIndex &row) const;
    // Says which row the buttons act on to a screen reader.
    static void describe(const QList<QPushButton *> &buttons, const QString &rowName);

    // ---- Words that depend on the row ("Enter Results" or "Edit Report").
    using TextRule = std::function<QString(const QString &key, const QModelIndex &row)>;
    void setTextRule(TextRule rule) { m_textRule = std::move(rule); }
    // The action's words for the row: the rule's when it gives any, else the action's text.
    // The menu and the action column's tooltips say these.
    QString text(const QString &key, const QModelIndex &row) const;

    // ---- The icon and tone of an action in the action column that depend on the row (a
    // switch drawn as "Activate" or as "Deactivate").
    struct Look {
        QString icon;
        Tone tone = Tone::neutral;
    };
    using LookRule = std::function<std::optional<Look>(const QString &key, const QModelIndex &row)>;
    void setLookRule(LookRule rule) { m_lookRule = std::move(rule); }
    // The rule's look for the row when it gives one, else the action's own icon and tone.
    Look look(const QString &key, const QModelIndex &row) const;

private:
    void followCurrent(const QModelIndex &current);

    QList<Action> m_actions;
    QList<QAction *> m_qactions;
    Handler m_handler;
    EnabledRule m_enabled;
    QAbstractItemView *m_view = nullptr;
    QList<int> m_inertColumns;
    TextRule m_textRule;
    LookRule m_lookRule;
};
