/*
 * Shows a laboratory report as a rounded page with letterhead, particulars, results, signatures
 * and footer. The constructor builds the child widgets once; showLetterhead then stores its input
 * and lets place write it into them, while showRows fills the results table and fixes its height.
 * Pictures arrive later through showImage, whose callback first checks that the label still wants
 * that address. When the header picture fails, the callback sets a flag and runs place again,
 * which falls back to the drawn letterhead. So place must be able to run at any time from the
 * stored letterhead, format and failure flag alone.
 */
#include "screens/reports/ReportSheetWidget.h"

#include "config/ApiConfig.h"
#include "config/AppTheme.h"
#include "models/ListRoles.h"
#include "models/ReportResultsTableModel.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"
#include "widgets/RemotePhoto.h"
#include "widgets/WrapLabel.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Shared by pageParts and paintEvent, which must agree on it: with 14 the pixmap of page parts is
// 2 * 14 + 1 = 29 logical pixels wide, and its far corners start at 15.
constexpr int kSheetRadius = 14;
// The left and right padding of the results' headings and cells alike.
constexpr int kResultCellPadding = 10;

// Paints the group headings of the results table: a teal-tinted bar with a teal edge for
// a profile, a dark slate bar for a department or general pathology, each with its count.
class ResultHeadingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A result row's ink and ground: the result in its tone's colour, the rest in the dark
    // slate, every second row of a group shaded.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call fills the option from the model, ground included, so it has to come first:
        // after the lines below it would overwrite the brush they set.
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant tone = index.data(ListRoles::Tone);
        QColor ink = AppTheme::inkStrong;
        // A cell without a tone keeps inkStrong. With a tone, danger and info have their own
        // colours and every other tone falls to inkDarkest.
        if (tone.isValid()) {
            const Tone t = tone.value<Tone>();
            ink = t == Tone::danger ? AppTheme::dangerBright : t == Tone::info ? AppTheme::infoBright : AppTheme::inkDarkest;
        }
        option->palette.setBrush(QPalette::Text, ink);
        option->backgroundBrush = index.data(ReportResultsTableModel::StripedRole).toBool() ? AppTheme::subtleGround : AppTheme::surface;
    }

    // Splits on the row's kind. An item row is written cell by cell with the ink and ground from
    // initStyleOption; any other kind becomes a single bar over the given rectangle. The bar
    // reaches across the table because showRows spans heading rows over all columns, so the view
    // asks for such a row once, at column 0.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto kind = ReportResultsTableModel::RowKind(index.data(ReportResultsTableModel::KindRole).toInt());
        if (kind == ReportResultsTableModel::RowKind::item) {
            // Written inside the padding the headings stand in (the style sheet's
            // #reportResultsHeader), so that each value starts under its heading.
            QStyleOptionViewItem cell(option);
            initStyleOption(&cell, index);
            painter->save();
            // The ground fills the whole cell and only the text is inset, so the shading of
            // neighbouring cells joins into one unbroken stripe.
            painter->fillRect(cell.rect, cell.backgroundBrush);
            painter->setFont(cell.font);
            painter->setPen(cell.palette.color(QPalette::Text));
            const QRect text = cell.rect.adjusted(kResultCellPadding, 0, -kResultCellPadding, 0);
            painter->drawText(text, int(cell.displayAlignment) | Qt::TextWordWrap, cell.text);
            painter->restore();
            return;
        }
        const bool profile = kind == ReportResultsTableModel::RowKind::profileHeading;
        // Three pixels stay free above and below, so in the 40 pixel row that showRows gives a
        // heading the bar is 34 high and two headings in a row do not touch.
        const QRect r = option.rect.adjusted(0, 3, 0, -3);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(profile ? AppTheme::accentWash : AppTheme::inkStrong);
        painter->drawRoundedRect(r, 6, 6);
        if (profile) {
            painter->setBrush(AppTheme::accent);
            painter->drawRect(QRectF(r.left(), r.top(), 3.5, r.height()));
        }
        const QColor ink = profile ? AppTheme::accentInk : AppTheme::onAccent;
        // The icon is rendered at the device's own pixel ratio so that it stays sharp on scaled
        // screens. It is 16 logical pixels high, hence the 8 taken off the centre below.
        const QPixmap icon = Icons::pixmap(profile ? QStringLiteral("category") : QStringLiteral("account_tree"), ink, 16,
                                           painter->device()->devicePixelRatioF());
        painter->drawPixmap(r.left() + 12, r.center().y() - 8, icon);

        const QString count = index.data(ReportResultsTableModel::CountRole).toString();
        QFont pillFont = AppTheme::font(10.5, QFont::Bold);
        // The pill grows with its text: a count 12 pixels wide gives a pill of 28, which starts 38
        // pixels left of the bar's right edge.
        const int pillWidth = QFontMetrics(pillFont).horizontalAdvance(count) + 16;
        const QRect pill(r.right() - pillWidth - 10, r.center().y() - 10, pillWidth, 20);
        const AppTheme::ChipColours pillColours = AppTheme::resultCountColours().at(profile ? 0 : 1);
        painter->setBrush(pillColours.ground);
        painter->drawRoundedRect(pill, 10, 10);
        painter->setFont(pillFont);
        painter->setPen(pillColours.text);
        painter->drawText(pill, Qt::AlignCenter, count);

        painter->setFont(AppTheme::font(12, QFont::Bold));
        painter->setPen(ink);
        // The title starts at 36, after the icon's 12 of margin, its 16 of width and a gap of 8.
        // The 44 is that 36 plus 8 more, so the title ends 8 pixels before the pill and a long one
        // is elided instead of running under the count.
        const QRect text(r.left() + 36, r.top(), pill.left() - r.left() - 44, r.height());
        painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                          painter->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        painter->restore();
    }
};

// A value label shows only the value; a screen reader hears its caption with it
// ("Patient Name: Anil Kumar"), not the caption alone.
void setSheetValue(QLabel *value, const QString &text)
{
    value->setText(text);
    // The caption is a dynamic property that build and buildSignatureRow put on the label, so it
    // must be set before the first value. An empty value is announced as the caption and a colon.
    value->setAccessibleName(value->property("caption").toString() + QStringLiteral(": ") + text);
}

} // namespace

ReportSheetWidget::ReportSheetWidget(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("reportSheet"));
    // The page's border is painted inside the widget: the content stays clear of it.
    setContentsMargins(1, 1, 1, 1);
    build();
}

// Stacks the page from top to bottom in one column. The header image, the drawn letterhead with
// its rule, and the placeholder are alternatives for the same spot; all are created here and place
// decides which of them shows. Labels for pictures start hidden, because they have nothing to show
// until a download ends.
void ReportSheetWidget::build()
{
    auto *column = new QVBoxLayout(this);
    // The 28 on the left and the 28 on the right are the 56 that showImage takes off the sheet's
    // width for full-width pictures; change them together.
    column->setContentsMargins(28, 24, 28, 24);
    column->setSpacing(14);

    m_headerImage = new QLabel(this);
    m_headerImage->setObjectName(QStringLiteral("reportHeaderImage"));
    m_headerImage->setAlignment(Qt::AlignCenter);
    m_headerImage->hide();
    column->addWidget(m_headerImage);

    m_drawnLetterhead = buildDrawnLetterhead();
    column->addWidget(m_drawnLetterhead);
    m_letterheadRule = new QFrame(this);
    m_letterheadRule->setObjectName(QStringLiteral("letterheadRule"));
    m_letterheadRule->setFixedHeight(3);
    column->addWidget(m_letterheadRule);

    m_placeholder = new QFrame(this);
    m_placeholder->setObjectName(QStringLiteral("letterheadPlaceholder"));
    auto *placeholderColumn = new QVBoxLayout(m_placeholder);
    placeholderColumn->addStretch(1);
    placeholderColumn->addWidget(Icons::label(QStringLiteral("print"), AppTheme::hint, 24, m_placeholder), 0, Qt::AlignCenter);
    auto *placeholderText =
        AppStyle::label(tr("Pre-Printed Lab Letterhead Margin Area (Header & Logo Suppressed for Print)"), AppTheme::TextRole::caption,
                  m_placeholder, LabelLook(12));
    QFont italic = placeholderText->font();
    italic.setItalic(true);
    placeholderText->setFont(italic);
    placeholderText->setAlignment(Qt::AlignCenter);
    placeholderText->setWordWrap(true);
    placeholderColumn->addWidget(placeholderText);
    placeholderColumn->addStretch(1);
    m_placeholder->hide();
    column->addWidget(m_placeholder);

    auto *grid = new QFrame(this);
    grid->setObjectName(QStringLiteral("reportDemographics"));
    auto *gridLayout = new QGridLayout(grid);
    gridLayout->setContentsMargins(16, 12, 16, 12);
    gridLayout->setHorizontalSpacing(24);
    gridLayout->setVerticalSpacing(10);
    // The order is shared with the values list in place, which fills m_demographicValues by
    // position. A label that is moved, added or removed here needs the same change there, or
    // values appear under the wrong caption.
    const QStringList labels = {tr("Patient Name"), tr("Age / Gender"), tr("Lab / Booking #"), tr("Contact"),
                                tr("Referred By"), tr("Reporting Date"), tr("Lab Technician"), tr("Pathologist")};
    for (int i = 0; i < labels.size(); ++i) {
        auto *cell = new QVBoxLayout();
        cell->setSpacing(2);
        cell->addWidget(AppStyle::label(labels[i].toUpper(), AppTheme::TextRole::caption, grid, LabelLook(10.5, QFont::Bold)));
        auto *value = new WrapLabel(grid);
        // Keeps the caption in its normal spelling for setSheetValue, while the visible label
        // above is in capitals.
        value->setProperty("caption", labels[i]);
        value->setObjectName(QStringLiteral("demographic%1").arg(i));
        value->setWordWrap(true);
        // Positions 0 and 6 are the patient's name and the lab technician; the test goes by
        // position, so it must follow any change to the order of the labels.
        const bool highlight = i == 0 || i == 6;
        if (highlight) {
            value->setFont(AppTheme::font(15, QFont::Black));
            AppStyle::setStyleProperty(value, "tone", QStringLiteral("accent"));
        } else {
            AppStyle::setTextRole(value, AppTheme::TextRole::body, 13.5, QFont::Bold);
        }
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        cell->addWidget(value);
        // Fills two columns row by row: the reporting date, at position 5, lands in row 2, column
        // 1.
        gridLayout->addLayout(cell, i / 2, i % 2);
        m_demographicValues.append(value);
    }
    gridLayout->setColumnStretch(0, 1);
    gridLayout->setColumnStretch(1, 1);
    column->addWidget(grid);

    m_resultsModel = new ReportResultsTableModel(this);
    m_results = new QTableView(this);
    m_results->setObjectName(QStringLiteral("reportResults"));
    m_results->setAccessibleName(tr("Results"));
    m_results->setModel(m_resultsModel);
    // A view does not take ownership of its delegate, so the delegate is made a child of the table
    // and goes with it.
    m_results->setItemDelegate(new ResultHeadingDelegate(m_results));
    m_results->verticalHeader()->hide();
    m_results->setShowGrid(false);
    m_results->setSelectionMode(QAbstractItemView::NoSelection);
    m_results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The table never scrolls by itself: showRows makes it as tall as its heading and rows
    // together, and what surrounds the sheet has to do the scrolling.
    m_results->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_results->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_results->setWordWrap(true);
    m_results->setFrameShape(QFrame::NoFrame);
    QHeaderView *header = m_results->horizontalHeader();
    header->setObjectName(QStringLiteral("reportResultsHeader"));
    // Nobody can drag the columns. eventFilter sets the first three when the table is resized, and
    // the last one stretches over what is left.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setStretchLastSection(true);
    m_results->installEventFilter(this);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setHighlightSections(false);
    header->setSectionsClickable(false);
    column->addWidget(m_results);

    m_noResults = AppStyle::label(tr("No parameters in this report."), AppTheme::TextRole::caption, this, LabelLook(13));
    m_noResults->setObjectName(QStringLiteral("noResults"));
    m_noResults->setAlignment(Qt::AlignCenter);
    m_noResults->setMinimumHeight(48);
    column->addWidget(m_noResults);

    auto *rule = new QFrame(this);
    rule->setObjectName(QStringLiteral("sheetRule"));
    rule->setFixedHeight(1);
    column->addWidget(rule);

    m_signatureRow = buildSignatureRow();
    column->addWidget(m_signatureRow);

    m_footerText = AppStyle::label(QString(), AppTheme::TextRole::caption, this, LabelLook(11.5));
    m_footerText->setObjectName(QStringLiteral("reportFooterText"));
    m_footerText->setAlignment(Qt::AlignCenter);
    m_footerText->setWordWrap(true);
    column->addWidget(m_footerText);

    m_footerImage = new QLabel(this);
    m_footerImage->setObjectName(QStringLiteral("reportFooterImage"));
    m_footerImage->setAlignment(Qt::AlignCenter);
    m_footerImage->hide();
    column->addWidget(m_footerImage);
}

// Builds the letterhead made of text, which stands in when no header image is given or it could
// not be loaded. The texts start empty and place hides those that stay so. The logo and its
// placeholder have the same fixed size and only one shows at a time, so the texts beside them do
// not shift when the picture arrives.
QWidget *ReportSheetWidget::buildDrawnLetterhead()
{
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("drawnLetterhead"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);

    m_logo = new QLabel(box);
    m_logo->setObjectName(QStringLiteral("letterheadLogo"));
    m_logo->setFixedSize(52, 52);
    m_logo->setAlignment(Qt::AlignCenter);
    m_logo->hide();
    m_logoPlaceholder = new QLabel(box);
    m_logoPlaceholder->setObjectName(QStringLiteral("letterheadLogoPlaceholder"));
    m_logoPlaceholder->setFixedSize(52, 52);
    m_logoPlaceholder->setAlignment(Qt::AlignCenter);
    m_logoPlaceholder->setPixmap(Icons::pixmap(QStringLiteral("biotech"), AppTheme::info, 28, devicePixelRatioF()));
    row->addWidget(m_logo, 0, Qt::AlignTop);
    row->addWidget(m_logoPlaceholder, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    m_labName = AppStyle::label(QString(), AppTheme::TextRole::heading, box, LabelLook(21, QFont::Black));
    m_labName->setObjectName(QStringLiteral("letterheadName"));
    m_labName->setWordWrap(true);
    m_tagline = new WrapLabel(box);
    m_tagline->setObjectName(QStringLiteral("letterheadTagline"));
    m_tagline->setFont(AppTheme::font(12.5, QFont::DemiBold));
    m_tagline->setWordWrap(true);
    AppStyle::setStyleProperty(m_tagline, "tone", QStringLiteral("accent"));
    m_address = AppStyle::label(QString(), AppTheme::TextRole::caption, box, LabelLook(12));
    m_address->setObjectName(QStringLiteral("letterheadAddress"));
    m_address->setWordWrap(true);
    m_labPhone = AppStyle::label(QString(), AppTheme::TextRole::caption, box, LabelLook(12, QFont::DemiBold));
    m_labPhone->setObjectName(QStringLiteral("letterheadPhone"));
    for (QLabel *l : {m_labName, m_tagline, m_address, m_labPhone})
        texts->addWidget(l);
    row->addLayout(texts, 1);
    return box;
}

// Builds both signature blocks with one lambda, so that they keep the same structure. The stretch
// between them pushes the technician's block to the left edge and the pathologist's to the right.
QWidget *ReportSheetWidget::buildSignatureRow()
{
    auto *rowWidget = new QWidget(this);
    rowWidget->setObjectName(QStringLiteral("signatureRow"));
    auto *row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 8, 0, 0);

    // Stacks picture, tag, line, name and caption, and hands the new labels back through the
    // pointers to the member variables, which are therefore valid once the lambda has run. The
    // picture's height of 38 is also the height place passes to showImage for signatures and
    // stamp; the two belong together.
    const auto side = [&](Qt::Alignment align, QLabel **image, QLabel **tag, const QString &tagText, QLabel **name,
                          const QString &caption, bool accentCaption, const QString &prefix) {
        auto *col = new QVBoxLayout();
        col->setSpacing(4);
        *image = new QLabel(rowWidget);
        (*image)->setObjectName(prefix + QStringLiteral("Image"));
        (*image)->setFixedHeight(38);
        (*image)->setAlignment(align | Qt::AlignBottom);
        (*image)->hide();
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
        *name = AppStyle::label(QString(), AppTheme::TextRole::body, rowWidget, LabelLook(13, QFont::Bold));
        (*name)->setObjectName(prefix + QStringLiteral("Name"));
        (*name)->setProperty("caption", caption);
        col->addWidget(*name, 0, align);
        auto *cap = new QLabel(caption, rowWidget);
        cap->setFont(AppTheme::font(11, QFont::DemiBold));
        AppStyle::setStyleProperty(cap, "tone", accentCaption ? QStringLiteral("accent") : QStringLiteral("muted"));
        cap->setObjectName(QStringLiteral("signatureCaption"));
        col->addWidget(cap, 0, align);
        return col;
    };
    row->addLayout(side(Qt::AlignLeft, &m_technicianSignature, &m_verifiedTag, tr("Verified by Lab"), &m_technicianName,
                        tr("Lab Technician / Incharge"), true, QStringLiteral("technician")),
                   0);
    row->addStretch(1);
    row->addLayout(side(Qt::AlignRight, &m_stamp, &m_signedTag, tr("Digitally Signed"), &m_pathologistName,
                        tr("Consultant Pathologist, MD"), false, QStringLiteral("pathologist")),
                   0);
    return rowWidget;
}

// Keeps its own copy of the letterhead, because place runs again without the caller when the
// header picture fails to load.
void ReportSheetWidget::showLetterhead(const ReportSheet::Letterhead &letterhead, bool complete)
{
    if (m_letterhead && *m_letterhead == letterhead && m_complete == complete)
        return;
    // The failure is remembered so that a change elsewhere on the sheet, such as another contact,
    // does not bring back a header picture that already failed. It is forgotten when the header is
    // switched off or names a different picture, so changing to the format without header and back
    // gives the same address a new try.
    if (!complete || !letterhead.headerImage || (m_letterhead && m_letterhead->headerImage != letterhead.headerImage))
        m_headerImageFailed = false;
    m_letterhead = letterhead;
    m_complete = complete;
    place();
}

// Writes the stored letterhead into the widgets. It may run repeatedly: showImage leaves a label
// alone that already has the wanted address, so a second run starts no second download for it.
void ReportSheetWidget::place()
{
    if (!m_letterhead)
        return;
    const ReportSheet::Letterhead &l = *m_letterhead;
    const bool complete = m_complete;
    const bool headerImage = complete && l.headerImage && !m_headerImageFailed;
    showImage(m_headerImage, headerImage ? l.headerImage : std::nullopt, 0, true);
    // For an address it already holds, showImage returns without touching the visibility, so it is
    // settled here: the label shows only once its pixmap is there, and stays hidden during the
    // download.
    m_headerImage->setVisible(headerImage && !m_headerImage->pixmap().isNull());
    m_drawnLetterhead->setVisible(complete && !headerImage);
    m_letterheadRule->setVisible(complete && !l.headerImage);
    m_placeholder->setVisible(!complete);
    m_placeholder->setFixedHeight(l.placeholderHeight);

    showImage(m_logo, l.logo, 52, false);
    // While the logo is still loading its pixmap is null, so the placeholder stands in until the
    // callback in showImage swaps the two.
    const bool logoShown = !m_logo->pixmap().isNull();
    m_logo->setVisible(logoShown);
    m_logoPlaceholder->setVisible(!logoShown);
    m_labName->setText(l.labName);
    m_labName->setVisible(!l.labName.isEmpty());
    m_tagline->setText(l.tagline);
    m_tagline->setVisible(!l.tagline.isEmpty());
    m_address->setText(l.address);
    m_address->setVisible(!l.address.isEmpty());
    m_labPhone->setText(l.phoneLine);
    m_labPhone->setVisible(!l.phoneLine.isEmpty());

    const QStringList values = {l.patientName, l.ageGender, l.bookingNo, l.contact,
                                l.referredBy, l.reportingDate, l.technician, l.pathologist};
    for (int i = 0; i < values.size(); ++i)
        setSheetValue(m_demographicValues[i], values[i]);

    m_signatureRow->setVisible(l.signatureRowShown);
    showImage(m_technicianSignature, l.technicianSignature, 38, false);
    m_verifiedTag->setVisible(!l.technicianSignature);
    setSheetValue(m_technicianName, l.technician);
    // The stamp and the "Digitally Signed" tag stand for a named approver's signature:
    // without one the sheet claims none.
    showImage(m_stamp, l.signedByName ? l.stamp : std::nullopt, 38, false);
    m_signedTag->setVisible(l.signedByName && !l.stamp);
    // Without a stamp the tag's room stays, so both signature lines stand level.
    QSizePolicy tagPolicy = m_signedTag->sizePolicy();
    // Three cases: with a named approver and no stamp the tag shows; with no named approver it is
    // hidden but keeps its room; with both approver and stamp it gives its room up, because the
    // picture takes its place.
    tagPolicy.setRetainSizeWhenHidden(!(l.signedByName && l.stamp));
    m_signedTag->setSizePolicy(tagPolicy);
    setSheetValue(m_pathologistName, l.pathologist);
    m_footerText->setText(l.footerText);
    m_footerText->setVisible(!l.footerText.isEmpty());
    showImage(m_footerImage, l.footerImage, 0, true);
}

// Loads the groups into the model, then walks its rows to span the headings and set the heights.
// The model must be filled first, since the row count and the kinds are read from it.
void ReportSheetWidget::showRows(const QList<ReportSheet::ResultGroup> &groups, bool hasResults)
{
    m_resultsModel->setGroups(groups);
    // The message follows the caller's flag and not the number of rows in the model.
    m_noResults->setVisible(!hasResults);
    // Spans belong to row numbers, not to contents. One left from the earlier rows would stretch
    // the first cell of a result that now stands at that number over its other columns.
    m_results->clearSpans();
    // Sums the full height of the table: two headings and five results add 2 * 40 + 5 * 34 = 250
    // to the header's height, and 2 more pixels are added at the end.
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

bool ReportSheetWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The four columns share the width 4 : 2 : 2 : 3.
    if (watched == m_results && event->type() == QEvent::Resize) {
        // With a viewport of 880 the first three columns get 320, 160 and 160. The last one is not
        // set, as it stretches over the remaining 240 and also takes up what the integer division
        // drops.
        const int width = m_results->viewport()->width();
        const int shares[] = {4, 2, 2};
        for (int i = 0; i < 3; ++i)
            m_results->horizontalHeader()->resizeSection(i, width * shares[i] / 11);
    }
    // Passed on to the base class, which does not consume it, so the table still handles its own
    // resize.
    return QFrame::eventFilter(watched, event);
}

// Brings the picture behind a reference into a label, without waiting for it. The label's imageRef
// property holds the resolved address it wants at present; it serves both to skip a repeated
// request and to recognise a late answer. The height counts only for pictures that are not full
// width.
void ReportSheetWidget::showImage(QLabel *label, const std::optional<QString> &reference, int height, bool fullWidth)
{
    const QString wanted = reference ? ApiConfig::resolveMediaUrl(*reference) : QString();
    // The same address is either shown already or on its way. An empty one goes on, so that the
    // label is cleared and hidden.
    if (label->property("imageRef").toString() == wanted && !wanted.isEmpty())
        return;
    // Set before the download starts, because the callback compares against it. If address A is
    // replaced by B before A arrives, A's answer finds B here and is dropped.
    label->setProperty("imageRef", wanted);
    label->clear();
    label->setVisible(false);
    if (wanted.isEmpty())
        return;
    auto *photo = new RemotePhoto(label);
    QPointer<QLabel> target(label);
    connect(photo, &RemotePhoto::finished, label, [this, target, photo, height, fullWidth, wanted](const QPixmap &pixmap) {
        // Deleted later and not at once, because this code runs from the loader's own signal.
        photo->deleteLater();
        if (!target || target->property("imageRef").toString() != wanted)
            return;
        if (pixmap.isNull()) {
            // The flag has to be set before place runs, or place would choose the header image
            // again. A failed logo gives way to its placeholder; any other label just stays
            // hidden.
            if (target == m_headerImage) {
                m_headerImageFailed = true;
                place();
            } else if (target == m_logo) {
                m_logo->hide();
                m_logoPlaceholder->show();
            }
            return;
        }
        // On a sheet 800 wide the picture is scaled to 744, the width inside the side margins. The
        // lower limit of 200 takes over on sheets narrower than 256.
        const int width = fullWidth ? std::max(200, target->parentWidget()->width() - 56) : 0;
        target->setPixmap(fullWidth ? pixmap.scaledToWidth(width, Qt::SmoothTransformation)
                                    : pixmap.scaledToHeight(height, Qt::SmoothTransformation));
        target->setVisible(true);
        if (target == m_logo)
            m_logoPlaceholder->hide();
    });
    photo->fetch(QUrl(wanted));
}

const QPixmap &ReportSheetWidget::pageParts(qreal scale)
{
    // Redrawn only when the scale changes, as when the window moves to another screen. The
    // comparison is fuzzy because scales can be fractions. The returned reference is to the
    // member, so a call with another scale changes what it shows.
    if (!m_pageParts.isNull() && qFuzzyCompare(m_pageParts.devicePixelRatio(), scale))
        return m_pageParts;
    // Corners of the radius around one pixel of plain page, which the edges and the
    // middle are stretched from.
    const int side = 2 * kSheetRadius + 1;
    // The pixmap is sized in device pixels, 58 by 58 at a scale of 2. Once it knows its ratio, the
    // painter below can go on in logical pixels from 0 to 29.
    QPixmap parts(QSize(side, side) * scale);
    parts.setDevicePixelRatio(scale);
    parts.fill(Qt::transparent);
    QPainter painter(&parts);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppTheme::cardBorder, 1));
    painter.setBrush(AppTheme::surface);
    // The half pixel puts the middle of the one pixel pen on pixel centres, which keeps the border
    // crisp and wholly inside the pixmap.
    painter.drawRoundedRect(QRectF(0.5, 0.5, side - 1, side - 1), kSheetRadius, kSheetRadius);
    painter.end();
    m_pageParts = parts;
    return m_pageParts;
}

// Paints the page's ground and border: four corners copied as they are, four edges stretched from
// a strip one pixel wide, and a plain middle. Parts outside the exposed rectangle are skipped, so
// scrolling a tall sheet costs little. The base class's painting is not called, so this is the
// frame's whole appearance; the child widgets draw on top of it.
void ReportSheetWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    const QPixmap &parts = pageParts(devicePixelRatioF());
    const qreal scale = parts.devicePixelRatio();
    const int r = kSheetRadius;
    const int w = width();
    const int h = height();
    // Under 29 pixels in either direction there is no room left for an edge between two corners,
    // and nothing is painted.
    if (w < 2 * r + 1 || h < 2 * r + 1)
        return;
    // Source rectangles in the pixmap's own pixels, targets in the widget's.
    const auto piece = [&](const QRect &target, const QRect &source) {
        if (target.intersects(event->rect()))
            painter.drawPixmap(target, parts,
                               QRectF(source.x() * scale, source.y() * scale, source.width() * scale, source.height() * scale));
    };
    const int far = r + 1;   // where the far corner starts in the pixmap
    piece(QRect(0, 0, r, r), QRect(0, 0, r, r));
    piece(QRect(w - r, 0, r, r), QRect(far, 0, r, r));
    piece(QRect(0, h - r, r, r), QRect(0, far, r, r));
    piece(QRect(w - r, h - r, r, r), QRect(far, far, r, r));
    // At a width of 600 the pixmap's single column at 14 is stretched over the 572 pixels between
    // the corners; the left and right edges do the same with the row at 14.
    piece(QRect(r, 0, w - 2 * r, r), QRect(r, 0, 1, r));
    piece(QRect(r, h - r, w - 2 * r, r), QRect(r, far, 1, r));
    piece(QRect(0, r, r, h - 2 * r), QRect(0, r, r, 1));
    piece(QRect(w - r, r, r, h - 2 * r), QRect(far, r, r, 1));
    // The middle is plain page.
    painter.fillRect(QRect(r, r, w - 2 * r, h - 2 * r).intersected(event->rect()), AppTheme::surface);
}
