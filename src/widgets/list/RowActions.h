#pragma once
#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QString>
#include <functional>

class QAbstractItemView;
class QPushButton;
class QWidget;

// What a person can do with one row of a list, named once and offered the same way in
// the table and in the cards: the table runs the first action on a click, a double click
// or Enter and offers every action in its context menu (the menu key or Shift+F10 too);
// each card has a button per action.
class RowActions : public QObject {
    Q_OBJECT
public:
    struct Action {
        QString key;    // for the handler and the buttons' object names
        QString text;   // what the person reads, on the button and in the menu
    };
    using Handler = std::function<void(const QString &key, const QModelIndex &row)>;

    explicit RowActions(QList<Action> actions, Handler handler, QObject *parent = nullptr);

    const QList<Action> &actions() const { return m_actions; }
    void trigger(const QString &key, const QModelIndex &row) const;

    // Clicks and Enter on a row run the first action; the context menu offers them all.
    void attachTo(QAbstractItemView *view);
    // One button per action for the card of `row`; the row is read again on each click,
    // so a reused card acts on the row it shows. `rowName` says which row the buttons
    // act on to a screen reader.
    QList<QPushButton *> makeButtons(QWidget *parent, std::function<QModelIndex()> row) const;
    static void describe(const QList<QPushButton *> &buttons, const QString &rowName);

private:
    QList<Action> m_actions;
    Handler m_handler;
};
