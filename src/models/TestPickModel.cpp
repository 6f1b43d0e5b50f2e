/*
 * Keeps a checkable list of catalogue tests narrowed by a search. setCatalogue stores the tests
 * with one lower-cased search text each, and m_rows holds the positions in both lists that match
 * the current search, so a visible row reaches its test through m_rows. Search, selection and
 * patient can be set in any order and outlast a new catalogue. A tick made in the view is only
 * announced by setData; the box changes once the owner answers through setSelectedIds.
 */
#include "models/TestPickModel.h"

#include "models/GivenText.h"
#include "models/CheckoutRules.h"

TestPickModel::TestPickModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void TestPickModel::setCatalogue(const QList<TestModel> &tests)
{
    beginResetModel();
    m_tests = tests;
    // m_haystacks must stay index for index with m_tests, because m_rows holds one position that
    // is used in both lists.
    m_haystacks.clear();
    m_haystacks.reserve(tests.size());
    for (const TestModel &t : tests) {
        // A separator no search can hold keeps a match from spanning two fields.
        m_haystacks.append((t.name + QLatin1Char('\n') + t.shortName + QLatin1Char('\n')
                            + t.departmentName.value_or(QString()))
                               .toLower());
    }
    m_rows.clear();
    m_rows.reserve(tests.size());
    for (int i = 0; i < tests.size(); ++i) {
        // The search in force is applied to the new catalogue here, so the caller need not set it
        // again.
        if (m_needle.isEmpty() || m_haystacks.at(i).contains(m_needle))
            m_rows.append(i);
    }
    endResetModel();
}

void TestPickModel::setSearch(const QString &text)
{
    const QString needle = text.toLower();
    // The text is kept as typed even when the lower-cased form is unchanged: going from "cbc" to
    // "CBC" updates search() but leaves the rows alone.
    m_search = text;
    if (needle == m_needle)
        return;
    // Narrowing an earlier search can only drop rows: look among those shown.
    const bool narrowing = !m_needle.isEmpty() && needle.contains(m_needle);
    // With "gl" in force, typing "glu" scans only the rows already shown, since a text holding
    // "glu" also holds "gl". Deleting back to "gl" scans the whole catalogue again, because
    // dropped rows may return.
    QList<int> rows;
    if (narrowing) {
        rows.reserve(m_rows.size());
        for (int i : std::as_const(m_rows)) {
            if (m_haystacks.at(i).contains(needle))
                rows.append(i);
        }
    } else {
        rows.reserve(m_tests.size());
        for (int i = 0; i < m_tests.size(); ++i) {
            if (needle.isEmpty() || m_haystacks.at(i).contains(needle))
                rows.append(i);
        }
    }
    // Stored before the early return below: the rows may be equal while the needle differs, and
    // the next call compares against this one. Equal rows cause no reset, so the view keeps its
    // state.
    m_needle = needle;
    if (rows == m_rows)
        return;
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void TestPickModel::setSelectedIds(const QSet<qint64> &ids)
{
    if (ids == m_selected)
        return;
    m_selected = ids;
    // The guard matters because an empty list would give a last row of -1, which is no valid
    // index.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {Qt::CheckStateRole});
}

void TestPickModel::setPatient(const QString &gender, std::optional<qint64> ageYears)
{
    if (gender == m_gender && ageYears == m_age)
        return;
    m_gender = gender;
    m_age = ageYears;
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {Qt::DisplayRole, RangeRole, Qt::AccessibleTextRole});
}

// The pointer leads into m_tests, so it must not be kept past the next setCatalogue. A row outside
// the shown ones gives nullptr.
const TestModel *TestPickModel::testAt(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return nullptr;
    return &m_tests.at(m_rows.at(row));
}

QString TestPickModel::rangeFor(const TestModel &test, const QString &gender, std::optional<qint64> ageYears)
{
    // An empty gender is passed on as not given rather than as a gender with an empty name.
    QString range = test.resolveNormalRange(gender.isEmpty() ? std::nullopt : std::optional<QString>(gender), ageYears);
    if (range.isEmpty())
        range = test.normalRange.value_or(QString());
    return range.isEmpty() ? QStringLiteral("---") : range;
}

QString TestPickModel::detailLine(const TestModel &test, const QString &gender, std::optional<qint64> ageYears)
{
    const QString category = GivenText::orDashes(test.category.value_or(QString()));
    const QString sample = GivenText::orDashes(test.sampleTypeName.value_or(QString()));
    return category + QStringLiteral(" • Sample: ") + sample + QStringLiteral(" • Range: ") + rangeFor(test, gender, ageYears);
}

int TestPickModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant TestPickModel::data(const QModelIndex &index, int role) const
{
    const TestModel *test = index.isValid() ? testAt(index.row()) : nullptr;
    if (!test)
        return {};
    const QString price = CheckoutRules::priceText(test->price);
    switch (role) {
    case Qt::DisplayRole:
        return GivenText::orDashes(test->name) + QStringLiteral("   ") + price + QLatin1Char('\n') + detailLine(*test, m_gender, m_age);
    case Qt::AccessibleTextRole:
        return GivenText::orDashes(test->name) + QStringLiteral(", ") + price + QStringLiteral(", ") + detailLine(*test, m_gender, m_age);
    case Qt::ToolTipRole:
        return test->isBuiltIn ? QStringLiteral("A built-in sample test: it cannot be booked.") : QVariant();
    case Qt::CheckStateRole:
        return m_selected.contains(test->id) ? Qt::Checked : Qt::Unchecked;
    case TestIdRole:
        return test->id;
    case PriceRole:
        // An unknown price gives an invalid QVariant, so a reader can tell it from a price of 0.
        return test->price.known() ? QVariant(test->price.rupees()) : QVariant();
    case RangeRole:
        return rangeFor(*test, m_gender, m_age);
    default:
        return {};
    }
}

Qt::ItemFlags TestPickModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren;
}

bool TestPickModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const TestModel *test = index.isValid() ? testAt(index.row()) : nullptr;
    if (!test || role != Qt::CheckStateRole)
        return false;
    // Just the exact Checked value counts as ticked. The signal goes out when the wish differs
    // from m_selected, so repeating the present state asks for nothing, though the call still
    // reports success.
    const bool wanted = value.toInt() == Qt::Checked;
    if (wanted != m_selected.contains(test->id))
        Q_EMIT toggleRequested(test->id);
    return true;
}
