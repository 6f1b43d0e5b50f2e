#pragma once
#include "models/KeyedTableModel.h"
#include "models/TypedSearch.h"
#include "models/PatientItem.h"

#include <QList>
#include <QString>

// The patient directory as a table, eight columns: display text per cell, the visits pill
// through ListRoles, an accessible text per cell, the display id as the row key and the
// name, display id and phone as the row's search text. The search and the pages are the
// list's proxies'; a reload keeps the rows of the patients that stay.
class PatientsTableModel : public KeyedTableModel<PatientItem> {
    Q_OBJECT
public:
    enum Column { Position, PatientId, Name, AgeGender, Phone, Visits, Registered, Actions, ColumnCount };

    explicit PatientsTableModel(QObject *parent = nullptr);

    QString keyOf(const PatientItem &patient) const override;
    // The search as typed (see TypedSearch).
    void setSearch(const QString &search);

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QStringList columnTitles() const override;
    Qt::Alignment titleAlignment(int column) const override;

private:
    // The rows' search texts, made once per change of the rows rather than once per row
    // and keystroke: the directory runs to tens of thousands of patients.
    const QString &searchText(int row) const;
    mutable QList<QString> m_searchTexts;
    TypedSearch m_search;
};
