/*
 * Serves the chosen tests as a flat, read-only table, one row per test in the order given. The
 * tests and the patient are set separately and in either order: new tests reset the whole table, a
 * new patient only refreshes the ranges. Cell texts are not stored but worked out from the test,
 * the gender and the age each time a view asks.
 */
#include "models/SelectedTestsTableModel.h"

#include "models/ListRoles.h"
#include "models/TestPickModel.h"

SelectedTestsTableModel::SelectedTestsTableModel(QObject *parent)
    : TitledTableModel(parent)
{
}

void SelectedTestsTableModel::setTests(const QList<TestModel> &tests)
{
    // The list has to change between the two reset calls: views drop their old indexes and read
    // the new row count afterwards.
    beginResetModel();
    m_tests = tests;
    endResetModel();
}

void SelectedTestsTableModel::setPatient(const QString &gender, std::optional<qint64> ageYears)
{
    if (gender == m_gender && ageYears == m_age)
        return;
    m_gender = gender;
    m_age = ageYears;
    // Only the range depends on the patient. The signal names no roles, so the tooltip is
    // refreshed with the text. An empty table has no last row to name, hence the check.
    if (!m_tests.isEmpty())
        Q_EMIT dataChanged(index(0, Range), index(int(m_tests.size()) - 1, Range));
}

QString SelectedTestsTableModel::subGroupOf(const TestModel &test)
{
    // An empty category counts as absent: category "" with department "Serology" gives "SEROLOGY".
    if (test.category && !test.category->isEmpty())
        return test.category->toUpper();
    if (test.departmentName && !test.departmentName->isEmpty())
        return test.departmentName->toUpper();
    return QStringLiteral("GENERAL");
}

// Rows exist only under the invalid root index; a cell has no children.
int SelectedTestsTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_tests.size()); }

int SelectedTestsTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant SelectedTestsTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_tests.size())
        return {};
    const TestModel &test = m_tests.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        switch (index.column()) {
        case Position: return QString::number(index.row() + 1);
        case Name: return test.name;
        case SubGroup: return subGroupOf(test);
        case Range: return TestPickModel::rangeFor(test, m_gender, m_age);
        case Unit: return test.unit && !test.unit->isEmpty() ? *test.unit : QStringLiteral("-");
        // The accessible text names the test, since the cross alone would not tell one row's
        // action from another's.
        case Action: return role == Qt::DisplayRole ? QStringLiteral("✕") : QStringLiteral("Remove ") + test.name;
        default: return {};
        }
    }
    // The key comes from the test and not from the row number, so it still names the same test
    // after the list is replaced.
    if (role == ListRoles::RowKey)
        return QString::number(test.id);
    if (role == ListRoles::Chips && index.column() == SubGroup)
        return QStringList{subGroupOf(test)};
    if (role == Qt::ToolTipRole && index.column() == Action)
        return QStringLiteral("Remove this test");
    // The column cuts a long range, such as the bands a patient without an age could be in.
    if (role == Qt::ToolTipRole && index.column() == Range)
        return TestPickModel::rangeFor(test, m_gender, m_age);
    if (role == Qt::TextAlignmentRole && (index.column() == Position || index.column() == Action))
        return int(Qt::AlignCenter);
    return {};
}

QStringList SelectedTestsTableModel::columnTitles() const
{
    // The titles must stay in the order of the Column enum, as nothing else ties a title to its
    // column.
    static const QStringList titles{QStringLiteral("#"), QStringLiteral("Test Name"), QStringLiteral("SubGroup"),
                                    QStringLiteral("Normal Range"), QStringLiteral("Units"), QStringLiteral("Action")};
    return titles;
}

// The heading stands centred over its column, as the table's header would put it.
Qt::Alignment SelectedTestsTableModel::titleAlignment(int) const { return Qt::AlignHCenter; }

