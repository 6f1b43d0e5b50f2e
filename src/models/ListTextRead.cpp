/*
 * Sends each call to read a list answer through a table of function pointers, so the copy of the
 * walk that suits the processor is picked at run time. A copy forced by name wins over the
 * automatic choice, which is made once, at the first call that finds none forced. The forced
 * pointer is the state that calls share, and it is atomic so that one thread may switch copies
 * while others read.
 */
#include "models/ListTextRead.h"

#include <atomic>
#include <simdjson.h>

namespace ListTextRead {

namespace {

// The copies of the walk this computer can run, the quickest first. The AVX2 copy follows
// simdjson's own choice of kernel for the text's structure (which also heeds
// SIMDJSON_FORCE_IMPLEMENTATION), so the two never disagree about what this computer has.
QList<const Kernel *> runnableKernels()
{
    QList<const Kernel *> kernels;
#if defined(QUILLON_WALK_HASWELL)
    const simdjson::implementation *haswell = simdjson::get_available_implementations()["haswell"];
    // The lookup gives null when the library was built without that kernel, hence the test before
    // the call.
    if (haswell && haswell->supported_by_runtime_system())
        kernels.append(&Kernels::haswell);
#endif
    // Added last and unconditionally, so the list is never empty and first() below has an element
    // to return.
    kernels.append(&Kernels::builtin);
    return kernels;
}

const Kernel *chosenKernel()
{
    const std::string active = simdjson::get_active_implementation()->name();
    // With "icelake" active there is no walk copy of that name, so the AVX2 one is taken if it was
    // compiled in, and builtin otherwise.
    return active == "haswell" || active == "icelake" ? runnableKernels().first() : &Kernels::builtin;
}

std::atomic<const Kernel *> forcedKernel{nullptr};

const Kernel &kernel()
{
    if (const Kernel *forced = forcedKernel.load(std::memory_order_acquire))
        return *forced;
    static const Kernel *const chosen = chosenKernel();
    return *chosen;
}

} // namespace

Result<TestModel> catalogueTests(const QByteArray &answer)
{
    return kernel().catalogueTests(answer);
}

Result<TestModel> testArray(const QByteArray &text)
{
    return kernel().testArray(text);
}

Result<DoctorModel> doctors(const QByteArray &answer)
{
    return kernel().doctors(answer);
}

Result<BookingModel> bookings(const QByteArray &answer)
{
    return kernel().bookings(answer);
}

Result<ReportModel> reports(const QByteArray &answer)
{
    return kernel().reports(answer);
}

Result<InvoiceModel> invoices(const QByteArray &answer)
{
    return kernel().invoices(answer);
}

Result<FinancialsModel> financials(const QByteArray &answer)
{
    return kernel().financials(answer);
}

Result<StaffDirectory::Answer> staff(const QByteArray &answer)
{
    return kernel().staff(answer);
}

QStringList walkKernels()
{
    QStringList names;
    for (const Kernel *kernel : runnableKernels())
        names.append(QString::fromLatin1(kernel->name));
    return names;
}

bool useWalkKernel(const QString &name)
{
    if (name.isEmpty()) {
        // Null brings back the automatic choice, which stays cached in kernel() and is not worked
        // out again.
        forcedKernel.store(nullptr, std::memory_order_release);
        return true;
    }
    for (const Kernel *kernel : runnableKernels()) {
        if (name == QLatin1StringView(kernel->name)) {
            forcedKernel.store(kernel, std::memory_order_release);
            return true;
        }
    }
    return false;
}

QString kernels()
{
    // The two names can differ: "walk haswell, structure icelake", or after useWalkKernel(), which
    // changes only the walk.
    const std::string structure = simdjson::get_active_implementation()->name();
    return QStringLiteral("walk %1, structure %2")
        .arg(QLatin1StringView(kernel().name), QString::fromStdString(structure));
}

} // namespace ListTextRead
