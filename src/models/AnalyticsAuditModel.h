#pragma once
#include "models/AnalyticsDataModel.h"

#include <QAbstractTableModel>
#include <QStringList>

// One of the analytics page's four audit lists as table rows, in the server's order:
// display text per column, the status pill's word and colours (ListRoles), and the row's
// card lines (CardTitle, CardDetail, CardFigures) for the cards view.
class AnalyticsAuditModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Kind { tests, doctors, staff, stock };
    enum Role { CardTitle = Qt::UserRole + 100, CardDetail, CardFigures, Accent };

    explicit AnalyticsAuditModel(Kind kind, QObject *parent = nullptr);

    Kind kind() const { return m_kind; }
    void setData(const AnalyticsDataModel *data);
    QString emptyText() const;
    // The column holding the status pill, -1 when the list has none.
    int pillColumn() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString text(int row, int column) const;
    Kind m_kind;
    AnalyticsDataModel m_data;
};
