#pragma once
#include "models/ListTextRead.h"

// The readers of whole answers as one compiled copy of the walk runs them
// (models/JsonWalkKernel.h): ListTextRead's functions call the copy in use.
namespace ListTextRead {

struct Kernel {
    // simdjson's name of the kernel the copy was compiled for.
    const char *name;
    Result<TestModel> (*catalogueTests)(const QByteArray &answer);
    Result<TestModel> (*testArray)(const QByteArray &text);
    Result<DoctorModel> (*doctors)(const QByteArray &answer);
    Result<BookingModel> (*bookings)(const QByteArray &answer);
    Result<ReportModel> (*reports)(const QByteArray &answer);
    Result<InvoiceModel> (*invoices)(const QByteArray &answer);
    Result<FinancialsModel> (*financials)(const QByteArray &answer);
    Result<StaffDirectory::Answer> (*staff)(const QByteArray &answer);
};

namespace Kernels {
// The front end simdjson.h compiles for the build's baseline: every computer runs it.
extern const Kernel builtin;
// The AVX2 copy, compiled where QUILLON_WALK_HASWELL is defined.
extern const Kernel haswell;
} // namespace Kernels

} // namespace ListTextRead
