/*
 * Shows one model row as a title, labelled lines and action buttons. The constructor builds the
 * widgets once, and setRow() refills them for any row, so a card can be reused without being
 * rebuilt. The buttons ask for the card's row through a callback, so they follow whichever row was
 * set last.
 */
#include "widgets/list/ColumnCard.h"

#include "config/AppTheme.h"
#include "widgets/AppStyle.h"
#include "widgets/StatusPill.h"
#include "widgets/list/RowActions.h"
#include "widgets/WrapLabel.h"

#include <QAbstractItemModel>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The actions are kept as a plain pointer that setRow() uses again, so they must outlive the
// card's use. With null there are no buttons, and the loops over them do nothing.
ColumnCard::ColumnCard(int titleColumn, QList<int> lineColumns, const RowActions *actions, QWidget *parent)
    : QFrame(parent), m_actions(actions), m_titleColumn(titleColumn), m_lineColumns(std::move(lineColumns))
{
    AppStyle::setStyleProperty(this, "surface", QStringLiteral("recordCard"));
    setFocusPolicy(Qt::NoFocus);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(4);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("cardTitle"));
    AppStyle::setTextRole(m_title, AppTheme::TextRole::title);
    m_title->setTextInteractionFlags(Qt::NoTextInteraction);
    column->addWidget(m_title);
    for (int i = 0; i < m_lineColumns.size(); ++i) {
        auto *line = new WrapLabel(this);
        line->setObjectName(QStringLiteral("cardLine_%1").arg(m_lineColumns[i]));
        line->setWordWrap(true);
        AppStyle::setTextRole(line, AppTheme::TextRole::body);
        column->addWidget(line);
        // Stays parallel to m_lineColumns: setRow() fills line i from column i of that list.
        m_lines << line;
    }
    if (actions) {
        auto *rule = new QFrame(this);
        rule->setFixedHeight(1);
        AppStyle::setStyleProperty(rule, "surface", QStringLiteral("divider"));
        column->addWidget(rule);
        // Three to a line, so that every word stays whole in a narrow window.
        auto *grid = new QGridLayout();
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(6);
        // The row is read when asked for, not when the buttons are made. As a persistent index it
        // follows rows moved by the model and turns invalid when its row is removed.
        m_buttons = actions->makeButtons(this, [this] { return QModelIndex(m_row); });
        for (int i = 0; i < m_buttons.size(); ++i) {
            QPushButton *button = m_buttons[i];
            button->setFont(AppTheme::font(11.5, QFont::DemiBold));
            AppStyle::setStyleProperty(button, "variant", QStringLiteral("rowAction"));
            grid->addWidget(button, i / 3, i % 3);
        }
        // The empty fourth column takes the spare width, so the buttons stay together at the left.
        grid->setColumnStretch(3, 1);
        column->addLayout(grid);
    }
}

void ColumnCard::setRow(const QModelIndex &row)
{
    m_row = row;
    // An invalid index has no model: the card then keeps its old texts, but its row is already
    // invalid.
    const QAbstractItemModel *model = row.model();
    if (!model)
        return;
    // Cells are looked up by row number without a parent, so the row must be a top-level one; its
    // own column does not matter.
    const QString title = model->index(row.row(), m_titleColumn).data().toString();
    m_title->setText(title);
    QStringList spoken{title};
    for (int i = 0; i < m_lineColumns.size(); ++i) {
        const int c = m_lineColumns[i];
        const QString header = model->headerData(c, Qt::Horizontal).toString();
        const QString value = model->index(row.row(), c).data().toString();
        m_lines[i]->setText(header + QStringLiteral(": ") + value);
        // A header "Unit" with value "mg" shows as "Unit: mg" and is joined to the description as
        // "Unit mg".
        spoken << header + QStringLiteral(" ") + value;
    }
    setAccessibleName(title);
    RowActions::describe(m_buttons, spoken.join(QStringLiteral(", ")));
    for (int i = 0; i < m_buttons.size(); ++i) {
        const QString text = m_actions->text(i, row);
        m_buttons[i]->setText(text);
        m_buttons[i]->setAccessibleName(text);
        // Each button wears its action's tone, as the table's action column does: a
        // destructive one reads red among the others. The tone may follow the row.
        const QString tone = StatusPill::toneName(m_actions->look(i, row).tone);
        // A refill with the same tone skips setting the style property again.
        if (m_buttons[i]->property("tone").toString() != tone)
            AppStyle::setStyleProperty(m_buttons[i], "tone", tone);
    }
}

void ColumnCard::setTone(const QString &tone)
{
    // An unset property reads as an empty string, so an empty tone on a new card changes nothing.
    if (property("tone").toString() != tone)
        AppStyle::setStyleProperty(this, "tone", tone);
}
