/*
 * Shows the tests catalogue as CSV text and lets the user copy it or save it to a file. The text
 * is made once, when the dialog is built, so the preview, the clipboard and the file hold the same
 * content even if the tests change meanwhile. Copying and a successful save close the dialog with
 * true and report on the window behind it; the Close button gives no result. A failed save leaves
 * the dialog open for another try.
 */
#include "screens/testmanagement/TestExportDialog.h"

#include "config/AppTheme.h"
#include "models/TestCatalogCsv.h"
#include "services/FileDialogs.h"
#include "widgets/AppStyle.h"
#include "widgets/MessageBar.h"
#include "widgets/ModalOverlay.h"
#include "widgets/StandardDialog.h"
#include "widgets/WrapLabel.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcExport, "quillon.testmanagement.export")

TestExportDialog::TestExportDialog(const QList<TestModel> &tests, QWidget *parent)
    : QWidget(parent)
    , m_text(TestCatalogCsv::exportText(tests))
    , m_count(tests.size())
{
    setObjectName(QStringLiteral("testExportDialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *note = new WrapLabel(QStringLiteral("Standard Excel/CSV formatted text. You can copy it directly to clipboard or paste "
                                           "into Microsoft Excel / Google Sheets."),
                            this);
    note->setWordWrap(true);
    AppStyle::setTextRole(note, AppTheme::TextRole::success);
    column->addWidget(note);
    auto *heading = new QLabel(QStringLiteral("CSV Data Preview"), this);
    AppStyle::setTextRole(heading, AppTheme::TextRole::label);
    column->addWidget(heading);
    auto *preview = new QPlainTextEdit(this);
    preview->setObjectName(QStringLiteral("exportPreview"));
    preview->setReadOnly(true);
    // Without wrapping, a long CSV row stays on one line and is reached by scrolling sideways.
    preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    preview->setPlainText(m_text);
    preview->setAccessibleName(QStringLiteral("CSV Data Preview"));
    preview->setMinimumHeight(260);
    column->addWidget(preview, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    column->addLayout(buttons);
    // Creates a button and appends it after the stretch, so the buttons stand at the right in the
    // order of the calls. The lambda captures by reference and is used only while the constructor
    // runs.
    const auto button = [&](const QString &text, const char *variant, const char *name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setProperty("tm", QLatin1String(variant));
        b->setAccessibleName(text);
        buttons->addWidget(b);
        return b;
    };
    // The empty QVariant tells a plain close from the true that copying and saving pass.
    connect(button(QStringLiteral("Close"), "outline", "exportClose"), &QPushButton::clicked, this,
            [this] { StandardDialog::closeWith(this, QVariant()); });
    connect(button(QStringLiteral("Copy to Clipboard"), "outline", "exportCopy"), &QPushButton::clicked, this,
            &TestExportDialog::copyToClipboard);
    connect(button(QStringLiteral("Save CSV File"), "accent", "exportSave"), &QPushButton::clicked, this,
            [this] { auto run = saveFile(); });
}

void TestExportDialog::copyToClipboard()
{
    QGuiApplication::clipboard()->setText(m_text);
    // The window is looked up while the dialog is still in place; the message goes there because
    // the dialog is closing.
    QWidget *context = window();
    StandardDialog::closeWith(this, true);
    MessageBar::show(context, QStringLiteral("Copied %1 tests to clipboard in CSV format!").arg(m_count), MessageBar::Kind::success);
}

// Asks for a path, writes the text there and closes the dialog only after the file is committed.
// The work spans a wait for the file picker, so the dialog and its window are held by QPointer and
// tested before use.
QCoro::Task<void> TestExportDialog::saveFile()
{
    QPointer<TestExportDialog> self(this);
    QPointer<QWidget> context = window();
    const QByteArray bytes = m_text.toUtf8();
    auto choosing = FileDialogs::instance().saveFile(QStringLiteral("Select Folder & Save Tests CSV"),
                                                     QStringLiteral("tests_catalog.csv"), {QStringLiteral("csv")});
    std::optional<QString> path = co_await std::move(choosing);
    // Ends quietly when the dialog has gone, the picker gave no path, or the path is empty.
    if (!self || !path || path->isEmpty())
        co_return;
    // The comparison ignores case: "tests" becomes "tests.csv", while "Tests.CSV" is kept as
    // typed.
    if (!path->toLower().endsWith(QLatin1String(".csv")))
        path->append(QStringLiteral(".csv"));
    QSaveFile file(*path);
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failure leaves an
    // existing file of that name as it was. The tests run in order and stop at the first failure;
    // a write shorter than the text counts as one.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcExport).noquote() << "Save CSV error:" << file.errorString();
        // A file that was not written is never reported as saved.
        MessageBar::show(this, QStringLiteral("Could not save the CSV file: ") + file.errorString(), MessageBar::Kind::failure);
        co_return;
    }
    StandardDialog::closeWith(this, true);
    if (context)
        MessageBar::show(context, QStringLiteral("Saved CSV: ") + QFileInfo(*path).fileName(), MessageBar::Kind::success);
}

// Creates the dialog without a parent and passes it on as the body of a standard dialog. The
// subtitle counts the same list from which the CSV text is made.
ModalOverlay *TestExportDialog::open(QWidget *context, const QList<TestModel> &tests)
{
    auto *dialog = new TestExportDialog(tests);
    StandardDialog::Options options;
    options.title = QStringLiteral("Export Tests Catalog");
    options.subtitle = QString::number(tests.size()) + QStringLiteral(" tests ready for export");
    options.icon = QStringLiteral("download");
    options.iconColor = AppTheme::success;
    options.iconBackground = AppTheme::successSoft;
    options.body = dialog;
    options.size = StandardDialogSize{650};
    return StandardDialog::open(context, std::move(options));
}
