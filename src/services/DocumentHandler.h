#pragma once
#include <QCoroTask>
#include <QString>
#include <QUrl>

// Hands documents and addresses to the operating system: printing a PDF, opening a file
// or an address with the program the system has for it. Tests install a fake.
class DocumentHandler {
public:
    virtual ~DocumentHandler() = default;

    // Sends a PDF file to the system's printing; true once the system has accepted it.
    virtual QCoro::Task<bool> printFile(QString path) = 0;
    // Opens a local file with the program registered for its kind.
    virtual bool openFile(const QString &path) = 0;
    // Opens an address (web, mail, telephone, messaging) with the system's handler.
    virtual bool openUrl(const QUrl &url) = 0;

    // The installed handler, or the system's own when none is installed.
    static DocumentHandler &instance();
    // Takes no ownership; nullptr returns to the system's handler.
    static void setInstance(DocumentHandler *handler);
};

// The real one. Printing starts no shell: on Windows the "print" verb of the program
// registered for PDF files (ShellExecuteExW); elsewhere the print command ("lp") with the
// file's absolute path as its only argument.
class SystemDocumentHandler final : public DocumentHandler {
public:
    explicit SystemDocumentHandler(QString printProgram = QStringLiteral("lp"));

    QCoro::Task<bool> printFile(QString path) override;
    bool openFile(const QString &path) override;
    bool openUrl(const QUrl &url) override;

    // How long the print command may take to hand the file to the spooler.
    static inline int printCommandMs = 60000;

private:
    QString m_printProgram;
};
