/*
 * Reads the wizard's lists out of one answer through a single template, which is handed the reader
 * for each record type. The calls are chained with &&, so the first one to return false ends the
 * reading: lists read before it stay set and the later ones are not tried.
 */
#include "models/BookingWizardData.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Reads one list into `target`, each element with `read`; false (with `unreadable` set)
// when an element cannot be read.
template <typename Record, typename Read>
bool readList(const QJsonObject &data, const char *key, std::optional<QList<Record>> &target,
              std::optional<QString> &unreadable, Read read)
{
    const QJsonValue value = data.value(QLatin1String(key));
    // A missing key takes this path too. Returning true lets the chain go on, with the target left
    // unset.
    if (!value.isArray() || value.toArray().isEmpty())
        return true;
    const QJsonArray items = value.toArray();
    // Records gather in a local list and reach the target only when all were read: a failure at
    // index 3 discards the three before it instead of leaving a partial list.
    QList<Record> records;
    records.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QJsonValue item = items.at(i);
        std::optional<Record> record = item.isObject() ? read(item.toObject()) : std::nullopt;
        if (!record) {
            unreadable = QStringLiteral("element %1 of \"%2\" is not a readable record").arg(i).arg(QLatin1String(key));
            return false;
        }
        records.append(std::move(*record));
    }
    target = std::move(records);
    return true;
}

} // namespace

BookingWizardData BookingWizardData::fromJson(const QJsonValue &data)
{
    BookingWizardData wizard;
    if (!data.isObject()) {
        wizard.unreadable = QStringLiteral("the wizard data is not an object");
        return wizard;
    }
    const QJsonObject object = data.toObject();
    // Doctors by the listing rule, as every list of doctors the catalogue holds.
    readList(object, "tests", wizard.tests, wizard.unreadable, TestModel::fromJson)
        && readList(object, "test_packages", wizard.testPackages, wizard.unreadable, TestPackageModel::fromJson)
        && readList(object, "departments", wizard.departments, wizard.unreadable, DepartmentModel::fromJson)
        && readList(object, "doctors", wizard.doctors, wizard.unreadable, DoctorModel::fromListingJson);
    return wizard;
}
