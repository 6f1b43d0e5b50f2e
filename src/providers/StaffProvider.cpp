/*
 * Keeps the staff accounts and permission catalogue, and carries out the writes on them. Create,
 * update, delete and permission changes share one path: the service call is handed to
 * reloadAfterWrite(), which waits for it and then for fetchStaff() unless the write was refused.
 * The status switch has its own path, since it also changes the row locally before the reload.
 * Search and filter never reach the server; they only narrow the list already held.
 */
#include "providers/StaffProvider.h"

#include "providers/ReloadAfterWrite.h"

#include "models/RecordId.h"
#include "models/StaffRules.h"
#include "services/ApiService.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcStaff, "quillon.staff")

StaffProvider::StaffProvider(QObject *parent) : QObject(parent) {}

std::optional<StaffModel> StaffProvider::account(qint64 id) const
{
    // Accounts without a usable id all read as one id: none of them is the one asked for.
    if (!RecordId::usable(id))
        return std::nullopt;
    for (const StaffModel &s : staff())
        if (s.id == id)
            return s;
    return std::nullopt;
}

void StaffProvider::setSearchQuery(const QString &text)
{
    m_search = text;
    Q_EMIT changed();
}

void StaffProvider::setStatusFilter(const QString &filter)
{
    m_statusFilter = filter;
    Q_EMIT changed();
}

QList<StaffModel> StaffProvider::filteredStaff() const
{
    // Worked out afresh on each call from the accounts, text and filter held now, so there is no
    // filtered copy to keep up to date.
    return StaffRules::filtered(staff(), m_search, m_statusFilter);
}

QCoro::Task<void> StaffProvider::fetchStaff()
{
    const quint64 ticket = m_directory.begin();
    Q_EMIT changed();
    QPointer<StaffProvider> self(this);
    ApiAnswer<StaffDirectory::Answer> answer = co_await ApiService::loadStaff();
    // Tested before the answer is used, since the new directory is built from the one held now. An
    // overtaken load ends here and does not even log its failure.
    if (!self || !m_directory.isCurrent(ticket))
        co_return;
    if (answer.ok()) {
        m_directory.finish(ticket, ApiAnswer<StaffDirectory>::success(m_directory.value().with(answer.value())));
    } else {
        qCWarning(lcStaff).noquote() << "Staff load failed:" << answer.error();
        // The service answers with another type than the Loadable holds, so the error is wrapped
        // anew; the accounts shown stay.
        m_directory.finish(ticket, ApiAnswer<StaffDirectory>::failure(answer.error()));
    }
    Q_EMIT changed();
}

QCoro::Task<WriteOutcome> StaffProvider::createStaff(StaffDraft draft)
{
    // Set here whatever mode the caller left in the draft, and before toBody() builds the body
    // from it.
    draft.mode = StaffDraft::Mode::add;
    auto writing = ApiService::addStaff(draft.toBody());
    // The reload is awaited too, so the caller gets the outcome only after the list has been
    // loaded again or that load has failed.
    co_return co_await reloadAfterWrite(this, &StaffProvider::fetchStaff, std::move(writing));
}

QCoro::Task<WriteOutcome> StaffProvider::updateStaff(RecordId id, StaffDraft draft)
{
    draft.mode = StaffDraft::Mode::edit;
    auto writing = ApiService::changeStaff(id, draft.toBody());
    co_return co_await reloadAfterWrite(this, &StaffProvider::fetchStaff, std::move(writing));
}

QCoro::Task<WriteOutcome> StaffProvider::deleteStaff(RecordId id)
{
    auto writing = ApiService::removeStaff(id);
    co_return co_await reloadAfterWrite(this, &StaffProvider::fetchStaff, std::move(writing));
}

QCoro::Task<WriteOutcome> StaffProvider::toggleStatus(RecordId id)
{
    QPointer<StaffProvider> self(this);
    WriteOutcome outcome = co_await ApiService::switchStaffStatus(id);
    if (!self)
        co_return outcome;
    // Only a confirmed switch is shown ahead of the reload. When the outcome is not known the row
    // keeps its status until the server's list arrives.
    if (outcome.done()) {
        QList<StaffModel> &rows = m_directory.edit().staff;
        for (StaffModel &s : rows) {
            if (s.recordId() == id) {
                // An active account becomes "deactivated"; one in any other status becomes
                // "active". This is a local forecast, which the reload below replaces.
                s = s.copyWith(s.isActive() ? QStringLiteral("deactivated") : QStringLiteral("active"));
                Q_EMIT changed();
                // One row at most is changed, and the loop ends before the edited list is used any
                // further.
                break;
            }
        }
    }
    if (!outcome.refused())
        co_await fetchStaff();
    co_return outcome;
}

QCoro::Task<WriteOutcome> StaffProvider::resetPassword(RecordId id, QString password)
{
    // Nothing of the list changes, so there is nothing to reload.
    co_return co_await ApiService::setStaffPassword(id, password);
}

QCoro::Task<WriteOutcome> StaffProvider::updatePermissions(RecordId id, QList<RecordId> permissionIds)
{
    auto writing = ApiService::setStaffPermissions(id, std::move(permissionIds));
    co_return co_await reloadAfterWrite(this, &StaffProvider::fetchStaff, std::move(writing));
}

void StaffProvider::reset()
{
    // The accounts, search text and filter go together, so the next session does not start with a
    // list narrowed by the last one's choices.
    m_directory.reset();
    m_search.clear();
    m_statusFilter = QStringLiteral("all");
    Q_EMIT changed();
}
