#pragma once
#include "models/ListRoles.h"
#include "models/ReportSheet.h"
#include "models/TitledTableModel.h"

#include <QList>

// The results of a report as one table: a heading row for each group (profile,
// department or general pathology) followed by the group's rows. The view spans a heading
// row over all four columns.
class ReportResultsTableModel : public TitledTableModel {
    Q_OBJECT
public:
    enum Column { nameColumn, resultColumn, unitColumn, rangeColumn, columnCount_ };
    enum Role {
        // What the row is (RowKind).
        KindRole = Qt::UserRole + 40,
        // On a heading row: "3 Test(s)".
        CountRole,
        // On a result row: whether it is every second one of its group (counted from 1
        // within it), shaded by the view.
        StripedRole,
    };
    enum class RowKind { item, profileHeading, groupHeading };

    explicit ReportResultsTableModel(QObject *parent = nullptr);

    void setGroups(QList<ReportSheet::ResultGroup> groups);
    const QList<ReportSheet::ResultGroup> &groups() const { return m_groups; }
    RowKind kindOf(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QStringList columnTitles() const override;
    Qt::Alignment titleAlignment(int column) const override;

    // How a result reads against its range: danger above, info below, neutral within.
    // The result column answers it as ListRoles::Tone; the theme paints it.
    static Tone resultTone(const QString &flag);

private:
    struct Line {
        int group = 0;
        int item = -1;   // -1: the group's heading
    };
    QList<ReportSheet::ResultGroup> m_groups;
    QList<Line> m_lines;
};
