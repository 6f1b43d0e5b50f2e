#pragma once
#include "services/FileDialogs.h"

// The system's own file dialogs through Qt; installed by the application at start.
class QtFileDialogs final : public FileDialogs {
public:
    QCoro::Task<std::optional<QString>> saveFile(QString title, QString suggestedName, QStringList extensions) override;
    QCoro::Task<std::optional<QString>> openFile(QString title, QStringList extensions) override;
    QCoro::Task<std::optional<QString>> pickImage(QString title) override;
};
