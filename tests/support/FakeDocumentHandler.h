#pragma once
#include "services/DocumentHandler.h"

#include <QByteArray>
#include <QCoroTask>
#include <QFile>
#include <QStringList>
#include <QUrl>

// The system's printing and opening as a test sets them to answer, keeping what they were
// handed. Installed with DocumentHandler::setInstance.
class FakeDocumentHandler final : public DocumentHandler {
public:
    bool printWorks = true;
    bool openWorks = true;
    QStringList printed;
    QStringList opened;
    // What the last file handed to printing held.
    QByteArray bytesSeen;

    QCoro::Task<bool> printFile(QString path) override
    {
        printed << path;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            bytesSeen = file.readAll();
        co_return printWorks;
    }
    bool openFile(const QString &path) override
    {
        opened << path;
        return openWorks;
    }
    bool openUrl(const QUrl &) override { return false; }
};
