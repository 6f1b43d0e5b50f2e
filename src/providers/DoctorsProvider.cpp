/*
 * Keeps the list of referring doctors in step with the server while showing a change before the
 * server has answered. A write edits the rows, emits changed(), awaits its request, and then
 * replaces, undoes or reloads what it showed. A reload can swap the whole list while a write
 * waits, so the write looks its row up again by id instead of keeping an index. The generation
 * counter ties work to the state it started in: after a reset() its answer no longer touches the
 * list.
 */
#include "providers/DoctorsProvider.h"

#include "services/ApiService.h"
#include "services/UnconfirmedPayments.h"

#include <QPointer>

DoctorsProvider::DoctorsProvider(QObject *parent)
    : QObject(parent)
{
}

DoctorsProvider::~DoctorsProvider() = default;

void DoctorsProvider::reset()
{
    // Work still waiting for the server compares its own copy of this counter and leaves the new
    // state alone. m_lastProvisionalId is not set back, so a row added after the reset never
    // shares an id with one from before.
    ++m_generation;
    m_doctors.reset();
    m_lastError.reset();
    Q_EMIT changed();
}

quint64 DoctorsProvider::catalogueLoadStarted()
{
    const quint64 ticket = m_doctors.begin();
    Q_EMIT changed();
    return ticket;
}

// A failure wins over a list passed with it. With neither, the rows now shown are finished as a
// good answer, so the load ends without an error and without emptying the list.
void DoctorsProvider::takeCatalogueLoad(quint64 ticket, std::optional<QList<DoctorModel>> doctors, std::optional<QString> failure)
{
    if (failure)
        m_doctors.finish(ticket, ApiAnswer<QList<DoctorModel>>::failure(*failure));
    else
        m_doctors.finish(ticket, ApiAnswer<QList<DoctorModel>>::success(doctors ? std::move(*doctors) : m_doctors.value()));
    Q_EMIT changed();
}

void DoctorsProvider::reportFailure(const QString &message)
{
    m_lastError = message;
    Q_EMIT failed(message);
    Q_EMIT changed();
}

// Finds the first row with this id, or -1; a row without an id equals no number and is never
// found. The index holds only until the list changes.
qsizetype DoctorsProvider::doctorIndex(qint64 id) const
{
    const QList<DoctorModel> &rows = doctors();
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows.at(i).id == id)
            return i;
    return -1;
}

QCoro::Task<void> DoctorsProvider::fetchDoctors()
{
    // Cleared here and not in reloadDoctors(), which also runs after a payout and must leave that
    // operation's message standing.
    m_lastError.reset();
    co_await reloadDoctors();
}

QCoro::Task<void> DoctorsProvider::reloadDoctors()
{
    QPointer<DoctorsProvider> self(this);
    const quint64 generation = m_generation;
    const quint64 ticket = m_doctors.begin();
    ApiAnswer<QList<DoctorModel>> answer = co_await ApiService::loadDoctors();
    // Checked before the figures go to UnconfirmedPayments, so an answer from before a reset is
    // not passed on.
    if (!self || generation != m_generation)
        co_return;
    // Both are read now because the answer is moved into finish() below.
    const bool ok = answer.ok();
    const QString message = answer.error();
    // A payout not confirmed is settled by the server's figures once they moved.
    if (ok)
        for (const DoctorModel &doctor : answer.value())
            if (doctor.id && *doctor.id > 0)
                UnconfirmedPayments::observe(UnconfirmedPayments::Subject{.doctor = RecordId::of(doctor.id)}, UnconfirmedPayments::Route::payout,
                                             {doctor.paidCommission, doctor.unpaidCommission});
    // A failed reload keeps the rows shown.
    if (!m_doctors.finish(ticket, std::move(answer)))
        co_return;
    if (!ok)
        m_lastError = message;
    Q_EMIT changed();
}

QCoro::Task<void> DoctorsProvider::addDoctorDynamically(QString name, QString specialization, QString clinic,
                                                    QString phone, std::optional<QString> email,
                                                    std::optional<QString> image, QString commissionType,
                                                    std::optional<double> commissionRate, Money commissionAmount,
                                                    std::optional<QString> pickedImagePath)
{
    QPointer<DoctorsProvider> self(this);
    const quint64 generation = m_generation;
    m_lastError.reset();

    // A negative id can never be a server's, so nothing aimed at this row reaches another
    // doctor's record.
    DoctorModel row;
    row.id = --m_lastProvisionalId;
    row.name = name;
    row.specialization = specialization;
    row.clinic = clinic;
    row.phone = phone;
    row.email = email;
    row.image = image;
    row.commissionType = commissionType;
    row.commissionRate = commissionRate;
    row.commissionAmount = commissionAmount;
    row.unpaidCommission = Money::ofPaise(0);
    row.paidCommission = Money::ofPaise(0);
    row.bookingsCount = 0;
    const qint64 provisionalId = *row.id;
    m_doctors.edit().prepend(row);
    Q_EMIT changed();

    const std::optional<DoctorModel> created = co_await ApiService::createDoctor(
        ApiService::doctorBody(name, specialization, clinic, phone, email, image, commissionType, commissionRate, commissionAmount), pickedImagePath);
    if (!self || generation != m_generation)
        co_return;
    QList<DoctorModel> &rows = m_doctors.edit();
    if (!created) {
        rows.removeIf([&](const DoctorModel &d) { return d.id == provisionalId; });
        reportFailure(kDoctorNotAdded);
        co_return;
    }
    // Besides the provisional row, this drops a copy of the new record that a reload may have
    // brought during the wait, found by the server's id or by name and phone together; otherwise
    // the doctor would be listed twice.
    rows.removeIf([&](const DoctorModel &d) {
        return d.id == provisionalId || (d.name == name && d.phone == phone) || (created->id && d.id == created->id);
    });
    rows.prepend(*created);
    Q_EMIT changed();
}

QCoro::Task<void> DoctorsProvider::updateDoctorDynamically(RecordId recordId, QString name, QString specialization,
                                                       QString clinic, QString phone, std::optional<QString> email,
                                                       std::optional<QString> image, QString commissionType,
                                                       std::optional<double> commissionRate, Money commissionAmount,
                                                       std::optional<QString> pickedImagePath)
{
    QPointer<DoctorsProvider> self(this);
    const quint64 generation = m_generation;
    m_lastError.reset();
    const qint64 id = recordId.value();
    // A doctor not in the list ends the call here, with no request and no message.
    const qsizetype index = doctorIndex(id);
    if (index < 0)
        co_return;

    const DoctorModel before = doctors().at(index);
    DoctorModel local = before;
    local.name = name;
    local.specialization = specialization;
    local.clinic = clinic;
    local.phone = phone;
    local.email = email;
    // With no image given the row keeps its picture, while the request below carries the missing
    // image as it came.
    local.image = image ? image : before.image;
    local.commissionType = commissionType;
    local.commissionRate = commissionRate;
    local.commissionAmount = commissionAmount;
    m_doctors.edit()[index] = local;
    Q_EMIT changed();

    const std::optional<DoctorModel> updated = co_await ApiService::updateDoctor(
        recordId, ApiService::doctorBody(name, specialization, clinic, phone, email, image, commissionType, commissionRate, commissionAmount), pickedImagePath);
    if (!self || generation != m_generation)
        co_return;
    // A reload may have moved or dropped the row meanwhile; a dropped one is not put back.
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

// Adds a doctor when recordId is empty, edits one otherwise. The answer splits three ways: done
// with a record puts that record in the list, refused restores the earlier state, and the rest
// reloads. A refusal is returned and kept in lastError(), but failed() is not emitted, unlike in
// the two writes above.
QCoro::Task<WriteOutcome> DoctorsProvider::saveDoctor(std::optional<RecordId> recordId, DoctorDraft draft)
{
    QPointer<DoctorsProvider> self(this);
    const quint64 generation = m_generation;
    m_lastError.reset();
    const std::optional<qint64> id = recordId ? std::optional<qint64>(recordId->value()) : std::nullopt;

    DoctorModel local;
    std::optional<DoctorModel> before;
    if (id) {
        const qsizetype index = doctorIndex(*id);
        if (index >= 0) {
            before = doctors().at(index);
            local = *before;
        }
        // Set even when the list holds no such row: the request still goes out, nothing is shown
        // for it, and localId below has a value to read.
        local.id = *id;
    } else {
        local.id = --m_lastProvisionalId;
        local.unpaidCommission = Money::ofPaise(0);
        local.paidCommission = Money::ofPaise(0);
        local.bookingsCount = 0;
    }
    local.name = draft.name;
    local.specialization = draft.specialization;
    local.clinic = draft.clinic;
    local.phone = draft.phone;
    local.email = draft.email;
    local.image = draft.image;
    local.commissionType = draft.commissionType;
    // A commission not sent is the server's to keep; the row shows what it showed.
    if (draft.commissionRate || draft.commissionAmount.known()) {
        local.commissionRate = draft.commissionRate;
        local.commissionAmount = draft.commissionAmount;
    }
    const qint64 localId = *local.id;
    if (!id)
        m_doctors.edit().prepend(local);
    else if (before)
        m_doctors.edit()[doctorIndex(*id)] = local;
    Q_EMIT changed();

    const ApiService::DoctorWrite write = co_await ApiService::saveDoctor(recordId, draft);
    // The caller still learns the outcome; only the list is left alone.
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
    Q_EMIT changed();
    // The provisional row is taken out before this reload because a failed reload keeps the rows
    // shown, which would leave it standing under its negative id.
    co_await reloadDoctors();
    co_return write.outcome;
}

QCoro::Task<WriteOutcome> DoctorsProvider::removeDoctor(RecordId recordId)
{
    QPointer<DoctorsProvider> self(this);
    const quint64 generation = m_generation;
    m_lastError.reset();
    const qint64 id = recordId.value();
    // Holds positions from before the removal, in rising order, so inserting in that order
    // restores each place. With matches at 1 and 3 of four rows, two rows remain; the insert at 1
    // makes three, and 3 is then the end of the list.
    QList<QPair<qsizetype, DoctorModel>> removed;
    QList<DoctorModel> &rows = m_doctors.edit();
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows.at(i).id == id)
            removed.append({i, rows.at(i)});
    rows.removeIf([&](const DoctorModel &d) { return d.id == id; });
    Q_EMIT changed();

    const WriteOutcome outcome = co_await ApiService::removeDoctor(recordId);
    if (!self || generation != m_generation || outcome.done())
        co_return outcome;
    if (outcome.refused()) {
        // A reload during the wait may have brought the doctor back, and inserting then would
        // double the row. The min() keeps a position within a list that has become shorter.
        if (doctorIndex(id) < 0) {
            QList<DoctorModel> &now = m_doctors.edit();
            for (const auto &[position, doctor] : removed)
                now.insert(std::min(position, now.size()), doctor);
        }
        m_lastError = outcome.refusalText(kDoctorNotDeleted);
        Q_EMIT changed();
        co_return outcome;
    }
    co_await reloadDoctors();
    co_return outcome;
}

QCoro::Task<WriteOutcome> DoctorsProvider::payCommission(RecordId recordId, QString paymentMode, Money amount, QString key)
{
    QPointer<DoctorsProvider> self(this);
    const quint64 generation = m_generation;
    m_lastError.reset();
    const qint64 id = recordId.value();
    std::optional<DoctorModel> before;
    std::optional<DoctorModel> estimate;
    if (const qsizetype index = doctorIndex(id); index >= 0) {
        before = doctors().at(index);
        estimate = *before;
        // A figure not known stays so until the reload brings the server's.
        const Money left = before->unpaidCommission - amount;
        // Paying more than is owed shows nothing owed, not a negative sum: with 500 unpaid and 200
        // paid, a payout of 600 shows 0 and 800.
        estimate->unpaidCommission = left.isNegative() ? Money::ofPaise(0) : left;
        estimate->paidCommission = before->paidCommission + amount;
        m_doctors.edit()[index] = *estimate;
        Q_EMIT changed();
    }

    const WriteOutcome outcome = co_await ApiService::payDoctorCommission(recordId, paymentMode, amount, key);
    if (!self || generation != m_generation)
        co_return outcome;
    if (!outcome.done()) {
        // Money not known to be recorded is never shown as paid, even when the reload fails.
        const qsizetype now = doctorIndex(id);
        // Undone only while the row still equals the estimate; figures a reload brought meanwhile
        // stay.
        if (now >= 0 && estimate && doctors().at(now) == *estimate)
            m_doctors.edit()[now] = *before;
        // The reload below leaves this message in place unless it fails too, in which case its own
        // message can replace it.
        m_lastError = outcome.refused() ? outcome.refusalText(kPayoutNotRecorded) : kPayoutNotRecorded;
        Q_EMIT changed();
    }
    co_await reloadDoctors();
    co_return outcome;
}

QStringList DoctorsProvider::availableSpecializations() const
{
    // "All" comes first, then each specialization in the order the rows first show it. The
    // comparison is exact, so "Cardiology" and "cardiology" would give two entries; provisional
    // rows count as well.
    QStringList result{QStringLiteral("All")};
    for (const DoctorModel &doctor : doctors())
        if (!doctor.specialization.isEmpty() && !result.contains(doctor.specialization))
            result.append(doctor.specialization);
    return result;
}

