#pragma once
#include "services/ProvidersOnly.h"
#include <QString>
#include <QStringList>
#include <memory>

// Starts programs. Always with an argument list, never through a shell, so no text can
// change what is run.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // Starts the program detached (it outlives the client); true once it has started.
    virtual bool startDetached(const QString &program, const QStringList &arguments, const QString &workingDirectory) = 0;

    static ProcessLauncher &instance();
    static void setInstance(std::unique_ptr<ProcessLauncher> launcher);
};

class SystemProcessLauncher final : public ProcessLauncher {
public:
    bool startDetached(const QString &program, const QStringList &arguments, const QString &workingDirectory) override;
};
