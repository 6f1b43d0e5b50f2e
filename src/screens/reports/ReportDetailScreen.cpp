#include "screens/reports/ReportDetailScreen.h"

#include "config/ApiConfig.h"
#include "config/AppTheme.h"
#include "frame/Router.h"
#include "models/ReportResultsTableModel.h"
#include "models/ReportSheet.h"
#include "providers/ReportDetailProvider.h"
#include "screens/reports/ReportPaymentEditorSheet.h"
#include "services/ApiService.h"
#include "widgets/AdaptiveContainer.h"
#include "widgets/AppStyle.h"
#include "widgets/BusySpinner.h"
#include "widgets/DocumentOutput.h"
#include "widgets/CustomButton.h"
#include "widgets/CustomCard.h"
#include "widgets/FormSheet.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/RemotePhoto.h"
#include "widgets/StandardDialog.h"
#include "widgets/StandardPrintModal.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Paints the group headings of the results table: a teal-tinted bar with a teal edge for
// a profile, a dark slate bar for a department or general pathology, each with its count.
class ResultHeadingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A result row's ink and ground: the result in its tone's colour, the rest in the dark
    // slate, every second row of a group shaded.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant tone = index.data(ListRoles::Tone);
        QColor ink = AppTheme::slateDeep;
        if (tone.isValid()) {
            const Tone t = tone.value<Tone>();
            ink = t == Tone::danger ? AppTheme::red : t == Tone::info ? AppTheme::royalBlue : AppTheme::night;
        }
        option->palette.setBrush(QPalette::Text, ink);
        option->backgroundBrush = index.data(ReportResultsTableModel::StripedRole).toBool() ? AppTheme::subtleGround : AppTheme::surface;
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto kind = ReportResultsTableModel::RowKind(index.data(ReportResultsTableModel::KindRole).toInt());
        if (kind == ReportResultsTableModel::RowKind::item) {
            QStyleOptionViewItem plain(option);
            plain.state &= ~QStyle::State_HasFocus;
            QStyledItemDelegate::paint(painter, plain, index);
            return;
        }
        const bool profile = kind == ReportResultsTableModel::RowKind::profileHeading;
        const QRect r = option.rect.adjusted(0, 3, 0, -3);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(profile ? AppTheme::tealWash : AppTheme::slateDeep);
        painter->drawRoundedRect(r, 6, 6);
        if (profile) {
            painter->setBrush(AppTheme::teal);
            painter->drawRect(QRectF(r.left(), r.top(), 3.5, r.height()));
        }
        const QColor ink = profile ? AppTheme::tealInk : Qt::white;
        const QPixmap icon = Icons::pixmap(profile ? QStringLiteral("category") : QStringLiteral("account_tree"), ink, 16,
                                           painter->device()->devicePixelRatioF());
        painter->drawPixmap(r.left() + 12, r.center().y() - 8, icon);

        const QString count = index.data(ReportResultsTableModel::CountRole).toString();
        QFont pillFont = AppTheme::font(10.5, QFont::Bold);
        const int pillWidth = QFontMetrics(pillFont).horizontalAdvance(count) + 16;
        const QRect pill(r.right() - pillWidth - 10, r.center().y() - 10, pillWidth, 20);
        painter->setBrush(profile ? AppTheme::teal : AppTheme::night);
        painter->drawRoundedRect(pill, 10, 10);
        painter->setFont(pillFont);
        painter->setPen(profile ? Qt::white : AppTheme::hint);
        painter->drawText(pill, Qt::AlignCenter, count);

        painter->setFont(AppTheme::font(12, QFont::Bold));
        painter->setPen(ink);
        const QRect text(r.left() + 36, r.top(), pill.left() - r.left() - 44, r.height());
        painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                          painter->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        painter->restore();
    }
};

QLabel *textLabel(const QString &text, AppTheme::TextRole role, QWidget *parent, qreal size = 0,
                  QFont::Weight weight = QFont::Normal)
{
    auto *label = new QLabel(text, parent);
    if (size > 0)
        AppStyle::setTextRole(label, role, size, weight);
    else
        AppStyle::setTextRole(label, role);
    return label;
}

QToolButton *barAction(const QString &icon, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("reportBarAction"));
    button->setIcon(Icons::icon(icon, Qt::white));
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(38, 38);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QString shownAfterLastBackslash(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
}

QCoro::Task<void> nothingToDo()
{
    co_return;
}

// A value label shows only the value; a screen reader hears its caption with it
// ("Patient Name: Anil Kumar"), not the caption alone.
void setCaptionedText(QLabel *value, const QString &text)
{
    value->setText(text);
    value->setAccessibleName(value->property("caption").toString() + QStringLiteral(": ") + text);
}

QString normalisedFormat(const QString &format)
{
    return format == QLatin1String(ReportSheet::withHeaderFooter) ? QString::fromLatin1(ReportSheet::withHeaderFooter)
                                                                  : QString::fromLatin1(ReportSheet::withoutHeaderFooter);
}

} // namespace

ReportDetailScreen::ReportDetailScreen(ReportDetailProvider *state, QWidget *parent)
    : QWidget(parent), m_listed(state->listed()), m_state(state), m_format(QString::fromLatin1(ReportSheet::withHeaderFooter))
{
    m_state->setParent(this);
    setObjectName(QStringLiteral("reportDetailScreen"));
    build();
    connect(m_state, &ReportDetailProvider::changed, this, &ReportDetailScreen::refresh);
    refresh();
    auto task = m_state->load();
}

void ReportDetailScreen::build()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTopBar());

    m_body = new QStackedWidget(this);
    auto *loading = new QWidget(m_body);
    auto *loadingLayout = new QVBoxLayout(loading);
    auto *spinner = new BusySpinner(36, 3.5, AppTheme::teal, loading);
    spinner->setObjectName(QStringLiteral("reportDetailSpinner"));
    loadingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    m_body->addWidget(loading);

    auto *content = new QWidget();
    content->setObjectName(QStringLiteral("reportDetailContent"));
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);
    stack->addWidget(buildStoredCopyNotice());
    stack->addWidget(buildFormatToggle());
    stack->addWidget(buildBillingCard());
    stack->addWidget(buildSheet());
    stack->addWidget(buildActionRow());
    stack->addStretch(1);

    m_scroll = new QScrollArea(m_body);
    m_scroll->setObjectName(QStringLiteral("reportDetailScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidget(new AdaptiveContainer(content, 980));
    m_body->addWidget(m_scroll);
    column->addWidget(m_body, 1);
}

QWidget *ReportDetailScreen::buildStoredCopyNotice()
{
    auto *notice = new QFrame();
    notice->setObjectName(QStringLiteral("reportStoredCopyNotice"));
    AppStyle::setStyleProperty(notice, "surface", QStringLiteral("stateCard"));
    auto *row = new QHBoxLayout(notice);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(10);
    row->addWidget(Icons::label(QStringLiteral("cloud_off"), AppTheme::amberDeep, 20, notice), 0, Qt::AlignTop);
    auto *text = new QLabel(storedCopyText(), notice);
    text->setObjectName(QStringLiteral("reportStoredCopyText"));
    text->setWordWrap(true);
    AppStyle::setTextRole(text, AppTheme::TextRole::warning);
    row->addWidget(text, 1);
    notice->setAccessibleName(storedCopyText());
    notice->setVisible(false);
    m_storedCopyNotice = notice;
    return notice;
}

QString ReportDetailScreen::storedCopyText()
{
    return tr("Showing a copy stored on this computer: the server could not be reached. It may be out of date.");
}

QWidget *ReportDetailScreen::buildTopBar()
{
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("reportDetailBar"));
    bar->setFixedHeight(60);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 16, 8);
    row->setSpacing(6);

    QToolButton *back = barAction(QStringLiteral("chevron_left"), tr("Back"), bar);
    connect(back, &QToolButton::clicked, this, [this] { Router::pop(this); });
    row->addWidget(back);

    m_title = new QLabel(bar);
    m_title->setObjectName(QStringLiteral("reportDetailTitle"));
    m_title->setFont(AppTheme::font(17, QFont::Bold));
    row->addWidget(m_title, 1);

    QToolButton *whatsApp = barAction(QStringLiteral("chat"), tr("Send WhatsApp"), bar);
    connect(whatsApp, &QToolButton::clicked, this, [this] { auto task = handleWhatsApp(); });
    QToolButton *email = barAction(QStringLiteral("mail"), tr("Send Email"), bar);
    connect(email, &QToolButton::clicked, this, [this] { handleEmail(); });
    QToolButton *pricing = barAction(QStringLiteral("payments"), tr("Edit Pricing & Payment"), bar);
    connect(pricing, &QToolButton::clicked, this, &ReportDetailScreen::openPaymentEditor);
    QToolButton *invoice = barAction(QStringLiteral("receipt_long"), tr("Print / Download Invoice"), bar);
    connect(invoice, &QToolButton::clicked, this, &ReportDetailScreen::showInvoiceFormatOptions);
    QToolButton *pdf = barAction(QStringLiteral("print"), tr("Print / Download PDF"), bar);
    connect(pdf, &QToolButton::clicked, this, &ReportDetailScreen::showPrintFormatOptions);
    for (QToolButton *b : {whatsApp, email, pricing, invoice, pdf})
        row->addWidget(b);
    return bar;
}

QWidget *ReportDetailScreen::buildFormatToggle()
{
    auto *strip = new QFrame();
    strip->setObjectName(QStringLiteral("reportFormatToggle"));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(4);
    auto *group = new QButtonGroup(strip);
    const auto segment = [&](const QString &text, const QString &format) {
        // "&" would mark a shortcut letter in a button's text.
        auto *button = new QRadioButton(QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")), strip);
        button->setObjectName(QStringLiteral("reportFormatSegment"));
        button->setAccessibleName(text);
        button->setIconSize(QSize(18, 18));
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(40);
        group->addButton(button);
        row->addWidget(button, 1);
        connect(button, &QRadioButton::toggled, this, [this, format](bool on) {
            if (on)
                setFormat(format);
        });
        return button;
    };
    m_completeFormat = segment(tr("With Header & Footer"), QString::fromLatin1(ReportSheet::withHeaderFooter));
    m_letterheadFormat = segment(tr("Without Header (Letterhead)"), QString::fromLatin1(ReportSheet::withoutHeaderFooter));
    m_completeFormat->setChecked(true);
    return strip;
}

void ReportDetailScreen::setFormat(const QString &format)
{
    const QString wanted = normalisedFormat(format);
    if (wanted == m_format)
        return;
    m_format = wanted;
    QRadioButton *button = wanted == QLatin1String(ReportSheet::withHeaderFooter) ? m_completeFormat : m_letterheadFormat;
    if (!button->isChecked())
        button->setChecked(true);
    // The format changes the letterhead, not the rows.
    showSheet();
}

QWidget *ReportDetailScreen::buildBillingCard()
{
    auto *inner = new QWidget();
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *header = new QHBoxLayout();
    header->addWidget(Icons::label(QStringLiteral("account_balance_wallet"), AppTheme::slate, 20, inner));
    header->addWidget(textLabel(tr("Billing & Payment"), AppTheme::TextRole::title, inner, 15, QFont::Bold));
    header->addStretch(1);
    m_pill = new QLabel(inner);
    m_pill->setObjectName(QStringLiteral("billingPill"));
    m_pill->setFont(AppTheme::font(11.5, QFont::Bold));
    header->addWidget(m_pill);
    column->addLayout(header);

    auto *figures = new QHBoxLayout();
    const auto figure = [&](const QString &caption, const QString &spoken, QLabel **value, const QString &name) {
        auto *box = new QVBoxLayout();
        box->setSpacing(2);
        box->addWidget(textLabel(caption, AppTheme::TextRole::caption, inner, 11, QFont::Bold));
        *value = new QLabel(inner);
        (*value)->setObjectName(name);
        // Read out with its figure once the figure is known (refresh).
        (*value)->setProperty("caption", spoken);
        AppStyle::setTextRole(*value, AppTheme::TextRole::body, 17, QFont::Bold);
        box->addWidget(*value);
        figures->addLayout(box, 1);
    };
    figure(tr("TOTAL BILL"), tr("Total Bill"), &m_total, QStringLiteral("billingTotal"));
    figure(tr("PAID"), tr("Paid"), &m_paid, QStringLiteral("billingPaid"));
    figure(tr("DUE"), tr("Due"), &m_due, QStringLiteral("billingDue"));
    column->addLayout(figures);

    auto *edit = new CustomButton(tr("Edit Pricing / Record Payment"), inner);
    edit->setObjectName(QStringLiteral("billingEditButton"));
    edit->setAccessibleName(edit->text());
    edit->setOutlined(true);
    edit->setColor(AppTheme::amberDeep);
    edit->setIcon(Icons::icon(QStringLiteral("notes"), AppTheme::amberDeep));
    edit->setButtonHeight(42);
    connect(edit, &CustomButton::clicked, this, &ReportDetailScreen::openPaymentEditor);
    column->addWidget(edit);

    auto *card = new CustomCard(inner, QMargins(18, 16, 18, 16));
    card->setObjectName(QStringLiteral("billingCard"));
    return card;
}

QWidget *ReportDetailScreen::buildDrawnLetterhead()
{
    auto *box = new QWidget();
    box->setObjectName(QStringLiteral("drawnLetterhead"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);

    m_logo = new QLabel(box);
    m_logo->setObjectName(QStringLiteral("letterheadLogo"));
    m_logo->setFixedSize(52, 52);
    m_logo->setAlignment(Qt::AlignCenter);
    m_logoPlaceholder = new QLabel(box);
    m_logoPlaceholder->setObjectName(QStringLiteral("letterheadLogoPlaceholder"));
    m_logoPlaceholder->setFixedSize(52, 52);
    m_logoPlaceholder->setAlignment(Qt::AlignCenter);
    m_logoPlaceholder->setPixmap(Icons::pixmap(QStringLiteral("biotech"), AppTheme::blue, 28, devicePixelRatioF()));
    row->addWidget(m_logo, 0, Qt::AlignTop);
    row->addWidget(m_logoPlaceholder, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    m_labName = textLabel(QString(), AppTheme::TextRole::heading, box, 21, QFont::Black);
    m_labName->setObjectName(QStringLiteral("letterheadName"));
    m_labName->setWordWrap(true);
    m_tagline = new QLabel(box);
    m_tagline->setObjectName(QStringLiteral("letterheadTagline"));
    m_tagline->setFont(AppTheme::font(12.5, QFont::DemiBold));
    m_tagline->setWordWrap(true);
    m_address = textLabel(QString(), AppTheme::TextRole::caption, box, 12);
    m_address->setObjectName(QStringLiteral("letterheadAddress"));
    m_address->setWordWrap(true);
    m_labPhone = textLabel(QString(), AppTheme::TextRole::caption, box, 12, QFont::DemiBold);
    m_labPhone->setObjectName(QStringLiteral("letterheadPhone"));
    for (QLabel *l : {m_labName, m_tagline, m_address, m_labPhone})
        texts->addWidget(l);
    row->addLayout(texts, 1);
    return box;
}

QWidget *ReportDetailScreen::buildSignatureRow()
{
    auto *rowWidget = new QWidget();
    rowWidget->setObjectName(QStringLiteral("signatureRow"));
    auto *row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 8, 0, 0);

    const auto side = [&](Qt::Alignment align, QLabel **image, QLabel **tag, const QString &tagText, QLabel **name,
                          const QString &caption, const QColor &captionColour, const QString &prefix) {
        auto *col = new QVBoxLayout();
        col->setSpacing(4);
        *image = new QLabel(rowWidget);
        (*image)->setObjectName(prefix + QStringLiteral("Image"));
        (*image)->setFixedHeight(38);
        (*image)->setAlignment(align | Qt::AlignBottom);
        *tag = new QLabel(tagText, rowWidget);
        (*tag)->setObjectName(QStringLiteral("signatureTag"));
        QFont tagFont = AppTheme::font(11, QFont::DemiBold);
        tagFont.setItalic(true);
        (*tag)->setFont(tagFont);
        col->addWidget(*image, 0, align);
        col->addWidget(*tag, 0, align);
        auto *line = new QFrame(rowWidget);
        line->setObjectName(QStringLiteral("signatureLine"));
        line->setFixedSize(125, 1);
        col->addWidget(line, 0, align);
        *name = textLabel(QString(), AppTheme::TextRole::body, rowWidget, 13, QFont::Bold);
        (*name)->setObjectName(prefix + QStringLiteral("Name"));
        (*name)->setProperty("caption", caption);
        col->addWidget(*name, 0, align);
        auto *cap = new QLabel(caption, rowWidget);
        cap->setFont(AppTheme::font(11, QFont::DemiBold));
        AppStyle::setStyleProperty(cap, "tone", captionColour == AppTheme::teal ? QStringLiteral("teal") : QStringLiteral("muted"));
        cap->setObjectName(QStringLiteral("signatureCaption"));
        col->addWidget(cap, 0, align);
        return col;
    };
    row->addLayout(side(Qt::AlignLeft, &m_technicianSignature, &m_verifiedTag, tr("Verified by Lab"), &m_technicianName,
                        tr("Lab Technician / Incharge"), AppTheme::teal, QStringLiteral("technician")),
                   0);
    row->addStretch(1);
    row->addLayout(side(Qt::AlignRight, &m_stamp, &m_signedTag, tr("Digitally Signed"), &m_pathologistName,
                        tr("Consultant Pathologist, MD"), AppTheme::muted, QStringLiteral("pathologist")),
                   0);
    return rowWidget;
}

QWidget *ReportDetailScreen::buildSheet()
{
    auto *sheet = new QFrame();
    sheet->setObjectName(QStringLiteral("reportSheet"));
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(28, 24, 28, 24);
    column->setSpacing(14);

    m_headerImage = new QLabel(sheet);
    m_headerImage->setObjectName(QStringLiteral("reportHeaderImage"));
    m_headerImage->setAlignment(Qt::AlignCenter);
    column->addWidget(m_headerImage);

    m_drawnLetterhead = buildDrawnLetterhead();
    column->addWidget(m_drawnLetterhead);
    m_letterheadRule = new QFrame(sheet);
    m_letterheadRule->setObjectName(QStringLiteral("letterheadRule"));
    m_letterheadRule->setFixedHeight(3);
    column->addWidget(m_letterheadRule);

    m_placeholder = new QFrame(sheet);
    m_placeholder->setObjectName(QStringLiteral("letterheadPlaceholder"));
    auto *placeholderColumn = new QVBoxLayout(m_placeholder);
    placeholderColumn->addStretch(1);
    placeholderColumn->addWidget(Icons::label(QStringLiteral("print"), AppTheme::hint, 24, m_placeholder), 0, Qt::AlignCenter);
    auto *placeholderText =
        textLabel(tr("Pre-Printed Lab Letterhead Margin Area (Header & Logo Suppressed for Print)"), AppTheme::TextRole::caption,
                  m_placeholder, 12);
    QFont italic = placeholderText->font();
    italic.setItalic(true);
    placeholderText->setFont(italic);
    placeholderText->setAlignment(Qt::AlignCenter);
    placeholderText->setWordWrap(true);
    placeholderColumn->addWidget(placeholderText);
    placeholderColumn->addStretch(1);
    column->addWidget(m_placeholder);

    auto *grid = new QFrame(sheet);
    grid->setObjectName(QStringLiteral("reportDemographics"));
    auto *gridLayout = new QGridLayout(grid);
    gridLayout->setContentsMargins(16, 12, 16, 12);
    gridLayout->setHorizontalSpacing(24);
    gridLayout->setVerticalSpacing(10);
    const QStringList labels = {tr("Patient Name"), tr("Age / Gender"), tr("Lab / Booking #"), tr("Contact"),
                                tr("Referred By"), tr("Reporting Date"), tr("Lab Technician"), tr("Pathologist")};
    for (int i = 0; i < labels.size(); ++i) {
        auto *cell = new QVBoxLayout();
        cell->setSpacing(2);
        cell->addWidget(textLabel(labels[i].toUpper(), AppTheme::TextRole::caption, grid, 10.5, QFont::Bold));
        auto *value = new QLabel(grid);
        value->setProperty("caption", labels[i]);
        value->setObjectName(QStringLiteral("demographic%1").arg(i));
        value->setWordWrap(true);
        const bool highlight = i == 0 || i == 6;
        if (highlight) {
            value->setFont(AppTheme::font(15, QFont::Black));
            AppStyle::setStyleProperty(value, "tone", QStringLiteral("teal"));
        } else {
            AppStyle::setTextRole(value, AppTheme::TextRole::body, 13.5, QFont::Bold);
        }
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        cell->addWidget(value);
        gridLayout->addLayout(cell, i / 2, i % 2);
        m_demographicValues.append(value);
    }
    gridLayout->setColumnStretch(0, 1);
    gridLayout->setColumnStretch(1, 1);
    column->addWidget(grid);

    m_resultsModel = new ReportResultsTableModel(this);
    m_results = new QTableView(sheet);
    m_results->setObjectName(QStringLiteral("reportResults"));
    m_results->setAccessibleName(tr("Results"));
    m_results->setModel(m_resultsModel);
    m_results->setItemDelegate(new ResultHeadingDelegate(m_results));
    m_results->verticalHeader()->hide();
    m_results->setShowGrid(false);
    m_results->setSelectionMode(QAbstractItemView::NoSelection);
    m_results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_results->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_results->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_results->setWordWrap(true);
    m_results->setFrameShape(QFrame::NoFrame);
    QHeaderView *header = m_results->horizontalHeader();
    header->setObjectName(QStringLiteral("reportResultsHeader"));
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setStretchLastSection(true);
    m_results->installEventFilter(this);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setHighlightSections(false);
    header->setSectionsClickable(false);
    column->addWidget(m_results);

    m_noResults = textLabel(tr("No parameters in this report."), AppTheme::TextRole::caption, sheet, 13);
    m_noResults->setObjectName(QStringLiteral("noResults"));
    m_noResults->setAlignment(Qt::AlignCenter);
    m_noResults->setMinimumHeight(48);
    column->addWidget(m_noResults);

    auto *rule = new QFrame(sheet);
    rule->setObjectName(QStringLiteral("sheetRule"));
    rule->setFixedHeight(1);
    column->addWidget(rule);

    m_signatureRow = buildSignatureRow();
    column->addWidget(m_signatureRow);

    m_footerText = textLabel(QString(), AppTheme::TextRole::caption, sheet, 11.5);
    m_footerText->setObjectName(QStringLiteral("reportFooterText"));
    m_footerText->setAlignment(Qt::AlignCenter);
    m_footerText->setWordWrap(true);
    column->addWidget(m_footerText);

    m_footerImage = new QLabel(sheet);
    m_footerImage->setObjectName(QStringLiteral("reportFooterImage"));
    m_footerImage->setAlignment(Qt::AlignCenter);
    column->addWidget(m_footerImage);
    return sheet;
}

QWidget *ReportDetailScreen::buildActionRow()
{
    auto *rowWidget = new QWidget();
    auto *row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 0, 0, 8);
    row->setSpacing(10);
    const auto button = [&](const QString &text, const QString &icon, const QColor &colour, bool outlined, int stretch) {
        auto *b = new CustomButton(text, rowWidget);
        b->setAccessibleName(text);
        b->setButtonHeight(46);
        b->setOutlined(outlined);
        b->setColor(colour);
        b->setIcon(Icons::icon(icon, outlined ? colour : QColor(Qt::white)));
        row->addWidget(b, stretch);
        return b;
    };
    CustomButton *back = button(tr("Back"), QStringLiteral("chevron_left"), AppTheme::slate, true, 2);
    back->setObjectName(QStringLiteral("backButton"));
    connect(back, &CustomButton::clicked, this, [this] { Router::pop(this); });
    m_printButton = button(tr("Print Report"), QStringLiteral("print"), AppTheme::night, false, 3);
    m_printButton->setObjectName(QStringLiteral("printReportButton"));
    m_printButton->setBusyText(tr("Printing..."));
    connect(m_printButton, &CustomButton::clicked, this, [this] { auto task = printReport(); });
    CustomButton *invoice = button(tr("Invoice"), QStringLiteral("receipt_long"), AppTheme::blueInk, true, 3);
    invoice->setObjectName(QStringLiteral("invoiceButton"));
    connect(invoice, &CustomButton::clicked, this, &ReportDetailScreen::showInvoiceFormatOptions);
    m_downloadButton = button(tr("Download PDF"), QStringLiteral("download"), AppTheme::teal, false, 3);
    m_downloadButton->setObjectName(QStringLiteral("downloadPdfButton"));
    m_downloadButton->setBusyText(tr("Saving..."));
    connect(m_downloadButton, &CustomButton::clicked, this, [this] { auto task = downloadPdf(); });
    return rowWidget;
}

bool ReportDetailScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The four columns share the width 4 : 2 : 2 : 3.
    if (watched == m_results && event->type() == QEvent::Resize) {
        const int width = m_results->viewport()->width();
        const int shares[] = {4, 2, 2};
        for (int i = 0; i < 3; ++i)
            m_results->horizontalHeader()->resizeSection(i, width * shares[i] / 11);
    }
    return QWidget::eventFilter(watched, event);
}

void ReportDetailScreen::showImage(QLabel *label, const std::optional<QString> &reference, int height, bool fullWidth)
{
    const QString wanted = reference ? ApiConfig::resolveMediaUrl(*reference) : QString();
    if (label->property("imageRef").toString() == wanted && !wanted.isEmpty())
        return;
    label->setProperty("imageRef", wanted);
    label->clear();
    label->setVisible(false);
    if (wanted.isEmpty())
        return;
    auto *photo = new RemotePhoto(label);
    QPointer<QLabel> target(label);
    connect(photo, &RemotePhoto::finished, label, [this, target, photo, height, fullWidth, wanted](const QPixmap &pixmap) {
        photo->deleteLater();
        if (!target || target->property("imageRef").toString() != wanted)
            return;
        if (pixmap.isNull()) {
            if (target == m_headerImage) {
                m_headerImageFailed = true;
                showSheet();
            } else if (target == m_logo) {
                m_logo->hide();
                m_logoPlaceholder->show();
            }
            return;
        }
        const int width = fullWidth ? std::max(200, target->parentWidget()->width() - 56) : 0;
        target->setPixmap(fullWidth ? pixmap.scaledToWidth(width, Qt::SmoothTransformation)
                                    : pixmap.scaledToHeight(height, Qt::SmoothTransformation));
        target->setVisible(true);
        if (target == m_logo)
            m_logoPlaceholder->hide();
    });
    photo->fetch(QUrl(wanted));
}

void ReportDetailScreen::refresh()
{
    const bool loading = m_state->isLoading();
    m_body->setCurrentIndex(loading ? 0 : 1);

    // A stored copy may be older than what the server holds: the page says so.
    m_storedCopyNotice->setVisible(m_state->isStoredCopy());
    showSheet();
    if (m_shownRevision != m_state->revision() || !m_rowsShown) {
        m_shownRevision = m_state->revision();
        m_rowsShown = true;
        showRows();
    }
    showButtons();
}

void ReportDetailScreen::showButtons()
{
    m_printButton->setLoading(m_printing);
    m_downloadButton->setLoading(m_saving);
}

void ReportDetailScreen::showRows()
{
    m_resultsModel->setGroups(m_state->groups());
    m_noResults->setVisible(!m_state->hasResults());
    m_results->clearSpans();
    int height = m_results->horizontalHeader()->sizeHint().height();
    for (int row = 0; row < m_resultsModel->rowCount(); ++row) {
        const bool heading = m_resultsModel->kindOf(row) != ReportResultsTableModel::RowKind::item;
        if (heading)
            m_results->setSpan(row, 0, 1, ReportResultsTableModel::columnCount_);
        m_results->setRowHeight(row, heading ? 40 : 34);
        height += heading ? 40 : 34;
    }
    m_results->setFixedHeight(height + 2);
}

void ReportDetailScreen::showSheet()
{
    const ReportDetailModel *detail = m_state->detail();
    const ReportSheet::Letterhead l = ReportSheet::letterheadOf(detail, m_listed, m_state->branding(), m_format);
    m_title->setText(tr("Diagnostic Report • ") + l.bookingNo);

    // Billing.
    const ReportSheet::Billing bill = detail ? detail->billing : ReportSheet::Billing();
    setCaptionedText(m_total, ReportSheet::money(bill.total));
    setCaptionedText(m_paid, ReportSheet::money(bill.paid));
    setCaptionedText(m_due, ReportSheet::money(bill.due));
    m_pill->setText(ReportSheet::pillText(bill.pill));
    m_pill->setAccessibleName(ReportSheet::pillText(bill.pill));
    const char *pillTone = bill.pill == ReportSheet::Billing::Pill::fullPaid  ? "paid"
                           : bill.pill == ReportSheet::Billing::Pill::partial ? "partial"
                           : bill.pill == ReportSheet::Billing::Pill::unpaid  ? "unpaid"
                                                                              : "unknown";
    AppStyle::setStyleProperty(m_pill, "tone", QString::fromLatin1(pillTone));
    AppStyle::setStyleProperty(m_paid, "tone", QStringLiteral("teal"));
    AppStyle::setStyleProperty(m_due, "tone",
                               !bill.due ? QStringLiteral("muted") : *bill.due <= 0.01 ? QStringLiteral("green") : QStringLiteral("red"));

    // Header part by format.
    const bool complete = m_format == QLatin1String(ReportSheet::withHeaderFooter);
    if (!complete || !l.headerImage)
        m_headerImageFailed = false;
    const bool headerImage = complete && l.headerImage && !m_headerImageFailed;
    showImage(m_headerImage, headerImage ? l.headerImage : std::nullopt, 0, true);
    m_headerImage->setVisible(headerImage && !m_headerImage->pixmap().isNull());
    m_drawnLetterhead->setVisible(complete && !headerImage);
    m_letterheadRule->setVisible(complete && !l.headerImage);
    m_placeholder->setVisible(!complete);
    m_placeholder->setFixedHeight(l.placeholderHeight);

    showImage(m_logo, l.logo, 52, false);
    const bool logoShown = !m_logo->pixmap().isNull();
    m_logo->setVisible(logoShown);
    m_logoPlaceholder->setVisible(!logoShown);
    m_labName->setText(l.labName);
    m_labName->setVisible(!l.labName.isEmpty());
    m_tagline->setText(l.tagline);
    m_tagline->setVisible(!l.tagline.isEmpty());
    AppStyle::setStyleProperty(m_tagline, "tone", QStringLiteral("teal"));
    m_address->setText(l.address);
    m_address->setVisible(!l.address.isEmpty());
    m_labPhone->setText(l.phoneLine);
    m_labPhone->setVisible(!l.phoneLine.isEmpty());

    const QStringList values = {l.patientName, l.ageGender, l.bookingNo, l.contact,
                                l.referredBy, l.reportingDate, l.technician, l.pathologist};
    for (int i = 0; i < values.size(); ++i)
        setCaptionedText(m_demographicValues[i], values[i]);

    // Signatures and footer.
    m_signatureRow->setVisible(l.signatureRowShown);
    showImage(m_technicianSignature, l.technicianSignature, 38, false);
    m_verifiedTag->setVisible(!l.technicianSignature);
    setCaptionedText(m_technicianName, l.technician);
    // The stamp and the "Digitally Signed" tag stand for a named approver's signature:
    // without one the sheet claims none.
    showImage(m_stamp, l.signedByName ? l.stamp : std::nullopt, 38, false);
    m_signedTag->setVisible(l.signedByName && !l.stamp);
    // Without a stamp the tag's room stays, so both signature lines stand level.
    QSizePolicy tagPolicy = m_signedTag->sizePolicy();
    tagPolicy.setRetainSizeWhenHidden(!(l.signedByName && l.stamp));
    m_signedTag->setSizePolicy(tagPolicy);
    setCaptionedText(m_pathologistName, l.pathologist);
    m_footerText->setText(l.footerText);
    m_footerText->setVisible(!l.footerText.isEmpty());
    showImage(m_footerImage, l.footerImage, 0, true);

    m_completeFormat->setIcon(Icons::icon(QStringLiteral("description"), complete ? AppTheme::teal : AppTheme::muted));
    m_letterheadFormat->setIcon(Icons::icon(QStringLiteral("print"), complete ? AppTheme::muted : AppTheme::amberDeep));
}

// ---- Values of the outputs -------------------------------------------------------------

QString ReportDetailScreen::reportDocumentNumber() const
{
    if (const ReportDetailModel *detail = m_state->detail(); detail && detail->bookingNo)
        return *detail->bookingNo;
    if (m_listed.booking)
        return m_listed.booking->bookingNo;
    return QStringLiteral("BK-") + QString::number(m_listed.id);
}

QString ReportDetailScreen::invoiceDocumentNumber() const
{
    if (m_listed.booking)
        return m_listed.booking->bookingNo;
    return QStringLiteral("BK-") + QString::number(m_listed.bookingId);
}

qint64 ReportDetailScreen::invoiceReference() const
{
    if (m_listed.booking && m_listed.booking->invoiceId)
        return *m_listed.booking->invoiceId;
    if (m_listed.booking)
        return m_listed.booking->id;
    return m_listed.id;
}

bool ReportDetailScreen::invoiceReferenceIsReport() const
{
    return !(m_listed.booking && m_listed.booking->invoiceId);
}

QString ReportDetailScreen::patientNameForSheets() const
{
    if (const ReportDetailModel *detail = m_state->detail(); detail && detail->patientName)
        return *detail->patientName;
    return m_listed.booking ? m_listed.booking->patientName : QString();
}

// ---- Outputs ---------------------------------------------------------------------------

void ReportDetailScreen::showPrintFormatOptions()
{
    const QString patient = patientNameForSheets();
    QPointer<ReportDetailScreen> self(this);
    auto task = StandardPrintModal::show(
        this, reportDocumentNumber(), QStringLiteral("assignment_turned_in"),
        [self](QString paper, QString format) {
            return self ? self->printReport(format, paper) : nothingToDo();
        },
        [self](QString paper, QString format) {
            return self ? self->downloadPdf(format, paper) : nothingToDo();
        },
        patient.isEmpty() ? std::nullopt : std::optional<QString>(tr("Patient: ") + patient), tr("Diagnostic Report Print"));
}

void ReportDetailScreen::showInvoiceFormatOptions()
{
    const QString patient = patientNameForSheets();
    QPointer<ReportDetailScreen> self(this);
    auto task = StandardPrintModal::show(
        this, invoiceDocumentNumber(), QStringLiteral("receipt_long"),
        [self](QString paper, QString format) {
            return self ? self->printInvoicePdf(format, paper) : nothingToDo();
        },
        [self](QString paper, QString format) {
            return self ? self->downloadInvoicePdf(format, paper) : nothingToDo();
        },
        patient.isEmpty() ? std::nullopt : std::optional<QString>(tr("Patient: ") + patient), tr("Invoice Receipt Print"));
}

DocumentOutput::Document ReportDetailScreen::reportDocument(const QString &format, const QString &paper) const
{
    DocumentOutput::Document document;
    document.id = m_listed.id;
    document.format = format;
    document.paper = paper;
    document.fileName = QStringLiteral("Report_%1_%2_%3.pdf").arg(reportDocumentNumber(), paper, format);
    return document;
}

DocumentOutput::Document ReportDetailScreen::invoiceDocument(const QString &format, const QString &paper) const
{
    DocumentOutput::Document document;
    document.kind = DocumentOutput::Document::Kind::invoice;
    document.id = invoiceReference();
    document.isReportId = invoiceReferenceIsReport();
    document.format = format;
    document.paper = paper;
    document.fileName = QStringLiteral("Invoice_%1_%2_%3.pdf").arg(invoiceDocumentNumber(), paper, format);
    return document;
}

DocumentOutput::Wording ReportDetailScreen::outputWording(bool invoice, const QString &paper)
{
    DocumentOutput::Wording wording;
    wording.saving = (invoice ? tr("Downloading Invoice PDF Receipt (%1)...") : tr("Downloading Diagnostic PDF Report (%1)..."))
                         .arg(paper.toUpper());
    wording.printing = (invoice ? tr("Opening printer / spooling Invoice Receipt (%1)...")
                                : tr("Opening printer / spooling Report PDF (%1)..."))
                           .arg(paper.toUpper());
    wording.savedText = [](const QString &path) { return tr("Saved: ") + shownAfterLastBackslash(path); };
    if (!invoice) {
        QPointer<ReportDetailScreen> self(this);
        wording.busySaving = [self](bool busy) {
            if (!self)
                return;
            self->m_saving = busy;
            self->showButtons();
        };
    }
    return wording;
}

QCoro::Task<void> ReportDetailScreen::printReport(QString format, QString paper)
{
    const QString used = normalisedFormat(format.isEmpty() ? m_format : format);
    m_printing = true;
    showButtons();
    QPointer<ReportDetailScreen> self(this);
    QCoro::Task<void> printing = DocumentOutput::print(this, reportDocument(used, paper), outputWording(false, paper));
    co_await std::move(printing);
    if (!self)
        co_return;
    self->m_printing = false;
    self->showButtons();
}

QCoro::Task<void> ReportDetailScreen::downloadPdf(QString format, QString paper)
{
    const QString used = normalisedFormat(format.isEmpty() ? m_format : format);
    QCoro::Task<std::optional<QString>> saving = DocumentOutput::save(this, reportDocument(used, paper), outputWording(false, paper));
    co_await std::move(saving);
}

QCoro::Task<void> ReportDetailScreen::printInvoicePdf(QString format, QString paper)
{
    return DocumentOutput::print(this, invoiceDocument(format, paper), outputWording(true, paper));
}

QCoro::Task<void> ReportDetailScreen::downloadInvoicePdf(QString format, QString paper)
{
    QCoro::Task<std::optional<QString>> saving = DocumentOutput::save(this, invoiceDocument(format, paper), outputWording(true, paper));
    co_await std::move(saving);
}

void ReportDetailScreen::handleEmail()
{
    DocumentOutput::EmailWording wording;
    wording.title = tr("Send Report via Email");
    wording.intro = tr("Emails official pathology test results with secure PDF attachment to recipient.");
    wording.fieldLabel = tr("Recipient Email Address");
    wording.button = tr("Send Email");
    wording.sent = tr("Email report sent successfully!");
    wording.failed = tr("Could not deliver email. Please verify laboratory SMTP settings and patient email address.");
    const ReportDetailModel *detail = m_state->detail();
    const qint64 reportId = m_listed.id;
    DocumentOutput::sendByEmail(this, wording, detail ? detail->patientEmail.value_or(QString()) : QString(),
                                [reportId](QString address) { return ApiService::sendReportEmail(reportId, address); });
}

QCoro::Task<void> ReportDetailScreen::handleWhatsApp()
{
    const ReportDetailModel *detail = m_state->detail();
    const QString patient = (detail ? detail->patientName : std::nullopt)
                                .value_or(m_listed.booking ? m_listed.booking->patientName : QStringLiteral("Patient"));
    const QString phone = (detail ? detail->patientPhone : std::nullopt)
                              .value_or(m_listed.booking ? m_listed.booking->patientPhone : QString());
    // The page's format goes out, and the prompt says which document that is.
    const QString format = m_format;
    const QString what = format == QLatin1String(ReportSheet::withHeaderFooter) ? tr("(with Header & Footer)")
                                                                                 : tr("(for pre-printed letterhead)");
    const QString subtitle = tr("Dispatches the verified digital pathology report for %1 %2 directly to WhatsApp in the "
                                "background:")
                                 .arg(patient, what);
    DocumentOutput::Document document = reportDocument(format, QStringLiteral("a4"));
    document.number = m_listed.booking ? std::optional<QString>(m_listed.booking->bookingNo) : std::nullopt;
    document.patientName = patient;
    const DocumentOutput::MessageWording wording{tr("Send Report via WhatsApp"), subtitle, tr("Send Report Now")};
    QCoro::Task<void> sending = DocumentOutput::sendByMessage(this, std::move(document), wording, phone);
    co_await std::move(sending);
}

void ReportDetailScreen::openPaymentEditor()
{
    const ReportDetailModel *detail = m_state->detail();
    std::optional<QString> bookingNo = detail ? detail->bookingNo : std::nullopt;
    if (!bookingNo && m_listed.booking)
        bookingNo = m_listed.booking->bookingNo;
    std::optional<QString> patient = detail ? detail->patientName : std::nullopt;
    if (!patient && m_listed.booking)
        patient = m_listed.booking->patientName;
    QPointer<ReportDetailScreen> self(this);
    ReportPaymentEditorSheet::show(this, m_listed.id, bookingNo, patient, [self] {
        if (self) {
            auto task = self->m_state->load();
        }
    });
}
