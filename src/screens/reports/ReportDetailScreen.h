#pragma once
#include "models/ReportModel.h"
#include "widgets/DocumentOutput.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

class CustomButton;
class CustomCard;
class QFrame;
class QLabel;
class QRadioButton;
class QScrollArea;
class QStackedWidget;
class QTableView;
class QToolButton;
class ReportDetailProvider;
class ReportResultsTableModel;

// One report laid out as the printed document reads: the laboratory's letterhead (or the
// blank space left for pre-printed paper), the patient's particulars, the results under
// their profile or department headings, the signatures and the footer, with the billing
// card above the sheet. From here the report and its invoice are printed, saved, e-mailed
// or sent on WhatsApp, and the payment editor is opened.
class ReportDetailScreen : public QWidget {
    Q_OBJECT
public:
    // The page owns its state, made for it by the page factory, and starts its load.
    explicit ReportDetailScreen(ReportDetailProvider *state, QWidget *parent = nullptr);

    ReportDetailProvider &state() const { return *m_state; }
    QString selectedFormat() const { return m_format; }
    void setFormat(const QString &format);
    bool isPrinting() const { return m_printing; }
    bool isSaving() const { return m_saving; }
    // The notice over the page while it shows the copy stored at the last good load.
    static QString storedCopyText();

    // The outputs. An empty format is the page's own; any other than the complete one is
    // the letterhead format.
    QCoro::Task<void> printReport(QString format = QString(), QString paper = QStringLiteral("a4"));
    QCoro::Task<void> downloadPdf(QString format = QString(), QString paper = QStringLiteral("a4"));
    QCoro::Task<void> printInvoicePdf(QString format, QString paper);
    QCoro::Task<void> downloadInvoicePdf(QString format, QString paper);
    void handleEmail();
    QCoro::Task<void> handleWhatsApp();
    void showPrintFormatOptions();
    void showInvoiceFormatOptions();
    void openPaymentEditor();

    // Values the outputs use.
    QString reportDocumentNumber() const;
    QString invoiceDocumentNumber() const;
    qint64 invoiceReference() const;
    bool invoiceReferenceIsReport() const;
    QString patientNameForSheets() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    QWidget *buildTopBar();
    QWidget *buildFormatToggle();
    QWidget *buildBillingCard();
    QWidget *buildSheet();
    QWidget *buildActionRow();
    QWidget *buildStoredCopyNotice();
    QWidget *buildDrawnLetterhead();
    QWidget *buildSignatureRow();
    // On a change of the state: the sheet, the rows when a new detail came, the buttons.
    void refresh();
    void showSheet();
    void showRows();
    // A busy output changes its button only.
    void showButtons();
    void showImage(QLabel *label, const std::optional<QString> &reference, int height, bool fullWidth);
    DocumentOutput::Document reportDocument(const QString &format, const QString &paper) const;
    DocumentOutput::Document invoiceDocument(const QString &format, const QString &paper) const;
    DocumentOutput::Wording outputWording(bool invoice, const QString &paper);

    ReportModel m_listed;
    ReportDetailProvider *m_state;
    QString m_format;
    bool m_printing = false;
    bool m_saving = false;

    QLabel *m_title = nullptr;
    QWidget *m_storedCopyNotice = nullptr;
    QStackedWidget *m_body = nullptr;
    QScrollArea *m_scroll = nullptr;
    QRadioButton *m_completeFormat = nullptr;
    QRadioButton *m_letterheadFormat = nullptr;

    // Billing card.
    QLabel *m_pill = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_paid = nullptr;
    QLabel *m_due = nullptr;

    // Sheet.
    QLabel *m_headerImage = nullptr;
    QWidget *m_drawnLetterhead = nullptr;
    QFrame *m_letterheadRule = nullptr;
    QFrame *m_placeholder = nullptr;
    QLabel *m_logo = nullptr;
    QLabel *m_logoPlaceholder = nullptr;
    QLabel *m_labName = nullptr;
    QLabel *m_tagline = nullptr;
    QLabel *m_address = nullptr;
    QLabel *m_labPhone = nullptr;
    QList<QLabel *> m_demographicValues;
    ReportResultsTableModel *m_resultsModel = nullptr;
    QTableView *m_results = nullptr;
    QLabel *m_noResults = nullptr;
    QWidget *m_signatureRow = nullptr;
    QLabel *m_technicianSignature = nullptr;
    QLabel *m_verifiedTag = nullptr;
    QLabel *m_technicianName = nullptr;
    QLabel *m_stamp = nullptr;
    QLabel *m_signedTag = nullptr;
    QLabel *m_pathologistName = nullptr;
    QLabel *m_footerText = nullptr;
    QLabel *m_footerImage = nullptr;

    CustomButton *m_printButton = nullptr;
    CustomButton *m_downloadButton = nullptr;
    bool m_headerImageFailed = false;
    quint64 m_shownRevision = 0;
    bool m_rowsShown = false;
};
