/*
 * Fills the catalogue lists from ApiService and sends the writes that change tests, keeping the
 * page's views and the application's CatalogueProvider in step. A fetch takes a ticket from its
 * list, awaits the answer and hands both to finish(), which says whether the answer was taken.
 * Writes return their outcome to the caller and, unless refused, start fetchTests() again, so the
 * list shown comes from the server and not from a local edit. Each coroutine that touches members
 * after a wait first checks through a QPointer that the object still lives.
 */
#include "providers/TestManagementState.h"

#include "providers/CatalogueProvider.h"
#include "models/TestsTableModel.h"
#include "services/ApiService.h"

#include <QHash>
#include <QSet>
#include <algorithm>

TestManagementState::TestManagementState(CatalogueProvider *catalogue, QObject *parent)
    : QObject(parent)
    , m_catalogue(catalogue)
{
}

TestManagementState::~TestManagementState() = default;

void TestManagementState::setLoading(bool loading)
{
    // Views are signalled only on a real change of the flag, so setting it twice costs no redraw.
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT changed();
}

void TestManagementState::setTestsForTesting(QList<TestModel> tests)
{
    m_tests.set(std::move(tests));
    Q_EMIT testsChanged();
    Q_EMIT changed();
}

QCoro::Task<void> TestManagementState::loadAll()
{
    QPointer<TestManagementState> self(this);
    setLoading(true);
    // Started together; each answers into its own list.
    auto tests = fetchTests();
    auto packages = fetchPackages();
    auto sampleTypes = fetchSampleTypes();
    auto calculations = fetchCalculations();
    auto departments = fetchDepartments();
    // The five requests are already running, so these awaits only collect them: the wait is about
    // as long as the slowest one, not the sum. The order of the awaits does not matter.
    co_await std::move(tests);
    co_await std::move(packages);
    co_await std::move(sampleTypes);
    co_await std::move(calculations);
    co_await std::move(departments);
    if (self)
        setLoading(false);
}

QCoro::Task<void> TestManagementState::fetchTests()
{
    QPointer<TestManagementState> self(this);
    // Copied because the user may change the filters while the request is out: whether the answer
    // is the full list depends on the filters it was asked with. The profile filter is left out of
    // `unfiltered` because it is never sent and so cannot narrow the answer.
    const TestsView asked = testsView;
    const bool unfiltered = asked.search.isEmpty() && !asked.departmentFilter && !asked.sampleTypeFilter;
    const quint64 ticket = m_tests.begin();
    auto loading = ApiService::loadTestsList(asked.search, asked.departmentFilter, asked.sampleTypeFilter);
    ApiAnswer<QList<TestModel>> answer = co_await std::move(loading);
    if (!self)
        co_return;
    // Read before the answer is moved into finish() below.
    const bool good = answer.ok();
    const bool applied = m_tests.finish(ticket, std::move(answer));
    // Something to show when the server never gave a list; a list once shown stays.
    if (!good && !m_tests.hasValue())
        m_tests.set(ApiService::getFallbackTests());
    // A narrowed answer handed on would make the rest of the application lose the tests it leaves
    // out, and one that finish() did not take is not what m_tests holds.
    if (good && applied && unfiltered && m_catalogue)
        m_catalogue->syncWithTestsList(m_tests.value());
    Q_EMIT testsChanged();
    Q_EMIT changed();
}

// The shared course of the fetches that need nothing after their list is filled. `list` refers to
// a member of this object, so the check of `self` must come before finish(): once the object is
// gone the reference dangles.
template <typename T, typename Load>
QCoro::Task<void> TestManagementState::fetchInto(Loadable<QList<T>> &list, Load load)
{
    QPointer<TestManagementState> self(this);
    const quint64 ticket = list.begin();
    auto loading = load();
    ApiAnswer<QList<T>> answer = co_await std::move(loading);
    if (!self)
        co_return;
    if (list.finish(ticket, std::move(answer)))
        Q_EMIT changed();
}

QCoro::Task<void> TestManagementState::fetchPackages()
{
    QPointer<TestManagementState> self(this);
    const quint64 ticket = m_packages.begin();
    auto loading = ApiService::loadTestPackages();
    ApiAnswer<QList<TestPackageModel>> answer = co_await std::move(loading);
    if (!self)
        co_return;
    const bool good = answer.ok();
    if (!m_packages.finish(ticket, std::move(answer)))
        co_return;
    // Only a good answer is passed on; a failure that finish() accepts still reaches the signal
    // below, so views can show the error.
    if (good && m_catalogue)
        m_catalogue->syncWithPackagesList(m_packages.value());
    Q_EMIT changed();
}

QCoro::Task<void> TestManagementState::fetchSampleTypes()
{
    co_await fetchInto(m_sampleTypes, [] { return ApiService::loadSampleTypes(); });
}

QCoro::Task<void> TestManagementState::fetchCalculations()
{
    co_await fetchInto(m_calculations, [] { return ApiService::loadCalculations(); });
}

QCoro::Task<void> TestManagementState::fetchDepartments()
{
    co_await fetchInto(m_departments, [] { return ApiService::loadDepartments(); });
}

QCoro::Task<ApiService::MasterPullAnswer> TestManagementState::pullFromMaster()
{
    QPointer<TestManagementState> self(this);
    setLoading(true);
    auto pulling = ApiService::pullMasterCatalogue();
    ApiService::MasterPullAnswer answer = co_await std::move(pulling);
    if (!self)
        co_return answer;
    // Ends the pull's own loading state, which a refused pull needs as well; loadAll() raises the
    // flag again for its reload.
    setLoading(false);
    // A pull whose answer was lost may still have changed the catalogue: reload then too.
    if (!answer.outcome.refused()) {
        auto reload = loadAll();
        co_await std::move(reload);
    }
    co_return answer;
}

bool TestManagementState::showsBuiltInTests() const
{
    const QList<TestModel> &shown = m_tests.value();
    // all_of is true for an empty list, so without the first test an empty catalogue would count
    // as built-in examples.
    return !shown.isEmpty() && std::all_of(shown.cbegin(), shown.cend(), [](const TestModel &t) { return t.isBuiltIn; });
}

QList<TestModel> TestManagementState::laboratoryTests(const QList<TestModel> &tests)
{
    // With no example among them the same list is returned, which Qt shares instead of copying its
    // rows.
    if (std::none_of(tests.cbegin(), tests.cend(), [](const TestModel &t) { return t.isBuiltIn; }))
        return tests;
    QList<TestModel> own;
    for (const TestModel &t : tests)
        if (!t.isBuiltIn)
            own.append(t);
    return own;
}

QList<TestModel> TestManagementState::selectedShownTests() const
{
    const TestsView &v = testsView;
    const TestsFilterProxy::Filter filter{v.search, v.departmentFilter, v.packageFilter, v.sampleTypeFilter};
    // Stays empty without a profile filter, and also when the filtered id is not among the loaded
    // packages.
    QSet<qint64> profileTests;
    if (v.packageFilter)
        for (const TestPackageModel &p : packages())
            if (p.id == *v.packageFilter)
                for (const TestModel &t : p.tests)
                    profileTests.insert(t.id);
    // The pointers lead into the list held by m_tests, which nothing changes before the picked
    // tests are copied out below.
    QHash<qint64, const TestModel *> shown;
    for (const TestModel &t : tests())
        if (TestsFilterProxy::accepts(t, filter, profileTests))
            shown.insert(t.id, &t);
    // Walking the selection, not the table, gives the order of selecting: with 7, 3 and 9 selected
    // and 9 filtered out, the result is test 7, then test 3. An id missing from the hash yields a
    // null pointer and is skipped.
    QList<TestModel> picked;
    for (qint64 id : v.selectedIds)
        if (const TestModel *t = shown.value(id))
            picked.append(*t);
    return picked;
}

void TestManagementState::reloadAfter(const WriteOutcome &outcome)
{
    // Started and not awaited, so callers get their outcome before the renewed list has arrived.
    if (!outcome.refused())
        auto reload = fetchTests();
}

QCoro::Task<TestManagementState::BulkDeleteResult> TestManagementState::deleteTests(QList<TestModel> tests)
{
    QPointer<TestManagementState> self(this);
    BulkDeleteResult result;
    // Each test ends in one of three places. Of four tests, one built-in, one deleted, one refused
    // by the server and one whose answer was lost, the result is deleted 1, two entries in refused
    // and one name in unknown.
    for (const TestModel &test : tests) {
        if (test.isBuiltIn) {
            result.refused.append(test.name + QStringLiteral(": ") + kBuiltInRefusal);
            continue;
        }
        // Never sent: the delete would name no test, or another one.
        const std::optional<RecordId> id = test.recordId();
        if (!id) {
            result.refused.append(test.name + QStringLiteral(": ") + TestsTableModel::noIdReason());
            continue;
        }
        auto deleting = ApiService::removeTest(*id);
        const WriteOutcome outcome = co_await std::move(deleting);
        if (outcome.done())
            ++result.deleted;
        else if (outcome.refused())
            result.refused.append(test.name + QStringLiteral(": ") + outcome.refusalText(QStringLiteral("refused")));
        else
            result.unknown.append(test.name);
    }
    // Checked only after the loop, which uses no member of the object: the remaining deletes go
    // on, and the result is still returned, when the page closes midway.
    if (!self)
        co_return result;
    // Emptied before changed() is emitted, so views redraw without ids that may be gone.
    testsView.selectedIds.clear();
    auto reload = fetchTests();
    Q_EMIT changed();
    co_return result;
}

QCoro::Task<WriteOutcome> TestManagementState::deleteTest(RecordId id)
{
    // The examples' ids belong to the laboratory's real tests on the server.
    if (showsBuiltInTests())
        co_return WriteOutcome::refusedWith(kBuiltInRefusal);
    QPointer<TestManagementState> self(this);
    auto deleting = ApiService::removeTest(id);
    const WriteOutcome outcome = co_await std::move(deleting);
    if (self)
        reloadAfter(outcome);
    co_return outcome;
}

QCoro::Task<WriteOutcome> TestManagementState::saveTest(TestEditorDraft draft)
{
    // Only a draft with an editedId is held back, since its id would come from an example; a new
    // test can be saved while the examples are shown.
    if (draft.editedId && showsBuiltInTests())
        co_return WriteOutcome::refusedWith(kBuiltInRefusal);
    QPointer<TestManagementState> self(this);
    auto saving = ApiService::saveTest(std::move(draft));
    const WriteOutcome outcome = co_await std::move(saving);
    if (self)
        reloadAfter(outcome);
    co_return outcome;
}

QCoro::Task<WriteOutcome> TestManagementState::importRows(QList<TestCatalogCsv::ImportRow> rows)
{
    QPointer<TestManagementState> self(this);
    auto importing = ApiService::importTestRows(std::move(rows));
    const WriteOutcome outcome = co_await std::move(importing);
    if (self)
        reloadAfter(outcome);
    co_return outcome;
}

// Bytes and name are taken by value, so they stay in the coroutine's frame until the upload has
// been answered.
QCoro::Task<WriteOutcome> TestManagementState::uploadSpreadsheet(QByteArray bytes, QString fileName)
{
    QPointer<TestManagementState> self(this);
    auto uploading = ApiService::uploadTestsSpreadsheet(bytes, fileName);
    const WriteOutcome outcome = co_await std::move(uploading);
    if (self)
        reloadAfter(outcome);
    co_return outcome;
}
