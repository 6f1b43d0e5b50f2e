/*
 * Shows one page of a model's rows as cards in a grid, with the card widgets made and filled by
 * two callbacks. Model signals are gathered into one queued rebuild(), while a new model, page or
 * page size rebuilds at once; place() only lays out the existing cards again, when the column
 * count changes or a rule is set.
 */
#include "widgets/list/CardListView.h"

#include <QAbstractItemModel>
#include <QGridLayout>
#include <QResizeEvent>

CardListView::CardListView(CardFactory make, CardFiller fill, QWidget *parent)
    : QWidget(parent), m_make(std::move(make)), m_fill(std::move(fill))
{
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(10);
}

int CardListView::spacing() const { return m_grid->verticalSpacing(); }

void CardListView::setSpacing(int spacing) { m_grid->setVerticalSpacing(spacing); }

void CardListView::setColumnRule(ColumnRule rule)
{
    m_columnRule = std::move(rule);
    m_columns = m_columnRule ? std::max(1, m_columnRule(width())) : 1;
    place();
}

void CardListView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int columns = m_columnRule ? std::max(1, m_columnRule(event->size().width())) : 1;
    if (columns != m_columns) {
        m_columns = columns;
        place();
    }
}

void CardListView::place()
{
    for (QWidget *card : std::as_const(m_shown))
        m_grid->removeWidget(card);
    // A QGridLayout keeps its columns once made, so after going from three columns to two the
    // third must get stretch 0, or it would keep a share of the width.
    for (int c = 0; c < std::max(m_columns, m_grid->columnCount()); ++c)
        m_grid->setColumnStretch(c, c < m_columns ? 1 : 0);
    for (int i = 0; i < m_shown.size(); ++i)
        m_grid->addWidget(m_shown[i], i / m_columns, i % m_columns, m_columns > 1 ? Qt::AlignTop : Qt::Alignment());
}

void CardListView::setModel(QAbstractItemModel *model)
{
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (model) {
        connect(model, &QAbstractItemModel::modelReset, this, &CardListView::scheduleRebuild);
        connect(model, &QAbstractItemModel::layoutChanged, this, &CardListView::scheduleRebuild);
        connect(model, &QAbstractItemModel::rowsInserted, this, &CardListView::scheduleRebuild);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &CardListView::scheduleRebuild);
        connect(model, &QAbstractItemModel::dataChanged, this, &CardListView::scheduleRebuild);
    }
    rebuild();
}

void CardListView::setPage(int page)
{
    m_page = std::max(0, page);
    rebuild();
}

void CardListView::setPageSize(int size)
{
    m_pageSize = std::max(1, size);
    rebuild();
}

// A burst of model signals (a reload removes, moves, inserts and rewrites) fills the
// cards once.
void CardListView::scheduleRebuild()
{
    if (m_rebuildScheduled)
        return;
    m_rebuildScheduled = true;
    QMetaObject::invokeMethod(this, [this] {
        // Cleared before the rebuild, so that a model signal during it schedules another.
        m_rebuildScheduled = false;
        rebuild();
    }, Qt::QueuedConnection);
}

void CardListView::rebuild()
{
    const int rows = m_model ? m_model->rowCount() : 0;
    // With 25 rows and pages of 10, page 2 gives first 20 and count 5; page 3 is past the end,
    // gives first 25 and count 0, and leaves no cards.
    const int first = std::min(m_page * m_pageSize, rows);
    const int count = std::min(m_pageSize, rows - first);
    while (m_shown.size() > count) {
        QWidget *card = m_shown.takeLast();
        m_grid->removeWidget(card);
        card->hide();
        card->deleteLater();
    }
    for (int i = 0; i < count; ++i) {
        if (i == m_shown.size()) {
            QWidget *card = m_make(this);
            m_grid->addWidget(card, i / m_columns, i % m_columns, m_columns > 1 ? Qt::AlignTop : Qt::Alignment());
            m_shown << card;
        }
        // Cards are kept from one rebuild to the next, so the filler has to overwrite whatever the
        // previous row left in them.
        m_fill(m_shown[i], m_model->index(first + i, 0));
        m_shown[i]->show();
    }
}
