#pragma once
#include "models/DepartmentModel.h"
#include "models/DoctorModel.h"
#include "models/TestModel.h"
#include "models/TestPackageModel.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

// The four catalogue lists the server gathers for the booking wizard in one answer.
//
// A list is present only when the answer held it with at least one element: an empty or
// missing list tells nothing, and must not wipe a list loaded earlier. The lists are read
// in the order below; the first element that is not an object or not a readable record
// stops the reading there (`unreadable` says where), and the lists after it stay absent.
// Doctors are read by DoctorModel::fromListingJson: no made-up name stands in for one.
struct BookingWizardData {
    std::optional<QList<TestModel>> tests;
    std::optional<QList<TestPackageModel>> testPackages;
    std::optional<QList<DepartmentModel>> departments;
    std::optional<QList<DoctorModel>> doctors;
    std::optional<QString> unreadable;

    // `data` is the answer's "data" value; anything but an object is unreadable.
    static BookingWizardData fromJson(const QJsonValue &data);
};
