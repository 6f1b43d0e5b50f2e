#pragma once
#include "services/ProvidersOnly.h"
#include <QCoroTask>
#include <QHash>
#include <QString>
#include <memory>
#include <optional>

// The platform's protected storage for secrets. Only the session token lives here.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<bool> write(QString key, QString value) = 0;
    virtual QCoro::Task<bool> remove(QString key) = 0;

    static CredentialStore &instance();
    static void setInstance(std::unique_ptr<CredentialStore> store);
};

// Holds secrets for the life of the process only.
class MemoryCredentialStore : public CredentialStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;

private:
    QHash<QString, QString> m_values;
};

// The system keychain through qtkeychain. Where no keychain service answers, secrets are
// kept in memory for this run only (never in a file), and that is said once in the log.
class KeychainCredentialStore : public CredentialStore {
public:
    explicit KeychainCredentialStore(QString service = QStringLiteral("Quillon"));
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;

private:
    void fallBack(const QString &reason);

    QString m_service;
    bool m_useMemory = false;
    MemoryCredentialStore m_memory;
};
