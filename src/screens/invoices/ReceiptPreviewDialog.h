#pragma once
#include "models/InvoiceModel.h"
#include "models/LabSettingsModel.h"

#include <QCoroTask>
#include <QFrame>
#include <QHash>
#include <QPixmap>
#include <QSet>
#include <optional>

class ModalOverlay;
class QBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// One invoice laid out as a tax invoice and payment receipt on the laboratory's
// letterhead, drawn by the client: header, patient and invoice block with the payment
// status, test lines, payment lines, totals, signature and footer. It opens with the
// invoice as the list holds it and asks the server once for the full detail, which
// replaces it when it comes. When the server cannot give it and a copy stored at an
// earlier visit stands in, the receipt says so on top. Its actions hand out the server's
// PDF.
//
// Only what the invoice holds is shown: an absent laboratory, patient or payment value is
// left out (or "---"), never made up. Below a content width of 520 the layout is compact.
class ReceiptPreviewDialog : public QFrame {
    Q_OBJECT
public:
    static constexpr int maxWidth = 680;
    static constexpr int compactBelow = 520;
    static constexpr int sideInset = 10;
    static constexpr int verticalInset = 14;

    ReceiptPreviewDialog(InvoiceModel invoice, std::optional<LabSettingsModel> settings, QWidget *parent = nullptr);

    // Opens the dialog over the window of `context`; returns at once.
    static ModalOverlay *open(QWidget *context, const InvoiceModel &invoice, std::optional<LabSettingsModel> settings);
    // The width the receipt is drawn for in a window `windowWidth` wide.
    static int contentWidthFor(int windowWidth) { return std::min(maxWidth, windowWidth - 2 * sideInset); }
    static bool isCompactWidth(int contentWidth) { return contentWidth < compactBelow; }

    bool isCompact() const { return m_compact; }
    const InvoiceModel &shownInvoice() const { return m_inv; }
    // The invoice shown is the stored copy, not the server's answer of now.
    bool isStoredCopy() const { return m_storedCopy; }
    static QString storedCopyText();
    // Lays the receipt out for a content width (the dialog does so itself when placed).
    void layoutFor(int contentWidth);
    // The image choice: the invoice's value unless blank, else the settings' value.
    static std::optional<QString> chooseImage(const std::optional<QString> &own, const std::optional<QString> &fromSettings);

    // As tall as the whole receipt, so that the window's height is used before it scrolls.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();
    QWidget *buildTitleBar();
    QWidget *buildActionBar();
    QWidget *buildPage();
    QWidget *buildAutoHeader();
    QWidget *buildDemographics();
    QWidget *buildItems();
    QWidget *buildPayments();
    QWidget *buildSummary();
    QWidget *buildSignature();
    QWidget *buildAutoFooter();
    QWidget *imageOrNone(const std::optional<QString> &reference, int height, bool fullWidth);
    void loadImage(const QString &reference);
    QCoro::Task<void> _fetchFreshDetail();

    const InvoiceModel m_invoice;
    InvoiceModel m_inv;
    std::optional<LabSettingsModel> m_settings;
    bool m_storedCopy = false;
    bool m_compact = false;
    bool m_built = false;
    bool m_rebuilding = false;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_titleBar = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_actions = nullptr;
    // Images by reference: loaded (a pixmap), failed (null) or under way (absent).
    QHash<QString, QPixmap> m_images;
    QSet<QString> m_loading;
};
