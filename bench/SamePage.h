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
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTabBar>
#include <QTableView>
#include <algorithm>
#include <cstdio>

namespace Bench::Plain {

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

// A list's count over its rows, with the table/cards switch beside it and the page's own
// buttons after it (`tools`).
inline QWidget *countRow(const QString &count, QWidget *parent, const QList<QWidget *> &tools = {})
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
    for (const auto &[mode, iconName] : {std::pair{QStringLiteral("Table View"), QStringLiteral("table_rows")},
                                         std::pair{QStringLiteral("Cards View"), QStringLiteral("grid_view")}}) {
        auto *choice = new QRadioButton(mode, toggle);
        choice->setAccessibleName(mode);
        choice->setFont(font(13, QFont::DemiBold));
        choice->setProperty("viewMode", QStringLiteral("true"));
        const bool chosen = mode == QLatin1String("Table View");
        choice->setChecked(chosen);
        choice->setIcon(QIcon(icon(iconName, chosen ? QColor(Qt::white) : QColor(0x47, 0x55, 0x69), 16)));
        choice->setCursor(Qt::PointingHandCursor);
        choices->addWidget(choice);
    }
    line->addWidget(toggle, 0, Qt::AlignVCenter);
    auto *toolRow = new QHBoxLayout();
    toolRow->setContentsMargins(4, 0, 0, 0);
    toolRow->setSpacing(4);
    for (QWidget *tool : tools) {
        tool->setParent(row);
        toolRow->addWidget(tool);
    }
    line->addLayout(toolRow);
    return row;
}

// The pager under a table: the range shown, the page size, Prev, the pages (an ellipsis
// where pages are left out) and Next.
inline QWidget *pager(const QString &range, const QString &pageSize, const QStringList &pages, const QString &current,
                      QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("tablePager"));
    bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(10);
    auto *rangeText = text(range, 13, QFont::DemiBold, bar);
    row->addWidget(rangeText);
    auto *chip = new QLabel(pageSize, bar);
    chip->setObjectName(QStringLiteral("pagerChip"));
    row->addWidget(chip);
    row->addStretch(1);
    auto *prev = button(QStringLiteral("Prev"), bar, "pager", QStringLiteral("nav"), QStringLiteral("chevron_left"), QColor(0x0f, 0x17, 0x2a));
    prev->setAccessibleName(QStringLiteral("Previous page"));
    row->addWidget(prev);
    auto *numbers = new QHBoxLayout();
    numbers->setSpacing(4);
    for (const QString &page : pages) {
        if (page == QStringLiteral("…")) {
            auto *gap = new QLabel(page, bar);
            gap->setFixedSize(20, 28);
            gap->setAlignment(Qt::AlignCenter);
            numbers->addWidget(gap);
            continue;
        }
        auto *number = button(page, bar, "pager", page == current ? QStringLiteral("current") : QStringLiteral("page"));
        number->setFixedSize(28, 28);
        number->setAccessibleName(QStringLiteral("Page ") + page);
        numbers->addWidget(number);
    }
    row->addLayout(numbers);
    auto *next = button(QStringLiteral("Next"), bar, "pager", QStringLiteral("nav"), QStringLiteral("chevron_right"), QColor(0x0f, 0x17, 0x2a));
    next->setAccessibleName(QStringLiteral("Next page"));
    next->setLayoutDirection(Qt::RightToLeft);
    row->addWidget(next);
    return bar;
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
    QScrollArea *scroll;
    QWidget *column;
    QVBoxLayout *blocks;

    Column(QWidget *window, const QMargins &margins, int spacing)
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
    }
};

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
