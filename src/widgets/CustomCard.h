#pragma once
#include <QColor>
#include <QMargins>
#include <QPen>
#include <QPixmap>
#include "widgets/TappableSurface.h"

#include <functional>
#include <optional>

class QPainter;
class QVBoxLayout;

// The white rounded card that frames most blocks of content. With a tap action it becomes
// a button (pointer, focus, Enter/Space, ripple); without one it ignores taps.
class CustomCard : public TappableSurface {
    Q_OBJECT
public:
    static constexpr int radius = 22;
    static constexpr qreal defaultBorderWidth = 1.2;

    explicit CustomCard(QWidget *child = nullptr, QMargins padding = QMargins(16, 16, 16, 16), QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    // Replaces the content; the previous content is deleted.
    void setChild(QWidget *child);
    void setPadding(QMargins padding);
    QMargins padding() const { return m_padding; }
    // Outer spacing, outside the box.
    void setCardMargin(QMargins margin);
    void setColor(std::optional<QColor> color);
    // Replaces the default light grey border.
    void setBorder(std::optional<QPen> border);
    QPen effectiveBorder() const;
    void setOnTap(std::function<void()> onTap);

    // The card's box: the widget less its outer margin.
    QRectF boxRect() const;

    // The shadow under `box` in a widget of `size`, drawn once per size and scale.
    static QPixmap shadowPixmap(const QSize &size, const QRectF &box, qreal dpr);
    // Paints that shadow at (0, 0); a large card's from the picture of a small one.
    static void drawShadow(QPainter &painter, const QSize &size, const QRectF &box, qreal dpr);

protected:
    QRectF tapArea() const override { return boxRect(); }
    void onTapped() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void relayout();

    QWidget *m_child = nullptr;
    QVBoxLayout *m_layout;
    QMargins m_padding;
    QMargins m_margin;
    std::optional<QColor> m_color;
    std::optional<QPen> m_border;
    std::function<void()> m_onTap;
};
