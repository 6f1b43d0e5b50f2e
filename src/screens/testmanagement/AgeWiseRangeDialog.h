#pragma once
#include "models/AgeWiseRangeModel.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <optional>

class QGridLayout;

// The age- and gender-wise range rules of a test, edited row by row: gender, the age band
// with its units, the range and an optional min and max. "Save Rules" hands back the rows
// that hold a range, a min or a max; "Cancel" and the close box hand back nothing. A press
// outside does not close it.
class AgeWiseRangeDialog : public QWidget {
    Q_OBJECT
public:
    AgeWiseRangeDialog(const QList<AgeWiseRangeModel> &rules, const QString &normalRange, QWidget *parent = nullptr);

    // Shows the dialog over the window of `context`; the kept rows, or none.
    static QCoro::Task<std::optional<QList<AgeWiseRangeModel>>> ask(QWidget *context, QList<AgeWiseRangeModel> rules,
                                                                   QString normalRange);

    const QList<AgeWiseRangeModel> &rows() const { return m_rows; }
    void addRow();
    void removeRow(int index);

private:
    void rebuild();
    QList<AgeWiseRangeModel> m_rows;
    QWidget *m_table = nullptr;
    QGridLayout *m_grid = nullptr;
};

Q_DECLARE_METATYPE(QList<AgeWiseRangeModel>)
