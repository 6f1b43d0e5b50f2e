#pragma once
#include "services/FileDialogs.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

// The file dialogs as the user answers them, keeping what each was asked. Installed with
// FileDialogs::setInstance.
class FakeFileDialogs final : public FileDialogs {
public:
    // What a save dialog answers: the path typed, or none when cancelled.
    std::optional<QString> answer;
    // Per save dialog shown, oldest first: its title and the file name it suggested.
    QStringList titles;
    QStringList suggested;
    // The file types the last save dialog allowed.
    QStringList extensions;
    // The file an open or picture dialog hands back (empty: cancelled), and the types it
    // was asked to offer.
    QString chosen;
    QStringList offered;

    QCoro::Task<std::optional<QString>> saveFile(QString title, QString name, QStringList types) override
    {
        titles << title;
        suggested << name;
        extensions = types;
        std::optional<QString> copy = answer;
        co_return copy;
    }
    QCoro::Task<std::optional<QString>> openFile(QString, QStringList types) override
    {
        offered = types;
        co_return picked();
    }
    QCoro::Task<std::optional<QString>> pickImage(QString) override
    {
        offered = {QStringLiteral("<any image>")};
        co_return picked();
    }

private:
    std::optional<QString> picked() const { return chosen.isEmpty() ? std::nullopt : std::optional<QString>(chosen); }
};
