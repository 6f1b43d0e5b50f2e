/*
 * Presents catalogue tests as a table with a check box column, and filters that table through a
 * proxy. The table keeps the selection by test id rather than by row, and works out each test's
 * profile name from the packages given along with the rows. The proxy reads the source's rows,
 * packages and prepared search text directly, and caches the ids of the filtered profile's tests.
 * setFilter must therefore be called again after the packages change, even with the same filter,
 * to bring that cache up to date.
 */
#include "models/TestsTableModel.h"

#include "models/ListRoles.h"

#include <QStringList>
#include <algorithm>

namespace {
const QString kDash = QStringLiteral("\u2013");
}

TestsTableModel::TestsTableModel(QObject *parent) : KeyedTableModel<TestModel>(parent)
{
    // A test master or sample type filtered by the server answers tests scattered through
    // the list: thousands of runs of rows, taken at once.
    setOneLayoutOverRuns(32);
}

// The name the test carries itself wins. Otherwise the packages are tried in list order, and the
// first that has the test's package id or lists the test gives the name, so an earlier package
// listing the test comes before a later one matching by id. The name returned may be empty, which
// data() shows as a dash.
std::optional<QString> TestsTableModel::profileName(const TestModel &test, const QList<TestPackageModel> &packages)
{
    if (test.testPackageName && !test.testPackageName->isEmpty())
        return test.testPackageName;
    for (const TestPackageModel &p : packages) {
        if (test.testPackageId && p.id == *test.testPackageId)
            return p.name;
        if (std::any_of(p.tests.cbegin(), p.tests.cend(), [&](const TestModel &t) { return t.id == test.id; }))
            return p.name;
    }
    return std::nullopt;
}

namespace {

// A built-in example's action cell: its badge, and why it offers no action.
std::optional<QVariant> builtInActionCell(int role)
{
    switch (role) {
    case Qt::DisplayRole:
    case ListRoles::PillText:
        return TestsTableModel::builtInBadge();
    case ListRoles::PillTone:
        return QVariant::fromValue(Tone::neutral);
    case Qt::ToolTipRole:
        return TestsTableModel::builtInReason();
    case Qt::AccessibleTextRole:
        return TestsTableModel::builtInBadge() + QStringLiteral(": ") + TestsTableModel::builtInReason();
    default:
        // No value means the role is not handled here and data() goes on with its usual answer,
        // which differs from handing back an empty cell.
        return std::nullopt;
    }
}

} // namespace

// The full list is preferred; the single primary name is used when the list is empty. A test with
// neither gets no chips.
QStringList TestsTableModel::sampleTypeLabels(const TestModel &test)
{
    if (!test.sampleTypeNames.isEmpty())
        return test.sampleTypeNames;
    if (test.sampleTypeName && !test.sampleTypeName->isEmpty())
        return {*test.sampleTypeName};
    return {};
}

QString TestsTableModel::masterLabel(const TestModel &test)
{
    return test.departmentName ? test.departmentName->toUpper() : QStringLiteral("GENERAL");
}

// The line breaks keep a one-line search from matching across two fields: name "Iron" and short
// name "FE" are not found by "ironfe". TestsFilterProxy handles a search that itself holds a line
// break separately.
QString TestsTableModel::searchText(const TestModel &test)
{
    const QLatin1Char line('\n');
    return test.name + line + test.shortName + line + test.printHeading.value_or(QString());
}

void TestsTableModel::setRows(const QList<TestModel> &tests, const QList<TestPackageModel> &packages)
{
    // Compared before m_packages is overwritten. The packages are then stored ahead of the rows,
    // so that a cell read during the row update already resolves its profile from the new ones.
    const bool profilesChanged = packages != m_packages;
    m_packages = packages;
    KeyedTableModel<TestModel>::setRows(tests);
    // A staying test may be listed by another profile now.
    if (profilesChanged && rowCount() > 0)
        Q_EMIT dataChanged(index(0, Profile), index(rowCount() - 1, Profile), {Qt::DisplayRole, Qt::AccessibleTextRole});
}

void TestsTableModel::setSelectedIds(const QList<qint64> &ids)
{
    // Unusable ids are dropped, the given order is kept in m_selected, and m_selectedSet holds the
    // same ids for quick lookup. The two must change together. The announcement goes out even when
    // the selection ends up the same.
    m_selected.clear();
    for (qint64 id : ids)
        if (RecordId::usable(id))
            m_selected.append(id);
    m_selectedSet = QSet<qint64>(m_selected.cbegin(), m_selected.cend());
    announceSelection();
}

void TestsTableModel::setSelected(qint64 id, bool selected)
{
    // Nothing is announced when the id is already in the wanted state. An unusable id cannot be
    // added, since it could not tell one test from another.
    if (selected == m_selectedSet.contains(id) || (selected && !RecordId::usable(id)))
        return;
    if (selected) {
        m_selected.append(id);
        m_selectedSet.insert(id);
    } else {
        m_selected.removeAll(id);
        m_selectedSet.remove(id);
    }
    announceSelection();
}

void TestsTableModel::announceSelection()
{
    // The whole column is refreshed because the selection holds ids and not row numbers.
    // selectionEdited below goes out even with no rows, as the selection can change without them.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, Select), index(rowCount() - 1, Select), {Qt::CheckStateRole, Qt::AccessibleTextRole});
    Q_EMIT selectionEdited();
}

int TestsTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

Qt::ItemFlags TestsTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const TestModel *test = recordAt(index.row());
    // setData() refuses the same tests, so the two conditions must stay in step.
    if (index.column() == Select && test && RecordId::usable(test->id) && !test->isBuiltIn)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QStringList TestsTableModel::columnTitles() const
{
    // Titles are matched to columns by position, so a change to the column order has to be made
    // here too.
    static const QStringList titles{QString(), QStringLiteral("#"), QStringLiteral("Test Name"),
                                    QStringLiteral("Test Master"), QStringLiteral("Test Profile"), QStringLiteral("Method"),
                                    QStringLiteral("Actions")};
    return titles;
}

QVariant TestsTableModel::data(const QModelIndex &index, int role) const
{
    const TestModel *row = index.isValid() ? recordAt(index.row()) : nullptr;
    if (!row)
        return {};
    const TestModel &t = *row;
    // The roles answered from here down to Filter describe the whole test, so they give the same
    // answer in whichever column they are asked for.
    if (role == TestIdRole)
        return t.id;
    if (role == BuiltInRole)
        return t.isBuiltIn;
    if (role == ListRoles::RowKey)
        return keyAt(index.row());
    const bool noId = !RecordId::usable(t.id);
    if (role == ListRoles::NoId)
        return noId;
    if (role == ListRoles::Filter)
        return searchText(t);
    const int column = index.column();
    // No check state at all, rather than Unchecked, keeps the view from drawing a box in this
    // cell.
    if (t.isBuiltIn && column == Select && (role == Qt::CheckStateRole || role == Qt::AccessibleTextRole))
        return {};
    // Tried before the missing-id badge, so a built-in test that also has no usable id shows the
    // built-in badge.
    if (t.isBuiltIn && column == Actions)
        if (const std::optional<QVariant> cell = builtInActionCell(role))
            return *cell;
    if (noId && column == Actions)
        if (const std::optional<QVariant> cell = RecordId::badgeCell(role, noIdReason()))
            return *cell;
    if (noId && column == Select && role == Qt::ToolTipRole)
        return noIdReason();
    if (column == Select && role == Qt::CheckStateRole)
        return m_selectedSet.contains(t.id) ? Qt::Checked : Qt::Unchecked;
    // Shared by the display and accessible roles, so that both read the same words for a cell.
    const auto text = [&]() -> QString {
        switch (column) {
        case Position: return QString::number(index.row() + 1);
        case Name: {
            // A name of nothing but spaces counts as missing. Name "Blood Count" with short name
            // "BC" reads "Blood Count (BC)"; without a short name the brackets are left out.
            const QString name = t.name.trimmed().isEmpty() ? kDash : t.name;
            return t.shortName.isEmpty() ? name : name + QStringLiteral(" (") + t.shortName + QLatin1Char(')');
        }
        case Master: return masterLabel(t);
        case Profile: {
            const std::optional<QString> name = profileName(t, m_packages);
            return name && !name->isEmpty() ? *name : kDash;
        }
        case Method: return t.testMethod && !t.testMethod->isEmpty() ? *t.testMethod : kDash;
        case Actions: return QStringLiteral("Edit Test, Delete Test");
        default: return QString();
        }
    };
    switch (role) {
    case Qt::DisplayRole:
        // The check box and action columns have no display text; the words for the actions reach
        // assistive tools through the accessible role.
        return column == Select || column == Actions ? QVariant() : QVariant(text());
    case Qt::AccessibleTextRole:
        if (column == Select)
            return (m_selectedSet.contains(t.id) ? QStringLiteral("Selected: ") : QStringLiteral("Not selected: ")) + t.name;
        return text();
    case ListRoles::Detail:
        if (column == Name && t.printHeading && !t.printHeading->isEmpty())
            return QStringLiteral("Heading: ") + *t.printHeading;
        return {};
    case ListRoles::Chips:
        if (column == Master)
            return sampleTypeLabels(t);
        return {};
    default:
        return {};
    }
}

bool TestsTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != Select || role != Qt::CheckStateRole)
        return false;
    const TestModel *row = recordAt(index.row());
    if (!row)
        return false;
    if (!RecordId::usable(row->id) || row->isBuiltIn)
        return false;
    // The selection is changed here directly, and true is returned even when the box already had
    // that state.
    setSelected(row->id, value.toInt() == Qt::Checked);
    return true;
}

// ---- filter

TestsFilterProxy::TestsFilterProxy(QObject *parent) : QSortFilterProxyModel(parent) {}

void TestsFilterProxy::setSourceModel(QAbstractItemModel *source)
{
    // The search cache goes by source row, so it cannot outlive the model it was filled from. The
    // old model's destroyed signal is disconnected so that its later end does not clear a pointer
    // to the new one. The base class comes last because its filtering reads m_tests.
    m_searched.clear();
    if (m_tests)
        disconnect(m_tests, &QObject::destroyed, this, nullptr);
    m_tests = qobject_cast<const TestsTableModel *>(source);
    if (m_tests)
        connect(m_tests, &QObject::destroyed, this, [this] { m_tests = nullptr; });
    QSortFilterProxyModel::setSourceModel(source);
}

// Collects the tests the filtered profile lists itself, since a test need not carry that profile's
// id. Empty when no profile is filtered.
QSet<qint64> TestsFilterProxy::profileTests() const
{
    QSet<qint64> ids;
    if (!m_tests || !m_filter.packageId)
        return ids;
    for (const TestPackageModel &p : m_tests->packages())
        if (p.id == *m_filter.packageId)
            for (const TestModel &t : p.tests)
                ids.insert(t.id);
    return ids;
}

void TestsFilterProxy::setFilter(const Filter &filter)
{
    // Taken before m_filter is overwritten, while profileTests() below needs the new filter
    // already stored. It is asked even for an unchanged filter, because the source's packages may
    // have changed since.
    const bool sameFilter = filter == m_filter;
    if (filter.search != m_filter.search)
        m_searched.setSearch(filter.search);
    m_searchSpansLines = filter.search.contains(QLatin1Char('\n'));
    m_filter = filter;
    QSet<qint64> ids = profileTests();
    // New rows were filtered as they came; only another rule or another profile's tests
    // filter them again.
    if (sameFilter && ids == m_profileTests)
        return;
    m_profileTests = std::move(ids);
    // One layout change rather than a signal per run of rows that came or went: a search
    // over thousands of rows would otherwise send thousands, and the list's page above
    // would lay out its rows again for each.
    invalidate();
}

// Each field is searched on its own, so a search with a line break cannot match the end of one
// field and the start of the next.
bool TestsFilterProxy::holdsSearch(const TestModel &t, const QString &search)
{
    const QString s = searchFolded(search);
    return searchFolded(t.name).contains(s) || searchFolded(t.shortName).contains(s)
           || (t.printHeading && searchFolded(*t.printHeading).contains(s));
}

// Filters that are set must all pass, and an unset one lets everything through. A test without a
// department never passes a department filter. With sample type 5 wanted, a test whose primary
// type is 3 passes when its list is 3 and 5.
bool TestsFilterProxy::passesLists(const TestModel &t, const Filter &f, const QSet<qint64> &profileTestIds)
{
    if (f.departmentId && t.departmentId != f.departmentId)
        return false;
    if (f.packageId && t.testPackageId != f.packageId && !profileTestIds.contains(t.id))
        return false;
    if (f.sampleTypeId && t.sampleTypeId != f.sampleTypeId && !t.sampleTypeIds.contains(*f.sampleTypeId))
        return false;
    return true;
}

bool TestsFilterProxy::accepts(const TestModel &t, const Filter &f, const QSet<qint64> &profileTestIds)
{
    return (f.search.isEmpty() || holdsSearch(t, f.search)) && passesLists(t, f, profileTestIds);
}

bool TestsFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    // A source of another type, or one already destroyed, leaves m_tests null and the rows
    // unfiltered.
    if (!m_tests)
        return true;
    // A keystroke reads each test's search text, kept compact beside the rows, and the
    // test itself only for the filters set: walking thousands of whole tests cost more
    // than the search.
    if (!m_filter.search.isEmpty()) {
        // The prepared text joins its fields with line breaks, so a search holding one could match
        // across two fields there; such a search goes field by field through the test itself.
        const bool held = m_searchSpansLines
                              ? holdsSearch(m_tests->rows().at(sourceRow), m_filter.search)
                              : m_searched.holds(sourceRow, m_tests->rowCount(), {&m_tests->filterTextAt(sourceRow)});
        if (!held)
            return false;
    }
    if (!m_filter.departmentId && !m_filter.packageId && !m_filter.sampleTypeId)
        return true;
    return passesLists(m_tests->rows().at(sourceRow), m_filter, m_profileTests);
}
