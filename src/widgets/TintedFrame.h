#pragma once
#include <QColor>
#include <QFrame>

// A rounded panel on a ground of its own colour (one tint per card of a row), painted by
// the panel itself so no per-widget style sheet is needed.
class TintedFrame : public QFrame {
    Q_OBJECT
public:
    TintedFrame(const QColor &ground, int radius, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_ground;
    int m_radius;
};
