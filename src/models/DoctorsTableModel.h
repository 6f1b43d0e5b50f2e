#pragma once
#include "models/DoctorModel.h"

#include <QAbstractTableModel>
#include <QList>

// The referring doctors as a table, seven columns: display text per cell, the commission
// and unpaid badges through ListRoles, the e-mail under the name (ListRoles::Detail), an
// accessible text per cell and the doctor's id as the row key.
class DoctorsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Position, Name, Clinic, Contact, Commission, Unpaid, Actions, ColumnCount };

    explicit DoctorsTableModel(QObject *parent = nullptr);

    // New rows; the same doctors in the same order only have their values rewritten, so
    // selection and scroll stay.
    void setRows(const QList<DoctorModel> &rows);
    const QList<DoctorModel> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<DoctorModel> m_rows;
};
