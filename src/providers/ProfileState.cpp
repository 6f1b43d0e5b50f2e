/*
 * Loads the own account with its sign-in history and sends the two profile writes. One request
 * feeds two Loadables, each under its own ticket, so the history can fail while the account
 * succeeds. After each wait a QPointer tells whether the object still exists before a member is
 * touched, and changed() marks both the start and the end of the work.
 */
#include "providers/ProfileState.h"

#include "providers/AuthProvider.h"
#include "services/ApiService.h"
#include "services/StorageService.h"

#include <QPointer>

namespace {

// The history an answer brings: none in a good answer is a failure of the history's.
ApiAnswer<QList<LoginHistoryRow>> profileHistory(const ApiAnswer<ProfileSnapshot> &answer)
{
    using History = ApiAnswer<QList<LoginHistoryRow>>;
    if (!answer.ok())
        return History::failure(answer.error());
    // An answer that is good but has no list therefore leaves m_profile loaded and m_history
    // failed.
    if (!answer.value().history)
        return History::failure(QStringLiteral("the server sent none."));
    return History::success(*answer.value().history);
}

} // namespace

ProfileState::ProfileState(AuthProvider &auth, QObject *parent) : QObject(parent), m_auth(auth) {}

QCoro::Task<void> ProfileState::load()
{
    if (m_profile.isLoading())
        co_return;
    const quint64 ticket = m_profile.begin();
    const quint64 historyTicket = m_history.begin();
    Q_EMIT changed();
    QPointer<ProfileState> self(this);
    ApiAnswer<ProfileSnapshot> answer = co_await ApiService::loadProfile();
    if (!self)
        co_return;
    // The history has to be taken out first: the next line moves the answer away.
    m_history.finish(historyTicket, profileHistory(answer));
    m_profile.finish(ticket, std::move(answer));
    Q_EMIT changed();
}

QCoro::Task<WriteOutcome> ProfileState::updateProfile(ProfileUpdateDraft draft)
{
    m_updating = true;
    Q_EMIT changed();
    QPointer<ProfileState> self(this);
    WriteOutcome outcome = co_await ApiService::saveProfile(std::move(draft));
    // With the page gone the caller still learns the outcome, but neither the flag nor the session
    // user is touched.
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
