#include "screens/home/HomePortalCatalog.h"

#include "models/JsonRead.h"
#include "services/api/ApiCatalogCalls.h"
#include "services/api/ApiRequest.h"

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
    const QUrl url = ApiRequest::apiUrl(QStringLiteral("/pathology/test-packages"));
    QCoro::Task<HttpReply> request = ApiRequest::sendStandard("GET", url);
    const HttpReply reply = co_await request;
    if (!self || generation != m_generation)
        co_return;
    std::optional<QList<TestPackageModel>> packages;
    if (const auto items = ApiCatalogCalls::catalogListItems(reply))
        packages = ApiCatalogCalls::convertCatalogList<TestPackageModel>(*items);
    if (packages) {
        m_packages = std::move(*packages);
        m_packagesStatus = Status::loaded;
    } else {
        qCWarning(lcPortal) << "the test profiles could not be loaded; status" << reply.status << reply.errorText;
        m_packagesStatus = Status::failed;
    }
    Q_EMIT changed();
}

QCoro::Task<void> HomePortalCatalog::loadDoctors(quint64 generation)
{
    QPointer<HomePortalCatalog> self(this);
    const QUrl url = ApiRequest::apiUrl(QStringLiteral("/pathology/doctors"));
    QCoro::Task<HttpReply> request = ApiRequest::sendStandard("GET", url);
    const HttpReply reply = co_await request;
    if (!self || generation != m_generation)
        co_return;
    std::optional<QList<Doctor>> doctors;
    if (const auto items = ApiCatalogCalls::catalogListItems(reply))
        doctors = readDoctors(*items);
    if (doctors) {
        m_doctors = std::move(*doctors);
        m_doctorsStatus = Status::loaded;
    } else {
        qCWarning(lcPortal) << "the doctors could not be loaded; status" << reply.status << reply.errorText;
        m_doctorsStatus = Status::failed;
    }
    Q_EMIT changed();
}

std::optional<QList<HomePortalCatalog::Doctor>> HomePortalCatalog::readDoctors(const QJsonArray &items)
{
    QList<Doctor> doctors;
    doctors.reserve(items.size());
    for (const QJsonValue &element : items) {
        if (!element.isObject())
            return std::nullopt;
        QJsonObject json = element.toObject();
        const QJsonValue id = json.value(QLatin1String("id"));
        if (!JsonRead::isMissing(id)) {
            if (const auto whole = JsonRead::integer(id))
                json.insert(QStringLiteral("id"), *whole);
            else
                json.remove(QStringLiteral("id"));
        }
        auto record = DoctorModel::fromJson(json);
        if (!record)
            return std::nullopt;
        if (!json.value(QLatin1String("name")).isString())
            record->name.clear();
        if (!json.value(QLatin1String("specialization")).isString())
            record->specialization.clear();
        const QJsonValue rating = json.value(QLatin1String("rating"));
        doctors.append({std::move(*record), rating.isDouble() ? std::optional<double>(rating.toDouble()) : std::nullopt});
    }
    return doctors;
}
