#pragma once
#include "providers/CatalogueProvider.h"
#include "providers/DoctorsProvider.h"

#include "FakeLabServer.h"
#include "LabFixture.h"
#include "SignedInCase.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QTest>
#include <memory>
#include <optional>

// The catalogue and the doctors its load brings, made together as the application makes
// them, and the server's bodies their tests give: a test, a doctor, the booking wizard's
// answer, a list.
namespace CatalogueLoads {

// What the tests of the two stand on: a laboratory signed in afresh for each case, and how
// often it was asked for a path.
class Case : public SignedInCase {
    Q_OBJECT
protected:
    int count(const QString &path) const { return server().requests("GET", path).size(); }
};

inline QJsonObject testJson(qint64 id, const QString &name, const QString &shortName, QJsonValue departmentId = {},
                            const QString &departmentName = QString())
{
    QJsonObject t{{"id", id}, {"name", name}, {"short_name", shortName}, {"price", 150}};
    if (!departmentId.isUndefined())
        t.insert("department_id", departmentId);
    if (!departmentName.isEmpty())
        t.insert("department", QJsonObject{{"name", departmentName}});
    return t;
}

inline QJsonObject doctorJson(qint64 id, const QString &name, double unpaid = 0, double paid = 0,
                              const QString &specialization = QStringLiteral("Pathologist"))
{
    return QJsonObject{{"id", id},
                       {"name", name},
                       {"specialization", specialization},
                       {"phone", QStringLiteral("98450%1").arg(id, 5, 10, QLatin1Char('0'))},
                       {"unpaid_commission", unpaid},
                       {"paid_commission", paid}};
}

inline const QJsonArray kTests{testJson(101, "Haemoglobin", "HB", 3), testJson(102, "Lipid Profile", "LIPID", 4)};
inline const QJsonArray kPackages{QJsonObject{{"id", 201}, {"name", "Full Body Check"}, {"price", 999}}};
inline const QJsonArray kDepartments{QJsonObject{{"id", 3}, {"name", "Haematology"}},
                                     QJsonObject{{"id", 4}, {"name", "Biochemistry"}}};
inline const QJsonArray kDoctors{doctorJson(7, "Dr. Rao", 1000, 200), doctorJson(8, "Dr. Sen")};

inline QJsonObject wizard(const QJsonValue &tests, const QJsonValue &packages, const QJsonValue &departments,
                          const QJsonValue &doctors)
{
    return QJsonObject{{"success", true},
                       {"data", QJsonObject{{"tests", tests}, {"test_packages", packages},
                                            {"departments", departments}, {"doctors", doctors}}}};
}

inline QJsonObject listBody(const QJsonArray &items) { return QJsonObject{{"success", true}, {"data", items}}; }

// The two state objects, the doctors first, as the registry makes them.
struct Providers {
    DoctorsProvider doctors;
    CatalogueProvider catalogue{doctors};
    void reset()
    {
        catalogue.reset();
        doctors.reset();
    }
};

// A pair whose first load has ended, then emptied, so that a test watches one run from the
// start; null when the first load does not end.
inline std::unique_ptr<Providers> emptied(FakeLabServer &server)
{
    auto providers = std::make_unique<Providers>();
    if (!QTest::qWaitFor([&] { return !providers->catalogue.isLoading(); }, 5000))
        return nullptr;
    providers->reset();
    server.clearRequests();
    return providers;
}

// A pair loaded with the four lists (kTests, kPackages, kDepartments, kDoctors).
inline std::unique_ptr<Providers> loaded(FakeLabServer &server)
{
    server.onJson("GET", "/api/pathology/bookings/wizard-data", 200, wizard(kTests, kPackages, kDepartments, kDoctors));
    auto providers = emptied(server);
    if (providers)
        QCoro::waitFor(providers->catalogue.fetchInitialData());
    server.clearRequests();
    return providers;
}

} // namespace CatalogueLoads
