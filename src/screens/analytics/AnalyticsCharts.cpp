/*
 * Paints three charts: revenue and booking counts as upright bars, the top tests as rows with a
 * level bar. In each, setEntries keeps the entries, writes them out as the accessible description
 * and asks for a repaint, and paintEvent works out the geometry afresh from the entries and the
 * present size. The two upright charts take their columns from columnsFor, as their tooltips do,
 * so the pointer finds the bar that was painted. ChartAxis measures the texts beforehand: figures
 * that do not fit are left out together, while labels are thinned out.
 */
#include "screens/analytics/AnalyticsCharts.h"

#include "config/AppTheme.h"
#include "models/AnalyticsRules.h"

#include <QHelpEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace {
constexpr int labelBand = 18; // room for the small text above and under the bars
constexpr qreal labelPixels = 10.5;
constexpr qreal figurePixels = 10.5;

// The figures over a chart's bars, each drawn whole at one size that reads, or none at all:
// a cut figure reads as another number. The bars' tooltips and the chart's description
// still give them. `boxes` are the figures' boxes, as wide as their columns.
void drawWholeFigures(QPainter &painter, const QList<QRectF> &boxes, const QStringList &figures, const QList<QColor> &colours)
{
    if (boxes.isEmpty())
        return;
    // The first box's width stands for all, so the callers must give boxes of equal width.
    const std::optional<QFont> font = ChartAxis::figuresFont(figures, boxes.first().width(), figurePixels, QFont::DemiBold);
    if (!font)
        return;
    painter.setFont(*font);
    // The three lists run side by side and must be equally long.
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        painter.setPen(colours.at(i));
        painter.drawText(boxes.at(i), Qt::AlignCenter, figures.at(i));
    }
}

// The labels under the bars, as many as stand apart at a size that reads.
void drawLabels(QPainter &painter, const QStringList &labels, qreal width, qreal top)
{
    // The same font is used for measuring and for drawing; with another, the boxes would not fit
    // their labels.
    const QFont font = AppTheme::font(labelPixels, QFont::Medium);
    painter.setFont(font);
    painter.setPen(AppTheme::muted);
    for (const auto &[column, box] : ChartAxis::labelBoxes(labels, width, font))
        painter.drawText(QRectF(box.left(), top, box.width(), labelBand - 2), Qt::AlignCenter, labels.at(column));
}

void drawEmpty(QPainter &painter, const QRect &rect, const QString &text)
{
    painter.setFont(AppTheme::font(13));
    painter.setPen(AppTheme::muted);
    painter.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap, text);
}

// Equal columns across `width`, a little space between them.
struct Columns {
    qreal step;
    qreal barWidth;
};
// For 12 entries in a width of 600 a column is 50 wide and its bar 31, which leaves 19 between
// bars. A count of 0 is taken as 1 to avoid dividing by it, and a bar is at least 2 wide, so that
// it can still be seen among very many.
Columns columnsFor(qreal width, qsizetype count)
{
    const qreal step = width / std::max<qsizetype>(count, 1);
    return {step, std::max<qreal>(2.0, step * 0.62)};
}

// The tooltip of the bar under the pointer: its figure in full.
bool showBarTip(QWidget *chart, QEvent *event, const QStringList &tips)
{
    // False hands the event on to QWidget; a chart without entries has no tooltip of its own.
    if (event->type() != QEvent::ToolTip || tips.isEmpty())
        return false;
    const auto *help = static_cast<QHelpEvent *>(event);
    const Columns columns = columnsFor(chart->width(), tips.size());
    // The whole column answers, with the space beside and above its bar: in a width of 600 with 12
    // tips, x = 130 gives 130 / 50 = 2.6, so index 2, the third bar.
    const qsizetype i = qsizetype(help->pos().x() / columns.step);
    if (i >= 0 && i < tips.size())
        QToolTip::showText(help->globalPos(), tips.at(i), chart);
    else
        QToolTip::hideText();
    return true;
}

} // namespace

QList<std::pair<qsizetype, QRectF>> ChartAxis::labelBoxes(const QStringList &labels, qreal width, const QFont &font)
{
    QList<std::pair<qsizetype, QRectF>> boxes;
    if (labels.isEmpty() || width <= 0)
        return boxes;
    constexpr qreal gap = 6;
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (const QString &label : labels)
        widest = std::max(widest, metrics.horizontalAdvance(label));
    const qreal step = width / qreal(labels.size());
    // Every label, or every second, third … one: each stands in the columns up to the next.
    const qsizetype every = std::max<qsizetype>(1, qsizetype(std::ceil((widest + gap) / step)));
    for (qsizetype i = 0; i < labels.size(); i += every) {
        const qreal middle = (qreal(i) + 0.5) * step;
        // In that example label 0 has its middle at 12.5 and half a width of 15, so it would start
        // at -2.5 and is moved to 0. For a label wider than the chart the upper bound would be
        // negative; it is raised to 0, as clamp needs bounds in order.
        const qreal half = std::min(widest, every * step - gap) / 2;
        // The first and last keep inside the chart.
        const qreal left = std::clamp(middle - half, 0.0, std::max(0.0, width - 2 * half));
        boxes.append({i, QRectF(left, 0, 2 * half, metrics.height())});
    }
    return boxes;
}

// Tries smaller and smaller sizes until the figure fits, and answers nothing when even the least
// is too wide; the caller then has to leave the figure out.
std::optional<QFont> ChartAxis::figureFont(const QString &figure, qreal width, qreal pixelSize, QFont::Weight weight)
{
    QFont font = AppTheme::font(pixelSize, weight);
    for (qreal size = pixelSize; size >= leastPixels; size -= 0.5) {
        // Pixel sizes are whole numbers, so a start at 10.5 is tried as 11, and the steps 10 and
        // 9.5 both as 10.
        font.setPixelSize(qRound(size));
        if (QFontMetricsF(font).horizontalAdvance(figure) <= width)
            return font;
    }
    return std::nullopt;
}

// As figureFont, but one size must fit every figure, so the widest decides for all. An empty list
// fits at the first size.
std::optional<QFont> ChartAxis::figuresFont(const QStringList &figures, qreal width, qreal pixelSize, QFont::Weight weight)
{
    QFont font = AppTheme::font(pixelSize, weight);
    for (qreal size = pixelSize; size >= leastPixels; size -= 0.5) {
        font.setPixelSize(qRound(size));
        const QFontMetricsF metrics(font);
        if (std::all_of(figures.cbegin(), figures.cend(), [&](const QString &f) { return metrics.horizontalAdvance(f) <= width; }))
            return font;
    }
    return std::nullopt;
}

RevenueTrendChart::RevenueTrendChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("revenueTrendChart"));
    // As tall as its bars and their words: the card beside may be taller.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Room for a bar at full scale, a band for its figure above, a band for the labels below and 8
    // to spare. paintEvent takes its bars from the same rule, so a change there changes this
    // height too.
    setFixedHeight(int(AnalyticsRules::revenueBarHeight(1.0, 1.0)) + 2 * labelBand + 8);
    setAccessibleName(QStringLiteral("Monthly Revenue Trend"));
}

// The description has the amounts in full, also when the figures over the bars are shortened or
// left out.
void RevenueTrendChart::setEntries(const QList<QPair<QString, Money>> &entries)
{
    m_entries = entries;
    QStringList said;
    for (const auto &[label, amount] : entries)
        said << label + QStringLiteral(": ") + amount.text();
    setAccessibleDescription(said.isEmpty() ? QStringLiteral("No revenue history recorded yet.") : said.join(QStringLiteral(", ")));
    update();
}

// The tooltip is tried first; any other event must reach QWidget, or the chart would no longer
// paint or resize.
bool RevenueTrendChart::event(QEvent *event)
{
    QStringList tips;
    for (const auto &[label, amount] : std::as_const(m_entries))
        tips << label + QStringLiteral(": ") + amount.text();
    return showBarTip(this, event, tips) || QWidget::event(event);
}

void RevenueTrendChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_entries.isEmpty()) {
        drawEmpty(painter, rect(), QStringLiteral("No revenue history recorded yet."));
        return;
    }
    // An amount not known counts as 0 here and so cannot raise the scale. If none is known,
    // revenueBarHeight is given a largest of 0.
    double largest = 0;
    for (const auto &entry : std::as_const(m_entries))
        largest = std::max(largest, entry.second.rupeesIfKnown().value_or(0.0));
    // The line the bars stand on. As y grows downwards, a bar's top is base less its height.
    const qreal base = height() - labelBand;
    const Columns columns = columnsFor(width(), m_entries.size());
    QList<QRectF> figureBoxes;
    QStringList figures;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        // A figure not known stands as no bar, and is named as not known above it.
        const Money &given = m_entries[i].second;
        const double amount = given.rupeesIfKnown().value_or(0.0);
        const qreal barHeight = AnalyticsRules::revenueBarHeight(amount, largest);
        // Centres the bar in its column: with columns of 50 and bars of 31, bar 2 starts at 100 +
        // 9.5 = 109.5.
        const qreal x = i * columns.step + (columns.step - columns.barWidth) / 2;
        const QRectF bar(x, base - barHeight, columns.barWidth, barHeight);
        QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
        fill.setColorAt(0, AppTheme::chartSeries(0).lighter(150));
        fill.setColorAt(1, AppTheme::chartSeries(0));
        QPainterPath path;
        path.addRoundedRect(bar, 4, 4);
        painter.fillPath(path, fill);
        // Takes the Money itself and not `amount`, in which a figure not known has already become
        // 0.
        figures << AnalyticsRules::barLabel(given);
        figureBoxes << QRectF(i * columns.step, bar.top() - labelBand, columns.step, labelBand);
    }
    // Drawn after the loop, since the common size can only be found once all the figures are
    // known.
    drawWholeFigures(painter, figureBoxes, figures, QList<QColor>(figures.size(), AppTheme::inkSecondary));
    // Only the part before the first space goes under a bar; tooltip and description keep the
    // whole label.
    QStringList labels;
    for (const auto &entry : std::as_const(m_entries))
        labels << entry.first.section(QLatin1Char(' '), 0, 0);
    drawLabels(painter, labels, width(), base + 2);
}

// Only a least height is set. Bar heights do not depend on the widget's height, so in a taller
// chart the extra room stays above the bars.
VelocityChart::VelocityChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("velocityChart"));
    setMinimumHeight(130);
    setAccessibleName(QStringLiteral("Daily Patient Booking Velocity"));
}

void VelocityChart::setEntries(const QList<QPair<QString, qint64>> &entries)
{
    m_entries = entries;
    QStringList said;
    for (const auto &[label, count] : entries)
        said << label + QStringLiteral(": ") + QString::number(count);
    setAccessibleDescription(said.isEmpty() ? QStringLiteral("No recent velocity trend data.") : said.join(QStringLiteral(", ")));
    update();
}

void VelocityChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_entries.isEmpty()) {
        drawEmpty(painter, rect(), QStringLiteral("No recent velocity trend data."));
        return;
    }
    // Starts at 1, so that the scale is not 0 when every count is.
    qint64 largest = 1;
    for (const auto &entry : std::as_const(m_entries))
        largest = std::max(largest, entry.second);
    const qreal base = height() - labelBand;
    const Columns columns = columnsFor(width(), m_entries.size());
    QList<QRectF> figureBoxes;
    QStringList figures;
    QList<QColor> colours;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const qint64 count = m_entries[i].second;
        const qreal barHeight = AnalyticsRules::velocityBarHeight(double(count), double(largest));
        const qreal x = i * columns.step + (columns.step - columns.barWidth) / 2;
        QPainterPath path;
        path.addRoundedRect(QRectF(x, base - barHeight, columns.barWidth, barHeight), 3, 3);
        // A count of 0 is told apart by the colours of its bar and figure, whatever height the
        // rule gives it.
        painter.fillPath(path, count > 0 ? AppTheme::chartSeries(1) : AppTheme::inputBorder);
        figureBoxes << QRectF(i * columns.step, base - barHeight - labelBand, columns.step, labelBand);
        figures << QString::number(count);
        colours << (count > 0 ? AppTheme::ink : AppTheme::muted);
    }
    drawWholeFigures(painter, figureBoxes, figures, colours);
    QStringList labels;
    for (const auto &entry : std::as_const(m_entries))
        labels << entry.first;
    drawLabels(painter, labels, width(), base + 2);
}

bool VelocityChart::event(QEvent *event)
{
    QStringList tips;
    for (const auto &[label, count] : std::as_const(m_entries))
        tips << label + QStringLiteral(": ") + QString::number(count);
    return showBarTip(this, event, tips) || QWidget::event(event);
}

namespace {
constexpr int topRowHeight = 34; // name line, the gap and the 6-high bar
// Rows start 34 + 8 = 42 apart. Within one, the texts take the first 20 and the bar runs from 26
// to 32, so these constants and the numbers in paintEvent change together.
constexpr int topRowGap = 8;
} // namespace

TopTestsChart::TopTestsChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("topTestsChart"));
    setAccessibleName(QStringLiteral("Top 5 Test Volume Share"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// A share of 0.375 for a count of 3 reads "3 (38%)". Each share is rounded by itself, so the
// percentages need not add up to 100.
QString TopTestsChart::countText(qint64 count, qint64 total)
{
    return QStringLiteral("%1 (%2%)").arg(count).arg(std::lround(AnalyticsRules::share(double(count), double(total)) * 100));
}

// Five entries need 5 * 34 + 4 * 8 = 202. Without entries the height is 180, room for the sentence
// shown instead.
QSize TopTestsChart::sizeHint() const
{
    if (m_entries.isEmpty())
        return {300, 180};
    return {300, int(m_entries.size()) * topRowHeight + int(m_entries.size() - 1) * topRowGap};
}

void TopTestsChart::setEntries(const QList<QPair<QString, qint64>> &entries)
{
    m_entries = entries;
    // The total is that of the entries given, so a share is one among the listed tests. paintEvent
    // adds up the same way, and both must agree.
    qint64 total = 0;
    for (const auto &entry : entries)
        total += entry.second;
    QStringList said;
    for (const auto &[name, count] : entries)
        said << name + QStringLiteral(": ") + countText(count, total);
    setAccessibleDescription(said.isEmpty() ? QStringLiteral("No test volume recorded yet.") : said.join(QStringLiteral(", ")));
    // Must come after m_entries is set, because sizeHint counts its rows.
    setFixedHeight(sizeHint().height());
    update();
}

void TopTestsChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_entries.isEmpty()) {
        drawEmpty(painter, rect(), QStringLiteral("No test volume recorded yet."));
        return;
    }
    qint64 total = 0;
    for (const auto &entry : std::as_const(m_entries))
        total += entry.second;
    const QFont nameFont = AppTheme::font(12.5, QFont::Medium);
    const QFont countFont = AppTheme::font(12, QFont::Bold);
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const auto &[name, count] = m_entries[i];
        const QColor colour = AppTheme::chartSeries(int(i));
        const QColor words = AppTheme::chartSeriesText(int(i));
        const int top = int(i) * (topRowHeight + topRowGap);
        const QString countLine = countText(count, total);
        painter.setFont(countFont);
        // The count is measured first and the name gets what is left: in a width of 300, a count
        // 50 wide takes 54 and leaves 300 - 54 - 8 = 238, beyond which the name is elided.
        // fontMetrics follows the painter's current font, so each setFont must come before its
        // measuring.
        const int countWidth = painter.fontMetrics().horizontalAdvance(countLine) + 4;
        painter.setPen(words);
        painter.drawText(QRect(width() - countWidth, top, countWidth, 20), Qt::AlignRight | Qt::AlignVCenter, countLine);
        painter.setFont(nameFont);
        painter.setPen(AppTheme::ink);
        painter.drawText(QRect(0, top, width() - countWidth - 8, 20), Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(name, Qt::ElideRight, width() - countWidth - 8));
        const QRectF track(0, top + 26, width(), 6);
        QPainterPath trackPath;
        trackPath.addRoundedRect(track, 3, 3);
        painter.fillPath(trackPath, AppTheme::mutedGround);
        // Clamped so that the fill stays within its track; a share of 0 leaves the bare track.
        const qreal filled = track.width() * std::clamp(AnalyticsRules::share(double(count), double(total)), 0.0, 1.0);
        if (filled > 0) {
            QPainterPath fill;
            fill.addRoundedRect(QRectF(track.left(), track.top(), filled, track.height()), 3, 3);
            painter.fillPath(fill, colour);
        }
    }
}
