#pragma once
#include <QColor>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPen>
#include <QString>
#include <QTextItem>
#include <QWidget>

#include <climits>
#include <memory>

// The words a widget draws (with its children), each with the colour of the pen it was
// drawn in: the widget painted onto a device that keeps its words rather than pixels, so a
// test reads what colour each word takes whatever the page's layout.
struct DrawnWord {
    QString text;
    QColor colour;
};

class WordRecorder : public QPaintDevice {
public:
    explicit WordRecorder(QSize size) : m_size(size), m_engine(std::make_unique<Engine>(m_words)) {}

    QPaintEngine *paintEngine() const override { return m_engine.get(); }
    const QList<DrawnWord> &words() const { return m_words; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return m_size.width() * 254 / 960;
        case PdmHeightMM: return m_size.height() * 254 / 960;
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    // Keeps each text item with the pen it is drawn in; draws nothing else.
    class Engine : public QPaintEngine {
    public:
        explicit Engine(QList<DrawnWord> &words) : QPaintEngine(QPaintEngine::AllFeatures), m_words(words) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &state) override
        {
            if (state.state() & QPaintEngine::DirtyPen)
                m_pen = state.pen();
        }
        void drawTextItem(const QPointF &, const QTextItem &item) override
        {
            if (!item.text().trimmed().isEmpty())
                m_words.append({item.text(), m_pen.color()});
        }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
        void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
        void drawRects(const QRectF *, int) override {}
        void drawRects(const QRect *, int) override {}
        void drawLines(const QLineF *, int) override {}
        void drawLines(const QLine *, int) override {}
        void drawEllipse(const QRectF &) override {}
        void drawEllipse(const QRect &) override {}
        void drawPoints(const QPointF *, int) override {}
        void drawPoints(const QPoint *, int) override {}
        Type type() const override { return QPaintEngine::User; }

    private:
        QList<DrawnWord> &m_words;
        QPen m_pen;
    };

    QSize m_size;
    QList<DrawnWord> m_words;
    std::unique_ptr<Engine> m_engine;
};

// The words `widget` and its children draw, as drawn now at the widget's size.
inline QList<DrawnWord> drawnWords(QWidget *widget)
{
    WordRecorder recorder(widget->size());
    widget->render(&recorder);
    return recorder.words();
}
