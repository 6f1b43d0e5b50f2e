#pragma once
#include "models/PatientItem.h"

#include <QAbstractTableModel>
#include <QList>

// The patient directory as a table of one page, eight columns: display text per cell, the
// visits pill through ListRoles, an accessible text per cell and the display id as the
// row key. It holds every patient, finds the ones the search lets through in one walk
// (the name and the display id in any letter case, the phone as typed), and shows fifty
// of them: a keystroke costs one pass over the directory and a page of rows, never a
// model of the whole directory rebuilt.
class PatientsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Position, PatientId, Name, AgeGender, Phone, Visits, Registered, Actions, ColumnCount };
    static constexpr int pageSize = 50;

    explicit PatientsTableModel(QObject *parent = nullptr);

    // Every patient. A list that is the one held already (shared, unchanged) costs nothing.
    void setRows(const QList<PatientItem> &rows);
    const QList<PatientItem> &rows() const { return m_rows; }
    void setSearch(const QString &text);
    QString search() const { return m_search; }
    // The page (from 1) to show; held to 1 .. pageCount().
    void setPage(int page);
    int shownPage() const;
    int pageCount() const;
    // How many patients the search lets through.
    int matchCount() const { return int(m_matches.size()); }
    // The patient of a row of the page.
    const PatientItem *patientAt(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Folded {
        QString name;
        QString id;
    };
    void match();
    int first() const { return (shownPage() - 1) * pageSize; }

    QList<PatientItem> m_rows;
    QList<Folded> m_folded;
    QList<int> m_matches;
    QString m_search;
    QString m_foldedSearch;
    int m_page = 1;
};
