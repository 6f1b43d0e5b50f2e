/*
 * Keeps secrets under string keys behind one replaceable store, by default the system keychain.
 * Each keychain operation starts a job, suspends until it finishes and then sorts its error:
 * success, no such entry, or a failure that moves the store to its memory map. That move is
 * one-way for the object, so later calls skip the keychain.
 */
#include "services/CredentialStore.h"

#include <QCoroSignal>
#include <QLoggingCategory>
#include <qt6keychain/keychain.h>

#include <memory>

Q_LOGGING_CATEGORY(lcCredentials, "quillon.credentials")

namespace {
// Returned by reference so that instance() can fill the slot and setInstance() can replace its
// content.
std::unique_ptr<CredentialStore> &storage()
{
    static std::unique_ptr<CredentialStore> store;
    return store;
}
} // namespace

CredentialStore &CredentialStore::instance()
{
    auto &store = storage();
    if (!store)
        store = std::make_unique<KeychainCredentialStore>();
    return *store;
}

// Destroys the previous store, so references taken from instance() earlier must not be used
// afterwards. Passing null makes the next instance() build a new keychain store.
void CredentialStore::setInstance(std::unique_ptr<CredentialStore> store) { storage() = std::move(store); }

QCoro::Task<std::optional<QString>> MemoryCredentialStore::read(QString key)
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        co_return std::nullopt;
    // A copy: co_return would move out of the stored value.
    QString copy = *it;
    co_return copy;
}

QCoro::Task<bool> MemoryCredentialStore::write(QString key, QString value)
{
    m_values.insert(key, value);
    co_return true;
}

QCoro::Task<bool> MemoryCredentialStore::remove(QString key)
{
    m_values.remove(key);
    co_return true;
}

KeychainCredentialStore::KeychainCredentialStore(QString service)
    : m_service(std::move(service))
{
}

void KeychainCredentialStore::fallBack(const QString &reason)
{
    // Several jobs may be pending when the first one fails; this check keeps the warning to one.
    if (m_useMemory)
        return;
    m_useMemory = true;
    qCWarning(lcCredentials).noquote()
        << "No keychain service answered (" << reason
        << "); the session is kept in memory for this run only.";
}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(QString key)
{
    if (m_useMemory)
        co_return co_await m_memory.read(key);
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    // The job must outlive its finished signal, because its error and text are read after the
    // wait.
    job->setAutoDelete(false);
    job->setKey(key);
    job->start();
    // Uses deleteLater() because the coroutine may resume inside the job's own signal, where a
    // direct delete would destroy the sender.
    const std::unique_ptr<QKeychain::Job, void (*)(QKeychain::Job *)> guard(job, [](QKeychain::Job *j) { j->deleteLater(); });
    co_await qCoro(job, &QKeychain::Job::finished);
    if (job->error() == QKeychain::NoError)
        co_return job->textData();
    // A missing entry is an ordinary answer and leaves the keychain in use.
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    fallBack(job->errorString());
    co_return co_await m_memory.read(key);
}

QCoro::Task<bool> KeychainCredentialStore::write(QString key, QString value)
{
    if (m_useMemory)
        co_return co_await m_memory.write(key, value);
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setAutoDelete(false);
    job->setKey(key);
    job->setTextData(value);
    job->start();
    const std::unique_ptr<QKeychain::Job, void (*)(QKeychain::Job *)> guard(job, [](QKeychain::Job *j) { j->deleteLater(); });
    co_await qCoro(job, &QKeychain::Job::finished);
    if (job->error() == QKeychain::NoError)
        co_return true;
    // The value is kept in memory instead, so true here does not promise that it outlives the
    // process.
    fallBack(job->errorString());
    co_return co_await m_memory.write(key, value);
}

QCoro::Task<bool> KeychainCredentialStore::remove(QString key)
{
    co_await m_memory.remove(key);
    if (m_useMemory)
        co_return true;
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setAutoDelete(false);
    job->setKey(key);
    job->start();
    const std::unique_ptr<QKeychain::Job, void (*)(QKeychain::Job *)> guard(job, [](QKeychain::Job *j) { j->deleteLater(); });
    co_await qCoro(job, &QKeychain::Job::finished);
    // Removing an absent key counts as success, as it does in the memory store.
    if (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound)
        co_return true;
    fallBack(job->errorString());
    co_return true;
}
