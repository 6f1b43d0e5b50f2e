/*
 * Fetches the test profiles and the doctors side by side and keeps the last good copy of each list
 * with a status of its own. Each load takes a new generation number, and an answer is applied, and
 * changed() emitted for it, only while that number is still the current one.
 */
#include "screens/home/HomePortalCatalog.h"

#include "services/api/ApiCatalogCalls.h"
#include "services/api/ApiPeopleCalls.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcPortal, "quillon.portal")

HomePortalCatalog::HomePortalCatalog(QObject *parent) : QObject(parent) {}

HomePortalCatalog::~HomePortalCatalog() = default;

QCoro::Task<void> HomePortalCatalog::load()
{
    const quint64 generation = ++m_generation;
    m_packagesStatus = Status::loading;
    m_doctorsStatus = Status::loading;
    Q_EMIT changed();
    // Both requests are under way before either is awaited.
    QCoro::Task<void> packages = loadPackages(generation);
    QCoro::Task<void> doctors = loadDoctors(generation);
    co_await packages;
    co_await doctors;
}

QCoro::Task<void> HomePortalCatalog::loadPackages(quint64 generation)
{
    QPointer<HomePortalCatalog> self(this);
    ApiAnswer<QList<TestPackageModel>> packages = co_await ApiCatalogCalls::loadTestPackages();
    // The object may be gone after the await, so self is tested before the member m_generation is
    // read. If load 2 starts while load 1 waits, 1 no longer equals 2 and the older answer is
    // dropped.
    if (!self || generation != m_generation)
        co_return;
    if (packages) {
        m_packages = packages.take();
        m_packagesStatus = Status::loaded;
    } else {
        qCWarning(lcPortal) << "the test profiles could not be loaded:" << packages.error();
        m_packagesStatus = Status::failed;
    }
    Q_EMIT changed();
}

QCoro::Task<void> HomePortalCatalog::loadDoctors(quint64 generation)
{
    QPointer<HomePortalCatalog> self(this);
    ApiAnswer<QList<DoctorModel>> doctors = co_await ApiPeopleCalls::loadDoctorListing();
    if (!self || generation != m_generation)
        co_return;
    if (doctors) {
        m_doctors.clear();
        m_doctors.reserve(doctors.value().size());
        for (DoctorModel &record : doctors.value()) {
            // The rating has to be read before the record is moved from on the next line.
            const std::optional<double> rating = record.ratingGiven ? std::optional<double>(record.rating) : std::nullopt;
            m_doctors.append({std::move(record), rating});
        }
        m_doctorsStatus = Status::loaded;
    } else {
        qCWarning(lcPortal) << "the doctors could not be loaded:" << doctors.error();
        m_doctorsStatus = Status::failed;
    }
    Q_EMIT changed();
}
