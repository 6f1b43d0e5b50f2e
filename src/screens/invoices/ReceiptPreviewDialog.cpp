/*
 * Shows one invoice in a modal overlay, laid out like a printed receipt between a title bar and a
 * row of buttons to close, print and send. rebuild() throws the three parts away and builds them
 * again from m_inv, m_settings, m_compact, m_storedCopy and m_images, so a change to one of these
 * is made first and rebuild() called after it. After the constructor three events lead there: a
 * width that crosses the compact limit (layoutFor), an image that has loaded (loadImage) and the
 * answer to _fetchFreshDetail. That answer replaces m_inv, while m_invoice stays as it was opened.
 */
#include "screens/invoices/ReceiptPreviewDialog.h"

#include "config/ApiConfig.h"
#include "config/AppTheme.h"
#include "models/GivenText.h"
#include "models/InvoiceRules.h"
#include "models/KeyText.h"
#include "providers/InvoicesProvider.h"
#include "screens/invoices/InvoiceKit.h"
#include "screens/invoices/InvoiceOutputs.h"
#include "widgets/CloseBox.h"
#include "widgets/CustomButton.h"
#include "widgets/ElidedLabel.h"
#include "widgets/Icons.h"
#include "widgets/ModalOverlay.h"
#include "widgets/RemotePhoto.h"
#include "widgets/StatusPill.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QSet>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QColor receiptBar = AppTheme::inkDarkest;
const QColor receiptAccent = AppTheme::accentBright;
const QColor paidInk = AppTheme::successInk;
const QColor dueInk = AppTheme::dangerDeep;
const QColor quietInk = AppTheme::inkQuiet;

// A text of spaces only counts as missing, so a field sent blank leaves no empty line on the
// receipt.
bool present(const std::optional<QString> &value) { return value && !value->trimmed().isEmpty(); }

// Only the thickness is fixed; the length comes from the layout the rule is put in, unless the
// caller fixes it too, as buildSignature does.
QWidget *hRule(QWidget *parent, const QColor &colour, int thickness)
{
    auto *line = new InvoiceKit::Box(colour, QColor(), 0, parent);
    line->setFixedHeight(thickness);
    return line;
}

// Joins only the parts that are known: age 34 and "Male" give "34 Year / Male", the age alone
// gives "34 Year", and neither gives "---".
QString ageAndSex(const InvoiceModel &inv)
{
    QStringList parts;
    if (inv.age)
        parts << QStringLiteral("%1 Year").arg(*inv.age);
    if (inv.gender && !inv.gender->trimmed().isEmpty())
        parts << *inv.gender;
    return parts.isEmpty() ? QStringLiteral("---") : parts.join(QStringLiteral(" / "));
}

using GivenText::orDashes;

// "Patient Name" of the printed "Patient Name :".
QString spokenCaption(const QString &caption)
{
    QString text = caption.trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    // The second trim is needed for the space before the colon: "City :" loses its colon to become
    // "City " and only then "City".
    return text.trimmed();
}

} // namespace

// Takes its own copies, so the dialog does not depend on the caller's invoice or settings living
// on. m_inv is copied from m_invoice, and members are initialised in the order they are declared,
// so m_invoice has to be declared before m_inv.
ReceiptPreviewDialog::ReceiptPreviewDialog(InvoiceModel invoice, std::optional<LabSettingsModel> settings, QWidget *parent)
    : QFrame(parent), m_invoice(std::move(invoice)), m_inv(m_invoice), m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("receiptPreviewDialog"));
    setAccessibleName(QStringLiteral("Tax Invoice & Receipt"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("receiptScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    // The page has to fit the width it is given, since there is no sideways scrolling; the compact
    // form exists for narrow windows.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The listed invoice is drawn before the fetch starts, so there is a receipt to read while the
    // server is asked and also when it does not answer.
    rebuild();
    // The task is not awaited, as a constructor cannot wait. Letting it go out of scope does not
    // stop the coroutine, which carries on by itself and guards against the dialog being gone.
    auto fresh = _fetchFreshDetail();
}

ModalOverlay *ReceiptPreviewDialog::open(QWidget *context, const InvoiceModel &invoice, std::optional<LabSettingsModel> settings)
{
    auto *overlay = new ModalOverlay(context);
    overlay->setObjectName(QStringLiteral("receiptPreviewOverlay"));
    auto *dialog = new ReceiptPreviewDialog(invoice, std::move(settings));
    overlay->setContent(dialog);
    QPointer<ReceiptPreviewDialog> guard(dialog);
    // The overlay calls this with its own size to place the dialog. The guard matters because the
    // overlay keeps the function and could still call it after the dialog is deleted. layoutFor
    // has to come before sizeHint below: it may switch between the full and compact form, and the
    // height must be measured on the form that will be shown.
    overlay->setPlacement([guard](const QSize &size) {
        const int width = contentWidthFor(size.width());
        if (guard)
            guard->layoutFor(width);
        const int room = size.height() - 2 * verticalInset;
        const int wanted = guard ? guard->sizeHint().height() : room;
        // The receipt gets its own height up to the room between the insets, but at least 120.
        // With a room of 600 and a wanted height of 450 it is 450 high and starts 75 below the
        // inset; with a wanted height of 900 it fills the 600 and the page scrolls.
        const int height = std::max(120, std::min(room, wanted));
        return QRect((size.width() - width) / 2, verticalInset + (room - height) / 2, width, height);
    });
    overlay->open();
    return overlay;
}

std::optional<QString> ReceiptPreviewDialog::chooseImage(const std::optional<QString> &own, const std::optional<QString> &fromSettings)
{
    if (present(own))
        return own;
    if (fromSettings && !fromSettings->isEmpty())
        return fromSettings;
    return std::nullopt;
}

// Chooses the full or compact form for a width and rebuilds only when the form changes, so
// resizing within one form does not build the receipt again.
void ReceiptPreviewDialog::layoutFor(int contentWidth)
{
    const bool compact = isCompactWidth(contentWidth);
    if (compact == m_compact && m_built)
        return;
    if (m_rebuilding) {
        // Asked while the receipt is being laid out (the new blocks make the window place
        // it again): the layout under way finishes first, with the width it began with.
        QMetaObject::invokeMethod(this, [this, compact] {
            // Asked again because the form may have changed between posting this call and running
            // it; without the test the receipt could be rebuilt for nothing.
            if (compact != m_compact) {
                m_compact = compact;
                rebuild();
            }
        }, Qt::QueuedConnection);
        return;
    }
    m_compact = compact;
    rebuild();
}

QSize ReceiptPreviewDialog::sizeHint() const
{
    // A scroll area asks for a small fixed height whatever it holds; the receipt's own
    // height counts here, and the placement caps it at the window's room.
    QSize hint = QFrame::sizeHint();
    QWidget *page = m_scroll->widget();
    // While rebuild() runs the scroll area is without a page for a moment, and a size asked for
    // then falls back to the frame's own hint.
    if (!page || !m_titleBar || !m_actions)
        return hint;
    const int width = this->width() > 0 ? this->width() : hint.width();
    // A page whose height depends on its width is measured at the dialog's width, because wrapped
    // text grows taller as it gets narrower. The two bars are added below since they stand outside
    // the scroll area.
    const int pageHeight = page->hasHeightForWidth() ? page->heightForWidth(width) : page->sizeHint().height();
    hint.setHeight(m_titleBar->sizeHint().height() + pageHeight + m_actions->sizeHint().height());
    return hint;
}

// The dialog paints its own rounded ground, as a plain QFrame would not fill these corners in the
// surface colour. The bars and the page are child widgets and are painted over it.
void ReceiptPreviewDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppTheme::surface);
    p.drawRoundedRect(QRectF(rect()), 14, 14);
}

// Replaces the title bar, the page and the action bar, and keeps the scroll area. Each call makes
// new widgets, so a pointer to a part of the receipt must not be kept across it. Images survive in
// m_images, so a rebuild does not fetch them again.
void ReceiptPreviewDialog::rebuild()
{
    m_built = true;
    // layoutFor reads this flag and postpones its work while it is set, which keeps one rebuild
    // from starting inside another by that way. The rollback puts the old value back on every way
    // out of the function.
    const QScopedValueRollback<bool> busy(m_rebuilding, true);
    // The page is drawn anew as a whole: nothing on it takes input but the two bars.
    const auto discard = [this](QWidget *old) {
        if (!old)
            return;
        m_column->removeWidget(old);
        old->hide();
        // Losing its parent takes the old part out of the dialog at once, while deleteLater leaves
        // the object alive until control is back in the event loop, so an event or signal being
        // handled on it can still finish.
        old->setParent(nullptr);
        old->deleteLater();
    };
    discard(m_titleBar);
    discard(m_actions);
    // addWidget appends, so the scroll area is taken out and added again after the new title bar.
    // Left in place it would end up above that bar.
    m_column->removeWidget(m_scroll);
    // takeWidget hands the old page back to the caller, which must then dispose of it. On the
    // first run there is no page and discard gets null.
    discard(m_scroll->takeWidget());
    m_titleBar = buildTitleBar();
    m_column->addWidget(m_titleBar);
    m_scroll->setWidget(buildPage());
    // The stretch of 1 gives the page all the height the two bars do not need.
    m_column->addWidget(m_scroll, 1);
    m_actions = buildActionBar();
    m_column->addWidget(m_actions);
    // The new parts can have another height, so the layout around the dialog is told that its size
    // hint is out of date.
    updateGeometry();
}

QWidget *ReceiptPreviewDialog::buildTitleBar()
{
    auto *bar = new InvoiceKit::Box(receiptBar, QColor(), 0, this);
    bar->setObjectName(QStringLiteral("receiptTitleBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(14, 10, 8, 10);
    row->setSpacing(8);
    row->addWidget(InvoiceKit::icon(QStringLiteral("receipt_long"), AppTheme::onAccent, 20, bar));
    auto *title = InvoiceKit::line(QStringLiteral("Tax Invoice & Receipt #") + orDashes(m_inv.invoiceNo), m_compact ? 14 : 15.5,
                                   QFont::Bold, AppTheme::onAccent, bar);
    title->setObjectName(QStringLiteral("receiptTitle"));
    row->addWidget(title, 1);
    // The overlay is looked up when the box is clicked and not here: the first title bar is built
    // in the constructor, before open() has put the dialog into an overlay.
    row->addWidget(CloseBox::make(bar, QStringLiteral("receiptClose"), {32, 18, AppTheme::onAccent}, [this] {
        if (ModalOverlay *overlay = ModalOverlay::enclosing(this))
            overlay->dismiss();
    }));
    return bar;
}

QWidget *ReceiptPreviewDialog::buildActionBar()
{
    auto *bar = new InvoiceKit::Box(AppTheme::subtleGround, QColor(), 0, this);
    bar->setObjectName(QStringLiteral("receiptActions"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 10, 12, 12);
    row->setSpacing(8);
    // Makes a button of the bar. Without a colour it is outlined, with one it is filled; an empty
    // icon name leaves the icon out. Only the bar is captured, by value, as the other settings
    // come with each call.
    auto make = [bar](const QString &text, const QString &icon, std::optional<QColor> colour, const QString &name) {
        auto *button = new CustomButton(text, bar);
        button->setObjectName(name);
        button->setAccessibleName(text);
        button->setButtonHeight(44);
        // The shares of the bar decide the widths, not the labels.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        if (colour)
            button->setColor(*colour);
        else
            button->setOutlined(true);
        if (!icon.isEmpty())
            button->setIcon(Icons::icon(icon, AppTheme::onAccent));
        return button;
    };
    auto *close = make(QStringLiteral("Close"), QString(), std::nullopt, QStringLiteral("receiptCloseButton"));
    auto *print = make(QStringLiteral("Print Official PDF"), QStringLiteral("print"), receiptAccent, QStringLiteral("receiptPrint"));
    auto *whatsApp = make(QStringLiteral("WhatsApp"), QStringLiteral("chat"), AppTheme::whatsApp, QStringLiteral("receiptWhatsApp"));
    // In the compact form Print and WhatsApp get twice the share of Close. A bar 340 wide has 300
    // left after its margins and gaps, which makes 60, 120 and 120; in the full form each gets
    // 100.
    const int wide = m_compact ? 2 : 1;
    row->addWidget(close, 1);
    row->addWidget(print, wide);
    row->addWidget(whatsApp, wide);
    connect(close, &QAbstractButton::clicked, this, [this] {
        if (ModalOverlay *overlay = ModalOverlay::enclosing(this))
            overlay->dismiss();
    });
    // Print and save take the number of the invoice as opened, save and send the one
    // shown; they differ only when the fresh detail names another.
    connect(print, &QAbstractButton::clicked, this, [this] {
        // Works on a copy so that m_inv, which the page is drawn from, keeps the fetched values.
        // The patient's name is taken from the invoice as opened together with the number;
        // everything else is the detail shown at the time of the click.
        InvoiceModel forChoice = m_inv;
        forChoice.invoiceNo = m_invoice.invoiceNo;
        forChoice.patientName = m_invoice.patientName;
        InvoiceOutputs::choosePrintFormat(this, forChoice, InvoiceOutputs::From::receipt);
    });
    connect(whatsApp, &QAbstractButton::clicked, this, [this] { auto send = InvoiceOutputs::sendWhatsApp(this, m_inv); });
    return bar;
}

// Builds the scrolled page from top to bottom: the stored copy notice if there is one, header,
// patient block, tests, payments and totals, signature, footer. The build functions called here
// make blocks without a parent; the layout gives them one when they are added, so each block
// returned has to be added or it would leak.
QWidget *ReceiptPreviewDialog::buildPage()
{
    auto *holder = new QWidget();
    holder->setObjectName(QStringLiteral("receiptHolder"));
    auto *outer = new QVBoxLayout(holder);
    const int margin = m_compact ? 8 : 14;
    outer->setContentsMargins(margin, margin, margin, margin);
    auto *page = new InvoiceKit::Box(AppTheme::surface, AppTheme::inkStrong, 2, holder);
    page->setObjectName(QStringLiteral("receiptPage"));
    auto *column = new QVBoxLayout(page);
    const int pad = m_compact ? 8 : 14;
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(m_compact ? 8 : 12);

    if (m_storedCopy) {
        // An old copy can differ from the list (unpaid there, paid since): the reader must
        // know it is not the server's word of now.
        auto *stored = new InvoiceKit::Box(AppTheme::warningSoft, AppTheme::warningEdge, 6, page);
        stored->setObjectName(QStringLiteral("receiptStoredCopy"));
        auto *storedRow = new QHBoxLayout(stored);
        storedRow->setContentsMargins(8, 6, 8, 6);
        storedRow->setSpacing(6);
        storedRow->addWidget(InvoiceKit::icon(QStringLiteral("cloud_off"), AppTheme::warningText, 16, stored), 0, Qt::AlignTop);
        auto *text = InvoiceKit::paragraph(storedCopyText(), m_compact ? 10 : 11, QFont::DemiBold, AppTheme::warningInk, stored);
        text->setObjectName(QStringLiteral("receiptStoredCopyText"));
        storedRow->addWidget(text, 1);
        stored->setAccessibleName(storedCopyText());
        column->addWidget(stored);
    }

    const std::optional<QString> banner = chooseImage(m_inv.reportHeaderImage, m_settings ? m_settings->reportHeaderImage : std::nullopt);
    // A height of 0 asks for scaling by width. Null comes back while the banner is loading or
    // after it failed, and the header made from the lab's texts stands in; when the load succeeds,
    // rebuild() comes through here again and finds the image.
    QWidget *header = banner ? imageOrNone(banner, 0, true) : nullptr;
    column->addWidget(header ? header : buildAutoHeader());
    column->addWidget(buildDemographics());
    column->addWidget(buildItems());

    QWidget *payments = buildPayments();
    QWidget *summary = buildSummary();
    // One column in the compact form, with the totals ahead of the payments. Side by side the
    // payments stand on the left, and the shares of 11 and 12 give the totals slightly more width.
    if (m_compact) {
        column->addWidget(summary);
        column->addWidget(payments);
    } else {
        auto *pair = new QHBoxLayout();
        pair->setSpacing(10);
        pair->addWidget(payments, 11, Qt::AlignTop);
        pair->addWidget(summary, 12, Qt::AlignTop);
        column->addLayout(pair);
    }
    column->addWidget(buildSignature());
    const std::optional<QString> footerBanner = chooseImage(m_inv.reportFooterImage, m_settings ? m_settings->reportFooterImage : std::nullopt);
    QWidget *footer = footerBanner ? imageOrNone(footerBanner, 0, true) : nullptr;
    column->addWidget(footer ? footer : buildAutoFooter());
    outer->addWidget(page);
    // Takes up spare height when the scroll area is taller than the receipt, so the page keeps its
    // own height and stays at the top.
    outer->addStretch(1);
    return holder;
}

// The image when it has loaded; none while it loads or when it failed (the caller shows
// what stands in for it). A load under way redraws the receipt when it ends.
QWidget *ReceiptPreviewDialog::imageOrNone(const std::optional<QString> &reference, int height, bool fullWidth)
{
    if (!reference)
        return nullptr;
    // m_images has three answers for a reference: no entry means it was not loaded yet, a null
    // pixmap means that loading failed, and anything else is the image. Only the first starts a
    // load, so a failed image is not asked for again at each rebuild.
    const auto found = m_images.constFind(*reference);
    if (found == m_images.cend()) {
        loadImage(*reference);
        return nullptr;
    }
    if (found->isNull())
        return nullptr;
    auto *label = new QLabel();
    label->setAlignment(Qt::AlignCenter);
    // For a banner the target is the widest content the dialog can have less 40, and the line
    // below caps it at the present width less 40, but never under 1. In a dialog 600 wide a banner
    // is therefore at most 560 wide. A height above 0 decides alone, and the width follows from
    // the image's proportions.
    const int targetWidth = fullWidth ? contentWidthFor(maxWidth + 2 * sideInset) - 40 : found->width();
    QPixmap scaled = height > 0 ? found->scaledToHeight(height, Qt::SmoothTransformation)
                                : found->scaledToWidth(std::min(targetWidth, std::max(1, width() - 40)), Qt::SmoothTransformation);
    label->setPixmap(scaled);
    return label;
}

void ReceiptPreviewDialog::loadImage(const QString &reference)
{
    // The receipt can be rebuilt while an image is on its way, and imageOrNone then asks for it
    // again; the set keeps that to one request per reference.
    if (m_loading.contains(reference))
        return;
    m_loading.insert(reference);
    // The dialog is the parent and also the context of the connection, so closing it ends both and
    // the handler does not run on a deleted dialog.
    auto *photo = new RemotePhoto(this);
    connect(photo, &RemotePhoto::finished, this, [this, photo, reference](const QPixmap &pixmap) {
        photo->deleteLater();
        m_loading.remove(reference);
        // Stored before rebuild(), which looks the image up at once and would otherwise start the
        // same load again. The key is the reference as given, not the resolved address, since
        // imageOrNone searches by it. A null pixmap is stored too, as the mark of a failure.
        m_images.insert(reference, pixmap);
        if (!pixmap.isNull())
            rebuild();
    });
    photo->fetch(QUrl(ApiConfig::resolveMediaUrl(reference)));
}

// The header used when there is no banner to show: logo, lab name and address on the left, the
// receipt mark and contacts on the right, between two rules. Texts that are missing or blank leave
// no gap, because their labels are not made at all.
QWidget *ReceiptPreviewDialog::buildAutoHeader()
{
    auto *block = new QWidget();
    block->setObjectName(QStringLiteral("receiptAutoHeader"));
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(hRule(block, receiptAccent, 4));
    auto *row = new QHBoxLayout();
    row->setSpacing(10);
    const std::optional<QString> logoRef = chooseImage(m_inv.logo, m_settings ? m_settings->logo : std::nullopt);
    if (logoRef) {
        const int size = m_compact ? 40 : 48;
        QWidget *logo = imageOrNone(logoRef, size, false);
        auto *box = new QWidget(block);
        // The box keeps its size while the logo is loading or when it failed, so the texts beside
        // it do not move when the logo appears.
        box->setFixedSize(size, size);
        if (logo) {
            auto *l = new QVBoxLayout(box);
            l->setContentsMargins(0, 0, 0, 0);
            l->addWidget(logo);
        }
        row->addWidget(box, 0, Qt::AlignTop);
    }
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    if (present(m_inv.labName)) {
        auto *name = InvoiceKit::line(m_inv.labName->toUpper(), m_compact ? 14 : 17, QFont::Black, receiptAccent, block);
        name->setObjectName(QStringLiteral("receiptLabName"));
        texts->addWidget(name);
    }
    if (!m_inv.headerText.trimmed().isEmpty())
        texts->addWidget(InvoiceKit::line(m_inv.headerText, m_compact ? 10.5 : 11.5, QFont::Medium, quietInk, block));
    if (present(m_inv.labAddress)) {
        auto *address = InvoiceKit::paragraph(*m_inv.labAddress, m_compact ? 10 : 11, QFont::Normal, quietInk, block);
        // Limits the address to two lines, with 2 pixels to spare: a line spacing of 14 gives 30.
        // A longer address would otherwise push the whole receipt down.
        address->setMaximumHeight(QFontMetrics(address->font()).lineSpacing() * 2 + 2);
        address->setObjectName(QStringLiteral("receiptLabAddress"));
        texts->addWidget(address);
    }
    row->addLayout(texts, 1);
    auto *right = new QVBoxLayout();
    right->setSpacing(3);
    right->addWidget(InvoiceKit::pill(QStringLiteral("TAX INVOICE / RECEIPT"), AppTheme::onAccent, receiptAccent, m_compact ? 9 : 10, block), 0, Qt::AlignRight);
    if (present(m_inv.labPhone)) {
        auto *phone = InvoiceKit::line(QStringLiteral("Ph: ") + *m_inv.labPhone, m_compact ? 10 : 11, QFont::DemiBold, AppTheme::inkSecondary, block);
        phone->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        phone->setObjectName(QStringLiteral("receiptLabPhone"));
        right->addWidget(phone);
    }
    if (present(m_inv.labEmail)) {
        auto *mail = InvoiceKit::line(*m_inv.labEmail, m_compact ? 10 : 11, QFont::Normal, AppTheme::inkSecondary, block);
        mail->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        mail->setObjectName(QStringLiteral("receiptLabEmail"));
        right->addWidget(mail);
    }
    // Keeps the mark and the contacts at the top when the left side is taller.
    right->addStretch(1);
    row->addLayout(right);
    column->addLayout(row);
    column->addWidget(hRule(block, receiptAccent, 2));
    return block;
}

// Lays the caption and value pairs out in a grid with the status box to its right. The pairs are a
// list so that both forms use the same entries and only the number per row differs.
QWidget *ReceiptPreviewDialog::buildDemographics()
{
    auto *box = new InvoiceKit::Box(AppTheme::surface, AppTheme::inputBorder, 4);
    box->setObjectName(QStringLiteral("receiptDemographics"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(8);
    auto *grid = new QGridLayout();
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(m_compact ? 2 : 4);
    const qreal size = m_compact ? 10 : 11.5;
    // A given colour wins; otherwise a caption is quiet and a value is in ink. The bold flag
    // counts for values only, as captions have a fixed weight.
    auto cell = [box, size](const QString &text, bool label, std::optional<QColor> colour = std::nullopt, bool bold = false) {
        auto *l = InvoiceKit::line(text, size, label ? QFont::DemiBold : (bold ? QFont::Bold : QFont::Normal),
                                   colour ? *colour : (label ? quietInk : AppTheme::ink), box);
        return l;
    };
    struct Pair {
        QString label, value, name;
        std::optional<QColor> colour;
        bool bold;
    };
    const QList<Pair> pairs{
        {QStringLiteral("Patient Name :"), orDashes(m_inv.patientName.toUpper()), QStringLiteral("receiptPatientName"), receiptAccent, true},
        {QStringLiteral("Age & Sex :"), ageAndSex(m_inv), QStringLiteral("receiptAgeSex"), std::nullopt, false},
        {QStringLiteral("Mobile No. :"), orDashes(m_inv.patientPhone), QStringLiteral("receiptPhone"), std::nullopt, false},
        {QStringLiteral("City :"), orDashes(m_inv.city), QStringLiteral("receiptCity"), std::nullopt, false},
        {QStringLiteral("Invoice No :"), orDashes(m_inv.invoiceNo), QStringLiteral("receiptInvoiceNo"), receiptAccent, true},
        {QStringLiteral("Booking Ref :"), orDashes(m_inv.bookingNo), QStringLiteral("receiptBookingRef"), std::nullopt, false},
        {QStringLiteral("Invoice Date :"), InvoiceRules::dateTime12(m_inv.createdAt), QStringLiteral("receiptDate"), std::nullopt, false},
        {QStringLiteral("Referred By :"), orDashes(m_inv.doctorName), QStringLiteral("receiptDoctor"), std::nullopt, false},
    };
    // Two pairs a row on the full receipt, one in the compact form: there is no room for
    // four columns there. A caption is never cut: its column is as wide as its longest
    // caption, and the values share what is left.
    const int perRow = m_compact ? 1 : 2;
    for (int i = 0; i < pairs.size(); ++i) {
        const int r = i / perRow;
        // Each pair takes two grid columns. Pair 5 stands in row 2, columns 2 and 3 of the full
        // form, and in row 5, columns 0 and 1 of the compact one. The eight pairs thus need four
        // rows or eight.
        const int c = (i % perRow) * 2;
        ElidedLabel *caption = cell(pairs[i].label, true);
        caption->setObjectName(QStringLiteral("receiptCaption"));
        caption->setMinimumWidth(caption->sizeHint().width());
        caption->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        grid->addWidget(caption, r, c);
        auto *value = cell(pairs[i].value, false, pairs[i].colour, pairs[i].bold);
        value->setObjectName(pairs[i].name);
        // A value is a label of its own, so its caption is put into the accessible name; read
        // alone, a number would not say whether it is a phone or an invoice number.
        value->setAccessibleName(spokenCaption(pairs[i].label) + QStringLiteral(": ") + pairs[i].value);
        grid->addWidget(value, r, c + 1);
    }
    for (int c = 0; c < 2 * perRow; ++c)
        grid->setColumnStretch(c, c % 2 == 0 ? 0 : 1);
    row->addLayout(grid, 1);

    // Word and tone both come from InvoiceRules::receiptStatus, so the text of the box and its
    // colours follow from one decision.
    const InvoiceRules::Status status = InvoiceRules::receiptStatus(m_inv);
    const AppTheme::ChipColours look = StatusPill::colours(status.tone, AppTheme::receiptToneColours());
    auto *statusBox = new InvoiceKit::Box(look.ground, look.line, 6, box);
    statusBox->setObjectName(QStringLiteral("receiptStatusBox"));
    auto *statusColumn = new QVBoxLayout(statusBox);
    statusColumn->setContentsMargins(m_compact ? 6 : 10, 6, m_compact ? 6 : 10, 6);
    statusColumn->setSpacing(2);
    auto *caption = InvoiceKit::line(QStringLiteral("STATUS"), 9, QFont::Bold, look.text, statusBox);
    caption->setAlignment(Qt::AlignCenter);
    statusColumn->addWidget(caption);
    auto *word = InvoiceKit::line(status.word, m_compact ? 11 : 13, QFont::Black, look.text, statusBox);
    word->setObjectName(QStringLiteral("receiptStatus"));
    word->setAccessibleName(QStringLiteral("Status: ") + status.word);

    word->setAlignment(Qt::AlignCenter);
    statusColumn->addWidget(word);
    statusBox->setMinimumWidth(m_compact ? 70 : 92);
    row->addWidget(statusBox, 0, Qt::AlignVCenter);
    return box;
}

// Builds the table of tests from separate rows and not from a grid. The columns line up only
// because the head and the test lines use the same fixed widths for number and amount, the same
// side margins (4 and 6) and the same spacing; change one of these in both places.
QWidget *ReceiptPreviewDialog::buildItems()
{
    auto *table = new InvoiceKit::Box(AppTheme::surface, AppTheme::inputBorder, 2);
    table->setObjectName(QStringLiteral("receiptItems"));
    auto *column = new QVBoxLayout(table);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    const int numberWidth = m_compact ? 22 : 28;
    const int amountWidth = m_compact ? 80 : 100;
    const qreal size = m_compact ? 10.5 : 12;

    auto *head = new InvoiceKit::Box(receiptAccent, QColor(), 0, table);
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(4, 5, 6, 5);
    headRow->setSpacing(4);
    auto *hash = InvoiceKit::line(QStringLiteral("#"), size - 1, QFont::Bold, AppTheme::onAccent, head);
    hash->setFixedWidth(numberWidth);
    hash->setAlignment(Qt::AlignCenter);
    headRow->addWidget(hash);
    headRow->addWidget(InvoiceKit::line(QStringLiteral("INVESTIGATION / TEST DESCRIPTION"), size - 1, QFont::Bold, AppTheme::onAccent, head), 1);
    auto *amountHead = InvoiceKit::line(QStringLiteral("AMOUNT (INR)"), size - 1, QFont::Bold, AppTheme::onAccent, head);
    amountHead->setFixedWidth(amountWidth);
    amountHead->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    headRow->addWidget(amountHead);
    column->addWidget(head);

    if (m_inv.tests.isEmpty()) {
        // No line is made up for an invoice whose tests the server did not send.
        auto *none = InvoiceKit::line(QStringLiteral("Test lines are not available for this invoice."), size, QFont::Normal, quietInk, table);
        none->setObjectName(QStringLiteral("receiptNoTests"));
        none->setContentsMargins(8, 6, 8, 6);
        column->addWidget(none);
    }
    for (qsizetype i = 0; i < m_inv.tests.size(); ++i) {
        const TestModel &test = m_inv.tests[i];
        // The ground alternates from the first line on: with three tests the first and third are
        // on the surface colour and the second on the subtle one.
        auto *line = new InvoiceKit::Box(i % 2 == 0 ? AppTheme::surface : AppTheme::subtleGround, QColor(), 0, table);
        line->setObjectName(QStringLiteral("receiptTestLine"));
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(4, 4, 6, 4);
        row->setSpacing(4);
        auto *number = InvoiceKit::line(QString::number(i + 1), size, QFont::Normal, quietInk, line);
        number->setFixedWidth(numberWidth);
        number->setAlignment(Qt::AlignCenter);
        row->addWidget(number);
        auto *texts = new QVBoxLayout();
        texts->setSpacing(0);
        texts->addWidget(InvoiceKit::line(test.name, size, QFont::Bold, AppTheme::ink, line));
        const QString category = test.category.value_or(QString()).trimmed();
        // The category "General" is left out like an empty one. The comparison is exact, so
        // "general" would be shown.
        if (!category.isEmpty() && category != QLatin1String("General"))
            texts->addWidget(InvoiceKit::line(category, size - 2, QFont::Normal, quietInk, line));
        row->addLayout(texts, 1);
        auto *price = InvoiceKit::figure(InvoiceRules::inr(test.price), size, QFont::Bold, AppTheme::ink, line);
        price->setFixedWidth(amountWidth);
        price->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(price);
        column->addWidget(line);
        // Rules stand between lines only; the last test has none below it.
        if (i + 1 < m_inv.tests.size())
            column->addWidget(hRule(table, AppTheme::divider, 1));
    }
    return table;
}

// Lists the payments under a heading row. Heading and payments go through the same addRow, so
// their cells get the same margins and shares.
QWidget *ReceiptPreviewDialog::buildPayments()
{
    auto *table = new InvoiceKit::Box(AppTheme::surface, AppTheme::inputBorder, 2);
    table->setObjectName(QStringLiteral("receiptPayments"));
    auto *column = new QVBoxLayout(table);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    const qreal size = m_compact ? 10 : 11.5;
    const QStringList headings{QStringLiteral("DATE"), QStringLiteral("MODE"), QStringLiteral("PAID (INR)")};
    const QStringList spoken{QStringLiteral("Date"), QStringLiteral("Mode"), QStringLiteral("Paid (INR)")};
    // texts and colours must have three entries each, as the loop reads 0 to 2 without a check.
    // The headings are captured by reference, so the function must not be kept beyond this call.
    auto addRow = [table, column, &headings, &spoken](const QStringList &texts, const QList<QColor> &colours, QFont::Weight weight,
                                             qreal size, const QColor &ground) {
        auto *line = new InvoiceKit::Box(ground, QColor(), 0, table);
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(6, 4, 6, 4);
        // Date, mode and amount share the width 3 to 2 to 3.
        const int shares[] = {3, 2, 3};
        for (int i = 0; i < 3; ++i) {
            auto *cell = InvoiceKit::figure(texts[i], size, i == 0 ? QFont::Normal : weight, colours[i], line);
            if (i == 2)
                cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // A payment's cells are read with their column's heading.
            if (texts != headings)
                cell->setAccessibleName(spoken[i] + QStringLiteral(": ") + texts[i]);
            row->addWidget(cell, shares[i]);
        }
        column->addWidget(line);
        return line;
    };
    addRow(headings, {AppTheme::inkSecondary, AppTheme::inkSecondary, AppTheme::inkSecondary},
           QFont::Bold, size - 1, AppTheme::mutedGround);
    if (m_inv.payments.isEmpty()) {
        // A receipt states only payments the server recorded.
        auto *none = InvoiceKit::line(QStringLiteral("No payments recorded."), size, QFont::Normal, quietInk, table);
        none->setObjectName(QStringLiteral("receiptNoPayments"));
        none->setContentsMargins(8, 6, 8, 6);
        column->addWidget(none);
    }
    for (qsizetype i = 0; i < m_inv.payments.size(); ++i) {
        const InvoicePaymentModel &p = m_inv.payments[i];
        QWidget *line = addRow({InvoiceRules::shortDate(p.createdAt), orDashes(KeyText::paymentMode(p.paymentMode)), InvoiceRules::inr(p.amount)},
                               {AppTheme::inkSecondary, AppTheme::ink, paidInk}, QFont::Bold, size, AppTheme::surface);
        line->setObjectName(QStringLiteral("receiptPaymentLine"));
        if (i + 1 < m_inv.payments.size())
            column->addWidget(hRule(table, AppTheme::divider, 1));
    }
    return table;
}

// Writes the totals in the order of the sum: subtotal, discount, tax, total, then what was paid
// and what is left. Nothing is added up here; the figures are those the invoice carries, and only
// the credit is worked out, by InvoiceRules::creditOf.
QWidget *ReceiptPreviewDialog::buildSummary()
{
    auto *table = new InvoiceKit::Box(AppTheme::surface, AppTheme::inputBorder, 2);
    table->setObjectName(QStringLiteral("receiptTotals"));
    auto *column = new QVBoxLayout(table);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    const qreal size = m_compact ? 10.5 : 12;
    // An amount that could not be read shows as "---".
    auto item = [&](const QString &label, const Money &value, QColor labelColour, QColor valueColour, bool bold, QColor ground,
                    const QString &name) {
        auto *line = new InvoiceKit::Box(ground, QColor(), 0, table);
        line->setObjectName(name);
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(8, 4, 8, 4);
        row->addWidget(InvoiceKit::line(label, size, bold ? QFont::Bold : QFont::Medium, labelColour, line), 1);
        const QString figure = InvoiceRules::inr(value);
        auto *v = InvoiceKit::figure(figure, size, bold ? QFont::Bold : QFont::DemiBold, valueColour, line);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(v);
        // The whole line gets the name, so label and figure are read together.
        line->setAccessibleName(label + QStringLiteral(": ") + figure);
        column->addWidget(line);
        column->addWidget(hRule(table, AppTheme::divider, 1));
    };
    const auto above = [](const Money &v) { return v.isPositive(); };
    // A discount or tax given but not readable is named, as not known.
    const auto named = [](const Money &v) { return !v.known() || v.isPositive(); };
    item(QStringLiteral("Gross Subtotal"), m_inv.subtotal, quietInk, AppTheme::ink, false, AppTheme::surface, QStringLiteral("totalGross"));
    // A known discount of zero gets no line, and the same goes for the tax below; one that is not
    // known still gets its line, so the reader sees that something is missing.
    if (named(m_inv.discount))
        item(QStringLiteral("Discount (-)"), m_inv.discount, quietInk, paidInk, false, AppTheme::surface, QStringLiteral("totalDiscount"));
    if (named(m_inv.tax))
        item(QStringLiteral("Tax / GST (+)"), m_inv.tax, quietInk, AppTheme::ink, false, AppTheme::surface, QStringLiteral("totalTax"));
    item(QStringLiteral("TOTAL AMOUNT"), m_inv.totalAmount, AppTheme::onAccent, AppTheme::onAccent, true, receiptAccent, QStringLiteral("totalAmount"));
    item(QStringLiteral("Paid Amount"), m_inv.paidAmount, quietInk, paidInk, true, AppTheme::surface, QStringLiteral("totalPaid"));
    // Three cases: a due amount that is not known gets a quiet line, one above zero gets a line in
    // the warning colours, and a known zero gets none, so a settled invoice shows no balance.
    if (!m_inv.dueAmount.known())
        item(QStringLiteral("Balance Due"), Money(), quietInk, quietInk, true, AppTheme::surface, QStringLiteral("totalDue"));
    else if (above(m_inv.dueAmount))
        item(QStringLiteral("Balance Due"), m_inv.dueAmount, dueInk, dueInk, true, AppTheme::dangerSoft, QStringLiteral("totalDue"));
    // Paid beyond the total: the patient's credit, not a balance.
    if (const Money credit = InvoiceRules::creditOf(m_inv); credit.isPositive())
        item(QStringLiteral("Credit (Overpaid)"), credit, paidInk, paidInk, true, AppTheme::successWash, QStringLiteral("totalCredit"));
    return table;
}

// Sets the note on the left, and on the right the stamp over a line for the signature, with the
// lab's name below when there is one.
QWidget *ReceiptPreviewDialog::buildSignature()
{
    auto *block = new QWidget();
    block->setObjectName(QStringLiteral("receiptSignature"));
    auto *row = new QHBoxLayout(block);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(8);
    auto *note = InvoiceKit::paragraph(QStringLiteral("This is an official diagnostic invoice & payment receipt. Valid for all medical claims."),
                                       m_compact ? 9.5 : 10.5, QFont::Normal, quietInk, block);
    QFont italic = note->font();
    italic.setItalic(true);
    note->setFont(italic);
    row->addWidget(note, 12, Qt::AlignBottom);
    auto *sign = new QVBoxLayout();
    sign->setSpacing(2);
    const std::optional<QString> stampRef = chooseImage(m_inv.signatureStamp, m_settings ? m_settings->signatureStamp : std::nullopt);
    // Without a reference imageOrNone gives null, as it does while loading or after a failure, so
    // all these cases share the blank space below. Once the stamp is loaded, a rebuild puts it in
    // that place, 28 high.
    QWidget *stamp = imageOrNone(stampRef, 28, false);
    if (stamp) {
        sign->addWidget(stamp, 0, Qt::AlignHCenter);
    } else {
        sign->addSpacing(14);
    }
    auto *line = hRule(block, AppTheme::inkSecondary, 1);
    line->setFixedWidth(130);
    sign->addWidget(line, 0, Qt::AlignHCenter);
    auto *who = InvoiceKit::line(QStringLiteral("Accounts & Billing In-Charge"), m_compact ? 10 : 11, QFont::Bold, AppTheme::ink, block);
    who->setAlignment(Qt::AlignCenter);
    sign->addWidget(who);
    if (present(m_inv.labName)) {
        auto *lab = InvoiceKit::line(*m_inv.labName, m_compact ? 9.5 : 10.5, QFont::Normal, quietInk, block);
        lab->setAlignment(Qt::AlignCenter);
        sign->addWidget(lab);
    }
    row->addLayout(sign, 10);
    return block;
}

// The footer used when there is no banner to show. Of its fixed 22 pixels the margins take 3 above
// and 3 below, which leaves a band of 16 for the text.
QWidget *ReceiptPreviewDialog::buildAutoFooter()
{
    auto *bar = new InvoiceKit::Box(receiptBar, QColor(), 0);
    bar->setObjectName(QStringLiteral("receiptAutoFooter"));
    bar->setFixedHeight(22);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 3, 0, 3);
    auto *band = new InvoiceKit::Box(receiptAccent, QColor(), 0, bar);
    auto *bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(6, 0, 6, 0);
    auto *text = InvoiceKit::line(m_inv.footerText, 9, QFont::Bold, AppTheme::onAccent, band);
    text->setAlignment(Qt::AlignCenter);
    bandRow->addWidget(text);
    row->addWidget(band);
    return bar;
}

// Kept in one place because buildPage uses it twice, as the visible text and as the accessible
// name of the notice.
QString ReceiptPreviewDialog::storedCopyText()
{
    return QStringLiteral("Stored copy: the server could not be reached; figures may be out of date.");
}

// Asks for the full invoice and redraws the receipt with it. It starts running inside the
// constructor, up to the first point where it has to wait. When the answer is a failure the
// function ends quietly and the receipt keeps the listed values.
QCoro::Task<void> ReceiptPreviewDialog::_fetchFreshDetail()
{
    // An invoice listed without an id names no route: the receipt shows what was listed.
    const std::optional<RecordId> id = RecordId::of(m_inv.id);
    if (!id)
        co_return;
    // The dialog can be closed during the wait, and its members are gone then. After the co_await
    // everything therefore goes through this pointer, which turns null when the dialog is deleted;
    // a bare member name there would use the old object.
    QPointer<ReceiptPreviewDialog> self(this);
    ApiAnswer<InvoicesProvider::ReceiptInvoice> answer = co_await InvoicesProvider::loadReceiptInvoice(*id);
    if (!self || !answer.ok())
        co_return;
    // Invoice and stored mark are set together before the rebuild, because buildPage reads both:
    // the notice has to belong to the figures below it. m_invoice is left alone, as the print
    // button still needs the number and name from it.
    self->m_inv = answer.value().invoice;
    self->m_storedCopy = answer.value().stored;
    self->rebuild();
    if (ModalOverlay *overlay = ModalOverlay::enclosing(self))
        overlay->update();
}
