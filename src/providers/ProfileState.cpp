#include "providers/ProfileState.h"

#include "providers/AuthProvider.h"
#include "services/ApiService.h"
#include "services/StorageService.h"

#include <QPointer>

ProfileState::ProfileState(AuthProvider &auth, QObject *parent) : QObject(parent), m_auth(auth) {}

bool ProfileState::historyUnavailable() const
{
    if (m_profile.isLoading() && !m_profile.hasValue())
        return false;
    return m_profile.status() == LoadStatus::failed || (m_profile.hasValue() && !m_profile.value().history);
}

QList<LoginHistoryRow> ProfileState::history() const
{
    return m_profile.hasValue() && m_profile.value().history ? *m_profile.value().history : QList<LoginHistoryRow>{};
}

QCoro::Task<void> ProfileState::load()
{
    if (m_profile.isLoading())
        co_return;
    const quint64 ticket = m_profile.begin();
    Q_EMIT changed();
    QPointer<ProfileState> self(this);
    ApiAnswer<ProfileSnapshot> answer = co_await ApiService::loadProfile();
    if (!self)
        co_return;
    m_profile.finish(ticket, std::move(answer));
    Q_EMIT changed();
}

QCoro::Task<WriteOutcome> ProfileState::updateProfile(ProfileUpdateDraft draft)
{
    m_updating = true;
    Q_EMIT changed();
    QPointer<ProfileState> self(this);
    WriteOutcome outcome = co_await ApiService::saveProfile(std::move(draft));
    if (!self)
        co_return outcome;
    // The call stored the user the server sent back; the session shows that one.
    if (outcome.done()) {
        if (const auto stored = StorageService::getUser())
            m_auth.setUser(*stored);
    }
    m_updating = false;
    Q_EMIT changed();
    co_return outcome;
}

QCoro::Task<WriteOutcome> ProfileState::changePassword(PasswordChangeDraft draft)
{
    m_changing = true;
    Q_EMIT changed();
    QPointer<ProfileState> self(this);
    WriteOutcome outcome = co_await ApiService::changePassword(std::move(draft));
    if (!self)
        co_return outcome;
    m_changing = false;
    Q_EMIT changed();
    co_return outcome;
}
