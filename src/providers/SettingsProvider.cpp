#include "providers/SettingsProvider.h"

#include "services/ApiService.h"
#include "services/StorageService.h"

#include <QPointer>

SettingsProvider::SettingsProvider(QObject *parent)
    : QObject(parent)
{
    _loadCachedBranding();
    auto fetch = fetchPublicBranding();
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

QCoro::Task<void> SettingsProvider::fetchSettings()
{
    QPointer<SettingsProvider> self(this);
    const quint64 generation = ++m_loadGeneration;
    m_isLoading = true;
    m_message.reset();
    Q_EMIT changed();

    ApiAnswer<LabSettingsModel> answer = co_await ApiService::loadSettings();
    if (!self || generation != m_loadGeneration)
        co_return; // a sign-out or a newer load came in between

    if (answer)
        m_settings = answer.take();
    else
        m_message = answer.error();

    if (!m_settings) {
        const auto user = StorageService::getUser();
        if (auto carried = user ? LabSettingsModel::fromUser(*user) : std::nullopt) {
            m_settings = std::move(carried);
            m_message.reset();
        }
    }
    m_isLoading = false;
    Q_EMIT changed();
}

QCoro::Task<bool> SettingsProvider::saveSettings(QJsonObject fields)
{
    QPointer<SettingsProvider> self(this);
    m_isSaving = true;
    m_message.reset();
    Q_EMIT changed();

    const ApiResult result = co_await ApiService::updateSettings(fields);
    if (!self)
        co_return false;
    bool saved = false;
    if (result.success()) {
        co_await fetchSettings();
        if (!self)
            co_return false;
        saved = true;
    } else {
        const QString message = result.message();
        m_message = message.isEmpty() ? QStringLiteral("Failed to save settings") : message;
        Q_EMIT changed();
    }
    m_isSaving = false;
    Q_EMIT changed();
    co_return saved;
}

void SettingsProvider::resetForSignOut()
{
    ++m_loadGeneration;
    m_settings.reset();
    m_isLoading = false;
    m_isSaving = false;
    m_message.reset();
    Q_EMIT changed();
}
