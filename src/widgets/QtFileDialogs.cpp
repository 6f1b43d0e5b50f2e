/*
 * Opens Qt's blocking file dialogs and turns their result into an optional path. None of the three
 * coroutines suspends: each waits inside the dialog call and then reaches co_return in one go. The
 * dialog's parent is the window active at that moment.
 */
#include "widgets/QtFileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Builds one filter for all extensions together: png and jpg give "PNG/JPG (*.png *.jpg)". An
// empty list gives an empty filter, which restricts nothing.
QString nameFilter(const QStringList &extensions)
{
    if (extensions.isEmpty())
        return QString();
    QStringList patterns;
    for (const QString &ext : extensions)
        patterns << QStringLiteral("*.") + ext;
    return QStringLiteral("%1 (%2)").arg(extensions.join(QLatin1Char('/')).toUpper(), patterns.join(QLatin1Char(' ')));
}

QString startFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

// Qt returns an empty path when the user cancels; callers get that as no value.
std::optional<QString> chosen(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace

QCoro::Task<std::optional<QString>> QtFileDialogs::saveFile(QString title, QString suggestedName, QStringList extensions)
{
    // Only the bare name is suggested; the folder is whatever the user picks.
    const QString suggested = QDir(startFolder()).filePath(QFileInfo(suggestedName).fileName());
    const QString path = QFileDialog::getSaveFileName(QApplication::activeWindow(), title, suggested, nameFilter(extensions));
    co_return chosen(path);
}

QCoro::Task<std::optional<QString>> QtFileDialogs::openFile(QString title, QStringList extensions)
{
    const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(), title, startFolder(), nameFilter(extensions));
    co_return chosen(path);
}

QCoro::Task<std::optional<QString>> QtFileDialogs::pickImage(QString title)
{
    const QString filter = QStringLiteral("Images (*.png *.jpg *.jpeg *.webp *.gif *.bmp)");
    const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(), title, startFolder(), filter);
    co_return chosen(path);
}
