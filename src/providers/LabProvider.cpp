/*
 * Holds the test catalogue and the doctors in two Loadables and keeps both in step with the
 * server. The constructor starts fetchInitialData, which takes what the wizard's answer brings,
 * may ask separately for lists still lacking, and merges the result. Doctor writes show their
 * effect at once, then await the server and replace, undo or reload the row by the outcome. They
 * note m_generation before waiting and leave the state alone if reset() has raised it or the
 * object is gone. Filtered lists are worked out afresh on each call.
 */
#include "providers/LabProvider.h"

#include "services/ApiService.h"
#include "services/StorageService.h"
#include "services/UnconfirmedPayments.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QSet>

Q_LOGGING_CATEGORY(lcLab, "quillon.lab")

namespace {

// A list already at hand, in the shape of a request, so that the four results of a load
// are taken by position whether or not each was asked for.
template <typename T>
QCoro::Task<QList<T>> readyList(QList<T> list)
{
    co_return list;
}

// The same for loads that answer with ApiAnswer. A list not asked for counts as an empty success,
// so the matching ask flag must be tested before its result is used.
template <typename T>
QCoro::Task<ApiAnswer<QList<T>>> readyAnswer(QList<T> list)
{
    co_return ApiAnswer<QList<T>>::success(std::move(list));
}

// Rows the laboratory's server gave (or its saved copy), not the built-in stand-ins.
bool hasServerTests(const QList<TestModel> &tests)
{
    // One row that is not built in is enough; an empty list gives false.
    return std::any_of(tests.cbegin(), tests.cend(), [](const TestModel &test) { return !test.isBuiltIn; });
}

// A missing category and an empty one both count as General, so the category filter and the list
// of categories agree on such tests.
QString categoryOf(const TestModel &test)
{
    return test.category && !test.category->isEmpty() ? *test.category : QStringLiteral("General");
}

} // namespace

LabProvider::LabProvider(QObject *parent)
    : QObject(parent)
{
    m_doctors.set({});
    // The task runs up to its first wait within this call, so the doctors must be set before it.
    // Dropping the handle does not stop the load.
    auto load = fetchInitialData();
}

LabProvider::~LabProvider() = default;

// Joins user and laboratory, for example 12@3, or 12@- for a user without a laboratory. With no
// stored user the key is empty.
QString LabProvider::currentSessionKey()
{
    const std::optional<UserModel> user = StorageService::getUser();
    if (!user)
        return QString();
    return QString::number(user->id) + QLatin1Char('@')
           + (user->pathologyId ? QString::number(*user->pathologyId) : QStringLiteral("-"));
}

// Raising the generation makes doctor requests still under way leave the emptied lists alone when
// they return, though their callers still get the outcome. The catalogue load does not look at the
// generation; it relies on its ticket. m_lastProvisionalId is left as it is, so a late answer
// cannot meet a new row with the same provisional id.
void LabProvider::reset()
{
    ++m_generation;
    m_catalogue.reset();
    m_doctors.reset();
    m_doctors.set({});
    m_testPackagesFailed = false;
    m_doctorsFailed = false;
    m_selectedCategory = QStringLiteral("All");
    m_searchQuery.clear();
    m_lastError.reset();
    m_loadedFor.reset();
    Q_EMIT changed();
}

// ---- Catalogue ---------------------------------------------------------------------

QCoro::Task<void> LabProvider::fetchInitialData()
{
    QPointer<LabProvider> self(this);
    const quint64 ticket = m_catalogue.begin();
    // Noted when the load starts, not when it succeeds, so it is set after a failed load too.
    m_loadedFor = currentSessionKey();
    Q_EMIT changed();

    // What this run got from the server; nothing is written until the run ends, and then
    // only by the rule of Loadable: a newer run's fast failure does not cost the lists a
    // slower, older run brings.
    struct Got {
        // An unset optional means that this run brought no such list and the rows held stay. A
        // list that is set but empty is an answer and replaces them.
        std::optional<QList<TestModel>> tests;
        std::optional<QList<TestPackageModel>> packages;
        std::optional<QList<DepartmentModel>> departments;
        std::optional<QList<DoctorModel>> doctors;
    } got;
    ApiAnswer<BookingWizardData> wizard = co_await ApiService::getBookingWizardData();
    if (!self || !m_catalogue.isCurrent(ticket))
        co_return;
    // Two kinds of trouble are kept apart. A failed wizard answer leaves error unset, so the
    // separate requests below may still be made. A good answer that reports something unreadable
    // sets error, which rules those requests out, while the lists it did bring are kept.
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
    bool packagesFailed = !got.packages && (!wizard.ok() || error.has_value());
    // For example, if the wizard's answer fails while doctors are already listed, askDoctors is
    // false, no request corrects this flag, and the rows shown are marked as stale.
    bool doctorsFailed = !got.doctors && (!wizard.ok() || error.has_value());

    // Lists already filled are never asked for again; built-in tests fill nothing.
    const bool askTests = !got.tests && !hasServerTests(m_catalogue.value().tests);
    const bool askPackages = !got.packages && m_catalogue.value().testPackages.isEmpty();
    const bool askDoctors = !got.doctors && doctors().isEmpty();
    const bool askDepartments = !got.departments && m_catalogue.value().departments.isEmpty();
    // A newer run still under way asks for the missing lists itself: this one keeps only
    // what the wizard's answer brought.
    if (!error && (askTests || askPackages || askDoctors || askDepartments) && !m_catalogue.hasNewerRunning(ticket)) {
        // Started together, so they run side by side; awaiting them in turn waits for the
        // slowest. Profiles and doctors come through the loads that tell a failure from an
        // empty list.
        auto tests = askTests ? ApiService::getTests() : readyList(QList<TestModel>());
        auto packages = askPackages ? ApiService::loadTestPackages() : readyAnswer(QList<TestPackageModel>());
        auto doctorList = askDoctors ? ApiService::loadDoctors() : readyAnswer(QList<DoctorModel>());
        auto departments = askDepartments ? ApiService::getDepartments() : readyList(QList<DepartmentModel>());
        QList<TestModel> gotTests = co_await tests;
        ApiAnswer<QList<TestPackageModel>> gotPackageList = co_await packages;
        ApiAnswer<QList<DoctorModel>> gotDoctorList = co_await doctorList;
        QList<DepartmentModel> gotDepartments = co_await departments;
        // The four waits give the same chances for destruction or a reset as the first one, so
        // both tests are repeated before members are used.
        if (!self || !m_catalogue.isCurrent(ticket))
            co_return;
        // getTests returns a plain list that carries no error, so only a list with at least one
        // server row counts as brought. Otherwise got.tests stays unset.
        if (askTests && hasServerTests(gotTests))
            got.tests = std::move(gotTests);
        if (askPackages) {
            packagesFailed = !gotPackageList.ok();
            if (gotPackageList.ok())
                got.packages = gotPackageList.take();
        }
        if (askDoctors) {
            doctorsFailed = !gotDoctorList.ok();
            if (gotDoctorList.ok())
                got.doctors = gotDoctorList.take();
        }
        // An empty plain list may mean a failure as well as no departments, so it does not count
        // as an answer.
        if (askDepartments && !gotDepartments.isEmpty())
            got.departments = std::move(gotDepartments);
    }
    if (error)
        qCDebug(lcLab).noquote() << "LabProvider.fetchInitialData error:" << *error;

    // Copied after the waits, not before them, so a list this run did not bring keeps whatever was
    // put there in the meantime, by syncWithTestsList for instance.
    Catalogue merged = m_catalogue.value();
    if (got.tests)
        merged.tests = std::move(*got.tests);
    if (got.packages)
        merged.testPackages = std::move(*got.packages);
    if (got.departments)
        merged.departments = std::move(*got.departments);
    // Good when the laboratory's own tests came (or the wizard's whole answer did).
    const bool good = hasServerTests(merged.tests) && (got.tests || (wizard.ok() && !error));
    // Tests already held are not enough. If the wizard's answer failed and only packages came from
    // their own request, got.tests is unset and wizard.ok() is false, so the run counts as failed
    // although merged contains server tests.
    if (good) {
        // When finish does not accept the answer the run ends here, before the doctors and the two
        // failure flags are written, so they keep their values.
        if (!m_catalogue.finish(ticket, ApiAnswer<Catalogue>::success(std::move(merged))))
            co_return;
    } else {
        // Shown only when no newer run is under way; what this run did get stays with it.
        // The server's words of the wizard's answer say why, where it gave any.
        const QString why = !wizard.ok() && !wizard.error().isEmpty() ? wizard.error() : kCatalogueNotLoaded;
        if (!m_catalogue.finish(ticket, ApiAnswer<Catalogue>::failure(why)))
            co_return;
        // A failure answer carries no lists, so the merged ones are stored in a step of their own,
        // and only once finish has accepted the failure.
        m_catalogue.set(std::move(merged));
    }
    if (got.doctors)
        m_doctors.set(std::move(*got.doctors));
    // The fallback tests go in only when there is no row at all, so they never replace loaded
    // ones.
    if (m_catalogue.value().tests.isEmpty())
        m_catalogue.edit().tests = ApiService::getFallbackTests();
    m_testPackagesFailed = packagesFailed;
    m_doctorsFailed = doctorsFailed;
    Q_EMIT changed();
}

bool LabProvider::hasLaboratoryTests() const { return hasServerTests(tests()); }

// The given list replaces the tests whole, even when it is empty; the fallback tests are not put
// in here.
void LabProvider::syncWithTestsList(const QList<TestModel> &tests)
{
    m_catalogue.edit().tests = tests;
    Q_EMIT changed();
}

void LabProvider::syncWithPackagesList(const QList<TestPackageModel> &packages)
{
    m_catalogue.edit().testPackages = packages;
    Q_EMIT changed();
}

// A test must pass both filters. The category has to match exactly, case included, while the query
// may occur anywhere in the name or short name in either case: "cb" finds a test with the short
// name "CBC". An empty query lets every test of the category through.
QList<TestModel> LabProvider::filteredTests() const
{
    const QString query = m_searchQuery.toLower();
    const bool allCategories = m_selectedCategory == QLatin1String("All");
    QList<TestModel> result;
    for (const TestModel &test : tests()) {
        if (!allCategories && categoryOf(test) != m_selectedCategory)
            continue;
        if (!query.isEmpty() && !test.name.toLower().contains(query) && !test.shortName.toLower().contains(query))
            continue;
        result.append(test);
    }
    return result;
}

// Categories come in the order in which the tests first show them, after All. They are compared
// with case, as in filteredTests, so each entry selects the tests it was made from.
QStringList LabProvider::availableCategories() const
{
    QStringList categories{QStringLiteral("All")};
    for (const TestModel &test : tests()) {
        const QString category = categoryOf(test);
        if (!categories.contains(category))
            categories.append(category);
    }
    return categories;
}

// Keeps the departments that at least one test belongs to, by id or by name without regard to
// case. If none matches, departments are made from the tests' own labels. Without tests the result
// is empty, whatever departments are loaded.
QList<DepartmentModel> LabProvider::activeDepartments() const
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
    // A single match is enough to end here, so the list never mixes loaded departments with made
    // ones.
    if (!kept.isEmpty())
        return kept;

    // Only a missing department name falls back to the category, and through categoryOf to
    // General. A name that is present but empty is used as it is.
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
        // Without an id in the test, the department is numbered by its place in the list being
        // made: the first gets 1, the third gets 3.
        master.id = test.departmentId.value_or(made.size() + 1);
        master.name = label;
        // Counted over all rows when a label is first met. Tests labelled "Blood" and "blood"
        // share a key, so they make one department with a count of 2, spelled as in the earlier
        // test.
        master.testsCount = std::count_if(rows.cbegin(), rows.cend(),
                                          [&](const TestModel &other) { return labelOf(other).toLower() == key; });
        master.profilesCount = 0;
        made.append(master);
    }
    return made;
}

void LabProvider::setSearchQuery(const QString &text)
{
    m_searchQuery = text;
    Q_EMIT changed();
}

void LabProvider::setCategory(const QString &category)
{
    m_selectedCategory = category;
    Q_EMIT changed();
}

// ---- Doctors -----------------------------------------------------------------------

void LabProvider::reportFailure(const QString &message)
{
    // Stored before the signals go out, so a slot that reads the last error finds this message.
    m_lastError = message;
    Q_EMIT failed(message);
    Q_EMIT changed();
}

// Gives the first row with this id, or -1; a row without an id never matches. The position holds
// only until the rows change, so callers look it up again after a wait.
qsizetype LabProvider::doctorIndex(qint64 id) const
{
    const QList<DoctorModel> &rows = doctors();
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows.at(i).id == id)
            return i;
    return -1;
}

// The error is cleared here and not in reloadDoctors, because the write methods also call that one
// and a good reload must not wipe out the message of a failed payout.
QCoro::Task<void> LabProvider::fetchDoctors()
{
    m_lastError.reset();
    co_await reloadDoctors();
}

QCoro::Task<void> LabProvider::reloadDoctors()
{
    QPointer<LabProvider> self(this);
    const quint64 generation = m_generation;
    const quint64 ticket = m_doctors.begin();
    ApiAnswer<QList<DoctorModel>> answer = co_await ApiService::loadDoctors();
    if (!self || generation != m_generation)
        co_return;
    // Both are read out now because finish takes the answer by move, and they are needed after it.
    const bool ok = answer.ok();
    const QString message = answer.error();
    // A payout not confirmed is settled by the server's figures once they moved.
    if (ok)
        for (const DoctorModel &doctor : answer.value())
            if (doctor.id && *doctor.id > 0)
                UnconfirmedPayments::observe(UnconfirmedPayments::Subject{.doctor = doctor.id}, UnconfirmedPayments::Route::payout,
                                             {doctor.paidCommission, doctor.unpaidCommission});
    // A failed reload keeps the rows shown.
    if (!m_doctors.finish(ticket, std::move(answer)))
        co_return;
    // Reached only when finish accepted the answer, so an outdated load changes neither this flag
    // nor the last error.
    m_doctorsFailed = !ok;
    if (ok)
        Q_EMIT changed();
    else
        reportFailure(message);
}

// Shows the new doctor at once under a provisional id. After the wait the row gives way to the
// server's record, or is taken out with a message if none came back.
QCoro::Task<void> LabProvider::addDoctorDynamically(QString name, QString specialization, QString clinic,
                                                    QString phone, std::optional<QString> email,
                                                    std::optional<QString> image, QString commissionType,
                                                    double commissionValue, std::optional<QString> pickedImagePath)
{
    QPointer<LabProvider> self(this);
    const quint64 generation = m_generation;
    m_lastError.reset();

    // A negative id can never be a server's, so nothing aimed at this row reaches another
    // doctor's record.
    DoctorModel row;
    // The counter only goes down, so each provisional row of this object has its own id: after -2
    // comes -3.
    row.id = --m_lastProvisionalId;
    row.name = name;
    row.specialization = specialization;
    row.clinic = clinic;
    row.phone = phone;
    row.email = email;
    row.image = image;
    row.commissionType = commissionType;
    row.commissionValue = commissionValue;
    row.unpaidCommission = 0;
    row.paidCommission = 0;
    row.bookingsCount = 0;
    // These three figures are fixed here, not given by the caller, and are not part of the body
    // sent below. They show only until the server's record takes the row's place.
    row.rating = 4.9;
    row.experienceYears = 8;
    row.consultationFee = 500;
    const qint64 provisionalId = *row.id;
    m_doctors.edit().prepend(row);
    Q_EMIT changed();

    const std::optional<DoctorModel> created = co_await ApiService::createDoctor(
        ApiService::doctorBody(name, specialization, clinic, phone, email, image, commissionType, commissionValue), pickedImagePath);
    if (!self || generation != m_generation)
        co_return;
    // A reload may have replaced the rows during the wait. The provisional row may then be gone
    // already, in which case removing it by id finds nothing and does no harm.
    QList<DoctorModel> &rows = m_doctors.edit();
    if (!created) {
        rows.removeIf([&](const DoctorModel &d) { return d.id == provisionalId; });
        reportFailure(kDoctorNotAdded);
        co_return;
    }
    // Such a reload may also have brought the new doctor. Rows with the same name and phone, or
    // with the new id, therefore go along with the provisional one; otherwise the doctor would be
    // listed twice.
    rows.removeIf([&](const DoctorModel &d) {
        return d.id == provisionalId || (d.name == name && d.phone == phone) || (created->id && d.id == created->id);
    });
    rows.prepend(*created);
    Q_EMIT changed();
}

QCoro::Task<void> LabProvider::updateDoctorDynamically(qint64 id, QString name, QString specialization,
                                                       QString clinic, QString phone, std::optional<QString> email,
                                                       std::optional<QString> image, QString commissionType,
                                                       double commissionValue, std::optional<QString> pickedImagePath)
{
    QPointer<LabProvider> self(this);
    const quint64 generation = m_generation;
    m_lastError.reset();
    // A provisional row has no record under this id on the server, so the change is refused before
    // anything is shown or sent.
    if (id < 0) {
        reportFailure(kProvisionalDoctor);
        co_return;
    }
    const qsizetype index = doctorIndex(id);
    if (index < 0)
        co_return;

    // A copy, not a reference: the row is overwritten below, and a failure needs the earlier
    // values to put back.
    const DoctorModel before = doctors().at(index);
    DoctorModel local = before;
    local.name = name;
    local.specialization = specialization;
    local.clinic = clinic;
    local.phone = phone;
    local.email = email;
    // Without a new image the row keeps the one it shows, while the request body gets the image
    // argument as it was given.
    local.image = image ? image : before.image;
    local.commissionType = commissionType;
    local.commissionValue = commissionValue;
    m_doctors.edit()[index] = local;
    Q_EMIT changed();

    const std::optional<DoctorModel> updated = co_await ApiService::updateDoctor(
        id, ApiService::doctorBody(name, specialization, clinic, phone, email, image, commissionType, commissionValue), pickedImagePath);
    if (!self || generation != m_generation)
        co_return;
    // Looked up again because rows may have moved or gone during the wait. If the doctor is no
    // longer listed, the server's record is not added.
    const qsizetype now = doctorIndex(id);
    if (updated) {
        if (now >= 0) {
            m_doctors.edit()[now] = *updated;
            Q_EMIT changed();
        }
        co_return;
    }
    // Unsaved changes must not pass for saved ones; a row replaced meanwhile stays.
    if (now >= 0 && doctors().at(now) == local)
        m_doctors.edit()[now] = before;
    reportFailure(kDoctorNotUpdated);
}

// Changes the doctor with the given id, or adds one when there is none, and shows the draft before
// the server answers. Done with a record puts that record in the row, a refusal takes the change
// back, and any other outcome drops a provisional row and reloads the list. The caller gets the
// server's outcome in each case, even if the list was reset meanwhile.
QCoro::Task<WriteOutcome> LabProvider::saveDoctor(std::optional<qint64> id, DoctorDraft draft)
{
    QPointer<LabProvider> self(this);
    const quint64 generation = m_generation;
    m_lastError.reset();
    if (id && *id < 0)
        co_return WriteOutcome::refusedWith(kProvisionalDoctor);

    DoctorModel local;
    std::optional<DoctorModel> before;
    if (id) {
        const qsizetype index = doctorIndex(*id);
        if (index >= 0) {
            before = doctors().at(index);
            local = *before;
        }
        // An id that is not in the list is still sent. before then stays unset, so no row is shown
        // for it and none has to be restored.
        local.id = *id;
    } else {
        local.id = --m_lastProvisionalId;
        local.unpaidCommission = 0;
        local.paidCommission = 0;
        local.bookingsCount = 0;
    }
    local.name = draft.name;
    local.specialization = draft.specialization;
    local.clinic = draft.clinic;
    local.phone = draft.phone;
    local.email = draft.email;
    local.image = draft.image;
    local.commissionType = draft.commissionType;
    local.commissionValue = draft.commissionValue;
    // Holds the given id for a change and the provisional one for an addition, so a single lookup
    // after the wait serves both.
    const qint64 localId = *local.id;
    if (!id)
        m_doctors.edit().prepend(local);
    else if (before)
        m_doctors.edit()[doctorIndex(*id)] = local;
    Q_EMIT changed();

    const ApiService::DoctorWrite write = co_await ApiService::saveDoctor(id, draft);
    if (!self || generation != m_generation)
        co_return write.outcome;
    QList<DoctorModel> &rows = m_doctors.edit();
    const qsizetype now = doctorIndex(localId);
    if (write.outcome.done() && write.doctor) {
        if (!id) {
            rows.removeIf([&](const DoctorModel &d) {
                return d.id == localId || (d.name == draft.name && d.phone == draft.phone)
                    || (write.doctor->id && d.id == write.doctor->id);
            });
            rows.prepend(*write.doctor);
        } else if (now >= 0) {
            rows[now] = *write.doctor;
        }
        Q_EMIT changed();
        co_return write.outcome;
    }
    // A changed row is restored only if it still equals what was put there; one that a reload
    // brought meanwhile is newer and stays.
    if (write.outcome.refused()) {
        // Nothing was saved: the list goes back to what the server holds.
        if (!id)
            rows.removeIf([&](const DoctorModel &d) { return d.id == localId; });
        else if (now >= 0 && before && rows.at(now) == local)
            rows[now] = *before;
        m_lastError = write.outcome.refusalText(id ? kDoctorNotUpdated : kDoctorNotAdded);
        Q_EMIT changed();
        co_return write.outcome;
    }
    // Done without a readable record, or not known: the server's list tells.
    if (!id)
        rows.removeIf([&](const DoctorModel &d) { return d.id == localId; });
    // The provisional row has to be gone before the reload, since a failed reload keeps the rows
    // shown and would leave it standing.
    Q_EMIT changed();
    // reloadDoctors does its own checks after waiting, and only the local outcome is used after
    // it, so self need not be tested again.
    co_await reloadDoctors();
    co_return write.outcome;
}

QCoro::Task<WriteOutcome> LabProvider::removeDoctor(qint64 id)
{
    QPointer<LabProvider> self(this);
    const quint64 generation = m_generation;
    m_lastError.reset();
    if (id < 0)
        co_return WriteOutcome::refusedWith(kProvisionalDoctor);
    // Positions are noted before the removal and in rising order, so putting the rows back in that
    // order restores the list. With rows 1 and 3 of five removed, inserting at 1 and then at 3
    // gives the old order again.
    QList<QPair<qsizetype, DoctorModel>> removed;
    QList<DoctorModel> &rows = m_doctors.edit();
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows.at(i).id == id)
            removed.append({i, rows.at(i)});
    rows.removeIf([&](const DoctorModel &d) { return d.id == id; });
    Q_EMIT changed();

    const WriteOutcome outcome = co_await ApiService::removeDoctor(id);
    // After a done deletion nothing is left to do, as the row went and changed() was emitted
    // before the request.
    if (!self || generation != m_generation || outcome.done())
        co_return outcome;
    if (outcome.refused()) {
        // If a reload has brought the doctor back during the wait, inserting the saved rows would
        // list the doctor twice.
        if (doctorIndex(id) < 0) {
            QList<DoctorModel> &now = m_doctors.edit();
            // The list may have become shorter meanwhile, so a position past its end is cut back:
            // 5 in a list of 3 rows inserts at 3, the end.
            for (const auto &[position, doctor] : removed)
                now.insert(std::min(position, now.size()), doctor);
        }
        m_lastError = outcome.refusalText(kDoctorNotDeleted);
        Q_EMIT changed();
        co_return outcome;
    }
    // It is not known whether the doctor was deleted. The row stays out until a good reload shows
    // what the server holds.
    co_await reloadDoctors();
    co_return outcome;
}

// Shows the payout as made before the server answers, takes that back unless the outcome is done,
// and reloads the doctors either way. An id that is not in the list is still sent, only without an
// estimate.
QCoro::Task<WriteOutcome> LabProvider::payCommission(qint64 id, QString paymentMode, double amount, QString key)
{
    QPointer<LabProvider> self(this);
    const quint64 generation = m_generation;
    m_lastError.reset();
    if (id < 0)
        co_return WriteOutcome::refusedWith(kProvisionalDoctor);
    std::optional<DoctorModel> before;
    std::optional<DoctorModel> estimate;
    if (const qsizetype index = doctorIndex(id); index >= 0) {
        before = doctors().at(index);
        estimate = *before;
        // The unpaid part stops at zero while the paid part grows by the full amount: 300 unpaid
        // and 200 paid with a payout of 500 give 0 and 700.
        estimate->unpaidCommission = std::max(0.0, before->unpaidCommission - amount);
        estimate->paidCommission = before->paidCommission + amount;
        m_doctors.edit()[index] = *estimate;
        Q_EMIT changed();
    }

    const WriteOutcome outcome = co_await ApiService::payDoctorCommission(id, paymentMode, amount, key);
    if (!self || generation != m_generation)
        co_return outcome;
    if (!outcome.done()) {
        // Money not known to be recorded is never shown as paid, even when the reload fails.
        const qsizetype now = doctorIndex(id);
        // before and estimate are filled together, so before can be read whenever estimate is set.
        // A row that differs from the estimate was replaced during the wait and keeps its figures.
        if (now >= 0 && estimate && doctors().at(now) == *estimate)
            m_doctors.edit()[now] = *before;
        m_lastError = outcome.refused() ? outcome.refusalText(kPayoutNotRecorded) : kPayoutNotRecorded;
        Q_EMIT changed();
    }
    // Needed after a done payout too, because the row then shows only the estimate. If this reload
    // fails, its message takes the place of the one set above.
    co_await reloadDoctors();
    co_return outcome;
}

// Doctors without a specialization add no entry, unlike tests without a category, which are listed
// under General.
QStringList LabProvider::availableSpecializations() const
{
    QStringList result{QStringLiteral("All")};
    for (const DoctorModel &doctor : doctors())
        if (!doctor.specialization.isEmpty() && !result.contains(doctor.specialization))
            result.append(doctor.specialization);
    return result;
}
