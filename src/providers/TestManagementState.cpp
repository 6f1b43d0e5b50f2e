#include "providers/TestManagementState.h"

#include "providers/LabProvider.h"
#include "services/api/ApiCatalogCalls.h"

TestManagementState::TestManagementState(LabProvider *labs, QObject *parent)
    : QObject(parent)
    , m_labs(labs)
{
}

TestManagementState::~TestManagementState() = default;

void TestManagementState::setLoading(bool loading)
{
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
    const TestsView asked = testsView;
    const bool unfiltered = asked.search.isEmpty() && !asked.departmentFilter && !asked.sampleTypeFilter;
    const quint64 ticket = m_tests.begin();
    auto loading = ApiCatalogCalls::loadTestsList(asked.search, asked.departmentFilter, asked.sampleTypeFilter);
    ApiAnswer<QList<TestModel>> answer = co_await std::move(loading);
    if (!self)
        co_return;
    const bool good = answer.ok();
    const bool applied = m_tests.finish(ticket, std::move(answer));
    // Something to show when the server never gave a list; a list once shown stays.
    if (!good && !m_tests.hasValue())
        m_tests.set(ApiCatalogCalls::getFallbackTests());
    if (good && applied && unfiltered && m_labs)
        m_labs->syncWithTestsList(m_tests.value());
    Q_EMIT testsChanged();
    Q_EMIT changed();
}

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
    auto loading = ApiCatalogCalls::loadTestPackages();
    ApiAnswer<QList<TestPackageModel>> answer = co_await std::move(loading);
    if (!self)
        co_return;
    const bool good = answer.ok();
    if (!m_packages.finish(ticket, std::move(answer)))
        co_return;
    if (good && m_labs)
        m_labs->syncWithPackagesList(m_packages.value());
    Q_EMIT changed();
}

QCoro::Task<void> TestManagementState::fetchSampleTypes()
{
    co_await fetchInto(m_sampleTypes, [] { return ApiCatalogCalls::loadSampleTypes(); });
}

QCoro::Task<void> TestManagementState::fetchCalculations()
{
    co_await fetchInto(m_calculations, [] { return ApiCatalogCalls::loadCalculations(); });
}

QCoro::Task<void> TestManagementState::fetchDepartments()
{
    co_await fetchInto(m_departments, [] { return ApiCatalogCalls::loadDepartments(); });
}

QCoro::Task<WriteOutcome> TestManagementState::pullFromMaster()
{
    QPointer<TestManagementState> self(this);
    setLoading(true);
    auto pulling = ApiCatalogCalls::pullMasterCatalogue();
    WriteOutcome outcome = co_await std::move(pulling);
    if (!self)
        co_return outcome;
    setLoading(false);
    // A pull whose answer was lost may still have changed the catalogue: reload then too.
    if (!outcome.refused()) {
        auto reload = loadAll();
        co_await std::move(reload);
    }
    co_return outcome;
}
