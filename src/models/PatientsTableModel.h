#pragma once
#include "models/PatientItem.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSortFilterProxyModel>

// The patient directory as a table, eight columns: display text per cell, the visits pill
// through ListRoles, an accessible text per cell and the display id as the row key.
class PatientsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Position, PatientId, Name, AgeGender, Phone, Visits, Registered, Actions, ColumnCount };

    explicit PatientsTableModel(QObject *parent = nullptr);

    // New rows. A list that is the one shown already (shared, unchanged) costs nothing, so
    // a change of the search alone does not rebuild the model.
    void setRows(const QList<PatientItem> &rows);
    const QList<PatientItem> &rows() const { return m_rows; }
    // The lower-cased name and display id of a row, for the search.
    const QString &foldedName(int row) const { return m_folded.at(row).name; }
    const QString &foldedId(int row) const { return m_folded.at(row).id; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Folded {
        QString name;
        QString id;
    };
    QList<PatientItem> m_rows;
    QList<Folded> m_folded;
};

// The patients the search lets through, in the loaded order: the name and the display id
// in any letter case, the phone as typed.
class PatientFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit PatientFilterProxy(QObject *parent = nullptr);
    void setSearch(const QString &text);
    QString search() const { return m_search; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_search;
    QString m_folded;
};
