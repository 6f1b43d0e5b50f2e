#pragma once
#include "models/ReportModel.h"

#include <QCoroTask>
#include <QWidget>

class BusySpinner;
class CustomButton;
class QLabel;
class QRadioButton;
class QScrollArea;
class QToolButton;
class ReportDetailProvider;
class ReportSheetWidget;
class StateView;

// One report's page: the billing card over the report's sheet (ReportSheetWidget), the
// format toggle, and the report's outputs (ReportDetailOutputs): print, save, e-mail,
// WhatsApp, the invoice, and the payment editor.
class ReportDetailScreen : public QWidget {
    Q_OBJECT
public:
    // The page owns its state, made for it by the page factory, and starts its load.
    explicit ReportDetailScreen(ReportDetailProvider *state, QWidget *parent = nullptr);

    ReportDetailProvider &state() const { return *m_state; }
    QString selectedFormat() const { return m_format; }
    void setFormat(const QString &format);
    // The notice over the page while it shows the copy stored at the last good load.
    static QString storedCopyText();

    void openPaymentEditor();

private:
    void build();
    QWidget *buildTopBar();
    QWidget *buildFormatToggle();
    QWidget *buildBillingCard();
    QWidget *buildActionRow();
    QWidget *buildStoredCopyNotice();
    // On a change of the state: the faces, then only what changed of the sheet and the card.
    void refresh();
    void showDetail();
    void showFormatIcons();
    // A busy output changes its button only.
    void showButtons();

    // The report's own outputs, in the page's format unless one is given.
    QCoro::Task<void> printReport(QString format = QString(), QString paper = QStringLiteral("a4"));
    QCoro::Task<void> saveReport(QString format = QString(), QString paper = QStringLiteral("a4"));
    void chooseReportOutput();
    void chooseInvoiceOutput();

    ReportModel m_listed;
    ReportDetailProvider *m_state;
    QString m_format;
    bool m_printing = false;
    bool m_saving = false;

    QLabel *m_title = nullptr;
    BusySpinner *m_busyMark = nullptr;
    // The bar's WhatsApp, e-mail, payment, invoice and print: offered only over a report.
    QList<QToolButton *> m_outputActions;
    QWidget *m_storedCopyNotice = nullptr;
    StateView *m_body = nullptr;
    QScrollArea *m_scroll = nullptr;
    QRadioButton *m_completeFormat = nullptr;
    QRadioButton *m_letterheadFormat = nullptr;

    QLabel *m_pill = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_paid = nullptr;
    QLabel *m_due = nullptr;

    ReportSheetWidget *m_sheet = nullptr;
    CustomButton *m_printButton = nullptr;
    CustomButton *m_downloadButton = nullptr;
    quint64 m_shownRevision = 0;
    bool m_rowsShown = false;
};
