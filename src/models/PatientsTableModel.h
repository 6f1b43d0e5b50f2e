#pragma once
#include "models/DirectoryTableModel.h"
#include "models/PatientItem.h"

#include <QList>
#include <QString>

// The patient directory as a table, eight columns: display text per cell, the visits pill
// through ListRoles, an accessible text per cell, the display id as the row key and the
// name, display id and phone as the row's search text. The search and the pages are the
// list's proxies'; a reload keeps the rows of the patients that stay.
class PatientsTableModel : public DirectoryTableModel<PatientItem> {
    Q_OBJECT
public:
    enum Column { Position, PatientId, Name, AgeGender, Phone, Visits, Registered, Actions, ColumnCount };

    explicit PatientsTableModel(QObject *parent = nullptr);

    QString keyOf(const PatientItem &patient) const override;

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QStringList columnTitles() const override;
    Qt::Alignment titleAlignment(int column) const override;

private:
    bool hasId(const PatientItem &patient) const override { return patient.hasServerKey(); }
    // The rows' search texts, made once per change of the rows rather than once per row
    // and keystroke: the directory runs to tens of thousands of patients.
    QString searchText(int row) const override;
    bool matchesTyped(const PatientItem &patient, const QString &typed) const override;
    QVariant cell(const PatientItem &patient, const QModelIndex &index, int role) const override;

    mutable QList<QString> m_searchTexts;
};
