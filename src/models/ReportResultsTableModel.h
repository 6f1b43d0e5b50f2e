#pragma once
#include "models/ReportSheet.h"

#include <QAbstractTableModel>
#include <QList>

// The results of a report as one table: a heading row for each group (profile,
// department or general pathology) followed by the group's rows. The view spans a heading
// row over all four columns.
class ReportResultsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { nameColumn, resultColumn, unitColumn, rangeColumn, columnCount_ };
    enum Role {
        // What the row is (RowKind).
        KindRole = Qt::UserRole + 40,
        // On a heading row: "3 Test(s)".
        CountRole,
    };
    enum class RowKind { item, profileHeading, groupHeading };

    explicit ReportResultsTableModel(QObject *parent = nullptr);

    void setGroups(QList<ReportSheet::ResultGroup> groups);
    const QList<ReportSheet::ResultGroup> &groups() const { return m_groups; }
    RowKind kindOf(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static QColor resultColour(const QString &flag);

private:
    struct Line {
        int group = 0;
        int item = -1;   // -1: the group's heading
    };
    QList<ReportSheet::ResultGroup> m_groups;
    QList<Line> m_lines;
};
