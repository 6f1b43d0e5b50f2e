#pragma once
#include "models/LabSettingsDraft.h"
#include "models/LabSettingsModel.h"
#include "models/PlatformBrandingModel.h"
#include "providers/Loadable.h"
#include "models/WriteOutcome.h"

#include <QCoroTask>
#include <QObject>
#include <optional>

// The platform branding in force and the laboratory's own settings.
class SettingsProvider : public QObject {
    Q_OBJECT
public:
    explicit SettingsProvider(QObject *parent = nullptr);

    // The laboratory's settings as loaded; without the server, the laboratory the signed-in
    // user's account carried counts as the loaded value.
    const Loadable<LabSettingsModel> &labSettings() const { return m_settings; }
    // The same value, absent until one was loaded.
    std::optional<LabSettingsModel> settings() const
    {
        return m_settings.hasValue() ? std::optional<LabSettingsModel>(m_settings.value()) : std::nullopt;
    }
    // The settings as a form starts editing them; absent until they were loaded.
    std::optional<LabSettingsDraft> draft() const;
    const PlatformBrandingModel &branding() const { return m_branding; }
    bool isLoading() const { return m_settings.isLoading(); }
    bool isSaving() const { return m_isSaving; }
    // What the last save said when it was not done, else why the last load failed.
    std::optional<QString> message() const { return m_saveMessage ? m_saveMessage : m_settings.error(); }

    QCoro::Task<void> fetchPublicBranding();
    QCoro::Task<void> fetchSettings();
    // Sends the draft and answers what became of it. Done or not known, the settings load
    // again (a save whose answer was lost may have been stored); refused, the server's
    // words are the message and what was loaded stays.
    QCoro::Task<WriteOutcome> saveSettings(LabSettingsDraft draft);

    static inline const QString kSaveNotKnown = QStringLiteral(
        "No clear answer from the server: the settings may have been saved. They were loaded again; check them before "
        "saving once more.");

    // Drops the laboratory's settings at sign-out; the branding belongs to the platform
    // and stays.
    void resetForSignOut();

Q_SIGNALS:
    void changed();

private:
    void _loadCachedBranding();

    Loadable<LabSettingsModel> m_settings;
    PlatformBrandingModel m_branding = PlatformBrandingModel::defaults();
    bool m_isSaving = false;
    std::optional<QString> m_saveMessage;
    quint64 m_session = 0;   // bumped at sign-out: answers of saves under way are dropped
};
