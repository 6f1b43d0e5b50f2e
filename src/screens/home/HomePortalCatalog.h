#pragma once
#include "models/DoctorModel.h"
#include "models/TestPackageModel.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

// What the home portal shows of the laboratory's catalogue: its test profiles and its
// referring doctors, each list in the server's order. The page loads them through here
// until an application-wide catalogue state carries them; a failed load is kept apart from
// an empty laboratory so that the page never shows a failure as "nothing there".
class HomePortalCatalog : public QObject {
    Q_OBJECT
public:
    enum class Status { idle, loading, loaded, failed };

    // One doctor as the portal shows it. The record's own defaults (a stand-in name, a
    // rating of 4.9) are not shown as the doctor's: a field the server did not send stays
    // blank here, and the rating is known only when the server gave one.
    struct Doctor {
        DoctorModel record;
        std::optional<double> rating;
        bool operator==(const Doctor &) const = default;
    };

    explicit HomePortalCatalog(QObject *parent = nullptr);
    ~HomePortalCatalog() override;

    const QList<TestPackageModel> &testPackages() const { return m_packages; }
    const QList<Doctor> &doctors() const { return m_doctors; }
    Status packagesStatus() const { return m_packagesStatus; }
    Status doctorsStatus() const { return m_doctorsStatus; }

    // Loads both lists side by side. Only the newest load's answers are applied; a failed
    // answer keeps whatever was loaded before and marks the list failed.
    QCoro::Task<void> load();

    // The doctors of a list answer's items, or none when any item cannot be read. An id
    // that is not a whole number reads as absent rather than costing the whole list.
    static std::optional<QList<Doctor>> readDoctors(const QJsonArray &items);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> loadPackages(quint64 generation);
    QCoro::Task<void> loadDoctors(quint64 generation);

    QList<TestPackageModel> m_packages;
    QList<Doctor> m_doctors;
    Status m_packagesStatus = Status::idle;
    Status m_doctorsStatus = Status::idle;
    quint64 m_generation = 0;
};
