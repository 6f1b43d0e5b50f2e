#pragma once
#include "models/TestCatalogCsv.h"

#include <QCoroTask>
#include <QWidget>

class ModalOverlay;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TestManagementState;

// The import of many tests at once: a spreadsheet (.xlsx, .xls) the user picks is
// uploaded as it is; CSV text, from a picked .csv file or pasted, is read here into rows
// and sent as JSON, one row per line. A row that cannot be read in full (a double quote
// out of place, a missing or unreadable price) is shown as such and keeps the import from
// being sent until it is mended.
class TestImportDialog : public QWidget {
    Q_OBJECT
public:
    explicit TestImportDialog(TestManagementState &state, QWidget *parent = nullptr);
    static ModalOverlay *open(QWidget *context, TestManagementState &state);

    const QList<TestCatalogCsv::ImportRow> &rows() const { return m_rows; }
    bool isSpreadsheet() const;
    void setText(const QString &text);
    void loadSampleTemplate();
    // A file as the picker gives it: its name and bytes.
    void takeFile(const QString &name, const QByteArray &bytes);
    void removeFile();
    QCoro::Task<void> pickFile();
    QCoro::Task<void> confirm();

private:
    void refresh();

    TestManagementState &m_state;
    QList<TestCatalogCsv::ImportRow> m_rows;
    QString m_fileName;
    QByteArray m_fileBytes;
    bool m_hasFile = false;
    bool m_importing = false;
    QLabel *m_fileTitle = nullptr;
    QLabel *m_fileDetail = nullptr;
    QPushButton *m_browse = nullptr;
    QPushButton *m_removeFile = nullptr;
    QPushButton *m_toggle = nullptr;
    QPlainTextEdit *m_paste = nullptr;
    QLabel *m_badge = nullptr;
    QListWidget *m_preview = nullptr;
    QLabel *m_blocked = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_confirm = nullptr;
};
