#pragma once
#include "widgets/TappableSurface.h"

#include <QColor>

class ElidedLabel;
class QLabel;

// The tile of one test category in the patient-facing test grid: a pastel icon box above
// the category's name. The whole tile is one button.
class TestCategoryCard : public TappableSurface {
    Q_OBJECT
public:
    // icon: a name of the icon set.
    TestCategoryCard(const QString &name, const QString &icon, const QColor &color, QWidget *parent = nullptr);

    QString name() const { return m_name; }
    QColor color() const { return m_color; }
    QColor iconColor() const { return _getDarkerTone(m_color); }

    // The icon colour of a tile: lightness 0.35 lower (not below 0), saturation 0.7, the
    // same hue and opacity.
    static QColor _getDarkerTone(const QColor &color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    QColor m_color;
    QLabel *m_iconBox;
    ElidedLabel *m_label;
};
