#pragma once
#include "models/BookingModel.h"
#include "models/DoctorModel.h"
#include "models/FinancialsModel.h"
#include "models/InvoiceModel.h"
#include "models/JsonWalkKernel.h"
#include "models/ReportModel.h"
#include "models/StaffModel.h"
#include "models/TestModel.h"

// Each record's walk, written beside the record (TestModelRead.cpp, BookingModelRead.cpp,
// ReportModelRead.cpp, InvoiceModelRead.cpp). A reader fills a default record in place and
// turns `readable` false where the record's fromJson would turn the object away; it answers
// false when the walk stops (the answer is then read the usual way).
QUILLON_WALK_BEGIN

bool readTest(od::object object, TestModel &t, bool &readable, Walk &w);
// A list of tests as FieldRead::Order::listOf reads it: elements that are not objects or
// not readable tests are left out.
bool testList(od::value v, Scalar::Kind &kind, QList<TestModel> &tests, Walk &w);

// `createdAt`, when given, receives the booking's "created_at" as it stands.
bool readBooking(od::object object, BookingModel &b, bool &readable, Walk &w, Scalar *createdAt = nullptr);

bool readReport(od::object object, ReportModel &r, bool &readable, Walk &w);

bool readInvoice(od::object object, InvoiceModel &inv, bool &readable, Walk &w);

// As DoctorModel::fromListingJson.
bool readDoctorListing(od::object object, DoctorModel &doctor, bool &readable, Walk &w);

// The "data" object of a financials answer, into a default FinancialsModel, as
// FinancialsModel::fromBody reads it.
bool readFinancialsData(od::object object, FinancialsModel &model, Walk &w);

// As StaffModel::fromJson; `readable` turns false where it turns the account away.
bool readStaffAccount(od::object object, StaffModel &staff, bool &readable, Walk &w);
// A list of permissions as PermissionModel::fromJson reads each; an element that is no
// object turns `readable` false. Room is made for at most `first` at once.
bool permissionList(od::value v, Scalar::Kind &kind, QList<PermissionModel> &permissions, bool &readable, Walk &w,
                    size_t first);

QUILLON_WALK_END
