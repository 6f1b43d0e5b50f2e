// The benchmarks' check that a plain page draws what the client's does, tried on small
// drawn pages: a page drawn again, or with an edge a pixel apart, passes; a page without a
// column's texts, without its first row, without its icons or without its row stripes and
// lines does not.
#include "SamePicture.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// What a drawn page leaves out or moves.
struct PageLook {
    bool stripes = true;
    bool lines = true;
    bool icons = true;
    bool firstRow = true;
    int blankColumn = -1;
    int shiftedWordRow = -1;  // one word of this row drawn a pixel to the right
};

constexpr int pageWidth = 1280, pageHeight = 420, headingHeight = 36, rowHeight = 40, rows = 8;
constexpr int columnLefts[] = {16, 300, 560, 900};

// A word as a row of dark glyph blocks.
void word(QPainter &p, int x, int y, int letters)
{
    for (int i = 0; i < letters; ++i)
        p.fillRect(x + i * 8, y + (i % 3 == 0 ? 0 : 2), 6, i % 3 == 0 ? 11 : 9, QColor(0x1E, 0x24, 0x32));
}

// A page: a heading strip, a dark table heading, striped rows with a line under each, three
// columns of words, and a column of three tinted icon buttons.
QImage drawnPage(const PageLook &look)
{
    QImage page(pageWidth, pageHeight, QImage::Format_ARGB32);
    page.fill(QColor(0xF3, 0xF4, 0xF8));
    QPainter p(&page);
    word(p, 16, 10, 14);
    const int top = 40;
    p.fillRect(0, top, pageWidth, headingHeight, QColor(0x1E, 0x29, 0x3B));
    for (int r = 0; r < rows; ++r) {
        const int y = top + headingHeight + r * rowHeight;
        p.fillRect(0, y, pageWidth, rowHeight, look.stripes && r % 2 == 1 ? QColor(0xF8, 0xFA, 0xFC) : QColor(Qt::white));
        if (look.lines)
            p.fillRect(0, y + rowHeight - 1, pageWidth, 1, QColor(0xF1, 0xF5, 0xF9));
        if (r == 0 && !look.firstRow)
            continue;
        for (int c = 0; c < 3; ++c) {
            if (c == look.blankColumn)
                continue;
            word(p, columnLefts[c] + (r == look.shiftedWordRow && c == 1 ? 1 : 0), y + 14, 6 + (r + c) % 7);
        }
        if (look.icons) {
            for (int i = 0; i < 3; ++i) {
                const QRect box(columnLefts[3] + i * 32, y + 7, 26, 26);
                p.fillRect(box, QColor(0xEE, 0xEA, 0xFF));
                p.fillRect(box.adjusted(6, 6, -6, -6), QColor(0x67, 0x4A, 0xFF));
            }
        }
    }
    return page;
}

} // namespace

class SamePictureTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void judgesDrawnPages_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<bool>("same");
        QTest::newRow("the same page") << 0 << true;
        QTest::newRow("a word a pixel apart") << 1 << true;
        QTest::newRow("a column without its texts") << 2 << false;
        QTest::newRow("a blank first row") << 3 << false;
        QTest::newRow("no icons") << 4 << false;
        QTest::newRow("no row stripes") << 5 << false;
        QTest::newRow("no lines under the rows") << 6 << false;
    }
    void judgesDrawnPages()
    {
        QFETCH(int, variant);
        QFETCH(bool, same);
        PageLook look;
        switch (variant) {
        case 1: look.shiftedWordRow = 3; break;
        case 2: look.blankColumn = 2; break;
        case 3: look.firstRow = false; break;
        case 4: look.icons = false; break;
        case 5: look.stripes = false; break;
        case 6: look.lines = false; break;
        default: break;
        }
        const QImage client = drawnPage(PageLook{}), plain = drawnPage(look);
        const Bench::PictureDifference found = Bench::differenceOf(client, plain);
        QVERIFY2(found.same() == same,
                 qPrintable(QStringLiteral("whole %1 %, worst row band %2 % at y %3, worst column band %4 % at x %5")
                                .arg(100 * found.whole)
                                .arg(100 * found.worstRowBand)
                                .arg(found.worstRowBandTop)
                                .arg(100 * found.worstColumnBand)
                                .arg(found.worstColumnBandLeft)));
    }

    void picturesOfTwoSizesDiffer()
    {
        const QImage one = drawnPage(PageLook{});
        QVERIFY(!Bench::differenceOf(one, one.copy(0, 0, pageWidth - 1, pageHeight)).same());
        QVERIFY(!Bench::differenceOf(QImage(), QImage()).same());
    }
};

QTEST_MAIN(SamePictureTest)
#include "tst_samepicture.moc"
