#pragma once
#include "models/RecordId.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

// The rows of an order being set (a profile's tests, a master's profiles): moved by drag
// and drop or a step up or down. A drag carries the row's id, so a drop moves the record
// dragged and not whatever stands at its old place.
class ReorderModel : public QAbstractListModel {
    Q_OBJECT
public:
    // Only records with an id are ordered: an order stored without one of them would
    // drop it.
    struct Row {
        RecordId id;
        QString title;
        QString detail;
    };
    static inline const QString kMimeType = QStringLiteral("application/x-quillon-reorder-id");

    explicit ReorderModel(QList<Row> rows, QObject *parent = nullptr);

    const QList<Row> &rows() const { return m_rows; }
    QList<RecordId> ids() const;
    // The row at `from` dropped before the slot `to` (slots counted before it is taken out).
    bool drop(int from, int to);
    bool moveBy(int at, int step);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override { return {kMimeType}; }
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column, const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column, const QModelIndex &parent) override;

Q_SIGNALS:
    // After every move; `to` is where the moved row now stands.
    void moved(int to);

private:
    QList<Row> m_rows;
};
