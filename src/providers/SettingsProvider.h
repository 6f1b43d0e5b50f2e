#pragma once
#include "models/LabSettingsModel.h"
#include "models/PlatformBrandingModel.h"

#include <QCoroTask>
#include <QObject>
#include <optional>

class QJsonObject;

// The platform branding in force and the laboratory's own settings.
class SettingsProvider : public QObject {
    Q_OBJECT
public:
    explicit SettingsProvider(QObject *parent = nullptr);

    const std::optional<LabSettingsModel> &settings() const { return m_settings; }
    const PlatformBrandingModel &branding() const { return m_branding; }
    bool isLoading() const { return m_isLoading; }
    bool isSaving() const { return m_isSaving; }
    const std::optional<QString> &message() const { return m_message; }

    QCoro::Task<void> fetchPublicBranding();
    QCoro::Task<void> fetchSettings();
    // `fields`: the settings to write, as the server names them.
    QCoro::Task<bool> saveSettings(QJsonObject fields);

    // Drops the laboratory's settings at sign-out; the branding belongs to the platform
    // and stays.
    void resetForSignOut();

Q_SIGNALS:
    void changed();

private:
    void _loadCachedBranding();

    std::optional<LabSettingsModel> m_settings;
    PlatformBrandingModel m_branding = PlatformBrandingModel::defaults();
    bool m_isLoading = false;
    bool m_isSaving = false;
    std::optional<QString> m_message;
    quint64 m_loadGeneration = 0;
};
