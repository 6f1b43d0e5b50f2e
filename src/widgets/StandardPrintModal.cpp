/*
 * Lets the user choose a paper size and a letterhead format on a sheet that rises from the bottom
 * of the window, then runs the caller's print, save or WhatsApp callback. open() puts a new sheet
 * into a ModalOverlay, which sizes it through wantedHeight(); show() does the same and waits for
 * the overlay to close. A click on a tile or card goes through selectPaper() or selectFormat(),
 * which store an id and call refresh(), where the selection and button texts are worked out anew.
 * Print and save ask the overlay to close first, so the coroutine that runs the callback works on
 * copies and a guarded pointer.
 */
#include "widgets/StandardPrintModal.h"

#include "config/AppTheme.h"
#include "widgets/AppStyle.h"
#include "widgets/CloseBox.h"
#include "widgets/CustomButton.h"
#include "widgets/ElidedLabel.h"
#include "widgets/Icons.h"
#include "widgets/ModalOverlay.h"
#include "widgets/WrapLabel.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {


// The label starts without a parent; adding it to the body's layout gives it one, and with that an
// owner. The role goes on before the font, so that the letter-spaced font is the last one set.
QLabel *caption(const QString &text)
{
    auto *label = new QLabel(text);
    AppStyle::setTextRole(label, AppTheme::TextRole::caption);
    QFont f = AppTheme::font(11.5, QFont::ExtraBold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    label->setFont(f);
    return label;
}

// One paper size: a check mark or an empty circle, the label, and the dimensions below.
class PaperTile : public QAbstractButton {
public:
    PaperTile(const StandardPaperChoice &paper, QWidget *parent) : QAbstractButton(parent), m_paper(paper)
    {
        // refresh() finds the chosen tile by this name, so the prefix has to stay the same in both
        // places.
        setObjectName(QStringLiteral("paperTile_") + paper.id);
        setText(paper.label);
        setAccessibleName(paper.label);
        setAccessibleDescription(StandardPrintModal::dimensionsOf(paper.sizeText));
        // A click toggles the tile before clicked() is sent, so a second click on the chosen tile
        // unchecks it for a moment; selectPaper() then runs refresh(), which checks it again.
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setMinimumHeight(62);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // QAbstractButton has no size hint of its own. The height holds because the vertical policy is
    // Fixed; the width is just a start, as the tiles share their row with equal stretch.
    QSize sizeHint() const override { return QSize(110, 62); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool on = isChecked();
        const qreal pen = on ? 2.0 : 1.0;
        p.setPen(QPen(on ? AppTheme::accent : (hasFocus() ? AppTheme::primary : AppTheme::inputBorder), pen));
        p.setBrush(on ? AppTheme::accentWash : AppTheme::surface);
        // The outline is drawn centred on its path, so the rectangle shrinks by half the pen to
        // keep the stroke inside the widget: 1 px a side for the checked pen of 2, half a pixel
        // for the pen of 1.
        p.drawRoundedRect(QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2), 10, 10);
        const QString icon = on ? QStringLiteral("check_circle") : QStringLiteral("radio_button_unchecked");
        p.drawPixmap(10, 11, Icons::pixmap(icon, on ? AppTheme::accent : AppTheme::hint, 18, devicePixelRatioF()));
        p.setFont(AppTheme::font(14, on ? QFont::ExtraBold : QFont::DemiBold));
        p.setPen(on ? AppTheme::accent : AppTheme::ink);
        // The icon ends at 10 + 18 = 28, so the label starts 6 px after it; the width of width() -
        // 40 ends it 6 px before the right edge.
        p.drawText(QRect(34, 8, width() - 40, 24), Qt::AlignLeft | Qt::AlignVCenter, text());
        p.setFont(AppTheme::font(11, QFont::Normal));
        p.setPen(AppTheme::muted);
        const QString dims = fontMetrics().elidedText(StandardPrintModal::dimensionsOf(m_paper.sizeText), Qt::ElideRight, width() - 16);
        p.drawText(QRect(10, 34, width() - 16, 20), Qt::AlignLeft | Qt::AlignVCenter, dims);
    }

private:
    StandardPaperChoice m_paper;
};

// The radio button of a format option, drawn in the option's own colour: the platform's
// radio takes its dot from the text colour, which left the chosen one grey.
class AccentRadio : public QRadioButton {
public:
    AccentRadio(QColor accent, QWidget *parent) : QRadioButton(parent), m_accent(accent) {}
    // Just the drawn circle needs room: the title is a separate label beside the radio, in
    // FormatCard.
    QSize sizeHint() const override { return QSize(20, 20); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // The default test asks the platform's style for the clickable area, which need not match this
    // drawing; here the whole widget counts.
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The circles share this centre. The focus halo of radius 10 fills the 20 px square, the
        // ring of 7.2 with its 1.6 pen covers 6.4 to 8, and the dot of 4 leaves a band of surface
        // colour inside the ring.
        const QPointF centre = QRectF(rect()).center();
        if (hasFocus()) {
            QColor halo = m_accent;
            halo.setAlphaF(0.18f);
            p.setPen(Qt::NoPen);
            p.setBrush(halo);
            p.drawEllipse(centre, 10, 10);
        }
        const bool on = isChecked();
        p.setPen(QPen(on ? m_accent : AppTheme::hint, 1.6));
        p.setBrush(AppTheme::surface);
        p.drawEllipse(centre, 7.2, 7.2);
        if (on) {
            p.setPen(Qt::NoPen);
            p.setBrush(m_accent);
            p.drawEllipse(centre, 4, 4);
        }
    }

private:
    QColor m_accent;
};

// A format option: radio button, title and explanation in a card; the whole card selects.
class FormatCard : public QFrame {
public:
    // `select` gets the card's format id from both routes, a click on the radio and a release on
    // the rest of the card. The card doesn't mark itself as chosen; that comes back through
    // setSelected().
    FormatCard(const QString &format, const QString &title, const QString &explanation, QColor accent, QColor ground,
               std::function<void(const QString &)> select, QWidget *parent)
        : QFrame(parent), m_format(format), m_accent(accent), m_ground(ground), m_select(std::move(select))
    {
        setObjectName(QStringLiteral("formatOption_") + format);
        setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(10);
        m_radio = new AccentRadio(accent, this);
        m_radio->setObjectName(QStringLiteral("formatRadio_") + format);
        m_radio->setAccessibleName(title);
        // clicked(), not toggled(): setSelected() changes the check from code, which sends
        // toggled() but not clicked(), so refresh() doesn't set off another selection.
        QObject::connect(m_radio, &QRadioButton::clicked, this, [this] { m_select(m_format); });
        row->addWidget(m_radio, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout();
        texts->setSpacing(2);
        auto *titleLabel = new WrapLabel(title, this);
        AppStyle::setTextRole(titleLabel, AppTheme::TextRole::title, 13.5, QFont::Bold);
        titleLabel->setWordWrap(true);
        texts->addWidget(titleLabel);
        auto *text = new WrapLabel(explanation, this);
        AppStyle::setTextRole(text, AppTheme::TextRole::paragraph, 12);
        text->setWordWrap(true);
        texts->addWidget(text);
        row->addLayout(texts, 1);
    }
    QRadioButton *radio() const { return m_radio; }
    // The radio repaints itself when its check changes, but the card's outline and ground hang on
    // m_selected, so the card needs its own update().
    void setSelected(bool on)
    {
        m_selected = on;
        m_radio->setChecked(on);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal pen = m_selected ? 1.8 : 1.0;
        p.setPen(QPen(m_selected ? m_accent : AppTheme::inputBorder, pen));
        p.setBrush(m_selected ? m_ground : AppTheme::surface);
        p.drawRoundedRect(QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2), 10, 10);
    }
    // The release has to be inside the card: a press that is dragged off and let go elsewhere
    // selects nothing. The position is in the card's own coordinates, as rect() is.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_select(m_format);
    }

private:
    QString m_format;
    QColor m_accent;
    QColor m_ground;
    std::function<void(const QString &)> m_select;
    QRadioButton *m_radio = nullptr;
    // Held apart from the radio's check, since paintEvent() picks the pen, colour and ground from
    // it.
    bool m_selected = false;
};

// The WhatsApp row: one tap target.
class WhatsAppRow : public QAbstractButton {
public:
    explicit WhatsAppRow(QWidget *parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("whatsAppRow"));
        setText(QStringLiteral("Send via WhatsApp"));
        setAccessibleName(text());
        // paintEvent() draws this description as the row's second line, so a change here alters
        // what is seen as well as what a screen reader says.
        setAccessibleDescription(QStringLiteral("Direct digital delivery to patient mobile"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(58);
    }
    QSize sizeHint() const override { return QSize(300, 58); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(hasFocus() ? AppTheme::successBright : AppTheme::successLine, 1));
        p.setBrush(AppTheme::successTint);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        p.drawPixmap(14, (height() - 22) / 2, Icons::pixmap(QStringLiteral("chat"), AppTheme::successBright, 22, devicePixelRatioF()));
        p.setPen(AppTheme::successBright);
        p.setFont(AppTheme::font(14, QFont::Bold));
        // The left icon ends at 14 + 22 = 36 and the text starts 12 px on. It ends at width() -
        // 42, 8 px short of the send icon at width() - 34.
        p.drawText(QRect(48, 9, width() - 90, 22), Qt::AlignLeft | Qt::AlignVCenter, text());
        p.setFont(AppTheme::font(12, QFont::Normal));
        p.setPen(AppTheme::successInk);
        p.drawText(QRect(48, 30, width() - 90, 18), Qt::AlignLeft | Qt::AlignVCenter, accessibleDescription());
        p.drawPixmap(width() - 34, (height() - 20) / 2, Icons::pixmap(QStringLiteral("send"), AppTheme::successBright, 20, devicePixelRatioF()));
    }
};

} // namespace

// Built on the first call and unchanged from then on, so references into the list stay valid;
// activePaper() hands one out. The order is that of the tiles, and the first entry is the fallback
// of activePaper(), so A4 has to stay in front. Each size text carries its dimensions in the last
// pair of brackets, where dimensionsOf() looks for them.
const QList<StandardPaperChoice> &StandardPrintModal::papers()
{
    static const QList<StandardPaperChoice> list{
        {StandardPaperSize::a4, QStringLiteral("a4"), QStringLiteral("A4"), QStringLiteral("Standard (210 \u00D7 297 mm)"),
         QStringLiteral("Most common international standard for lab reports & invoices")},
        {StandardPaperSize::a5, QStringLiteral("a5"), QStringLiteral("A5"), QStringLiteral("Compact Slip (148 \u00D7 210 mm)"),
         QStringLiteral("Compact receipt & test slip size, saves paper on mini printers")},
        {StandardPaperSize::letter, QStringLiteral("letter"), QStringLiteral("Letter"), QStringLiteral("US Standard (8.5 \u00D7 11 in)"),
         QStringLiteral("Standard North American document format")},
        {StandardPaperSize::legal, QStringLiteral("legal"), QStringLiteral("Legal"), QStringLiteral("Extended (8.5 \u00D7 14 in)"),
         QStringLiteral("Long format for lengthy multi-test comprehensive panels")},
    };
    return list;
}

// Takes what follows the last "(" and drops each ")" in it, so "US Standard (8.5 × 11 in)" gives
// "8.5 × 11 in". A text without "(" comes back whole, apart from any ")".
QString StandardPrintModal::dimensionsOf(const QString &sizeText)
{
    const qsizetype open = sizeText.lastIndexOf(QLatin1Char('('));
    QString dims = open >= 0 ? sizeText.mid(open + 1) : sizeText;
    return dims.remove(QLatin1Char(')'));
}

ModalOverlay *StandardPrintModal::open(QWidget *context, Options options)
{
    auto *overlay = new ModalOverlay(context);
    overlay->setObjectName(QStringLiteral("printSheetOverlay"));
    auto *sheet = new StandardPrintModal(std::move(options));
    overlay->setContent(sheet);
    // The overlay keeps the placement function, so the function holds a guarded pointer: once the
    // sheet is destroyed the pointer is null and the height comes out as 0.
    QPointer<StandardPrintModal> guard(sheet);
    overlay->setPlacement([guard](const QSize &size) {
        const int margin = outerMarginFor(size.width());
        // In a window 1000 wide the margin is 24 and the card gets its full 580; at 400 the margin
        // is 12 and the card gets 376. The outer max() keeps a window narrower than its margins
        // from giving a negative width.
        const int width = std::max(0, std::min(maxCardWidth, size.width() - 2 * margin));
        // The width has to be known first, because the texts wrap and a narrower card needs more
        // height. A window too low caps the height, and the choices then scroll.
        const int height = std::max(0, std::min(guard ? guard->wantedHeight(width) : 0, size.height() - 2 * margin));
        // Centred across, but resting on the bottom margin: a sheet 620 high in a window of 1000
        // by 800 starts at 800 - 24 - 620 = 156.
        return QRect((size.width() - width) / 2, size.height() - margin - height, width, height);
    });
    // Content and placement are set by now, so both are there when the overlay opens.
    overlay->open();
    return overlay;
}

// The arguments come by value because the coroutine may outlive the caller's own; `context` is
// needed just before the first wait.
QCoro::Task<void> StandardPrintModal::show(QWidget *context, QString documentNo, QString icon, PrintAction onPrint,
                                           PrintAction onSave, std::optional<QString> subtitle, QString title,
                                           std::function<void()> onWhatsApp)
{
    Options options;
    options.title = title;
    options.documentNo = documentNo;
    options.subtitle = subtitle;
    options.icon = icon;
    options.onPrint = std::move(onPrint);
    options.onSave = std::move(onSave);
    options.onWhatsApp = std::move(onWhatsApp);
    ModalOverlay *overlay = open(context, std::move(options));
    // This waits for the sheet to close, not for the print or save work, which runs in a coroutine
    // of its own. The outcome is dropped, since the choice goes out through the callbacks.
    const std::optional<QVariant> closed = co_await ModalOverlay::outcome(overlay);
    Q_UNUSED(closed);
}

// The start values are read from m_options, not from `options`, which has been moved from by then.
// This needs m_options to be declared before the two selected ids, as members are initialised in
// the order of declaration.
StandardPrintModal::StandardPrintModal(Options options, QWidget *parent)
    : QFrame(parent), m_options(std::move(options)), m_selectedPaper(m_options.initialPaper), m_selectedFormat(m_options.initialFormat)
{
    setObjectName(QStringLiteral("printSheet"));
    setAccessibleName(m_options.title);
    setProperty("overlayShadow", true);
    // The same radius with which paintEvent() rounds the card.
    setProperty("overlayShadowRadius", cardRadius);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Heading band.
    m_header = new QWidget(this);
    auto *head = new QHBoxLayout(m_header);
    head->setContentsMargins(20, 16, 12, 12);
    head->setSpacing(12);
    auto *icon = new QLabel(m_header);
    icon->setFixedSize(40, 40);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(Icons::pixmap(m_options.icon, AppTheme::accent, 22, devicePixelRatioF()));
    icon->setObjectName(QStringLiteral("printSheetIcon"));
    head->addWidget(icon);
    auto *titles = new QVBoxLayout();
    titles->setSpacing(2);
    // The form of arg() with two values fills both places in one pass, so a "%2" inside the title
    // itself is left as it is.
    auto *title = new ElidedLabel(QStringLiteral("%1 (%2)").arg(m_options.title, m_options.documentNo), m_header);
    title->setObjectName(QStringLiteral("printSheetTitle"));
    title->setFont(AppTheme::font(16, QFont::Bold));
    title->setColor(AppTheme::ink);
    titles->addWidget(title);
    // An absent subtitle and an empty one are treated alike: no row is made, and the lower header
    // also counts in wantedHeight().
    if (m_options.subtitle && !m_options.subtitle->isEmpty()) {
        auto *subtitle = new ElidedLabel(*m_options.subtitle, m_header);
        subtitle->setObjectName(QStringLiteral("printSheetSubtitle"));
        subtitle->setFont(AppTheme::font(12.5, QFont::Normal));
        subtitle->setColor(AppTheme::muted);
        titles->addWidget(subtitle);
    }
    head->addLayout(titles, 1);
    // Closing here runs none of the callbacks.
    QToolButton *close = CloseBox::make(m_header, QStringLiteral("printSheetClose"), {0, 20}, [this] { closeSheet(); });
    head->addWidget(close, 0, Qt::AlignTop);
    column->addWidget(m_header);

    // The choices; they scroll when the window is too low.
    m_body = new QWidget();
    m_body->setObjectName(QStringLiteral("printSheetBody"));
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(20, 4, 20, 12);
    body->setSpacing(10);
    body->addWidget(caption(QStringLiteral("SELECT PRINT PAPER SIZE")));
    auto *tiles = new QHBoxLayout();
    tiles->setSpacing(8);
    for (const StandardPaperChoice &paper : papers()) {
        auto *tile = new PaperTile(paper, m_body);
        // Captured by value, so that each tile's handler holds its own id.
        const QString id = paper.id;
        connect(tile, &QAbstractButton::clicked, this, [this, id] { selectPaper(id); });
        m_paperTiles << tile;
        tiles->addWidget(tile, 1);
    }
    body->addLayout(tiles);

    auto *infoRow = new QHBoxLayout();
    infoRow->setSpacing(6);
    auto *infoIcon = new QLabel(m_body);
    infoIcon->setPixmap(Icons::pixmap(QStringLiteral("info"), AppTheme::accent, 16, devicePixelRatioF()));
    infoRow->addWidget(infoIcon, 0, Qt::AlignTop);
    // Stays empty until refresh() writes the label and description of the active paper into it.
    m_info = new WrapLabel(m_body);
    m_info->setObjectName(QStringLiteral("paperInfo"));
    m_info->setWordWrap(true);
    AppStyle::setTextRole(m_info, AppTheme::TextRole::paragraph, 12);
    infoRow->addWidget(m_info, 1);
    body->addLayout(infoRow);

    body->addSpacing(4);
    body->addWidget(caption(QStringLiteral("LAYOUT & STATIONERY FORMAT")));
    // Both cards keep a copy of this function. It may hold `this` because the cards are children
    // of the body and go with the sheet.
    auto select = [this](const QString &format) { selectFormat(format); };
    // Radios exclude each other by themselves just among children of one parent, and each of these
    // sits in its own card, so the group has to tie them together.
    auto *group = new QButtonGroup(this);
    auto *complete = new FormatCard(withHeaderFooter(), QStringLiteral("Complete (With Header, Logo & Signatures)"),
                                    QStringLiteral("Prints full diagnostic letterhead with lab logo, header contact info & authorized signatures"),
                                    AppTheme::accent, AppTheme::accentWash, select, m_body);
    auto *preprinted = new FormatCard(withoutHeaderFooter(), QStringLiteral("Pre-Printed Letterhead (Blank Margins)"),
                                      QStringLiteral("Leaves top & bottom margins clear to feed existing pre-printed stationery into your printer"),
                                      AppTheme::warningStrong, AppTheme::warningWash, select, m_body);
    group->addButton(complete->radio());
    group->addButton(preprinted->radio());
    // FormatCard is local to this source file and the header can't name it, so the list holds
    // plain widgets and refresh() casts them back. Nothing but a FormatCard may go into it.
    m_formatCards << complete << preprinted;
    body->addWidget(complete);
    body->addWidget(preprinted);

    if (m_options.onWhatsApp) {
        auto *whatsApp = new WhatsAppRow(m_body);
        connect(whatsApp, &QAbstractButton::clicked, this, [this] {
            // Copied out before closing, because m_options belongs to the sheet and may go with
            // it. After closeSheet() the handler uses just this local copy. The chosen paper and
            // format are not passed on to this callback.
            const std::function<void()> action = m_options.onWhatsApp;
            closeSheet();
            action();
        });
        body->addSpacing(2);
        body->addWidget(whatsApp);
    }

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("printSheetScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the width of the viewport, so long texts wrap; with the horizontal bar off
    // there would be no other way to reach them.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AppStyle::setStyleProperty(m_scroll, "surface", QStringLiteral("clear"));
    m_scroll->setWidget(m_body);
    // These two calls have to come after setWidget(), which turns the automatic background of its
    // widget on. With both off, the rounded surface painted by the sheet shows through.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_body->setAutoFillBackground(false);
    // The body alone has stretch, so it is the part that gives way when the sheet is lower than it
    // wants, while heading and buttons stay in view.
    column->addWidget(m_scroll, 1);

    // Divider and the two actions.
    m_footer = new QWidget(this);
    auto *foot = new QVBoxLayout(m_footer);
    foot->setContentsMargins(20, 0, 20, 18);
    foot->setSpacing(14);
    auto *divider = new QFrame(m_footer);
    divider->setFixedHeight(1);
    AppStyle::setStyleProperty(divider, "surface", QStringLiteral("strongRule"));
    foot->addWidget(divider);
    auto *buttons = new QHBoxLayout();
    buttons->setSpacing(12);
    // Both buttons start without words; refresh() sets them, as they name the paper.
    m_saveButton = new CustomButton(QString(), m_footer);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setOutlined(true);
    m_saveButton->setColor(AppTheme::accent);
    m_saveButton->setButtonHeight(46);
    // labelColor() is asked after setOutlined() and setColor(), so the icon gets the colour the
    // label has with both applied.
    m_saveButton->setIcon(Icons::icon(QStringLiteral("download"), m_saveButton->labelColor()));
    m_saveButton->setIconSize(QSize(20, 20));
    m_saveButton->setFont(AppTheme::font(14, QFont::DemiBold));
    connect(m_saveButton, &QAbstractButton::clicked, this, [this] { runAction(m_options.onSave); });
    buttons->addWidget(m_saveButton, 1);
    m_printButton = new CustomButton(QString(), m_footer);
    m_printButton->setObjectName(QStringLiteral("printButton"));
    m_printButton->setColor(AppTheme::accent);
    m_printButton->setButtonHeight(46);
    m_printButton->setIcon(Icons::icon(QStringLiteral("print"), m_printButton->labelColor()));
    m_printButton->setIconSize(QSize(20, 20));
    m_printButton->setFont(AppTheme::font(14, QFont::DemiBold));
    connect(m_printButton, &QAbstractButton::clicked, this, [this] { runAction(m_options.onPrint); });
    buttons->addWidget(m_printButton, 1);
    foot->addLayout(buttons);
    column->addWidget(m_footer);

    // Has to come last: refresh() uses the tiles, the cards, the info text and both buttons.
    refresh();
}

// Looks the stored id up in papers(). The reference points into that static list, so it stays
// valid after the selection changes or the sheet is gone.
const StandardPaperChoice &StandardPrintModal::activePaper() const
{
    for (const StandardPaperChoice &paper : papers())
        if (paper.id == m_selectedPaper)
            return paper;
    return papers().first();
}

// Works the same from a tile's click and from code, because the tiles take their check from
// refresh() and not from the click.
void StandardPrintModal::selectPaper(const QString &id)
{
    m_selectedPaper = id;
    refresh();
}

// The id is stored as given and is what the action receives; one that belongs to neither card
// leaves both cards drawn as not chosen.
void StandardPrintModal::selectFormat(const QString &format)
{
    m_selectedFormat = format;
    refresh();
}

// Works the display out from the selected ids and m_isProcessing alone, so it can be called at any
// time after construction and again without harm. Whoever changes one of those three has to call
// it.
void StandardPrintModal::refresh()
{
    const StandardPaperChoice &active = activePaper();
    // Compared with the active paper, not with the stored id, so one tile is checked even when the
    // lookup fell back to the first paper.
    for (QAbstractButton *tile : m_paperTiles)
        tile->setChecked(tile->objectName() == QStringLiteral("paperTile_") + active.id);
    // An exclusive group refuses to uncheck its checked radio. Going from the first card to the
    // second, the first radio therefore keeps its check until the second is set, and the group
    // then clears it.
    for (QWidget *card : m_formatCards)
        static_cast<FormatCard *>(card)->setSelected(card->objectName() == QStringLiteral("formatOption_") + m_selectedFormat);
    m_info->setText(active.label + QStringLiteral(" Format: ") + active.description);
    m_saveButton->setText(QStringLiteral("Save %1 PDF...").arg(active.label));
    m_saveButton->setAccessibleName(m_saveButton->text());
    m_printButton->setText(QStringLiteral("Print %1").arg(active.label));
    m_printButton->setAccessibleName(m_printButton->text());
    m_saveButton->setEnabled(!m_isProcessing);
    m_printButton->setEnabled(!m_isProcessing);
}

int StandardPrintModal::wantedHeight(int width) const
{
    // The layout's answer includes the body's own margins. The full card width goes in because the
    // column has no side margins and, with room for every row, no scroll bar takes any of it.
    const int bodyHeight = m_body->layout()->hasHeightForWidth() ? m_body->layout()->totalHeightForWidth(width)
                                                                 : m_body->sizeHint().height();
    return m_header->sizeHint().height() + bodyHeight + m_footer->sizeHint().height();
}

void StandardPrintModal::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // With room for every row the choices never scroll. Left to itself the scroll area
    // keeps a scroll bar it once needed: the bar narrows the rows, they wrap onto more
    // lines, and so they seem to need it still.
    const bool roomForAll = height() >= wantedHeight(width());
    // Equal heights count as enough room, and that is the usual case: open() gives the sheet just
    // the height it wants unless the window caps it.
    m_scroll->setVerticalScrollBarPolicy(roomForAll ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

// Does nothing when the sheet isn't inside an overlay, as when it is built directly through its
// constructor.
void StandardPrintModal::closeSheet()
{
    if (ModalOverlay *overlay = ModalOverlay::enclosing(this))
        overlay->dismiss();
}

void StandardPrintModal::runAction(const PrintAction &action)
{
    if (m_isProcessing)
        return;
    // Set before closing, so that a second click on either button while the sheet goes away is
    // turned back above; refresh() also shows both buttons as disabled.
    m_isProcessing = true;
    refresh();
    closeSheet();
    // Members are still read here, after closeSheet(), so this counts on dismiss() not deleting
    // the sheet on the spot. The coroutine starts at once and copies what it is given; dropping
    // `run` doesn't stop it.
    auto run = callAfterClose(QPointer<StandardPrintModal>(this), action, m_selectedPaper, m_selectedFormat);
}

// Static and with its arguments by value, so nothing in it depends on the sheet living until the
// work is done. Without an action it goes straight on to clear the flag.
QCoro::Task<void> StandardPrintModal::callAfterClose(QPointer<StandardPrintModal> self, PrintAction action, QString paper,
                                                     QString format)
{
    if (action) {
        QCoro::Task<void> work = action(paper, format);
        co_await work;
    }
    // The sheet may have been deleted during the wait. If it still exists, its buttons come back
    // to life for another try.
    if (self) {
        self->m_isProcessing = false;
        self->refresh();
    }
}

// Paints the rounded surface in place of QFrame's own drawing; the corners outside the curve are
// left unpainted.
void StandardPrintModal::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppTheme::surface);
    p.drawRoundedRect(QRectF(rect()), cardRadius, cardRadius);
}
