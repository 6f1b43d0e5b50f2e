#pragma once
// Whether two frames show the same picture: a baseline must draw what the client draws
// before its time means anything, so the two first frames are compared pixel by pixel.
#include <QColor>
#include <QImage>
#include <algorithm>
#include <cstdlib>

namespace Bench {

// How much of two first frames may differ: a pixel's edge, a glyph's or a shadow's fall-off,
// no more (0.5 % of a 1300 x 800 window is a strip of 5,200 pixels).
inline constexpr double pictureAim = 0.005;

// Whether a pixel of one picture differs from the other's: by more than a tenth in some
// channel. Anti-aliased edges drawn a little apart differ by less.
inline bool pixelsDiffer(QRgb p, QRgb q)
{
    const int most = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
    return most > 25;
}

// The share of pixels of two pictures of one size that differ; 1 when they are not of one
// size.
inline double differingShare(const QImage &a, const QImage &b)
{
    if (a.isNull() || a.size() != b.size())
        return 1.0;
    const QImage one = a.convertToFormat(QImage::Format_ARGB32), other = b.convertToFormat(QImage::Format_ARGB32);
    qint64 differing = 0;
    for (int y = 0; y < one.height(); ++y) {
        const auto *p = reinterpret_cast<const QRgb *>(one.constScanLine(y));
        const auto *q = reinterpret_cast<const QRgb *>(other.constScanLine(y));
        for (int x = 0; x < one.width(); ++x)
            differing += pixelsDiffer(p[x], q[x]);
    }
    return double(differing) / (double(one.width()) * one.height());
}

// Where two pictures of one size differ: the first faded, the differing pixels in red over it.
inline QImage differences(const QImage &a, const QImage &b)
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
            p[x] = pixelsDiffer(p[x], q[x]) ? qRgb(230, 0, 0) : qRgb(grey, grey, grey);
        }
    }
    return shown;
}

} // namespace Bench
