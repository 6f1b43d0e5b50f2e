/*
 * Holds the catalogue lists and sends the writes that change them, in one of two modes. With a
 * shared state, the lists are copied from it on its change signal and reloads go through it;
 * without one, the lists load here. Writes go to ApiService, and reloadAfter then picks the lists
 * to fetch by the kind of entry. Coroutines that touch the provider after an await hold a QPointer
 * to it, since it may be destroyed while a request is under way.
 */
#include "providers/CatalogDeskProvider.h"

#include "services/ApiService.h"

#include "providers/TestManagementState.h"

#include <QPointer>

// With two ids deleted, one refused as "in use" and what = "profiles", this gives "2 profiles
// deleted. Not deleted: Lipid (in use)." The first sentence is there even when the count is 0; the
// other two appear only when their lists have entries.
QString BulkDeleteReport::text(const QString &what, const std::function<QString(RecordId)> &nameOf) const
{
    QStringList parts;
    parts << QStringLiteral("%1 %2 deleted.").arg(deleted.size()).arg(what);
    if (!refused.isEmpty()) {
        QStringList names;
        // Name and message go in through a single arg call, so a "%2" inside a name is kept as
        // text and not replaced by the message.
        for (const auto &[id, message] : refused)
            names << (message.isEmpty() ? nameOf(id) : QStringLiteral("%1 (%2)").arg(nameOf(id), message));
        parts << QStringLiteral("Not deleted: %1.").arg(names.join(QStringLiteral(", ")));
    }
    if (!unknown.isEmpty()) {
        QStringList names;
        for (const RecordId &id : unknown)
            names << nameOf(id);
        parts << QStringLiteral("No answer for %1: they may have been deleted; the list is reloaded.")
                     .arg(names.join(QStringLiteral(", ")));
    }
    return parts.join(QLatin1Char(' '));
}

CatalogDeskProvider::CatalogDeskProvider(QObject *parent) : QObject(parent) {}

// A null shared state leaves the provider loading its own lists. Otherwise the tests count as
// given, so they are not requested here even if the shared state is destroyed first and m_shared
// turns null.
CatalogDeskProvider::CatalogDeskProvider(TestManagementState *shared, QObject *parent) : QObject(parent), m_shared(shared)
{
    if (!shared)
        return;
    m_testsGiven = true;
    connect(shared, &TestManagementState::changed, this, &CatalogDeskProvider::takeShared);
    // The signal reports later changes only, so what the shared state already holds is copied once
    // by hand.
    takeShared();
}

void CatalogDeskProvider::takeShared()
{
    if (!m_shared)
        return;
    // The lists with the state of their loads, so a view tells a failed load from an
    // empty list; the shared state keeps the last good lists through a failed reload.
    m_profiles = m_shared->packagesLoad();
    m_masters = m_shared->departmentsLoad();
    m_sampleTypes = m_shared->sampleTypesLoad();
    m_calculations = m_shared->calculationsLoad();
    // The built-in examples stand in for a list the server never gave: no formula, count
    // or name is made of them.
    m_tests = TestManagementState::laboratoryTests(m_shared->tests());
    Q_EMIT changed();
}

// Even an empty list counts as given: from here on neither loadAll nor a profile reload requests
// the tests.
void CatalogDeskProvider::setTests(QList<TestModel> tests)
{
    m_tests = TestManagementState::laboratoryTests(tests);
    m_testsGiven = true;
    Q_EMIT changed();
}

template <typename T, typename Load>
QCoro::Task<void> CatalogDeskProvider::runLoad(Loadable<QList<T>> &slot, Load load)
{
    // The ticket ties the answer to this run, so that finish can turn down one that no longer
    // applies. The signal that follows lets views show the load as running.
    const quint64 ticket = slot.begin();
    Q_EMIT changed();
    QPointer<CatalogDeskProvider> self(this);
    auto request = load();
    ApiAnswer<QList<T>> answer = co_await std::move(request);
    // The order of the two tests matters: slot is a member of the provider and must not be touched
    // once self is null.
    if (!self || !slot.finish(ticket, std::move(answer)))
        co_return;
    // The handler takes profiles only, so this branch must not be compiled for the other row
    // types. After a failed load the slot's value is not a fresh list, and the handler is not
    // called.
    if constexpr (std::is_same_v<T, TestPackageModel>) {
        if (m_profilesSeen && slot.status() != LoadStatus::failed)
            m_profilesSeen(slot.value());
    }
    Q_EMIT changed();
}

QCoro::Task<void> CatalogDeskProvider::loadProfiles()
{
    co_await runLoad(m_profiles, [] { return ApiService::loadTestPackages(); });
}
QCoro::Task<void> CatalogDeskProvider::loadMasters()
{
    co_await runLoad(m_masters, [] { return ApiService::loadDepartments(); });
}
QCoro::Task<void> CatalogDeskProvider::loadSampleTypes()
{
    co_await runLoad(m_sampleTypes, [] { return ApiService::loadSampleTypes(); });
}
QCoro::Task<void> CatalogDeskProvider::loadCalculations()
{
    co_await runLoad(m_calculations, [] { return ApiService::loadCalculations(); });
}

// The tests are a plain list without load state, so they bypass runLoad.
QCoro::Task<void> CatalogDeskProvider::loadTests()
{
    QPointer<CatalogDeskProvider> self(this);
    QList<TestModel> tests = co_await ApiService::getTests();
    if (!self)
        co_return;
    m_tests = TestManagementState::laboratoryTests(tests);
    Q_EMIT changed();
}

QCoro::Task<void> CatalogDeskProvider::loadAll()
{
    if (m_shared) {
        co_await m_shared->loadAll();
        co_return;
    }
    // QCoro tasks start running when called, so these requests are under way together before the
    // first await; the wait is about that of the slowest, not the sum.
    auto profiles = loadProfiles();
    auto masters = loadMasters();
    auto types = loadSampleTypes();
    auto calculations = loadCalculations();
    if (!m_testsGiven)
        co_await loadTests();
    co_await std::move(profiles);
    co_await std::move(masters);
    co_await std::move(types);
    co_await std::move(calculations);
}

void CatalogDeskProvider::reload(Entry entry) { reloadAfter(entry); }

// Starts the loads without awaiting them: a QCoro task runs on after its local object is gone, so
// the lists arrive after this returns. In shared mode they come back through takeShared.
void CatalogDeskProvider::reloadAfter(Entry entry)
{
    if (m_shared) {
        switch (entry) {
        case Entry::TestProfile: {
            auto profiles = m_shared->fetchPackages();
            auto tests = m_shared->fetchTests();
            auto masters = m_shared->fetchDepartments();
            break;
        }
        case Entry::TestMaster: {
            auto masters = m_shared->fetchDepartments();
            break;
        }
        case Entry::SampleType: {
            auto types = m_shared->fetchSampleTypes();
            break;
        }
        case Entry::Calculation: {
            auto calculations = m_shared->fetchCalculations();
            break;
        }
        }
        return;
    }
    switch (entry) {
    case Entry::TestProfile: {
        auto load = loadProfiles();
        if (!m_testsGiven) {
            auto tests = loadTests();
        }
        // A profile's master counts it.
        auto masters = loadMasters();
        break;
    }
    case Entry::TestMaster: {
        auto load = loadMasters();
        break;
    }
    case Entry::SampleType: {
        auto load = loadSampleTypes();
        break;
    }
    case Entry::Calculation: {
        auto load = loadCalculations();
        break;
    }
    }
}

// The write is already started when it is passed in. An outcome that is neither done nor refused
// also reloads, as the server may have made the change. The caller gets the outcome without
// waiting for the new lists.
QCoro::Task<WriteOutcome> CatalogDeskProvider::reloadingAfter(Entry entry, QCoro::Task<WriteOutcome> write)
{
    QPointer<CatalogDeskProvider> self(this);
    const WriteOutcome outcome = co_await std::move(write);
    if (self && !outcome.refused())
        self->reloadAfter(entry);
    co_return outcome;
}

QCoro::Task<WriteOutcome> CatalogDeskProvider::save(MasterDraft draft)
{
    return reloadingAfter(Entry::TestMaster, ApiService::saveEntry(draft));
}

QCoro::Task<WriteOutcome> CatalogDeskProvider::save(SampleTypeDraft draft)
{
    return reloadingAfter(Entry::SampleType, ApiService::saveEntry(draft));
}

QCoro::Task<WriteOutcome> CatalogDeskProvider::save(ProfileDraft draft)
{
    return reloadingAfter(Entry::TestProfile, ApiService::saveEntry(draft));
}

QCoro::Task<WriteOutcome> CatalogDeskProvider::save(CalculationDraft draft)
{
    return reloadingAfter(Entry::Calculation, ApiService::saveEntry(draft));
}

QCoro::Task<WriteOutcome> CatalogDeskProvider::remove(Entry entry, RecordId id)
{
    return reloadingAfter(entry, ApiService::removeEntry(entry, id));
}

QCoro::Task<BulkDeleteReport> CatalogDeskProvider::removeMany(Entry entry, QList<RecordId> ids)
{
    QPointer<CatalogDeskProvider> self(this);
    BulkDeleteReport report;
    // The loop uses only locals, so the remaining deletes are still sent if the provider is
    // destroyed midway; only the reload needs it.
    for (const RecordId &id : ids) {
        const WriteOutcome outcome = co_await ApiService::removeEntry(entry, id);
        if (outcome.done())
            report.deleted << id;
        else if (outcome.refused())
            report.refused.append({id, outcome.message});
        else
            report.unknown << id;
    }
    // One reload serves the whole batch. If every id was refused, or none was given, nothing
    // changed and none is made.
    if (self && (!report.deleted.isEmpty() || !report.unknown.isEmpty()))
        self->reloadAfter(entry);
    co_return report;
}

QCoro::Task<WriteOutcome> CatalogDeskProvider::flipCalculation(RecordId id)
{
    // Does not use reloadingAfter, which would skip the reload on a refusal.
    QPointer<CatalogDeskProvider> self(this);
    const WriteOutcome outcome = co_await ApiService::flipCalculation(id);
    // The switch shows the stored state: the reload says where it stands whatever came back.
    if (self)
        self->reloadAfter(Entry::Calculation);
    co_return outcome;
}

QCoro::Task<WriteOutcome> CatalogDeskProvider::storeTestOrder(RecordId profileId, QList<RecordId> testIds)
{
    return reloadingAfter(Entry::TestProfile, ApiService::storeTestOrder(profileId, std::move(testIds)));
}

QCoro::Task<WriteOutcome> CatalogDeskProvider::storeProfileOrder(RecordId masterId, QList<RecordId> profileIds)
{
    return reloadingAfter(Entry::TestMaster, ApiService::storeProfileOrder(masterId, std::move(profileIds)));
}

// A row with an empty name is treated like a missing one: id 12 then reads "#12". An entry that a
// reload has dropped from its list is named that way too.
QString CatalogDeskProvider::nameOf(Entry entry, RecordId id) const
{
    const auto find = [id](const auto &list) -> QString {
        for (const auto &row : list)
            if (row.id == id.value())
                return row.name;
        return QString();
    };
    QString name;
    switch (entry) {
    case Entry::TestProfile:
        name = find(m_profiles.value());
        break;
    case Entry::TestMaster:
        name = find(m_masters.value());
        break;
    case Entry::SampleType:
        name = find(m_sampleTypes.value());
        break;
    case Entry::Calculation:
        name = find(m_calculations.value());
        break;
    }
    return name.isEmpty() ? QStringLiteral("#") + id.text() : name;
}
