/*
 * Holds the platform branding and the laboratory settings, and saves changes to the latter.
 * Branding starts from the stored copy and is replaced when the server answers. Settings are
 * loaded under a ticket, and a save that was not refused loads them again before it counts as
 * finished. A session number, raised at sign-out, keeps a save begun in one session from touching
 * the state of the next.
 */
#include "providers/SettingsProvider.h"

#include "services/ApiService.h"
#include "services/StorageService.h"

#include <QPointer>

SettingsProvider::SettingsProvider(QObject *parent)
    : QObject(parent)
{
    // The stored branding shows at once; the screens that show it ask for the fresh one
    // once they have been drawn.
    _loadCachedBranding();
}

void SettingsProvider::_loadCachedBranding()
{
    if (auto stored = StorageService::getPlatformBranding()) {
        m_branding = *stored;
        Q_EMIT changed();
    }
}

QCoro::Task<void> SettingsProvider::fetchPublicBranding()
{
    QPointer<SettingsProvider> self(this);
    const PlatformBrandingModel branding = co_await ApiService::fetchPublicBranding();
    if (!self)
        co_return;
    m_branding = branding;
    Q_EMIT changed();
}

std::optional<LabSettingsDraft> SettingsProvider::draft() const
{
    if (!m_settings.hasValue())
        return std::nullopt;
    return LabSettingsDraft::of(m_settings.value());
}

QCoro::Task<void> SettingsProvider::fetchSettings()
{
    QPointer<SettingsProvider> self(this);
    const quint64 ticket = m_settings.begin();
    Q_EMIT changed();

    ApiAnswer<LabSettingsModel> answer = co_await ApiService::loadSettings();
    if (!self)
        co_return;
    // Nothing loaded yet: the laboratory the account carried stands in, as the server's
    // settings of that same laboratory at sign-in.
    if (!answer && !m_settings.hasValue()) {
        const auto user = StorageService::getUser();
        // With no stored user, or one that carries no laboratory, the answer stays the failure it
        // was and its error is what message() shows.
        if (auto carried = user ? LabSettingsModel::fromUser(*user) : std::nullopt)
            answer = ApiAnswer<LabSettingsModel>::success(std::move(*carried));
    }
    if (m_settings.finish(ticket, std::move(answer)))
        Q_EMIT changed();
}

QCoro::Task<WriteOutcome> SettingsProvider::saveSettings(LabSettingsDraft draft)
{
    QPointer<SettingsProvider> self(this);
    const quint64 session = m_session;
    m_isSaving = true;
    m_saveMessage.reset();
    Q_EMIT changed();

    QCoro::Task<WriteOutcome> saving = ApiService::saveLabSettings(std::move(draft));
    const WriteOutcome outcome = co_await std::move(saving);
    // A save begun at session 0 finds 1 here after a sign-out and leaves without touching the flag
    // or the message, which by then belong to the new session.
    if (!self || session != m_session)
        co_return outcome;
    if (outcome.refused()) {
        m_saveMessage = outcome.message.isEmpty() ? QStringLiteral("Failed to save settings") : outcome.message;
        Q_EMIT changed();
    } else {
        // Set before the reload so that it shows during it; message() prefers this text to a load
        // error.
        if (outcome.unknown())
            m_saveMessage = kSaveNotKnown;
        co_await fetchSettings();
        // Asked a second time because a sign-out can also happen while the settings reload. Until
        // that reload ends, m_isSaving stays true.
        if (!self || session != m_session)
            co_return outcome;
    }
    m_isSaving = false;
    Q_EMIT changed();
    co_return outcome;
}

void SettingsProvider::resetForSignOut()
{
    ++m_session;
    m_settings.reset();
    // Cleared here because a save under way returns early once the session number differs and
    // would never clear it.
    m_isSaving = false;
    m_saveMessage.reset();
    Q_EMIT changed();
}
