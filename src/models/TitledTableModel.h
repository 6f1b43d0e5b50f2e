#pragma once
#include <QAbstractTableModel>
#include <QStringList>

// A table whose columns carry titles, headed the same way on every list: the title, "#"
// read aloud as "Row" (a lone sign tells a screen-reader user nothing), and the title
// standing where the model says (left unless told). A model says its titles once
// (columnTitles) and where a title stands (titleAlignment); the headings are this base's.
class TitledTableModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    // The columns' titles, left to right; none, a table without headings.
    virtual QStringList columnTitles() const { return {}; }
    // Where a column's title stands across its column: Qt::AlignLeft, AlignHCenter or
    // AlignRight.
    virtual Qt::Alignment titleAlignment(int column) const
    {
        Q_UNUSED(column);
        return Qt::AlignLeft;
    }
};
