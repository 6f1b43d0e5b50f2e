/*
 * Shows the patient list the server gives, falls back on a copy on disk, and adds bookings made
 * here. Loads run through the tickets of `m_patients`, so overlapping answers settle by Loadable's
 * rules. Edits and deletions share `changeOnServer`, which sends the change and then reloads
 * instead of altering rows itself. After a `co_await` the object may be gone or reset, so the code
 * checks `self` and then the ticket or generation before it touches members. Listeners learn of
 * new state through `changed()`.
 */
#include "providers/PatientsProvider.h"

#include "models/RecordId.h"
#include "providers/CatalogueProvider.h"
#include "services/ApiService.h"
#include "services/StorageService.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcPatients, "quillon.patients")

namespace {

// Reduces a phone to its ASCII digits so that spacing and punctuation don't matter: "0300-12 34"
// and "03001234" compare equal. A country prefix still counts, so "+92 300" gives "92300", which
// differs from "0300".
QString digitsOf(const QString &phone)
{
    QString digits;
    for (const QChar c : phone.trimmed())
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    return digits;
}

QString cacheKey()
{
    const std::optional<UserModel> user = StorageService::getUser();
    return StorageService::patientsCacheKey(user ? user->pathologyId : std::nullopt);
}

} // namespace

PatientsProvider::PatientsProvider(QObject *parent)
    : QObject(parent)
{
    // QCoro starts a task at once, and dropping the handle does not cancel it, so the load goes on
    // after the constructor returns.
    auto load = fetchPatients();
}

PatientsProvider::~PatientsProvider() = default;

void PatientsProvider::reset()
{
    // Two guards are needed: the generation outdates edits waiting for an answer, while resetting
    // `m_patients` outdates the tickets of loads.
    ++m_generation;
    m_patients.reset();
    m_searchQuery.clear();
    m_lastError.reset();
    m_loadedFor.reset();
    Q_EMIT changed();
}

QCoro::Task<void> PatientsProvider::fetchPatients(std::optional<QString> search)
{
    QPointer<PatientsProvider> self(this);
    const quint64 load = m_patients.begin();
    m_loadedFor = CatalogueProvider::currentSessionKey();
    Q_EMIT changed();

    ApiAnswer<std::optional<PatientList>> answer = co_await ApiService::getPatients(search);
    if (!self || !m_patients.isCurrent(load))
        co_return;

    if (answer.ok() && answer.value()) {
        PatientList &list = *answer.value();
        const QByteArray text = list.text;
        // Only an answer that was applied reaches the disk; a late answer from an older load must
        // not overwrite the copy of a newer one.
        if (!m_patients.finish(load, ApiAnswer<QList<PatientItem>>::success(std::move(list.patients))))
            co_return;
        if (!StorageService::cacheCatalog(cacheKey(), text))
            qCWarning(lcPatients) << "the local copy of the patients could not be written";
        Q_EMIT changed();
        co_return;
    }
    // A failure (shown only when no newer load is under way) falls back on the local copy.
    // The user may have changed while the request ran: the key is formed anew.
    const std::optional<QByteArray> copy = answer.ok() ? std::nullopt : StorageService::getCachedCatalog(cacheKey());
    const std::optional<PatientList> stored = copy ? ApiService::readPatientsCopy(*copy) : std::nullopt;
    if (copy && !stored)
        qCWarning(lcPatients) << "the local copy of the patients cannot be read";
    const QString message = stored ? kShowingCopy
                            : answer.ok() ? QStringLiteral("The server's answer held no patient list.")
                                          : answer.error();
    // Example: if load 1 fails while load 2 still runs, `finish` returns false and the copy is not
    // shown. If load 2 fails first, its failure shows, and a good answer from load 1 can still
    // replace it.
    if (!m_patients.finish(load, ApiAnswer<QList<PatientItem>>::failure(message)))
        co_return;
    // Must follow `finish`: `set` replaces the rows but keeps the failed status and the message,
    // so the page can say that it shows a copy.
    if (stored)
        m_patients.set(stored->patients);
    Q_EMIT changed();
}

QList<PatientItem> PatientsProvider::patients() const
{
    const QList<PatientItem> &all = allPatients();
    if (m_searchQuery.isEmpty())
        return all;
    const QString query = m_searchQuery.toLower();
    QList<PatientItem> result;
    for (const PatientItem &patient : all) {
        if (patient.name.toLower().contains(query) || patient.patientIdStr.value_or(QString()).toLower().contains(query)
            || patient.phone.contains(m_searchQuery))
            result.append(patient);
    }
    return result;
}

void PatientsProvider::registerNewPatientDynamically(const QString &address, std::optional<qint64> age,
                                                     const QString &gender, const QString &name, const QString &phone)
{
    // `edit()` raises the value version, so pages take in the change. The next good load replaces
    // the whole list, including rows added here.
    QList<PatientItem> &rows = m_patients.edit();
    const QString digits = digitsOf(phone);
    const QString wantedName = name.trimmed().toLower();
    // The phone names a person more surely than the name: a namesake listed earlier must
    // not take another patient's visit.
    qsizetype match = -1;
    // Without this test, a booking with no phone would match the first patient who has none
    // either.
    if (!digits.isEmpty()) {
        for (qsizetype i = 0; i < rows.size() && match < 0; ++i)
            if (digitsOf(rows.at(i).phone) == digits)
                match = i;
    }
    for (qsizetype i = 0; i < rows.size() && match < 0; ++i)
        if (rows.at(i).name.trimmed().toLower() == wantedName)
            match = i;

    if (match < 0) {
        PatientItem added;
        added.name = name;
        added.age = age;
        added.gender = gender;
        added.phone = phone;
        added.address = address;
        added.email.reset();
        // The one booking just placed here; what the server counts shows on the next load.
        added.totalTests = 1;
        rows.prepend(added);
    } else {
        PatientItem &p = rows[match];
        p.name = name;
        if (age)
            p.age = age;
        if (!gender.isEmpty())
            p.gender = gender;
        p.phone = phone;
        if (!address.isEmpty())
            p.address = address;
        // An unknown count stays unknown, since one visit more than an unknown number cannot be
        // given.
        if (p.totalTests)
            ++*p.totalTests;
    }
    Q_EMIT changed();
}

QString PatientsProvider::noKeyText(const PatientItem &patient)
{
    // An id the server gave that names no record (0, below 0) is no id either.
    return patient.hasServerId() ? RecordId::reason(QStringLiteral("patient")) : kNotOnServer;
}

// `patient` is a reference and is read only before the first suspension; later steps use the
// copied key. Both an accepted and an unknown outcome lead to the reload, while a refusal returns
// early with its message.
QCoro::Task<WriteOutcome> PatientsProvider::changeOnServer(const PatientItem &patient,
                                                           std::function<QCoro::Task<WriteOutcome>(QString key)> send,
                                                           QString failureText)
{
    QPointer<PatientsProvider> self(this);
    const quint64 generation = m_generation;
    m_lastError.reset();
    // A display id made on this computer names no record on the server.
    const std::optional<QString> key = patient.serverKey();
    if (!key) {
        m_lastError = noKeyText(patient);
        Q_EMIT changed();
        co_return WriteOutcome::refusedWith(*m_lastError);
    }
    const WriteOutcome outcome = co_await send(*key);
    if (!self || generation != m_generation)
        co_return outcome;
    if (outcome.refused()) {
        m_lastError = outcome.refusalText(failureText);
        Q_EMIT changed();
        co_return outcome;
    }
    co_await fetchPatients();
    // The reload shows what the server now holds; the message says why it was needed.
    if (outcome.unknown() && self && generation == m_generation) {
        m_lastError = kChangeNotKnown;
        Q_EMIT changed();
    }
    co_return outcome;
}

QCoro::Task<WriteOutcome> PatientsProvider::updatePatient(const PatientItem &patient, const PatientChanges &changes)
{
    // `changes` is captured by value: the lambda lives in the coroutine's frame, so the copy lasts
    // while the request runs, even if the caller's object is gone.
    return changeOnServer(
        patient, [changes](QString key) { return ApiService::savePatientChanges(std::move(key), changes); },
        QStringLiteral("Failed to update patient"));
}

QCoro::Task<WriteOutcome> PatientsProvider::deletePatient(const PatientItem &patient)
{
    return changeOnServer(
        patient, [](QString key) { return ApiService::removePatient(std::move(key)); },
        QStringLiteral("Failed to delete patient"));
}

void PatientsProvider::setSearchQuery(const QString &text)
{
    m_searchQuery = text;
    Q_EMIT changed();
}
