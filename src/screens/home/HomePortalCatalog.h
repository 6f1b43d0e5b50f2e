#pragma once
#include "models/DoctorModel.h"
#include "models/TestPackageModel.h"

#include <QCoroTask>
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

    // One doctor as the portal shows it: the record as the doctors list reads it (no
    // stand-in name), and the rating only when the server gave one (not the record's 4.9).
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
