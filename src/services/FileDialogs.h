#pragma once
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

// The system's file dialogs. The dialogs themselves need widgets, so the application
// installs its implementation at start; tests install a fake. Until one is installed,
// every dialog answers as if the user cancelled.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    // The path the user chose to save to, or none when cancelled. `suggestedName` is a
    // bare file name; the folder is the user's to pick. `extensions` without dots
    // ("pdf") restrict the file types offered.
    virtual QCoro::Task<std::optional<QString>> saveFile(QString title, QString suggestedName,
                                                         QStringList extensions) = 0;
    // An existing file the user picked, or none.
    virtual QCoro::Task<std::optional<QString>> openFile(QString title, QStringList extensions) = 0;
    // An image file the user picked, or none.
    virtual QCoro::Task<std::optional<QString>> pickImage(QString title) = 0;

    static FileDialogs &instance();
    // Takes no ownership; nullptr returns to the dialogs that always cancel.
    static void setInstance(FileDialogs *dialogs) { slot() = dialogs; }

private:
    class CancellingDialogs;
    static FileDialogs *&slot()
    {
        static FileDialogs *current = nullptr;
        return current;
    }
};

class FileDialogs::CancellingDialogs final : public FileDialogs {
public:
    QCoro::Task<std::optional<QString>> saveFile(QString, QString, QStringList) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> openFile(QString, QStringList) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> pickImage(QString) override { co_return std::nullopt; }
};

inline FileDialogs &FileDialogs::instance()
{
    static CancellingDialogs none;
    FileDialogs *current = slot();
    return current ? *current : none;
}
