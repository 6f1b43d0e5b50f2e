#pragma once
// The same page in plain Qt: what a first page is judged against. A bare table shows how much
// more a page draws than its rows (a heading, figures, tabs, a pager), not how well it draws
// them; the plain page draws the same things around the same table, written with Qt's own
// widgets, layouts and painter and styled by the same application style sheet, and is checked
// to tell a person the same in sight as the client's page before anything is timed.
#include "BenchHarness.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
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
#include <QSvgRenderer>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <optional>

namespace Bench::Plain {

// The few colours of the client's theme the plain pages draw with.
inline const QColor ink(0x1E, 0x24, 0x32), slate(0x47, 0x55, 0x69), muted(0x63, 0x71, 0x85), violet(0x67, 0x4A, 0xFF);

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
        const qreal inset = m_border.isValid() ? 0.6 : 0;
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
    QColor tint = filled ? QColor(255, 255, 255, 40) : accent;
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
        m_range = text(QString(), 13, QFont::DemiBold, this);
        QPalette inked = m_range->palette();
        inked.setColor(QPalette::WindowText, slate);
        m_range->setPalette(inked);
        m_range->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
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
    QLabel *m_range;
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
// client's row and heading heights.
inline void standAllRows(QTableView &view, int rowHeight, int headingHeight)
{
    view.verticalHeader()->setDefaultSectionSize(rowHeight);
    view.verticalHeader()->setMinimumSectionSize(std::min(rowHeight, view.verticalHeader()->minimumSectionSize()));
    if (headingHeight > 0)
        view.horizontalHeader()->setFixedHeight(headingHeight);
    else
        view.horizontalHeader()->hide();
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.ensurePolished();
    const int rows = view.model() ? view.model()->rowCount() : 0;
    view.setFixedHeight(std::max(headingHeight, 0) + rows * rowHeight + 2 * view.frameWidth());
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

// Whether the plain page shows what the client's shows: the same told in sight, and its
// table as wide with as many rows in sight (the pages' blocks above it may differ by a few
// pixels of their own heights); says what differs when not.
inline bool sameSight(const char *what, const QTableView &clientTable, const QTableView &plainTable)
{
    bool same = sameTold(what, toldInSight(clientTable.window()), toldInSight(plainTable.window()));
    const QRect client = tableInSight(clientTable), plain = tableInSight(plainTable);
    const int clientRows = rowsInSight(clientTable), plainRows = rowsInSight(plainTable);
    std::printf("%s: the table in sight at %d,%d %dx%d with %d rows in the client's window, at %d,%d %dx%d with %d rows in "
                "the plain page's\n",
                what, client.x(), client.y(), client.width(), client.height(), clientRows, plain.x(), plain.y(), plain.width(),
                plain.height(), plainRows);
    if (client.width() != plain.width() || clientRows != plainRows) {
        std::printf("%s: the plain page's table does not show what the client's does\n", what);
        same = false;
    }
    return same;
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
