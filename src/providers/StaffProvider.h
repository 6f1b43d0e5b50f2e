#pragma once
#include "models/StaffDirectory.h"
#include "models/StaffDraft.h"
#include "providers/Loadable.h"
#include "models/WriteOutcome.h"

#include <QCoroTask>
#include <QObject>

// The laboratory's staff accounts and the permission catalogue, with the staff page's
// search text and status filter.
//
// A failed load keeps the accounts shown so far and says why (loadError). Every write
// answers what became of it; one that was done or whose outcome is not known reloads the
// list, so the page shows what the server now holds.
class StaffProvider : public QObject {
    Q_OBJECT
public:
    explicit StaffProvider(QObject *parent = nullptr);

    const Loadable<StaffDirectory> &directory() const { return m_directory; }
    const QList<StaffModel> &staff() const { return m_directory.value().staff; }
    const QList<PermissionModel> &availablePermissions() const { return m_directory.value().permissions; }
    bool isLoading() const { return m_directory.isLoading(); }
    std::optional<QString> loadError() const { return m_directory.error(); }
    // The account with this id; none for an id that is not usable (RecordId).
    std::optional<StaffModel> account(qint64 id) const;

    QString searchQuery() const { return m_search; }
    QString statusFilter() const { return m_statusFilter; }
    void setSearchQuery(const QString &text);
    void setStatusFilter(const QString &filter);
    QList<StaffModel> filteredStaff() const;

    QCoro::Task<void> fetchStaff();
    QCoro::Task<WriteOutcome> createStaff(StaffDraft draft);
    // Each write names the account by its id: an account listed without one is never
    // written to (its page refuses it and says why).
    QCoro::Task<WriteOutcome> updateStaff(RecordId id, StaffDraft draft);
    QCoro::Task<WriteOutcome> deleteStaff(RecordId id);
    // The account shows its new status at once; the reload then brings the server's.
    QCoro::Task<WriteOutcome> toggleStatus(RecordId id);
    QCoro::Task<WriteOutcome> resetPassword(RecordId id, QString password);
    QCoro::Task<WriteOutcome> updatePermissions(RecordId id, QList<RecordId> permissionIds);

    void reset();

Q_SIGNALS:
    void changed();

private:
    Loadable<StaffDirectory> m_directory;
    QString m_search;
    QString m_statusFilter = QStringLiteral("all");
};
