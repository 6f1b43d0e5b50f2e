/*
 * Compares two records of the same kind and returns the names of the fields that disagree, an
 * empty list meaning that none was found. The overloads collect names through differs, and records
 * that hold others call the overload of the inner kind and put its path in front, so a price
 * inside a report's booking comes out as booking.tests[0].price. compareRows runs this over two
 * lists and fails the test at the first row that disagrees. An overload has to stand above the
 * ones that call it.
 */
#pragma once
#include "models/BookingModel.h"
#include "models/DoctorModel.h"
#include "models/FinancialsModel.h"
#include "models/InvoiceModel.h"
#include "models/Money.h"
#include "models/ReportModel.h"
#include "models/StaffDirectory.h"
#include "models/TestModel.h"

#include <QStringList>
#include <QTest>
#include <initializer_list>

// Where two readings of one record differ, field by field, so that a check of two readers
// that should read alike names the fields that do not.
namespace RecordDifferences {

// The names of the fields in which two records differ, so that a failure says where.
template <typename T>
inline void differs(QStringList &out, const char *name, const T &a, const T &b)
{
    // Written with == alone, so a field's type decides what counts as equal. Where that is too
    // lenient, callers pass a converted value or compare a second property.
    if (!(a == b))
        out << QLatin1String(name);
}

// Amounts to the paisa, with those not known apart from 0.
inline QStringList moneyTexts(std::initializer_list<Money> amounts)
{
    // The list keeps the order of the arguments, so both sides must pass their amounts in the same
    // order. An amount of 10.50 rupees becomes 1050 and a known zero becomes 0, while an unknown
    // amount becomes a text that no number can equal.
    QStringList out;
    for (const Money &m : amounts)
        out << (m.known() ? QString::number(m.paise()) : QStringLiteral("not known"));
    return out;
}

// Bookings and invoices use this for the tests they hold. The record is not compared as a whole at
// the end, so a field added to TestModel goes unnoticed here until it gets a line.
inline QStringList differences(const TestModel &a, const TestModel &b)
{
    QStringList d;
    differs(d, "id", a.id, b.id);
    differs(d, "name", a.name, b.name);
    differs(d, "shortName", a.shortName, b.shortName);
    differs(d, "price", a.price, b.price);
    differs(d, "unit", a.unit, b.unit);
    differs(d, "normalRange", a.normalRange, b.normalRange);
    differs(d, "ageWiseRanges", a.ageWiseRanges, b.ageWiseRanges);
    differs(d, "departmentId", a.departmentId, b.departmentId);
    differs(d, "departmentName", a.departmentName, b.departmentName);
    differs(d, "sampleTypeId", a.sampleTypeId, b.sampleTypeId);
    differs(d, "sampleTypeName", a.sampleTypeName, b.sampleTypeName);
    differs(d, "sampleTypeIds", a.sampleTypeIds, b.sampleTypeIds);
    differs(d, "sampleTypeNames", a.sampleTypeNames, b.sampleTypeNames);
    differs(d, "category", a.category, b.category);
    differs(d, "categoryIcon", a.categoryIcon, b.categoryIcon);
    differs(d, "printHeading", a.printHeading, b.printHeading);
    differs(d, "defaultValue", a.defaultValue, b.defaultValue);
    differs(d, "testMethod", a.testMethod, b.testMethod);
    differs(d, "minRange", a.minRange, b.minRange);
    differs(d, "maxRange", a.maxRange, b.maxRange);
    differs(d, "machineKeyword", a.machineKeyword, b.machineKeyword);
    differs(d, "notes", a.notes, b.notes);
    differs(d, "interpretation", a.interpretation, b.interpretation);
    differs(d, "testPackageId", a.testPackageId, b.testPackageId);
    differs(d, "testPackageName", a.testPackageName, b.testPackageName);
    // Five flags share one name: the lists match only if all five do, and the result does not tell
    // which one differs.
    differs(d, "flags", QList<bool>{a.isWidal, a.isTitleBold, a.isUnderline, a.isDlcFormula, a.isBuiltIn},
            QList<bool>{b.isWidal, b.isTitleBold, b.isUnderline, b.isDlcFormula, b.isBuiltIn});
    return d;
}

inline QStringList differences(const BookingModel &a, const BookingModel &b)
{
    QStringList d;
    differs(d, "id", a.id, b.id);
    differs(d, "bookingNo", a.bookingNo, b.bookingNo);
    differs(d, "patientName", a.patientName, b.patientName);
    differs(d, "patientPhone", a.patientPhone, b.patientPhone);
    differs(d, "address", a.address, b.address);
    differs(d, "doctorName", a.doctorName, b.doctorName);
    differs(d, "amounts", moneyTexts({a.totalAmount, a.netAmount, a.paidAmount, a.dueAmount}),
            moneyTexts({b.totalAmount, b.netAmount, b.paidAmount, b.dueAmount}));
    differs(d, "paymentStatus", a.paymentStatus, b.paymentStatus);
    differs(d, "paymentStatusGiven", a.paymentStatusGiven, b.paymentStatusGiven);
    differs(d, "reportStatus", a.reportStatus, b.reportStatus);
    differs(d, "reportId", a.reportId, b.reportId);
    differs(d, "invoiceId", a.invoiceId, b.invoiceId);
    differs(d, "createdAt", a.createdAt, b.createdAt);
    // QDateTime's == compares instants, so 10:00 UTC equals 15:30 at an offset of +05:30. The time
    // spec is compared on its own to catch a reader that has the instant right but the kind of
    // zone wrong.
    differs(d, "createdAt zone", a.createdAt.timeSpec(), b.createdAt.timeSpec());
    differs(d, "samples", a.samples, b.samples);
    differs(d, "gender", a.gender, b.gender);
    differs(d, "age", a.age, b.age);
    differs(d, "patient", a.patient, b.patient);
    // Tests are paired by position, so the same tests in another order differ. With unequal counts
    // an index could run past the shorter list, so only the name tests is given; with equal counts
    // a price that differs in the second test gives tests[1].price.
    if (a.tests.size() != b.tests.size())
        d << QStringLiteral("tests");
    else
        for (qsizetype i = 0; i < a.tests.size(); ++i)
            for (const QString &f : differences(a.tests[i], b.tests[i]))
                d << QStringLiteral("tests[%1].%2").arg(i).arg(f);
    return d;
}

inline QStringList differences(const ReportModel &a, const ReportModel &b)
{
    QStringList d;
    differs(d, "id", a.id, b.id);
    differs(d, "bookingId", a.bookingId, b.bookingId);
    differs(d, "status", a.status, b.status);
    differs(d, "approvedAt", a.approvedAt, b.approvedAt);
    differs(d, "technicianName", a.technicianName, b.technicianName);
    differs(d, "technicianSignature", a.technicianSignature, b.technicianSignature);
    differs(d, "reportDate", a.reportDate, b.reportDate);
    differs(d, "booking present", a.booking.has_value(), b.booking.has_value());
    // Fields are compared only when both bookings exist, since either optional may be empty; a
    // booking on one side alone has already been named by the line above.
    if (a.booking && b.booking)
        for (const QString &f : differences(*a.booking, *b.booking))
            d << QStringLiteral("booking.") + f;
    return d;
}

inline QStringList differences(const InvoiceModel &a, const InvoiceModel &b)
{
    QStringList d;
    differs(d, "id", a.id, b.id);
    differs(d, "invoiceNo", a.invoiceNo, b.invoiceNo);
    differs(d, "bookingNo", a.bookingNo, b.bookingNo);
    differs(d, "patient", QStringList{a.patientName, a.patientPhone, a.city}, QStringList{b.patientName, b.patientPhone, b.city});
    differs(d, "age", a.age, b.age);
    differs(d, "gender", a.gender, b.gender);
    differs(d, "doctorName", a.doctorName, b.doctorName);
    // Optional elements keep a missing value unequal to an empty text, which a list of plain
    // strings could not do. All five share the name lab.
    differs(d, "lab", QList<std::optional<QString>>{a.labName, a.labAddress, a.labPhone, a.labEmail, a.logo},
            QList<std::optional<QString>>{b.labName, b.labAddress, b.labPhone, b.labEmail, b.logo});
    differs(d, "letterhead", QStringList{a.headerText, a.footerText}, QStringList{b.headerText, b.footerText});
    differs(d, "images", QList<std::optional<QString>>{a.reportHeaderImage, a.reportFooterImage, a.signatureStamp},
            QList<std::optional<QString>>{b.reportHeaderImage, b.reportFooterImage, b.signatureStamp});
    differs(d, "amounts", moneyTexts({a.subtotal, a.discount, a.tax, a.totalAmount, a.paidAmount, a.dueAmount}),
            moneyTexts({b.subtotal, b.discount, b.tax, b.totalAmount, b.paidAmount, b.dueAmount}));
    differs(d, "status", a.status, b.status);
    differs(d, "createdAt", a.createdAt, b.createdAt);
    differs(d, "payments", a.payments, b.payments);
    if (a.tests.size() != b.tests.size())
        d << QStringLiteral("tests");
    else
        for (qsizetype i = 0; i < a.tests.size(); ++i)
            for (const QString &f : differences(a.tests[i], b.tests[i]))
                d << QStringLiteral("tests[%1].%2").arg(i).arg(f);
    // Whatever the fields above miss.
    if (d.isEmpty() && !(a == b))
        d << QStringLiteral("another field");
    return d;
}

inline QStringList differences(const DoctorModel &a, const DoctorModel &b)
{
    QStringList d;
    differs(d, "id", a.id, b.id);
    differs(d, "name", a.name, b.name);
    differs(d, "specialization", a.specialization, b.specialization);
    differs(d, "clinic", a.clinic, b.clinic);
    differs(d, "phone", a.phone, b.phone);
    differs(d, "email", a.email, b.email);
    differs(d, "image", a.image, b.image);
    differs(d, "commissionType", a.commissionType, b.commissionType);
    differs(d, "commissionRate", a.commissionRate, b.commissionRate);
    differs(d, "commissionAmount", a.commissionAmount.rupeesIfKnown(), b.commissionAmount.rupeesIfKnown());
    differs(d, "unpaidCommission", a.unpaidCommission.rupeesIfKnown(), b.unpaidCommission.rupeesIfKnown());
    differs(d, "paidCommission", a.paidCommission.rupeesIfKnown(), b.paidCommission.rupeesIfKnown());
    differs(d, "bookingsCount", a.bookingsCount, b.bookingsCount);
    differs(d, "rating", a.rating, b.rating);
    differs(d, "experienceYears", a.experienceYears, b.experienceYears);
    differs(d, "consultationFee", a.consultationFee.rupeesIfKnown(), b.consultationFee.rupeesIfKnown());
    return d;
}

inline QStringList differences(const FinancialsModel &a, const FinancialsModel &b)
{
    QStringList d;
    differs(d, "totals", a.totals, b.totals);
    differs(d, "skippedRows", a.skippedRows, b.skippedRows);
    // The counts are named apart because the loops below stop at the shorter list: with 3 incomes
    // against 5, income count is reported and rows 0 to 2 are still compared.
    differs(d, "income count", a.incomes.size(), b.incomes.size());
    differs(d, "expense count", a.expenses.size(), b.expenses.size());
    // Times compare by the instant they stand for; the zone they are shown in counts too.
    const auto zone = [](const std::optional<QDateTime> &t) { return t ? int(t->timeSpec()) : -1; };
    // A row is named once, whether its fields differ or only its date's time spec. A missing date
    // counts as -1, which no time spec has, so it cannot match a present one.
    for (qsizetype i = 0; i < std::min(a.incomes.size(), b.incomes.size()); ++i)
        if (!(a.incomes[i] == b.incomes[i]) || zone(a.incomes[i].date) != zone(b.incomes[i].date))
            d << QStringLiteral("income %1").arg(i);
    for (qsizetype i = 0; i < std::min(a.expenses.size(), b.expenses.size()); ++i)
        if (!(a.expenses[i] == b.expenses[i]) || zone(a.expenses[i].date) != zone(b.expenses[i].date))
            d << QStringLiteral("expense %1").arg(i);
    return d;
}

inline QStringList differences(const StaffModel &a, const StaffModel &b)
{
    QStringList d;
    differs(d, "id", a.id, b.id);
    differs(d, "name", a.name, b.name);
    differs(d, "email", a.email, b.email);
    differs(d, "phone", a.phone, b.phone);
    differs(d, "role", a.role, b.role);
    differs(d, "status", a.status, b.status);
    differs(d, "pathologyId", a.pathologyId, b.pathologyId);
    differs(d, "permissions", a.permissions, b.permissions);
    differs(d, "createdAt", a.createdAt, b.createdAt);
    return d;
}

inline QStringList differences(const StaffDirectory::Answer &a, const StaffDirectory::Answer &b)
{
    QStringList d;
    // An absent staff list is not an empty one: presence is compared first, and accounts only when
    // both sides have a list. A role that differs in the first account gives "account 0 role".
    differs(d, "staff given", a.staff.has_value(), b.staff.has_value());
    if (a.staff && b.staff) {
        differs(d, "staff count", a.staff->size(), b.staff->size());
        for (qsizetype i = 0; i < std::min(a.staff->size(), b.staff->size()); ++i)
            for (const QString &field : differences(a.staff->at(i), b.staff->at(i)))
                d << QStringLiteral("account %1 %2").arg(i).arg(field);
    }
    // Permissions present on one side only give both names, since an empty optional never equals a
    // filled one.
    differs(d, "permissions given", a.permissions.has_value(), b.permissions.has_value());
    differs(d, "permissions", a.permissions, b.permissions);
    return d;
}

// Record can be a type whose differences overload stands above this template. The models are
// declared outside this namespace, so lookup by argument would not find an overload added further
// down.
template <typename Record>
inline void compareRows(const QList<Record> &fast, const QList<Record> &usual)
{
    // A failed check returns from this function only, and the calling test runs on unless it asks
    // whether it has failed. The sizes are checked first so that usual[i] stays in range.
    QCOMPARE(fast.size(), usual.size());
    for (qsizetype i = 0; i < fast.size(); ++i) {
        const QStringList d = differences(fast[i], usual[i]);
        QVERIFY2(d.isEmpty(), qPrintable(QStringLiteral("row %1 differs in %2").arg(i).arg(d.join(", "))));
    }
}

} // namespace RecordDifferences
