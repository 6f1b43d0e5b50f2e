#pragma once
#include "models/Money.h"

#include <QFont>
#include <QList>
#include <QPair>
#include <QString>
#include <QRectF>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <utility>

// What the bar charts write under and over their bars, so that it reads: labels that
// stand apart, figures at a size that reads.
namespace ChartAxis {
// The least size, in pixels, of a chart's words.
constexpr qreal leastPixels = 10;
// The labels written under equal columns across `width`, each at `font`: every one when
// they stand apart, else every second, third … one. Answers the column and the box (from
// x 0 of the chart, y 0 of the line) of each written label.
QList<std::pair<qsizetype, QRectF>> labelBoxes(const QStringList &labels, qreal width, const QFont &font);
// The font of a figure over a column `width` wide: its own size, down to the least size;
// none when even that does not fit (the bar's tooltip gives the figure).
std::optional<QFont> figureFont(const QString &figure, qreal width, qreal pixelSize, QFont::Weight weight);
// The one font of all a chart's figures, each over a column `width` wide: the largest size,
// down to the least, at which every one fits; none when one does not fit even then. A chart
// writes all its figures or none: a few written among many left out read as picked out.
std::optional<QFont> figuresFont(const QStringList &figures, qreal width, qreal pixelSize, QFont::Weight weight);
} // namespace ChartAxis

// The analytics page's three charts, drawn with the painter from the figures they are
// given, in the order given. Each names its figures for screen readers.

// One bar per period: its revenue above it in compact units (in full in the bar's tooltip),
// the period's first word under it.
class RevenueTrendChart : public QWidget {
    Q_OBJECT
public:
    explicit RevenueTrendChart(QWidget *parent = nullptr);
    void setEntries(const QList<QPair<QString, Money>> &entries);
    QSize sizeHint() const override { return {360, 180}; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QPair<QString, Money>> m_entries;
};

// One bar per day, blue when there were bookings, its count above it (and in the bar's
// tooltip).
class VelocityChart : public QWidget {
    Q_OBJECT
public:
    explicit VelocityChart(QWidget *parent = nullptr);
    void setEntries(const QList<QPair<QString, qint64>> &entries);
    QSize sizeHint() const override { return {600, 130}; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QPair<QString, qint64>> m_entries;
};

// One row per test: its name, its count and share, and a bar filled to the share. The bar
// takes its series' colour and the count that series' words; the series run through and
// start again; the widget grows with its rows.
class TopTestsChart : public QWidget {
    Q_OBJECT
public:
    explicit TopTestsChart(QWidget *parent = nullptr);
    void setEntries(const QList<QPair<QString, qint64>> &entries);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The text of a row as it is drawn: "12 (40%)".
    static QString countText(qint64 count, qint64 total);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QPair<QString, qint64>> m_entries;
};
