#pragma once
#include <QColor>
#include <QLabel>

// An icon centred on a tinted rounded square (the coloured boxes of cards, tiles and
// dialog headers). It paints its own ground, so no style sheet is set per widget and the
// application's sheet still styles everything around it.
class IconTile : public QLabel {
    Q_OBJECT
public:
    IconTile(const QString &icon, const QColor &iconColor, const QColor &ground, int side, int iconSize, int radius,
             QWidget *parent = nullptr);

    void setIcon(const QString &icon, const QColor &iconColor, int iconSize);
    void setGround(const QColor &ground);
    QColor ground() const { return m_ground; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_ground;
    int m_radius;
};
