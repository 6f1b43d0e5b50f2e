#pragma once
#include <QColor>
#include <QMargins>
#include <QPen>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;
class RippleEffect;

// The white rounded card that frames most blocks of content. With a tap action it becomes
// a button (pointer, focus, Enter/Space, ripple); without one it ignores taps.
class CustomCard : public QWidget {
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
    bool isTappable() const { return bool(m_onTap); }

    // The card's box: the widget less its outer margin.
    QRectF boxRect() const;

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void relayout();
    void activate();

    QWidget *m_child = nullptr;
    QVBoxLayout *m_layout;
    QMargins m_padding;
    QMargins m_margin;
    std::optional<QColor> m_color;
    std::optional<QPen> m_border;
    std::function<void()> m_onTap;
    RippleEffect *m_ripple;
    bool m_pressed = false;
};
