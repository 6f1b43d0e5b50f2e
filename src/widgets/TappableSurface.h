#pragma once
#include <QVariantAnimation>
#include <QWidget>

class QPainterPath;
class RippleEffect;

// A surface that is one button as a whole: cards and tiles. While tappable it shows the
// pointing hand, takes the keyboard focus, answers a press with a ripple, and taps on a
// click inside its tap area or on Enter, Return or Space; assistive technology sees it as
// a button under its accessible name, whose press action taps it. While not tappable it
// takes none of that and lets presses through to what lies beneath.
//
// Subclasses paint the surface themselves: the ripple with paintRipple() inside their
// shape, their own focus ring while showsFocusRing(), and, where they ask for it, the
// hover-or-focus highlight() that eases in and out.
class TappableSurface : public QWidget {
    Q_OBJECT
public:
    explicit TappableSurface(QWidget *parent = nullptr);

    bool isTappable() const { return m_tappable; }
    void setTappable(bool tappable);
    bool isPressed() const { return m_pressed; }
    // True while the keyboard is on a tappable surface.
    bool showsFocusRing() const { return m_tappable && hasFocus(); }

    // Eases highlight() towards 1 while the pointer is over the surface or it has the
    // focus, back to 0 when neither. Off by default.
    void setHoverHighlight(bool on);
    qreal highlight() const { return m_highlightLevel; }

    static constexpr int highlightMs = 200;

public Q_SLOTS:
    // Taps the surface as a click would; nothing while it is not tappable.
    void tap();

Q_SIGNALS:
    void tapped();

protected:
    // Where a press counts; the whole widget unless a subclass keeps an outer margin.
    virtual QRectF tapArea() const { return QRectF(rect()); }
    // What a tap does beyond tapped(), run after the signal's receivers unless one of them
    // took the surface away. It may delete the surface.
    virtual void onTapped() {}

    void paintRipple(QPainter &painter, const QPainterPath &shape, const QColor &color) const;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void animateHighlight(bool on);

    RippleEffect *m_ripple;
    QVariantAnimation m_highlight;
    qreal m_highlightLevel = 0;
    bool m_hoverHighlight = false;
    bool m_tappable = false;
    bool m_pressed = false;
};
