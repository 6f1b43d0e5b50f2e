#include "providers/CatalogueProvider.h"

#include "providers/DoctorsProvider.h"

#include "services/ApiService.h"
#include "services/StorageService.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QSet>

Q_LOGGING_CATEGORY(lcCatalogue, "quillon.catalogue")

namespace {

// A list already at hand, in the shape of a request, so that the four results of a load
// are taken by position whether or not each was asked for.
template <typename T>
QCoro::Task<QList<T>> readyList(QList<T> list)
{
    co_return list;
}

QCoro::Task<ApiService::TestsFetch> readyTests()
{
    co_return ApiService::TestsFetch{};
}

template <typename T>
QCoro::Task<ApiAnswer<QList<T>>> readyAnswer(QList<T> list)
{
    co_return ApiAnswer<QList<T>>::success(std::move(list));
}

// Rows the laboratory's server gave (or its saved copy), not the built-in stand-ins.
bool hasServerTests(const QList<TestModel> &tests)
{
    return std::any_of(tests.cbegin(), tests.cend(), [](const TestModel &test) { return !test.isBuiltIn; });
}

QString categoryOf(const TestModel &test)
{
    return test.category && !test.category->isEmpty() ? *test.category : QStringLiteral("General");
}

} // namespace

CatalogueProvider::CatalogueProvider(DoctorsProvider &doctors, QObject *parent)
    : QObject(parent)
    , m_doctors(&doctors)
{
    auto load = fetchInitialData();
}

CatalogueProvider::~CatalogueProvider() = default;

QString CatalogueProvider::currentSessionKey()
{
    const std::optional<UserModel> user = StorageService::getUser();
    if (!user)
        return QString();
    return QString::number(user->id) + QLatin1Char('@')
           + (user->pathologyId ? QString::number(*user->pathologyId) : QStringLiteral("-"));
}

void CatalogueProvider::reset()
{
    m_catalogue.reset();
    m_packages.reset();
    m_loadedFor.reset();
    Q_EMIT changed();
}

// ---- Catalogue ---------------------------------------------------------------------

QCoro::Task<void> CatalogueProvider::fetchInitialData()
{
    QPointer<CatalogueProvider> self(this);
    const quint64 ticket = m_catalogue.begin();
    const quint64 packagesTicket = m_packages.begin();
    const std::optional<quint64> doctorsTicket = m_doctors ? std::optional(m_doctors->catalogueLoadStarted()) : std::nullopt;
    m_loadedFor = currentSessionKey();
    Q_EMIT changed();

    // What this run got from the server; nothing is written until the run ends, and then
    // only by the rule of Loadable: a newer run's fast failure does not cost the lists a
    // slower, older run brings.
    struct Got {
        std::optional<QList<TestModel>> tests;
        std::optional<QList<TestPackageModel>> packages;
        std::optional<QList<DepartmentModel>> departments;
        std::optional<QList<DoctorModel>> doctors;
        // The tests are the copy kept on this computer: the load failed all the same.
        bool storedTests = false;
    } got;
    ApiAnswer<BookingWizardData> wizard = co_await ApiService::getBookingWizardData();
    if (!self || !m_catalogue.isCurrent(ticket))
        co_return;
    std::optional<QString> error;
    if (wizard.ok()) {
        BookingWizardData &data = wizard.value();
        got.tests = std::move(data.tests);
        got.packages = std::move(data.testPackages);
        got.departments = std::move(data.departments);
        got.doctors = std::move(data.doctors);
        error = data.unreadable;
    }
    // A list neither the wizard's answer nor its own request brought is stale (or missing)
    // when the wizard's answer failed; its own request, where made, decides below.
    // Why, in the server's words where it gave any.
    const QString wizardWhy = !wizard.ok() ? wizard.error() : error.value_or(QString());
    bool packagesFailed = !got.packages && (!wizard.ok() || error.has_value());
    bool doctorsFailed = !got.doctors && (!wizard.ok() || error.has_value());
    QString packagesWhy = wizardWhy;
    QString doctorsWhy = wizardWhy;

    // Lists already filled are never asked for again; built-in tests fill nothing.
    const bool askTests = !got.tests && !hasServerTests(m_catalogue.value().tests);
    const bool askPackages = !got.packages && m_packages.value().isEmpty();
    const bool askDoctors = !got.doctors && m_doctors && m_doctors->doctors().isEmpty();
    const bool askDepartments = !got.departments && m_catalogue.value().departments.isEmpty();
    // A newer run still under way asks for the missing lists itself: this one keeps only
    // what the wizard's answer brought.
    if (!error && (askTests || askPackages || askDoctors || askDepartments) && !m_catalogue.hasNewerRunning(ticket)) {
        // Started together, so they run side by side; awaiting them in turn waits for the
        // slowest. Profiles and doctors come through the loads that tell a failure from an
        // empty list.
        auto tests = askTests ? ApiService::fetchTests() : readyTests();
        auto packages = askPackages ? ApiService::loadTestPackages() : readyAnswer(QList<TestPackageModel>());
        auto doctorList = askDoctors ? ApiService::loadDoctors() : readyAnswer(QList<DoctorModel>());
        auto departments = askDepartments ? ApiService::getDepartments() : readyList(QList<DepartmentModel>());
        ApiService::TestsFetch gotTests = co_await tests;
        ApiAnswer<QList<TestPackageModel>> gotPackageList = co_await packages;
        ApiAnswer<QList<DoctorModel>> gotDoctorList = co_await doctorList;
        QList<DepartmentModel> gotDepartments = co_await departments;
        if (!self || !m_catalogue.isCurrent(ticket))
            co_return;
        if (askTests && hasServerTests(gotTests.tests)) {
            got.storedTests = !gotTests.fromServer;
            got.tests = std::move(gotTests.tests);
        }
        if (askPackages) {
            packagesFailed = !gotPackageList.ok();
            if (gotPackageList.ok())
                got.packages = gotPackageList.take();
            else
                packagesWhy = gotPackageList.error();
        }
        if (askDoctors) {
            doctorsFailed = !gotDoctorList.ok();
            if (gotDoctorList.ok())
                got.doctors = gotDoctorList.take();
            else
                doctorsWhy = gotDoctorList.error();
        }
        if (askDepartments && !gotDepartments.isEmpty())
            got.departments = std::move(gotDepartments);
    }
    if (error)
        qCDebug(lcCatalogue).noquote() << "CatalogueProvider.fetchInitialData error:" << *error;

    Catalogue merged = m_catalogue.value();
    if (got.tests)
        merged.tests = std::move(*got.tests);
    if (got.departments)
        merged.departments = std::move(*got.departments);
    // Good when the laboratory's own tests came from the server (or the wizard's whole
    // answer did). The copy kept on this computer is offered, under the failure.
    const bool good = hasServerTests(merged.tests) && ((got.tests && !got.storedTests) || (wizard.ok() && !error));
    if (good) {
        if (!m_catalogue.finish(ticket, ApiAnswer<Catalogue>::success(std::move(merged))))
            co_return;
    } else {
        // Shown only when no newer run is under way; what this run did get stays with it.
        // The server's words of the wizard's answer say why, where it gave any.
        const QString why = !wizard.ok() && !wizard.error().isEmpty() ? wizard.error() : kCatalogueNotLoaded;
        if (!m_catalogue.finish(ticket, ApiAnswer<Catalogue>::failure(why)))
            co_return;
        holdCatalogue(std::move(merged));
    }
    if (m_catalogue.value().tests.isEmpty())
        m_catalogue.edit().tests = ApiService::getFallbackTests();
    // Profiles not brought and not failed (not asked for again) are the ones shown.
    if (packagesFailed)
        m_packages.finish(packagesTicket, ApiAnswer<QList<TestPackageModel>>::failure(packagesWhy.isEmpty() ? kPackagesNotLoaded : packagesWhy));
    else
        m_packages.finish(packagesTicket, ApiAnswer<QList<TestPackageModel>>::success(got.packages ? std::move(*got.packages) : m_packages.value()));
    if (m_doctors && doctorsTicket)
        m_doctors->takeCatalogueLoad(*doctorsTicket, std::move(got.doctors),
                                     doctorsFailed ? std::optional(doctorsWhy.isEmpty() ? ApiService::kDoctorsNotLoaded : doctorsWhy)
                                                   : std::nullopt);
    Q_EMIT changed();
}

bool CatalogueProvider::hasLaboratoryTests() const { return hasServerTests(tests()); }

bool CatalogueProvider::Catalogue::isEmpty() const { return !hasServerTests(tests); }

void CatalogueProvider::holdCatalogue(Catalogue catalogue)
{
    if (catalogue.isEmpty())
        m_catalogue.edit() = std::move(catalogue);
    else
        m_catalogue.set(std::move(catalogue));
}

void CatalogueProvider::syncWithTestsList(const QList<TestModel> &tests)
{
    Catalogue synced = m_catalogue.value();
    synced.tests = tests;
    holdCatalogue(std::move(synced));
    Q_EMIT changed();
}

void CatalogueProvider::syncWithPackagesList(const QList<TestPackageModel> &packages)
{
    m_packages.set(packages);
    Q_EMIT changed();
}

QList<TestModel> CatalogueProvider::filteredTests(const QString &category, const QString &search) const
{
    const QString query = search.toLower();
    const bool allCategories = category == QLatin1String("All");
    QList<TestModel> result;
    for (const TestModel &test : tests()) {
        if (!allCategories && categoryOf(test) != category)
            continue;
        if (!query.isEmpty() && !test.name.toLower().contains(query) && !test.shortName.toLower().contains(query))
            continue;
        result.append(test);
    }
    return result;
}

QStringList CatalogueProvider::availableCategories() const
{
    QStringList categories{QStringLiteral("All")};
    for (const TestModel &test : tests()) {
        const QString category = categoryOf(test);
        if (!categories.contains(category))
            categories.append(category);
    }
    return categories;
}

QList<DepartmentModel> CatalogueProvider::activeDepartments() const
{
    const QList<TestModel> &rows = tests();
    if (rows.isEmpty())
        return {};
    QList<DepartmentModel> kept;
    for (const DepartmentModel &master : departments()) {
        const QString name = master.name.toLower();
        const bool used = std::any_of(rows.cbegin(), rows.cend(), [&](const TestModel &test) {
            return (test.departmentId && *test.departmentId == master.id)
                   || (test.departmentName && test.departmentName->toLower() == name);
        });
        if (used)
            kept.append(master);
    }
    if (!kept.isEmpty())
        return kept;

    const auto labelOf = [](const TestModel &test) {
        if (test.departmentName)
            return *test.departmentName;
        return categoryOf(test);
    };
    QList<DepartmentModel> made;
    QSet<QString> seen;
    for (const TestModel &test : tests()) {
        const QString label = labelOf(test);
        const QString key = label.toLower();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        DepartmentModel master;
        master.id = test.departmentId.value_or(made.size() + 1);
        master.name = label;
        master.testsCount = std::count_if(rows.cbegin(), rows.cend(),
                                          [&](const TestModel &other) { return labelOf(other).toLower() == key; });
        master.profilesCount = 0;
        made.append(master);
    }
    return made;
}
