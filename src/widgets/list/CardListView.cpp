#include "widgets/list/CardListView.h"

#include <QAbstractItemModel>
#include <QVBoxLayout>

CardListView::CardListView(CardFactory make, CardFiller fill, QWidget *parent)
    : QWidget(parent), m_make(std::move(make)), m_fill(std::move(fill))
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(10);
}

int CardListView::spacing() const { return m_column->spacing(); }

void CardListView::setSpacing(int spacing) { m_column->setSpacing(spacing); }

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
        m_rebuildScheduled = false;
        rebuild();
    }, Qt::QueuedConnection);
}

void CardListView::rebuild()
{
    const int rows = m_model ? m_model->rowCount() : 0;
    const int first = std::min(m_page * m_pageSize, rows);
    const int count = std::min(m_pageSize, rows - first);
    while (m_shown.size() > count) {
        QWidget *card = m_shown.takeLast();
        card->hide();
        card->deleteLater();
    }
    for (int i = 0; i < count; ++i) {
        if (i == m_shown.size()) {
            QWidget *card = m_make(this);
            m_column->addWidget(card);
            m_shown << card;
        }
        m_fill(m_shown[i], m_model->index(first + i, 0));
        m_shown[i]->show();
    }
}
