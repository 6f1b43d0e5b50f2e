#pragma once
// The same page in plain Qt: what a first page is judged against. A bare table shows how much
// more a page draws than its rows (a heading, figures, tabs, a pager), not how well it draws
// them; the plain page draws the same things around the same table, written with Qt's own
// widgets, layouts and painter and styled by the same application style sheet, and is checked
// to tell a person the same in sight as the client's page before anything is timed.
#include "BenchHarness.h"
#include "SamePicture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QFrame>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QSvgRenderer>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace Bench::Plain {

// The few colours of the client's theme the plain pages draw with.
inline const QColor ink(0x1E, 0x24, 0x32), slate(0x47, 0x55, 0x69), muted(0x63, 0x71, 0x85), violet(0x67, 0x4A, 0xFF);
// The others the plain tables draw with, by value.
namespace hue {
inline const QColor white(0xFF, 0xFF, 0xFF), subtleGround(0xF8, 0xFA, 0xFC), mutedGround(0xF1, 0xF5, 0xF9), hint(0x60, 0x75, 0x90),
    heading(0x1E, 0x29, 0x3B), headingStrong(0x33, 0x41, 0x55), night(0x0F, 0x17, 0x2A), violetSoft(0xF0, 0xEC, 0xFF),
    teal(0x0B, 0x81, 0x77), tealSoft(0xCC, 0xFB, 0xF1), tealInk(0x0F, 0x76, 0x6E), blueTint(0xEF, 0xF6, 0xFF),
    blueInk(0x1D, 0x4E, 0xD8), blueWash(0xDB, 0xEA, 0xFE), greenWash(0xDC, 0xFC, 0xE7), greenInk(0x15, 0x80, 0x3D),
    amberSoft(0xFE, 0xF3, 0xC7), amberText(0xB4, 0x53, 0x09), redSoft(0xFE, 0xE2, 0xE2), red(0xCC, 0x21, 0x21),
    green(0x11, 0x81, 0x3A), sky(0x02, 0x84, 0xC7), slateMuted(0x64, 0x74, 0x8B);
} // namespace hue

// The application's typeface (the style gives it to the whole application) at a pixel size.
inline QFont font(int pixelSize, QFont::Weight weight)
{
    QFont f(QApplication::font().family());
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// The picture of the client's icon set named `name`, in one colour, drawn once per name,
// colour and size, as any program keeps the few icons it shows.
inline QPixmap icon(const QString &name, const QColor &colour, int size)
{
    static QHash<QString, QPixmap> drawn;
    const QString key = name + QLatin1Char('|') + colour.name(QColor::HexArgb) + QLatin1Char('|') + QString::number(size);
    auto it = drawn.constFind(key);
    if (it != drawn.constEnd())
        return *it;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer svg(QStringLiteral(":/icons/%1.svg").arg(name));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter, QRectF(0, 0, size, size));
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), colour);
    painter.end();
    return *drawn.insert(key, QPixmap::fromImage(image));
}

inline QLabel *iconLabel(const QString &name, const QColor &colour, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(size, size);
    label->setPixmap(icon(name, colour, size));
    return label;
}

// A label in the typeface at a size, with the style sheet's text role when the page gives one.
inline QLabel *text(const QString &words, int pixelSize, QFont::Weight weight, QWidget *parent,
                    const char *role = nullptr, const QString &name = QString())
{
    auto *label = new QLabel(words, parent);
    label->setFont(font(pixelSize, weight));
    if (role)
        label->setProperty("textRole", QString::fromLatin1(role));
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

// A button the style sheet knows by a property ("variant", "pager"), with its icon.
inline QPushButton *button(const QString &words, QWidget *parent, const char *property = nullptr, const QString &value = QString(),
                           const QString &iconName = QString(), const QColor &iconColour = Qt::black, int iconSize = 16)
{
    auto *b = new QPushButton(words, parent);
    if (property)
        b->setProperty(property, value);
    if (!iconName.isEmpty()) {
        b->setIcon(QIcon(icon(iconName, iconColour, iconSize)));
        b->setIconSize(QSize(iconSize, iconSize));
    }
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// A rounded ground, filled with a colour or white with a border.
class Ground : public QFrame {
public:
    Ground(const QColor &fill, const QColor &border, qreal radius, QWidget *parent)
        : QFrame(parent), m_fill(fill), m_border(border), m_radius(radius)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half the border's width in from the edge, filled or not, as the client's cards.
        const qreal inset = 0.6;
        p.setPen(m_border.isValid() ? QPen(m_border, 1.2) : QPen(Qt::NoPen));
        p.setBrush(m_fill);
        p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), m_radius, m_radius);
    }

private:
    QColor m_fill, m_border;
    qreal m_radius;
};

// An icon on a tinted rounded square.
class Tile : public QLabel {
public:
    Tile(const QString &name, const QColor &colour, const QColor &ground, int side, int iconSize, int radius, QWidget *parent)
        : QLabel(parent), m_ground(ground), m_radius(radius)
    {
        setFixedSize(side, side);
        setAlignment(Qt::AlignCenter);
        setPixmap(icon(name, colour, iconSize));
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_ground);
        p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
        p.end();
        QLabel::paintEvent(event);
    }

private:
    QColor m_ground;
    int m_radius;
};

// A figure card: an icon tile beside its title, the figure, and a line under it when given.
// It is said as "title: figure, hint", as a screen reader reads a figure.
inline QFrame *figureCard(const QString &title, const QString &value, const QString &hint, const QString &iconName,
                          const QColor &accent, bool filled, int valueSize, QWidget *parent)
{
    const QColor ink = filled ? QColor(Qt::white) : accent;
    auto *card = new Ground(filled ? accent : QColor(Qt::white), filled ? QColor() : QColor(0xe2, 0xe8, 0xf0), 14, parent);
    card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    card->setAccessibleName(title + QStringLiteral(": ") + value + (hint.isEmpty() ? QString() : QStringLiteral(", ") + hint));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);
    auto *top = new QHBoxLayout();
    top->setSpacing(10);
    QColor tint = filled ? QColor(255, 255, 255, 46) : accent;
    if (!filled)
        tint.setAlpha(28);
    if (!iconName.isEmpty())
        top->addWidget(new Tile(iconName, filled ? QColor(Qt::white) : accent, tint, 34, 20, 9, card), 0, Qt::AlignTop);
    auto *heading = text(title, 13, QFont::DemiBold, card, filled ? "onAccent" : "caption");
    heading->setWordWrap(true);
    heading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    top->addWidget(heading, 1, Qt::AlignVCenter);
    column->addLayout(top);
    auto *figure = text(value, valueSize, QFont::ExtraBold, card);
    figure->setFixedHeight(QFontMetrics(figure->font()).height());
    QPalette inked = figure->palette();
    inked.setColor(QPalette::WindowText, ink);
    figure->setPalette(inked);
    column->addWidget(figure);
    if (!hint.isEmpty()) {
        auto *line = text(hint, 12, QFont::DemiBold, card);
        line->setFixedHeight(QFontMetrics(line->font()).height());
        line->setPalette(inked);
        column->addWidget(line);
    }
    column->addStretch(1);
    return card;
}

// A list's count over its rows, with the table/cards switch beside it (its words as the page
// writes them) and the page's own buttons after it (`tools`).
inline QWidget *countRow(const QString &count, QWidget *parent, const QList<QWidget *> &tools = {},
                         const QString &tableWords = QStringLiteral("Table View"), const QString &cardsWords = QStringLiteral("Cards View"))
{
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(text(count, 15, QFont::Bold, row, "title", QStringLiteral("listCount")), 1);
    auto *toggle = new QFrame(row);
    toggle->setObjectName(QStringLiteral("viewModeSwitch"));
    toggle->setAccessibleName(QStringLiteral("View mode"));
    auto *choices = new QHBoxLayout(toggle);
    choices->setContentsMargins(3, 3, 3, 3);
    choices->setSpacing(2);
    for (const auto &[mode, iconName] : {std::pair{tableWords, QStringLiteral("table_rows")}, std::pair{cardsWords, QStringLiteral("grid_view")}}) {
        auto *choice = new QRadioButton(mode, toggle);
        choice->setAccessibleName(mode);
        choice->setFont(font(13, QFont::DemiBold));
        choice->setProperty("viewMode", QStringLiteral("true"));
        const bool chosen = mode == tableWords;
        choice->setChecked(chosen);
        choice->setIcon(QIcon(icon(iconName, chosen ? QColor(Qt::white) : slate, 16)));
        choice->setCursor(Qt::PointingHandCursor);
        choices->addWidget(choice);
    }
    line->addWidget(toggle, 0, Qt::AlignVCenter);
    if (!tools.isEmpty()) {
        auto *toolRow = new QHBoxLayout();
        toolRow->setContentsMargins(4, 0, 0, 0);
        toolRow->setSpacing(4);
        for (QWidget *tool : tools) {
            tool->setParent(row);
            toolRow->addWidget(tool);
        }
        line->addLayout(toolRow);
    }
    return row;
}

// A list's search field: the sheet's field with a clear button and the search icon in front.
inline QLineEdit *searchField(const QString &placeholder, const QString &said, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setProperty("field", QStringLiteral("sheet"));
    field->setClearButtonEnabled(true);
    field->addAction(QIcon(icon(QStringLiteral("search"), muted, 16)), QLineEdit::LeadingPosition);
    field->setPlaceholderText(placeholder);
    field->setAccessibleName(said);
    return field;
}

// The round refresh button beside a list's search.
inline QToolButton *refreshButton(const QString &said, QWidget *parent)
{
    auto *refresh = new QToolButton(parent);
    refresh->setAccessibleName(said);
    refresh->setToolTip(QStringLiteral("Refresh (F5)"));
    refresh->setIcon(QIcon(icon(QStringLiteral("refresh"), violet, 20)));
    refresh->setIconSize(QSize(20, 20));
    refresh->setFixedSize(44, 44);
    refresh->setCursor(Qt::PointingHandCursor);
    refresh->setProperty("variant", QStringLiteral("round"));
    refresh->setProperty("side", QStringLiteral("44"));
    return refresh;
}

// The round add button a list page keeps beside its count.
inline QToolButton *addButton(const QString &name, const QString &said, const QString &iconName, int iconSize)
{
    auto *add = new QToolButton();
    add->setObjectName(name);
    add->setAccessibleName(said);
    add->setToolTip(said);
    add->setIcon(QIcon(icon(iconName, Qt::white, iconSize)));
    add->setIconSize(QSize(iconSize, iconSize));
    add->setFixedSize(56, 56);
    add->setCursor(Qt::PointingHandCursor);
    return add;
}

// A list's search row: the field, and the round refresh beside it.
struct SearchRow {
    QWidget *row;
    QLineEdit *field;
    QToolButton *refresh;

    SearchRow(const QString &placeholder, const QString &said, const QString &refreshSaid, QWidget *parent)
        : row(new QWidget(parent)), field(searchField(placeholder, said, row)), refresh(refreshButton(refreshSaid, row))
    {
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        line->addWidget(field, 1);
        line->addWidget(refresh);
    }
};

// A strip of filter chips, one chosen, that scrolls sideways where the window is too narrow.
inline QScrollArea *chips(const QStringList &words, const QString &chosen, const QString &said, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(50);
    auto *strip = new QWidget(scroll);
    strip->setAccessibleName(said);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(8);
    for (const QString &word : words) {
        auto *chip = new QRadioButton(word, strip);
        chip->setAccessibleName(word);
        chip->setFont(font(13, QFont::DemiBold));
        chip->setProperty("statusChip", QStringLiteral("true"));
        chip->setCursor(Qt::PointingHandCursor);
        chip->setChecked(word == chosen);
        row->addWidget(chip);
    }
    row->addStretch(1);
    scroll->setWidget(strip);
    return scroll;
}

// One line of text painted in its font and colour, as tall as the font, cut short where it
// has no room; it says its text to a screen reader.
class Line : public QWidget {
public:
    Line(const QFont &lineFont, const QColor &colour, QWidget *parent) : QWidget(parent)
    {
        setFont(lineFont);
        QPalette inked = palette();
        inked.setColor(QPalette::WindowText, colour);
        setPalette(inked);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    void setText(const QString &words)
    {
        m_text = words;
        setAccessibleName(words);
        updateGeometry();
        update();
    }
    QSize sizeHint() const override { return QSize(fontMetrics().horizontalAdvance(m_text) + 2, fontMetrics().height()); }
    QSize minimumSizeHint() const override { return QSize(fontMetrics().horizontalAdvance(QStringLiteral("\u2026")) * 3, fontMetrics().height()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         fontMetrics().elidedText(m_text, Qt::ElideRight, contentsRect().width()));
    }

private:
    QString m_text;
};

// The pager under a table, as a developer writes one over a count: the range shown and the
// page size on the left; Prev, the pages (three dots where some are left out) and Next on
// the right; on a light ground with a rule over it and its lower corners rounded. The pages
// are laid out again whenever the count or the page changes.
class Pager : public QWidget {
public:
    explicit Pager(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("tablePager"));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 10, 16, 10);
        row->setSpacing(10);
        auto *info = new QHBoxLayout();
        info->setSpacing(10);
        m_range = new Line(Plain::font(13, QFont::DemiBold), slate, this);
        info->addWidget(m_range);
        m_chip = new QLabel(this);
        m_chip->setObjectName(QStringLiteral("pagerChip"));
        info->addWidget(m_chip);
        info->addStretch(1);
        row->addLayout(info, 1);
        auto *controls = new QHBoxLayout();
        controls->setSpacing(6);
        m_prev = button(QStringLiteral("Prev"), this, "pager", QStringLiteral("nav"), QStringLiteral("chevron_left"), ink);
        m_prev->setAccessibleName(QStringLiteral("Previous page"));
        controls->addWidget(m_prev);
        m_numbers = new QHBoxLayout();
        m_numbers->setSpacing(4);
        controls->addLayout(m_numbers);
        m_next = button(QStringLiteral("Next"), this, "pager", QStringLiteral("nav"), QStringLiteral("chevron_right"), ink);
        m_next->setAccessibleName(QStringLiteral("Next page"));
        m_next->setLayoutDirection(Qt::RightToLeft);
        controls->addWidget(m_next);
        row->addLayout(controls);
        row->setAlignment(controls, Qt::AlignRight | Qt::AlignVCenter);
    }

    void setRows(int total, int page, int size)
    {
        const int pages = std::max(1, (total + size - 1) / size);
        const int first = (page - 1) * size + 1, last = std::min(total, page * size);
        m_range->setText(total <= 0 ? QStringLiteral("No entries found")
                                    : QStringLiteral("Showing %1 to %2 of %3 entries").arg(first).arg(last).arg(total));
        m_chip->setText(QStringLiteral("Max %1 / page").arg(size));
        m_prev->setEnabled(page > 1);
        m_next->setEnabled(page < pages);
        while (QLayoutItem *item = m_numbers->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        // All the pages while there are few; else the first, the last and those beside the
        // one shown, with dots where pages are left out (0 here).
        QList<int> shown;
        if (pages <= 7) {
            for (int p = 1; p <= pages; ++p)
                shown << p;
        } else {
            shown << 1;
            if (page > 3)
                shown << 0;
            for (int p = std::max(2, std::min(page - 1, pages - 1)); p <= std::max(2, std::min(page + 1, pages - 1)); ++p)
                shown << p;
            if (page < pages - 2)
                shown << 0;
            shown << pages;
        }
        for (const int p : std::as_const(shown)) {
            if (p == 0) {
                auto *dots = text(QStringLiteral("..."), 14, QFont::Bold, this, "caption");
                dots->setFixedSize(20, 28);
                dots->setAlignment(Qt::AlignCenter);
                dots->setAccessibleName(QStringLiteral("More pages"));
                m_numbers->addWidget(dots);
                continue;
            }
            auto *number = button(QString::number(p), this, "pager", p == page ? QStringLiteral("current") : QStringLiteral("page"));
            number->setFixedSize(28, 28);
            number->setAccessibleName(QStringLiteral("Page %1").arg(p));
            m_numbers->addWidget(number);
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF r(rect());
        const qreal radius = 10;
        QPainterPath ground;
        ground.moveTo(r.topLeft());
        ground.lineTo(r.topRight());
        ground.lineTo(r.right(), r.bottom() - radius);
        ground.arcTo(QRectF(r.right() - 2 * radius, r.bottom() - 2 * radius, 2 * radius, 2 * radius), 0, -90);
        ground.lineTo(r.left() + radius, r.bottom());
        ground.arcTo(QRectF(r.left(), r.bottom() - 2 * radius, 2 * radius, 2 * radius), 270, -90);
        ground.closeSubpath();
        painter.fillPath(ground, QColor(0xF8, 0xFA, 0xFC));
        painter.setPen(QPen(QColor(0xE8, 0xEC, 0xF2), 1));
        painter.drawLine(QPointF(r.left(), 0.5), QPointF(r.right(), 0.5));
    }

private:
    Line *m_range;
    QLabel *m_chip;
    QPushButton *m_prev;
    QPushButton *m_next;
    QHBoxLayout *m_numbers;
};

// The pager of a list of `total` rows on its first page.
inline Pager *firstPager(int total, QWidget *parent, int pageSize = 50)
{
    auto *pager = new Pager(parent);
    pager->setRows(total, 1, pageSize);
    return pager;
}

// A table as tall as all its rows, as a page whose column scrolls stands it, with the
// client's rows, heading and columns (its model set first).
inline void standAllRows(QTableView &view, const InSight &sight)
{
    giveRowsAndColumns(view, sight.rowHeight, sight.headingHeight, sight.columnWidths);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.ensurePolished();
    const int rows = view.model() ? view.model()->rowCount() : 0;
    view.setFixedHeight(std::max(sight.headingHeight, 0) + rows * sight.rowHeight + 2 * view.frameWidth());
}

// A page's scrolling column: a window-wide scroll area holding a column of blocks with the
// page's margins and spacing.
struct Column {
    // How the column scrolls: as a scroll area does by default, or as the list pages' do, up
    // and down only, the scroll bar always there, on the window's ground.
    enum class Scrolling { plain, listPage };

    QScrollArea *scroll;
    QWidget *column;
    QVBoxLayout *blocks;

    Column(QWidget *window, const QMargins &margins, int spacing, Scrolling scrolling = Scrolling::plain)
    {
        auto *whole = new QVBoxLayout(window);
        whole->setContentsMargins(0, 0, 0, 0);
        scroll = new QScrollArea(window);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        whole->addWidget(scroll);
        auto *inner = new QWidget();
        auto *centre = new QHBoxLayout(inner);
        centre->setContentsMargins(margins);
        column = new QWidget(inner);
        column->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        blocks = new QVBoxLayout(column);
        blocks->setContentsMargins(0, 0, 0, 0);
        blocks->setSpacing(spacing);
        centre->addWidget(column);
        scroll->setWidget(inner);
        if (scrolling == Scrolling::listPage) {
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            scroll->setProperty("surface", QStringLiteral("clear"));
            scroll->viewport()->setAutoFillBackground(false);
        }
    }
};

// What a plain model keeps beside a cell's text for the plain pages' cells: the line under
// it, and that line's colour.
constexpr int DetailRole = Qt::UserRole + 1;
constexpr int DetailColourRole = Qt::UserRole + 2;
// A yes or no a page's cells draw by (a stock at or under its reorder level).
constexpr int MarkRole = Qt::UserRole + 3;

// ---- The client's tables in plain Qt: a dark heading drawn by hand, no grid, rows in
// alternating grounds with a light line under each, rounded corners; each column's cells
// painted by a function of the page's own.

// The heading row: its words in a font and colour on a dark ground, each heading aligned as
// the model's header data says (centred ones over the whole column).
class Heading : public QHeaderView {
public:
    static constexpr int height = 40, padding = 6;

    Heading(const QFont &font, const QColor &ground, const QColor &text, QWidget *parent)
        : QHeaderView(Qt::Horizontal, parent), m_font(font), m_ground(ground), m_text(text)
    {
        setSectionResizeMode(QHeaderView::Fixed);
        setMinimumSectionSize(1);
        setSectionsClickable(false);
        setHighlightSections(false);
        setFixedHeight(height);
        setProperty("surface", QStringLiteral("clear"));
    }
    QSize sizeHint() const override { return QSize(length(), height); }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(viewport());
        p.fillRect(viewport()->rect(), m_ground);
        p.end();
        QHeaderView::paintEvent(event);
    }
    void paintSection(QPainter *painter, const QRect &rect, int section) const override
    {
        painter->save();
        painter->fillRect(rect, m_ground);
        const auto align = model()->headerData(section, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
        const QRect r = align & Qt::AlignHCenter ? rect : rect.adjusted(padding, 0, -padding, 0);
        painter->setFont(m_font);
        painter->setPen(m_text);
        painter->drawText(r, int(align ? align : Qt::AlignLeft | Qt::AlignVCenter), model()->headerData(section, Qt::Horizontal).toString());
        painter->restore();
    }

private:
    QFont m_font;
    QColor m_ground, m_text;
};

// A heading's font as the client's tables letter it: a small heavy face, a little spaced.
inline QFont headingFont(int pixelSize, QFont::Weight weight = QFont::ExtraBold, qreal spacing = 0)
{
    QFont f = font(pixelSize, weight);
    if (spacing > 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return f;
}

// The table: whole rows, no grid and no row numbers beside it, a light line under each row,
// the corners rounded by the style sheet's frame and a mask.
class Records : public QTableView {
public:
    static constexpr int radius = 10;

    explicit Records(QWidget *parent, const QFont &headingFont = Plain::headingFont(10), const QColor &ground = hue::heading,
                     const QColor &text = hue::white)
        : QTableView(parent)
    {
        setHorizontalHeader(new Heading(headingFont, ground, text, this));
        verticalHeader()->hide();
        setShowGrid(false);
        setWordWrap(false);
        setCornerButtonEnabled(false);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFrameShape(QFrame::NoFrame);
        setProperty("surface", QStringLiteral("records"));
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QTableView::paintEvent(event);
        QPainter p(viewport());
        const int right = horizontalHeader()->length() - horizontalOffset();
        const int top = std::max(0, rowAt(0)), bottom = rowAt(viewport()->height());
        for (int r = top, end = bottom < 0 ? model()->rowCount() : bottom + 1; r < end; ++r)
            p.fillRect(QRect(0, rowViewportPosition(r) + rowHeight(r) - 1, right + 1, 1), hue::mutedGround);
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QTableView::resizeEvent(event);
        QPainterPath outline;
        outline.addRoundedRect(QRectF(rect()), radius, radius);
        setMask(QRegion(outline.toFillPolygon().toPolygon()));
    }
};

// The cells: each row's ground (white and a light grey in turn), then what the column's
// function paints in the cell, or the cell's text in the font and colour given.
class Cells : public QStyledItemDelegate {
public:
    using Paint = std::function<void(QPainter *, const QRect &cell, const QModelIndex &)>;
    static constexpr int padding = 6;

    Cells(const QFont &font, const QColor &colour, QObject *parent) : QStyledItemDelegate(parent), m_font(font), m_colour(colour) {}
    void setColumn(int column, Paint paint) { m_columns.insert(column, std::move(paint)); }
    // A column the style draws as a plain item view does, its text aligned as given.
    void setStyled(int column, Qt::Alignment align) { m_styled.insert(column, align); }
    // A column of tick boxes, none ticked, as the style draws them.
    void setTicks(int column)
    {
        setColumn(column, [this](QPainter *p, const QRect &cell, const QModelIndex &) {
            QStyleOptionButton box;
            box.rect = QRect(cell.center().x() - 8, cell.center().y() - 8, 16, 16);
            box.state = QStyle::State_Enabled | QStyle::State_Off;
            m_view->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, p, m_view);
        });
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto styled = m_styled.constFind(index.column());
        if (styled != m_styled.cend()) {
            QStyleOptionViewItem aligned = option;
            aligned.displayAlignment = *styled;
            QStyledItemDelegate::paint(painter, aligned, index);
            return;
        }
        m_view = option.widget;
        painter->save();
        painter->fillRect(option.rect, index.row() % 2 == 0 ? hue::white : hue::subtleGround);
        const auto found = m_columns.constFind(index.column());
        if (found != m_columns.cend())
            (*found)(painter, option.rect, index);
        else
            line(painter, option.rect.adjusted(padding, 0, -padding, 0), m_font, m_colour, index.data().toString(),
                 index.data(Qt::TextAlignmentRole).value<Qt::Alignment>());
        painter->restore();
    }

    // A line of text in a box, cut short with dots where it does not fit.
    static void line(QPainter *p, const QRect &box, const QFont &font, const QColor &colour, const QString &words,
                     Qt::Alignment align = {})
    {
        p->setFont(font);
        p->setPen(colour);
        p->drawText(box, int(align ? align : Qt::AlignLeft | Qt::AlignVCenter), QFontMetrics(font).elidedText(words, Qt::ElideRight, box.width()));
    }

private:
    QFont m_font;
    QColor m_colour;
    QHash<int, Paint> m_columns;
    QHash<int, Qt::Alignment> m_styled;
    // The view whose cell is being painted.
    mutable const QWidget *m_view = nullptr;
};

// Cells inside their padding.
inline QRect inner(const QRect &cell) { return cell.adjusted(Cells::padding, 0, -Cells::padding, 0); }

// A line in a font and colour over a quieter line under it (the model's DetailRole, in its
// DetailColourRole or `detailColour`), the two centred together in the box.
inline void stacked(QPainter *p, const QRect &r, const QModelIndex &index, const QFont &title, const QColor &titleColour, const QFont &detail,
                    const QColor &detailColour, int gap = 2)
{
    const QFontMetrics tm(title), dm(detail);
    const QString below = index.data(DetailRole).toString();
    int y = r.top() + (r.height() - tm.height() - (below.isEmpty() ? 0 : gap + dm.height())) / 2;
    Cells::line(p, QRect(r.left(), y, r.width(), tm.height()), title, titleColour, index.data().toString());
    if (below.isEmpty())
        return;
    y += tm.height() + gap;
    const QVariant colour = index.data(DetailColourRole);
    Cells::line(p, QRect(r.left(), y, r.width(), dm.height()), detail, colour.isValid() ? colour.value<QColor>() : detailColour, below);
}

// A status's word in a pill of the colours its tone has on the client's pages.
enum class Tone { neutral, success, warning, danger, info };
inline QColor toneGround(Tone tone)
{
    switch (tone) {
    case Tone::success: return hue::greenWash;
    case Tone::warning: return hue::amberSoft;
    case Tone::danger: return hue::redSoft;
    case Tone::info: return hue::blueWash;
    case Tone::neutral: break;
    }
    return hue::mutedGround;
}
inline QColor toneInk(Tone tone)
{
    switch (tone) {
    case Tone::success: return hue::greenInk;
    case Tone::warning: return hue::amberText;
    case Tone::danger: return hue::red;
    case Tone::info: return hue::blueInk;
    case Tone::neutral: break;
    }
    return slate;
}

// A word in a small rounded box of its tone's colours, centred in the cell.
inline void pill(QPainter *p, const QRect &cell, const QString &word, const QFont &font, const QColor &ground, const QColor &ink)
{
    if (word.isEmpty())
        return;
    const QFontMetrics fm(font);
    QRect box(QPoint(), QSize(fm.horizontalAdvance(word) + 16, fm.height() + 6).boundedTo(cell.size()));
    box.moveCenter(cell.center());
    p->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(box), 4, 4);
    p->fillPath(shape, ground);
    p->setFont(font);
    p->setPen(ink);
    p->drawText(box, Qt::AlignCenter, fm.elidedText(word, Qt::ElideRight, box.width() - 4));
}

// A row's action buttons, centred in the cell: each its icon on a tint of its colour.
inline void actionButtons(QPainter *p, const QRect &cell, const QList<std::pair<QString, QColor>> &buttons)
{
    constexpr int side = 26, gap = 5;
    const int count = int(buttons.size());
    int x = cell.center().x() - (count * side + std::max(0, count - 1) * gap) / 2 + 1;
    const int y = cell.center().y() - side / 2 + 1;
    p->setRenderHint(QPainter::Antialiasing);
    for (const auto &[iconName, colour] : buttons) {
        const QRect box(x, y, side, side);
        QPainterPath path;
        path.addRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        p->fillPath(path, QColor(colour.red(), colour.green(), colour.blue(), 22));
        p->setPen(QPen(QColor(colour.red(), colour.green(), colour.blue(), 70), 1));
        p->drawPath(path);
        const QRect iconBox = box.adjusted(6, 6, -6, -6);
        p->drawPixmap(iconBox, icon(iconName, colour, iconBox.width()));
        x += side + gap;
    }
}

// A person's round badge: the first letter of a name on a tinted circle.
inline void initial(QPainter *p, const QRect &circle, const QString &name, const QColor &ground, const QColor &ink, int pixelSize)
{
    const QString trimmed = name.trimmed();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(Qt::NoPen);
    p->setBrush(ground);
    p->drawEllipse(circle);
    p->setFont(font(pixelSize, QFont::ExtraBold));
    p->setPen(ink);
    p->drawText(circle, Qt::AlignCenter, trimmed.isEmpty() ? QStringLiteral("P") : trimmed.left(1).toUpper());
    p->restore();
}

// A plain model's headings: each column's words and where they stand.
inline void setHeadings(QStandardItemModel &model, const QStringList &words, const QList<Qt::Alignment> &alignments = {})
{
    model.setHorizontalHeaderLabels(words);
    for (int c = 0; c < alignments.size(); ++c)
        model.setHeaderData(c, Qt::Horizontal, QVariant::fromValue(alignments[c]), Qt::TextAlignmentRole);
}

// Shows a plain page's window at the client page's size and draws its first frame.
inline void showAt(QWidget &window, const QSize &size)
{
    window.resize(size);
    window.show();
    Bench::draw(&window);
}

// The plain page's side of a first page: made from `args`, shown at `size` and drawn, all
// timed; then given to `shown`, which gathers the rows it shows.
template <typename Page, typename Shown, typename... Args>
double timedFirstPage(const QSize &size, Shown &&shown, Args &&...args)
{
    std::optional<Page> page;
    const double ms = Bench::timed([&] {
        page.emplace(args...);
        showAt(page->window, size);
    });
    shown(*page);
    return ms;
}

// What a page tells a person in sight, outside its tables (their rows are checked row by
// row): every widget shown in sight says its accessible name, or else its text (a label's,
// a button's) or its tabs' texts. Sorted, so that two pages built in another order compare.
inline QStringList toldInSight(QWidget *root)
{
    QStringList told;
    const auto inTable = [root](const QWidget *w) {
        for (const QWidget *up = w; up && up != root; up = up->parentWidget())
            if (qobject_cast<const QAbstractItemView *>(up))
                return true;
        return false;
    };
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *w : std::as_const(widgets)) {
        if (!w->isVisible() || w->visibleRegion().isEmpty() || inTable(w) || qobject_cast<QScrollBar *>(w))
            continue;
        QString said = w->accessibleName();
        if (said.isEmpty()) {
            if (const auto *label = qobject_cast<const QLabel *>(w))
                said = label->text();
            else if (const auto *b = qobject_cast<const QAbstractButton *>(w))
                said = b->text();
            else if (const auto *tabs = qobject_cast<const QTabBar *>(w)) {
                QStringList names;
                for (int i = 0; i < tabs->count(); ++i)
                    names << tabs->tabText(i);
                said = names.join(QLatin1Char('|'));
            }
        }
        if (!said.isEmpty())
            told << said;
    }
    std::sort(told.begin(), told.end());
    return told;
}

// Whether the plain page tells what the client's does; says what differs when not.
inline bool sameTold(const char *what, const QStringList &client, const QStringList &plain)
{
    if (client == plain)
        return true;
    std::printf("%s: the plain page does not tell what the client's tells in sight\n", what);
    for (const QString &s : client)
        if (!plain.contains(s))
            std::printf("  only the client's: %s\n", qPrintable(s));
    for (const QString &s : plain)
        if (!client.contains(s))
            std::printf("  only the plain page's: %s\n", qPrintable(s));
    return false;
}

// Where a table shows in its window: the part of it in sight, in the window's coordinates.
inline QRect tableInSight(const QTableView &table)
{
    const QRect shown = table.visibleRegion().boundingRect();
    return QRect(table.mapTo(table.window(), shown.topLeft()), shown.size());
}

// What a page shows in its first frame, taken right after it was shown and drawn: its
// picture, what it tells in sight, and where its table stands with how many rows in sight.
struct Frame {
    QImage picture;
    QStringList told;
    QRect table;
    int rows = 0;
};

inline Frame frameOf(QWidget &window, const QTableView &table)
{
    return {window.grab().toImage(), toldInSight(&window), tableInSight(table), rowsInSight(table)};
}

// Whether the plain page draws what the client's did: its first frame against the client's
// first frame at one size, band by band, no band of rows nor of columns more than bandAim
// apart (see SamePicture.h). Words alone would pass a page with other column widths, plain
// text where the client paints pills, blocks of other heights or a column more; a share of
// the whole window would pass one without a column, a row, its icons or its stripes. When
// they differ, both frames and where they differ are kept in a folder (BENCH_PICTURES, else
// the temporary folder's "bench-pictures") to look at.
inline bool samePicture(const char *what, const QImage &client, const QImage &plain)
{
    const PictureDifference found = differenceOf(client, plain);
    const bool same = found.same();
    std::printf("%s: the plain page's first frame against the client's: %.2f %% of pixels differ; the worst band of rows "
                "(from y %d) %.2f %%, of columns (from x %d) %.2f %% (aim <= %.1f %% in every band of %d px): %s\n",
                what, 100 * found.whole, found.worstRowBandTop, 100 * found.worstRowBand, found.worstColumnBandLeft,
                100 * found.worstColumnBand, 100 * bandAim, bandSide, same ? "same" : "NOT THE SAME");
    if (!same || qEnvironmentVariableIsSet("BENCH_PICTURES")) {
        const QString folder = qEnvironmentVariableIsSet("BENCH_PICTURES") ? qEnvironmentVariable("BENCH_PICTURES")
                                                                           : QDir::temp().filePath(QStringLiteral("bench-pictures"));
        QDir().mkpath(folder);
        const QString stem = QDir(folder).filePath(QString::fromLatin1(what).replace(QLatin1Char(' '), QLatin1Char('-')));
        client.save(stem + QStringLiteral("-client.png"));
        plain.save(stem + QStringLiteral("-plain.png"));
        differences(client, plain).save(stem + QStringLiteral("-differences.png"));
        std::printf("  the frames are kept as %s-{client,plain,differences}.png\n", qPrintable(stem));
    }
    return same;
}

// Whether the plain page's first frame shows what the client's did: the same told in sight,
// its table as wide with as many rows in sight, and the same picture; says what differs when
// not. A bench stops on a difference, before any timing: a figure against a page drawing
// something else would mean nothing.
inline bool sameSight(const char *what, const Frame &client, const Frame &plain)
{
    bool same = sameTold(what, client.told, plain.told);
    std::printf("%s: the table in sight at %d,%d %dx%d with %d rows in the client's window, at %d,%d %dx%d with %d rows in "
                "the plain page's\n",
                what, client.table.x(), client.table.y(), client.table.width(), client.table.height(), client.rows, plain.table.x(),
                plain.table.y(), plain.table.width(), plain.table.height(), plain.rows);
    if (client.table.width() != plain.table.width() || client.rows != plain.rows) {
        std::printf("%s: the plain page's table does not show what the client's does\n", what);
        same = false;
    }
    return samePicture(what, client.picture, plain.picture) && same;
}

// A first page's line: the client judged against the same page in plain Qt, the bare table's
// figure beside it without an aim (how much more than its rows the page draws).
inline bool reportPage(const char *what, double client, double samePage, double bareTable, double aim)
{
    const double ratio = samePage > 0 ? client / samePage : 0;
    const bool met = samePage > 0 && ratio <= aim;
    std::printf("%-30s | client %8.2f ms | same page in plain Qt %8.2f ms | ratio %5.2f, aim <= %.2f: %s\n", what, client,
                samePage, ratio, aim, met ? "met" : "MISSED");
    std::printf("%-30s |   bare QTableView alone %8.2f ms, client / bare table %5.2f (no aim)\n", "", bareTable,
                bareTable > 0 ? client / bareTable : 0);
    return met;
}

} // namespace Bench::Plain
