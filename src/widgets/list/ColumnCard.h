#pragma once
#include <QFrame>
#include <QList>
#include <QPersistentModelIndex>

class QLabel;
class QPushButton;
class RowActions;

// One row of a table model as a card: the title column in bold over "Header: value" lines
// for the other columns named, then a button per row action. For lists whose cards show
// what the table's columns show.
class ColumnCard : public QFrame {
    Q_OBJECT
public:
    ColumnCard(int titleColumn, QList<int> lineColumns, const RowActions *actions, QWidget *parent = nullptr);

    void setRow(const QModelIndex &row);
    QModelIndex row() const { return m_row; }
    QList<QPushButton *> buttons() const { return m_buttons; }
    // A property the style sheet selects on, set per row (a low item's red border).
    void setTone(const QString &tone);

private:
    const RowActions *m_actions;
    int m_titleColumn;
    QList<int> m_lineColumns;
    QPersistentModelIndex m_row;
    QLabel *m_title;
    QList<QLabel *> m_lines;
    QList<QPushButton *> m_buttons;
};
