#pragma once
#include "models/SearchVerdicts.h"

#include <QList>
#include <QPointer>
#include <QSortFilterProxyModel>

class ListRowTexts;

// The local search and the filter chips of a list, over any model that answers
// ListRoles::Filter (the row's searchable text) and ListRoles::ChipKeys (the chips the row
// belongs to) in its first column. Neither sends a request: they narrow the rows already
// loaded, in their loaded order. Over a model that keeps its rows' texts (ListRowTexts)
// they read those, not data().
class ListFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    static inline const QString allChip = QStringLiteral("all");

    explicit ListFilterProxy(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *source) override;

    QString search() const { return m_search; }
    QString chip() const { return m_chip; }
    // The search as typed; leading and trailing spaces count for nothing.
    void setSearch(const QString &search);
    // The chip's key; "all" (or none) lets every row through.
    void setChip(const QString &chip);
    void setFilter(const QString &search, const QString &chip);

    // Whether a row of `filterText` and `chipKeys` passes `search` and `chip`.
    static bool passes(const QString &search, const QString &chip, const QString &filterText, const QStringList &chipKeys);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    // The source's kept texts, while the source is the model that keeps them.
    QPointer<QAbstractItemModel> m_textsSource;
    const ListRowTexts *m_texts = nullptr;
    QString m_search;
    SearchVerdicts<1> m_searched;
    QString m_chip = allChip;
    // Neither a search nor a chip: every row passes, asked of none.
    bool m_passesAll = true;
};
