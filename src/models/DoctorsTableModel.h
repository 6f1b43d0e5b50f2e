#pragma once
#include "models/DoctorModel.h"
#include "models/DirectoryTableModel.h"

#include <QList>
#include <QStringList>

// The referring doctors as a table, seven columns: display text per cell, the commission
// and unpaid badges through ListRoles, the e-mail under the name (ListRoles::Detail), an
// accessible text per cell, the doctor's id as the row key, the name, specialization,
// clinic and phone as the row's search text, and the specialization chips it belongs to.
class DoctorsTableModel : public DirectoryTableModel<DoctorModel> {
    Q_OBJECT
public:
    enum Column { Position, Name, Clinic, Contact, Commission, Unpaid, Actions, ColumnCount };

    explicit DoctorsTableModel(QObject *parent = nullptr);

    QString keyOf(const DoctorModel &doctor) const override;
    // The specialization chips offered; a doctor belongs to each its specialization holds
    // (in any letter case).
    void setChips(const QStringList &chips);

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QStringList columnTitles() const override;
    Qt::Alignment titleAlignment(int column) const override;

private:
    bool hasId(const DoctorModel &doctor) const override;
    QString searchText(int row) const override;
    bool matchesTyped(const DoctorModel &doctor, const QString &typed) const override;
    QVariant cell(const DoctorModel &doctor, const QModelIndex &index, int role) const override;

    QStringList m_chips;
};
