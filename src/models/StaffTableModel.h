#pragma once
#include "models/StaffModel.h"

#include <QAbstractTableModel>
#include <QList>

// One page of staff accounts as a table: display text per cell, the permission and status
// pills through ListRoles, the account id as the row key. "#" counts from `firstNumber`, so
// the numbers run on across pages.
class StaffTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Position, Name, Email, Phone, Permissions, Status, ColumnCount };
    enum Role { StaffIdRole = Qt::UserRole + 70 };

    explicit StaffTableModel(QObject *parent = nullptr);

    // Rows of the same accounts in the same order only have their values rewritten, so the
    // selection stays.
    void setRows(const QList<StaffModel> &rows, int firstNumber);
    const QList<StaffModel> &rows() const { return m_rows; }
    int firstNumber() const { return m_first; }
    std::optional<StaffModel> account(const QModelIndex &index) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<StaffModel> m_rows;
    int m_first = 1;
};
