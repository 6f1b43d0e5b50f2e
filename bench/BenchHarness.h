#pragma once
// The timing every benchmark shares: a step timed, the median of several rounds, a widget
// drawn now, and the line that sets a figure against its baseline and its aim. Each
// benchmark keeps its own measurements and aims.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSortFilterProxyModel>
#if defined(QT_WIDGETS_LIB)
#include <QWidget>
#endif

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace Bench {

// How long `work` takes, in ms.
template <typename Work>
double timed(Work &&work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The middle one of `runs` (the upper of the two middle ones of an even count); -1 when
// there are none.
inline double median(std::vector<double> runs)
{
    if (runs.empty())
        return -1;
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// The median of `rounds` rounds, each of which answers its own time in ms (so that a round
// can prepare what it needs outside the time).
inline double medianOf(int rounds, const std::function<double()> &round)
{
    std::vector<double> times;
    times.reserve(std::size_t(std::max(0, rounds)));
    for (int r = 0; r < rounds; ++r)
        times.push_back(round());
    return median(std::move(times));
}

// The median time in ms of `rounds` runs of `work`.
inline double medianTime(int rounds, const std::function<void()> &work)
{
    return medianOf(rounds, [&] { return timed(work); });
}

// The pager a developer writes over a plain table: a filter proxy letting through the rows
// of one page. The bare side of a page change then lays out and draws the next rows, as a
// list page does, rather than scrolling a table already laid out.
class PageWindow : public QSortFilterProxyModel {
public:
    explicit PageWindow(int pageSize = 50, QObject *parent = nullptr) : QSortFilterProxyModel(parent), m_size(pageSize) {}
    // Shows the 1-based `page`; also after the source's rows changed under it.
    void setPage(int page)
    {
        m_first = (std::max(1, page) - 1) * m_size;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &) const override { return row >= m_first && row < m_first + m_size; }

private:
    int m_size;
    int m_first = 0;
};

#if defined(QT_WIDGETS_LIB)
// Draws the widget now, as the screen would show it.
inline void draw(QWidget *widget)
{
    QCoreApplication::processEvents();
    widget->grab();
}
#endif

// Prints "<what> | client … ms | <baseline> … ms | ratio …, aim <= …: met" (or MISSED) and
// answers whether the client kept within `aim` times the baseline.
inline bool report(const char *what, double client, double baseline, double aim, const char *baselineName = "bare QTableView",
                   int width = 30)
{
    const double ratio = client / baseline;
    const bool met = ratio <= aim;
    std::printf("%-*s | client %8.2f ms | %s %8.2f ms | ratio %5.2f, aim <= %.2f: %s\n", width, what, client, baselineName, baseline,
                ratio, aim, met ? "met" : "MISSED");
    return met;
}

} // namespace Bench
