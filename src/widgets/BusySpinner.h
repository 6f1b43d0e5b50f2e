#pragma once
#include "config/AppTheme.h"

#include <QColor>
#include <QTimer>
#include <QWidget>

// A turning arc that says "working". It turns only while it is visible.
class BusySpinner : public QWidget {
    Q_OBJECT
public:
    explicit BusySpinner(int diameter = 24, qreal strokeWidth = 2.5, QColor color = AppTheme::onAccent, QWidget *parent = nullptr);

    void setColor(const QColor &color);
    QColor color() const { return m_color; }
    void setStrokeWidth(qreal width);
    void setDiameter(int diameter);

    QSize sizeHint() const override { return QSize(m_diameter, m_diameter); }

    // Draws one frame of the arc into rect; shared by widgets that paint their own spinner.
    static void paintArc(QPainter &painter, const QRectF &rect, qreal strokeWidth, const QColor &color, int angle);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_diameter;
    qreal m_stroke;
    QColor m_color;
    int m_angle = 0;
    QTimer m_timer;
};
