#pragma once
#include "models/ProfileDrafts.h"
#include "providers/Loadable.h"
#include "models/WriteOutcome.h"

#include <QCoroTask>
#include <QObject>

class AuthProvider;

// The own-profile page's state: the account as the server last sent it, the sign-in
// history, and the two writes (details, password) with their busy flags. The page owns it.
//
// A history that could not be loaded is said to be unavailable; no row is made up for it.
// It comes with the account, and has a load state of its own: an answer that carries no
// history list is a failed load of the history, which keeps the rows it had.
class ProfileState : public QObject {
    Q_OBJECT
public:
    explicit ProfileState(AuthProvider &auth, QObject *parent = nullptr);

    const Loadable<ProfileSnapshot> &profile() const { return m_profile; }
    const Loadable<QList<LoginHistoryRow>> &historyLoad() const { return m_history; }
    bool isUpdatingProfile() const { return m_updating; }
    bool isChangingPassword() const { return m_changing; }

    // Loads the account and its history; a load while one runs does nothing.
    QCoro::Task<void> load();
    // Sends the details; a done answer's user becomes the signed-in user.
    QCoro::Task<WriteOutcome> updateProfile(ProfileUpdateDraft draft);
    QCoro::Task<WriteOutcome> changePassword(PasswordChangeDraft draft);

Q_SIGNALS:
    void changed();

private:
    AuthProvider &m_auth;
    Loadable<ProfileSnapshot> m_profile;
    Loadable<QList<LoginHistoryRow>> m_history;
    bool m_updating = false;
    bool m_changing = false;
};
