#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

// The analytics page's three charts, drawn with the painter from the figures they are
// given, in the order given. Each names its figures for screen readers.

// One bar per period: its revenue above it in compact units (in full in the bar's tooltip),
// the period's first word under it.
class RevenueTrendChart : public QWidget {
    Q_OBJECT
public:
    explicit RevenueTrendChart(QWidget *parent = nullptr);
    void setEntries(const QList<QPair<QString, double>> &entries);
    QSize sizeHint() const override { return {360, 180}; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QPair<QString, double>> m_entries;
};

// One bar per day, blue when there were bookings, its count above it.
class VelocityChart : public QWidget {
    Q_OBJECT
public:
    explicit VelocityChart(QWidget *parent = nullptr);
    void setEntries(const QList<QPair<QString, qint64>> &entries);
    QSize sizeHint() const override { return {600, 130}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QPair<QString, qint64>> m_entries;
};

// One row per test: its name, its count and share, and a bar filled to the share. The
// colours run through five and start again; the widget grows with its rows.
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
