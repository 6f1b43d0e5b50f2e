/*
 * Imports tests in bulk, either from a spreadsheet sent to the server as it is or from CSV rows
 * parsed here and checked by the user first. CSV text, whether pasted, read from a file or taken
 * from the sample, goes through the paste box, whose change signal parses it into m_rows. The
 * chosen file is kept in m_hasFile, m_fileName and m_fileBytes. refresh() derives the labels, the
 * preview and the state of the buttons from these fields and m_importing, so it has to follow each
 * change of them. confirm() sends the file or the rows and closes the dialog unless the import was
 * refused.
 */
#include "screens/testmanagement/TestImportDialog.h"

#include "config/AppTheme.h"
#include "providers/TestManagementState.h"
#include "services/FileDialogs.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/ModalOverlay.h"
#include "widgets/StandardDialog.h"
#include "widgets/WriteOutcomeBar.h"

#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// Creates the widgets and connects them, leaving several labels and buttons without text. The
// refresh() at the end fills those in, so it has to come after the last widget is created.
TestImportDialog::TestImportDialog(TestManagementState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("testImportDialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    auto *fileBox = new QFrame(this);
    fileBox->setObjectName(QStringLiteral("importFileBox"));
    fileBox->setProperty("tm", QStringLiteral("panel"));
    auto *fileRow = new QHBoxLayout(fileBox);
    auto *texts = new QVBoxLayout;
    fileRow->addLayout(texts, 1);
    m_fileTitle = new QLabel(fileBox);
    m_fileTitle->setObjectName(QStringLiteral("importFileTitle"));
    AppStyle::setTextRole(m_fileTitle, AppTheme::TextRole::title);
    texts->addWidget(m_fileTitle);
    m_fileDetail = new QLabel(fileBox);
    AppStyle::setTextRole(m_fileDetail, AppTheme::TextRole::caption);
    texts->addWidget(m_fileDetail);
    m_browse = new QPushButton(fileBox);
    m_browse->setObjectName(QStringLiteral("importBrowse"));
    m_browse->setProperty("tm", QStringLiteral("accent"));
    fileRow->addWidget(m_browse);
    connect(m_browse, &QPushButton::clicked, this, [this] { auto run = pickFile(); });
    m_removeFile = new QPushButton(Icons::icon(QStringLiteral("delete"), AppTheme::danger), QString(), fileBox);
    m_removeFile->setObjectName(QStringLiteral("importRemoveFile"));
    m_removeFile->setProperty("tm", QStringLiteral("dangerOutline"));
    m_removeFile->setToolTip(QStringLiteral("Remove File"));
    m_removeFile->setAccessibleName(QStringLiteral("Remove File"));
    fileRow->addWidget(m_removeFile);
    connect(m_removeFile, &QPushButton::clicked, this, &TestImportDialog::removeFile);
    column->addWidget(fileBox);

    auto *links = new QHBoxLayout;
    column->addLayout(links);
    m_toggle = new QPushButton(this);
    m_toggle->setObjectName(QStringLiteral("importPasteToggle"));
    m_toggle->setProperty("tm", QStringLiteral("link"));
    links->addWidget(m_toggle);
    links->addStretch(1);
    auto *sample = new QPushButton(Icons::icon(QStringLiteral("download"), AppTheme::accentInk), QStringLiteral("Load Sample Template"), this);
    sample->setObjectName(QStringLiteral("importSampleTemplate"));
    sample->setProperty("tm", QStringLiteral("link"));
    sample->setAccessibleName(sample->text());
    links->addWidget(sample);
    connect(sample, &QPushButton::clicked, this, &TestImportDialog::loadSampleTemplate);

    m_paste = new QPlainTextEdit(this);
    m_paste->setObjectName(QStringLiteral("importPaste"));
    m_paste->setPlaceholderText(QStringLiteral("Paste CSV rows here..."));
    m_paste->setAccessibleName(QStringLiteral("Paste CSV rows"));
    m_paste->setTabChangesFocus(true);
    m_paste->setFixedHeight(m_paste->fontMetrics().lineSpacing() * 4 + 20);
    m_paste->setVisible(false);
    column->addWidget(m_paste);
    // Each change replaces m_rows as a whole, so the rows always match the text in the box. Calls
    // to setPlainText arrive here too, which is how a file or the sample gets parsed.
    connect(m_paste, &QPlainTextEdit::textChanged, this, [this] {
        m_rows = TestCatalogCsv::parse(m_paste->toPlainText());
        refresh();
    });
    // Hiding the box keeps its text and the parsed rows, so they still count for the preview and
    // the import. The refresh changes the wording of the link.
    connect(m_toggle, &QPushButton::clicked, this, [this] {
        m_paste->setVisible(!m_paste->isVisible());
        refresh();
    });

    auto *previewHead = new QHBoxLayout;
    column->addLayout(previewHead);
    auto *heading = new QLabel(QStringLiteral("Validation Preview"), this);
    AppStyle::setTextRole(heading, AppTheme::TextRole::label);
    previewHead->addWidget(heading);
    previewHead->addStretch(1);
    m_badge = new QLabel(this);
    m_badge->setObjectName(QStringLiteral("importBadge"));
    previewHead->addWidget(m_badge);
    m_preview = new QListWidget(this);
    m_preview->setObjectName(QStringLiteral("importPreview"));
    m_preview->setAccessibleName(QStringLiteral("Validation Preview"));
    m_preview->setMinimumHeight(180);
    column->addWidget(m_preview, 1);

    auto *buttons = new QHBoxLayout;
    column->addLayout(buttons);
    // Why the import is off, beside the button that is: rows that are not valid.
    m_blocked = AppStyle::label(QString(), AppTheme::TextRole::danger, this, LabelLook().wrapping().named(QStringLiteral("importBlockedReason")));
    m_blocked->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    buttons->addWidget(m_blocked, 1);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("importCancel"));
    m_cancel->setProperty("tm", QStringLiteral("outline"));
    m_cancel->setAccessibleName(m_cancel->text());
    buttons->addWidget(m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, [this] { StandardDialog::closeWith(this, QVariant()); });
    m_confirm = new QPushButton(this);
    m_confirm->setObjectName(QStringLiteral("importConfirm"));
    m_confirm->setProperty("tm", QStringLiteral("accent"));
    buttons->addWidget(m_confirm);
    connect(m_confirm, &QPushButton::clicked, this, [this] { auto run = confirm(); });
    refresh();
}

// Decides by the file name alone whether the file goes to the server unparsed: "Tests.XLSX" does,
// "tests.csv" does not. refresh() and confirm() both ask here, so what the dialog announces is
// what it sends.
bool TestImportDialog::isSpreadsheet() const
{
    const QString name = m_fileName.toLower();
    return m_hasFile && (name.endsWith(QLatin1String(".xlsx")) || name.endsWith(QLatin1String(".xls")));
}

void TestImportDialog::setText(const QString &text)
{
    m_paste->setPlainText(text);   // parses through textChanged
}

// Drops a chosen file before setting the text. With a spreadsheet still held, the refresh set off
// by setText would describe the file, and the import would send it in place of the sample rows.
void TestImportDialog::loadSampleTemplate()
{
    m_hasFile = false;
    m_fileName.clear();
    m_fileBytes.clear();
    m_paste->setVisible(true);
    setText(TestCatalogCsv::sampleTemplate());
    refresh();
}

// Keeps the file's name without its folders, and its bytes. A CSV file is also read as UTF-8 and
// put into the paste box, which parses it; a spreadsheet is not opened here and waits for the
// upload.
void TestImportDialog::takeFile(const QString &name, const QByteArray &bytes)
{
    // These fields are set before the text, because setText runs refresh() through the change
    // signal and that already shows the file's name and size.
    m_hasFile = true;
    m_fileName = QFileInfo(name).fileName();
    m_fileBytes = bytes;
    if (QFileInfo(m_fileName).suffix().toLower() == QLatin1String("csv")) {
        const QString text = QString::fromUtf8(bytes);
        if (!text.isEmpty())
            setText(text);
    }
    // Needed for a spreadsheet, which changes no text and so sets off no refresh of its own.
    refresh();
}

// Clears the file and also the rows, including any that were typed into the box. The file fields
// go first, since clearing the box can already run refresh().
void TestImportDialog::removeFile()
{
    m_hasFile = false;
    m_fileName.clear();
    m_fileBytes.clear();
    m_paste->clear();
    m_rows.clear();
    refresh();
}

// Asks for a file and passes its content to takeFile. A dialog closed meanwhile, a cancelled
// picker or an empty path ends it with nothing changed, and so does a file that cannot be opened,
// after a message.
QCoro::Task<void> TestImportDialog::pickFile()
{
    QPointer<TestImportDialog> self(this);
    auto picking = FileDialogs::instance().openFile(QStringLiteral("Select Excel / CSV File"),
                                                    {QStringLiteral("xlsx"), QStringLiteral("csv"), QStringLiteral("xls")});
    const std::optional<QString> path = co_await std::move(picking);
    if (!self || !path || path->isEmpty())
        co_return;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        // The picker did its part; it is the chosen file that could not be read.
        MessageBar::show(this,
                         QStringLiteral("Could not read the file %1: %2").arg(QFileInfo(*path).fileName(), file.errorString()),
                         MessageBar::Kind::failure);
        co_return;
    }
    takeFile(*path, file.readAll());
}

// Redraws everything that depends on the state and changes none of the state itself, so it can be
// called again at any time. A chosen spreadsheet takes precedence: the parsed rows then affect
// neither the badge nor the preview nor the confirm button.
void TestImportDialog::refresh()
{
    const bool sheet = isSpreadsheet();
    m_fileTitle->setText(m_hasFile ? m_fileName : QStringLiteral("Click to Select Excel / CSV File from Device"));
    // The size is in units of 1024 bytes with one decimal: 1536 bytes read "1.5 KB".
    m_fileDetail->setText(m_hasFile ? QStringLiteral("Size: %1 KB \u2022 Ready for Import").arg(double(m_fileBytes.size()) / 1024.0, 0, 'f', 1)
                                    : QStringLiteral("Supports .xlsx, .csv, .xls format spreadsheets"));
    m_browse->setText(m_hasFile ? QStringLiteral("Change File") : QStringLiteral("Browse File"));
    m_browse->setAccessibleName(m_browse->text());
    m_removeFile->setVisible(m_hasFile);
    m_toggle->setText(m_paste->isVisible() ? QStringLiteral("Hide Manual CSV Input") : QStringLiteral("Or Paste CSV / Text Directly"));
    m_toggle->setAccessibleName(m_toggle->text());

    // Of ten rows with two not valid, the badge reads "8 Valid Rows Detected, 2 not valid" and
    // takes the danger colour. Without invalid rows it is the success colour, or the caption
    // colour when there are no rows at all.
    const qsizetype invalid = std::count_if(m_rows.cbegin(), m_rows.cend(), [](const auto &r) { return !r.valid(); });
    const qsizetype valid = m_rows.size() - invalid;
    QString badge = sheet ? QStringLiteral("Excel Spreadsheet Ready") : QString::number(valid) + QStringLiteral(" Valid Rows Detected");
    if (!sheet && invalid > 0)
        badge += QStringLiteral(", %1 not valid").arg(invalid);
    m_badge->setText(badge);
    AppStyle::setTextRole(m_badge, !sheet && invalid > 0 ? AppTheme::TextRole::danger
                                   : sheet || valid > 0   ? AppTheme::TextRole::success
                                                          : AppTheme::TextRole::caption);

    m_preview->clear();
    if (sheet) {
        m_preview->addItem(m_fileName + QStringLiteral(": Excel file will be processed and imported automatically on confirmation."));
    } else if (m_rows.isEmpty()) {
        m_preview->addItem(QStringLiteral("No rows parsed yet. Select an Excel / CSV file or paste CSV rows above."));
    } else {
        for (int i = 0; i < m_rows.size(); ++i) {
            const TestCatalogCsv::ImportRow &row = m_rows[i];
            QString status = QStringLiteral("Valid");
            // The order matters: a row whose cells could not be read is named as such before its
            // price is looked at, and an empty price is told apart from one that cannot be
            // understood.
            if (!row.cellsRead)
                status = QStringLiteral("Not readable: a double quote is out of place");
            else if (row.priceText.trimmed().isEmpty())
                status = QStringLiteral("No price");
            else if (!row.price.known())
                status = QStringLiteral("Price not readable: \"%1\"").arg(row.priceText);
            // Name, unit and status are filled in by a single arg call, so a "%3" inside a test's
            // name is kept as text and not taken for a placeholder. Numbering starts at 1.
            auto *item = new QListWidgetItem(QStringLiteral("%1. %2    %3    %4").arg(i + 1).arg(row.name, row.unit, status), m_preview);
            // The colour comes from valid(), the same test that blocks the import, and not from
            // the status text.
            item->setForeground(row.valid() ? AppTheme::successInk : AppTheme::danger);
        }
    }

    // A running import comes first, then the spreadsheet, then the number of valid rows.
    const QString confirmText = m_importing ? QStringLiteral("Importing...")
                                : sheet     ? QStringLiteral("Confirm & Import Excel File")
                                            : QStringLiteral("Confirm & Import (%1)").arg(valid);
    // A single ampersand on a button marks its shortcut letter.
    m_confirm->setText(QString(confirmText).replace(QLatin1Char('&'), QLatin1String("&&")));
    // The accessible name takes the text before its ampersand is doubled, so a screen reader gets
    // the plain wording.
    m_confirm->setAccessibleName(confirmText);
    const bool anything = m_hasFile || !m_rows.isEmpty();
    // Rows are imported all or none: one invalid row among five turns the button off. A
    // spreadsheet is exempt, as its content is not checked here. With neither a file nor rows
    // there is nothing to send.
    m_confirm->setEnabled(!m_importing && anything && (sheet || invalid == 0));
    const QString blocked = sheet || invalid == 0 ? QString()
                            : invalid == 1        ? QStringLiteral("1 row is not valid: fix or remove it")
                                                  : QStringLiteral("%1 rows are not valid: fix or remove them").arg(invalid);
    m_blocked->setText(blocked);
    m_blocked->setVisible(!blocked.isEmpty());
    // Gives a screen reader the reason on the button itself; the empty text takes an earlier
    // reason away.
    m_confirm->setAccessibleDescription(blocked);
    // The Cancel button is off while the import runs, since the request has already been sent.
    m_cancel->setEnabled(!m_importing);
}

// Sends the import, reports the outcome on the window and then decides whether the dialog stays.
// m_importing is set before the wait and cleared after it, with a refresh() each time so that the
// buttons follow.
QCoro::Task<void> TestImportDialog::confirm()
{
    // The button's state carries the rules worked out in refresh(), so a direct call is held to
    // them as a click is. The flag stops a second import during the first.
    if (m_importing || !m_confirm->isEnabled())
        co_return;
    QPointer<TestImportDialog> self(this);
    QPointer<QWidget> context = window();
    m_importing = true;
    refresh();
    auto importing = isSpreadsheet() ? m_state.uploadSpreadsheet(m_fileBytes, m_fileName) : m_state.importRows(m_rows);
    const WriteOutcome outcome = co_await std::move(importing);
    // If the dialog was destroyed during the wait, nothing more is done and no outcome is shown.
    if (!self)
        co_return;
    m_importing = false;
    refresh();
    // The server's own message, when there is one, replaces the standard words for success.
    const OutcomeWords words{outcome.message.isEmpty() ? QStringLiteral("Tests imported successfully!") : outcome.message,
                             QStringLiteral("Import failed."),
                             QStringLiteral("The server's answer did not arrive: the tests may have been imported. "
                                            "The list was reloaded.")};
    WriteOutcomeBar::show(context, outcome, words);
    // Refused, the rows stay for a corrected import; else sending again could import the
    // same tests twice: the dialog closes and the reload shows what the server holds.
    if (outcome.done())
        StandardDialog::closeWith(this, true);
    else if (outcome.unknown())
        StandardDialog::closeWith(this, QVariant());
}

// Creates the dialog without a parent and passes it on as the body of a standard dialog. No action
// texts are set in the options, because the dialog brings its own Cancel and confirm buttons,
// which refresh() switches on and off.
ModalOverlay *TestImportDialog::open(QWidget *context, TestManagementState &state)
{
    auto *dialog = new TestImportDialog(state);
    StandardDialog::Options options;
    options.title = QStringLiteral("Upload Tests from Excel / CSV");
    options.subtitle = QStringLiteral("Select file from your device or paste CSV rows to bulk import tests");
    options.icon = QStringLiteral("cloud_upload");
    options.iconColor = AppTheme::info;
    options.iconBackground = AppTheme::infoWash;
    options.body = dialog;
    options.size = StandardDialogSize{760};
    return StandardDialog::open(context, std::move(options));
}
