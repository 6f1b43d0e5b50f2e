#pragma once
// Whether two frames show the same picture: a baseline must draw what the client draws
// before its time means anything, so the two first frames are compared pixel by pixel, and
// the differing pixels are counted strip by strip rather than over the whole window: a page
// that leaves out a column, a row, its icons or its row stripes differs in the strips that
// cross them, however small a share of the window that is.
#include <QColor>
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace Bench {

// A pixel differs from the other picture's by more than this in some channel. A row's
// light stripe on white (F8FAFC) is 7 apart, the line under a row (F1F5F9) 14: both count.
inline constexpr int pixelStep = 5;

// The strips the differing pixels are counted in: every band of this many rows across the
// picture and every band of this many columns down it.
inline constexpr int bandSide = 16;

// How much of any one band may differ: an edge or a glyph drawn a pixel apart, no more. A
// row left blank, a column without its texts, a column of icons missing or a table without
// its stripes and lines each fill some band past it.
inline constexpr double bandAim = 0.02;

// Where only the whole is compared (the start-up's sign-in window, whose shadows the two
// programs draw each their own way): at most this share of its pixels may differ by more
// than a tenth in some channel.
inline constexpr double pictureAim = 0.005;
inline constexpr int wholePictureStep = 25;

// Whether a pixel of one picture differs from the other's by more than `step` in some channel.
inline bool pixelsDiffer(QRgb p, QRgb q, int step = pixelStep)
{
    const int most = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
    return most > step;
}

// How two pictures of one size differ: the share of all their pixels that differ, and the
// band of rows and the band of columns with the largest share, where each starts.
struct PictureDifference {
    double whole = 1.0;
    double worstRowBand = 1.0;
    int worstRowBandTop = 0;
    double worstColumnBand = 1.0;
    int worstColumnBandLeft = 0;

    // Every band within bandAim.
    bool same() const { return worstRowBand <= bandAim && worstColumnBand <= bandAim; }
};

// The share of `counts` (differing pixels per line, each of `across` pixels) in the worst
// band of `side` lines; the last band ends at the picture's edge, so each band is whole.
inline double worstBand(const std::vector<qint64> &counts, qint64 across, int side, int &start)
{
    const int lines = int(counts.size());
    const int band = std::min(side, lines);
    double worst = 0;
    start = 0;
    for (int from = 0; band > 0 && from < lines; from += side) {
        const int top = std::min(from, lines - band);
        qint64 differing = 0;
        for (int line = top; line < top + band; ++line)
            differing += counts[std::size_t(line)];
        const double share = double(differing) / (double(band) * double(across));
        if (share > worst) {
            worst = share;
            start = top;
        }
    }
    return worst;
}

// How two pictures differ, pixels counted at `step` (see pixelStep); everything differs when
// they are not of one size.
inline PictureDifference differenceOf(const QImage &a, const QImage &b, int step = pixelStep, int side = bandSide)
{
    PictureDifference found;
    if (a.isNull() || a.size() != b.size())
        return found;
    const QImage one = a.convertToFormat(QImage::Format_ARGB32), other = b.convertToFormat(QImage::Format_ARGB32);
    std::vector<qint64> byRow(std::size_t(one.height()), 0), byColumn(std::size_t(one.width()), 0);
    qint64 differing = 0;
    for (int y = 0; y < one.height(); ++y) {
        const auto *p = reinterpret_cast<const QRgb *>(one.constScanLine(y));
        const auto *q = reinterpret_cast<const QRgb *>(other.constScanLine(y));
        for (int x = 0; x < one.width(); ++x) {
            if (pixelsDiffer(p[x], q[x], step)) {
                ++byRow[std::size_t(y)];
                ++byColumn[std::size_t(x)];
                ++differing;
            }
        }
    }
    found.whole = double(differing) / (double(one.width()) * one.height());
    found.worstRowBand = worstBand(byRow, one.width(), side, found.worstRowBandTop);
    found.worstColumnBand = worstBand(byColumn, one.height(), side, found.worstColumnBandLeft);
    return found;
}

// The share of pixels of two pictures of one size that differ by more than `step`; 1 when
// they are not of one size.
inline double differingShare(const QImage &a, const QImage &b, int step = pixelStep) { return differenceOf(a, b, step).whole; }

// Where two pictures of one size differ: the first faded, the differing pixels in red over it.
inline QImage differences(const QImage &a, const QImage &b, int step = pixelStep)
{
    QImage shown = a.convertToFormat(QImage::Format_ARGB32);
    if (a.size() != b.size())
        return shown;
    const QImage other = b.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < shown.height(); ++y) {
        auto *p = reinterpret_cast<QRgb *>(shown.scanLine(y));
        const auto *q = reinterpret_cast<const QRgb *>(other.constScanLine(y));
        for (int x = 0; x < shown.width(); ++x) {
            const int grey = 160 + qGray(p[x]) * 95 / 255;
            p[x] = pixelsDiffer(p[x], q[x], step) ? qRgb(230, 0, 0) : qRgb(grey, grey, grey);
        }
    }
    return shown;
}

} // namespace Bench
