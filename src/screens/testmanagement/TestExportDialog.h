#pragma once
#include "models/TestModel.h"

#include <QCoroTask>
#include <QWidget>

class ModalOverlay;

// The export of the tests catalogue: the CSV text shown, copied to the clipboard or saved
// as a file the user names ("tests_catalog.csv" proposed).
class TestExportDialog : public QWidget {
    Q_OBJECT
public:
    TestExportDialog(const QList<TestModel> &tests, QWidget *parent = nullptr);
    static ModalOverlay *open(QWidget *context, const QList<TestModel> &tests);

    const QString &text() const { return m_text; }
    void copyToClipboard();
    QCoro::Task<void> saveFile();

private:
    QString m_text;
    qsizetype m_count = 0;
};
