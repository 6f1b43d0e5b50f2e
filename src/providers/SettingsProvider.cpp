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

    const ApiResult result = co_await ApiService::fetchSettings();
    if (!self || generation != m_loadGeneration)
        co_return; // a sign-out or a newer load came in between

    const QJsonValue data = result.data();
    if (result.success() && !data.isUndefined() && !data.isNull()) {
        m_settings = LabSettingsModel::fromJson(data.toObject());
    } else {
        const QString message = result.message();
        m_message = message.isEmpty() ? QStringLiteral("Failed to load lab settings") : message;
    }

    if (!m_settings) {
        const auto user = StorageService::getUser();
        if (user && user->pathology && !user->pathology->isEmpty()) {
            m_settings = LabSettingsModel::fromJson(*user->pathology);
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
