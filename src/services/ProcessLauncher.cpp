/*
 * Hands out one process-wide launcher, the system one unless another was installed first, and
 * starts programs through QProcess with all three standard streams on the null device.
 */
#include "services/ProcessLauncher.h"

#include <QProcess>

namespace {
std::unique_ptr<ProcessLauncher> &launcherHolder()
{
    static std::unique_ptr<ProcessLauncher> launcher;
    return launcher;
}
} // namespace

ProcessLauncher &ProcessLauncher::instance()
{
    auto &l = launcherHolder();
    if (!l)
        l = std::make_unique<SystemProcessLauncher>();
    return *l;
}

// Destroys the launcher held before, so no reference from instance() may outlive this call. After
// a null pointer, instance() makes a system launcher again.
void ProcessLauncher::setInstance(std::unique_ptr<ProcessLauncher> launcher) { launcherHolder() = std::move(launcher); }

bool SystemProcessLauncher::startDetached(const QString &program, const QStringList &arguments,
                                          const QString &workingDirectory)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingDirectory);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}
