/*
 * Paints a filled or outlined button with a shadow, a ripple, a focus ring and a loading state in
 * which a spinner takes the icon's place. Setters that change the look store their value and call
 * refresh(), which brings the shadow and the spinner into line and asks for a repaint. placement()
 * is the one source of the layout, used by both refresh() and paintEvent(), so spinner, icon and
 * words agree on their places.
 */
#include "widgets/CustomButton.h"

#include "config/AppTheme.h"
#include "widgets/BusySpinner.h"
#include "widgets/DropShadow.h"
#include "widgets/RippleEffect.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

CustomButton::CustomButton(const QString &text, QWidget *parent)
    : QAbstractButton(parent),
      m_spinner(new BusySpinner(24, 2.5, AppTheme::onAccent, this)),
      m_ripple(new RippleEffect(this))
{
    // The accessible name is the label itself (the button's text), kept in step by Qt.
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFont(AppTheme::font(16, QFont::DemiBold));
    m_spinner->hide();
    connect(this, &QAbstractButton::toggled, this, [this] { update(); });
    setButtonWidth(std::nullopt);
    setButtonHeight(defaultHeight);
    refresh();
}

void CustomButton::setLoading(bool loading)
{
    // A repeated setLoading(true) must stop here: it would save the disabled state as the one to
    // return to, and the button would stay disabled after loading.
    if (loading == m_loading)
        return;
    // Set before setEnabled(), which leads through changeEvent() to refresh(); that reads
    // m_loading to decide whether the shadow stays visible.
    m_loading = loading;
    // Disabling is what keeps every route to a tap closed (mouse, keys, accessibility
    // actions); the paint keeps the enabled look while loading.
    if (loading) {
        m_enabledBeforeLoading = isEnabled();
        setEnabled(false);
    } else {
        setEnabled(m_enabledBeforeLoading);
    }
    setAccessibleDescription(loading ? (m_busyText.isEmpty() ? tr("Working") : m_busyText) : QString());
    refresh();
}

void CustomButton::setBusyText(const QString &text)
{
    m_busyText = text;
    if (m_loading)
        setAccessibleDescription(m_busyText.isEmpty() ? tr("Working") : m_busyText);
    refresh();
}

// The busy text stands in only for painting. text() is left alone, so the accessible name and the
// size hint stay the same during loading.
QString CustomButton::shownText() const
{
    return m_loading && !m_busyText.isEmpty() ? m_busyText : text();
}

// Centres the spinner or icon and the words as one group, within 12 pixels of each side. A button
// 200 wide has 176 to fill, so a label of 100 without an icon starts at 12 + 38 = 50. Words too
// long for the room are elided. A lead wider than the room is left out, and without words the gap
// beside the lead is not counted.
CustomButton::Placement CustomButton::placement() const
{
    Placement p;
    const QRect area = rect().adjusted(12, 0, -12, 0);
    const QSize leadSize = m_loading ? m_spinner->size() : icon().isNull() ? QSize() : iconSize();
    const bool withLead = !leadSize.isEmpty() && area.width() >= leadSize.width();
    const int leadPart = withLead ? leadSize.width() + iconGap : 0;
    p.text = fontMetrics().elidedText(shownText(), Qt::ElideRight, std::max(0, area.width() - leadPart));
    const int labelWidth = p.text.isEmpty() ? 0 : fontMetrics().horizontalAdvance(p.text);
    const int groupWidth = (withLead ? (p.text.isEmpty() ? leadSize.width() : leadPart) : 0) + labelWidth;
    int x = area.left() + (area.width() - groupWidth) / 2;
    if (withLead) {
        p.lead = QRect(QPoint(x, (height() - leadSize.height()) / 2), leadSize);
        x += leadPart;
    }
    p.label = QRect(x, 0, labelWidth, height());
    return p;
}

void CustomButton::placeSpinner(const Placement &placement)
{
    const QPoint at = placement.lead.isEmpty() ? QPoint((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2)
                                               : placement.lead.topLeft();
    // paintEvent() comes here too, so the spinner is moved only when its place has changed.
    if (m_spinner->pos() != at)
        m_spinner->move(at);
}

void CustomButton::setOutlined(bool outlined)
{
    m_outlined = outlined;
    refresh();
}

void CustomButton::setButtonWidth(std::optional<int> width)
{
    m_width = width;
    if (width) {
        setFixedWidth(*width);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    } else {
        // setFixedWidth() sets both the minimum and the maximum, so both are released before the
        // button can stretch with its layout again.
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    updateGeometry();
}

void CustomButton::setButtonHeight(int height)
{
    m_height = height;
    setFixedHeight(height);
}

void CustomButton::setColor(std::optional<QColor> color)
{
    // Pages set their buttons' colours again on every change of their state: the same colour
    // repaints nothing (the shadow would repaint the parent around the button).
    if (color == m_color)
        return;
    m_color = std::move(color);
    refresh();
}

// An outlined button writes in its own colour on the surface; a filled one needs a colour that
// reads on the fill.
QColor CustomButton::labelColor() const
{
    if (m_outlined)
        return m_color.value_or(AppTheme::primary);
    return m_color ? AppTheme::labelOnFill(*m_color) : AppTheme::onAccent;
}

QColor CustomButton::shadowColor() const
{
    QColor c = m_color.value_or(AppTheme::primary);
    c.setAlphaF(0.30f);
    return c;
}

// Measures text() and the icon, not the busy text or the spinner, so the hint does not change as
// loading starts and ends; a longer busy text is elided instead. A label of 100 without an icon
// asks for 148.
QSize CustomButton::sizeHint() const
{
    const int textWidth = fontMetrics().horizontalAdvance(text());
    const int iconWidth = icon().isNull() ? 0 : iconSize().width() + iconGap;
    return QSize(m_width.value_or(textWidth + iconWidth + 48), m_height);
}

// Without a set width, the button may be squeezed down to a square, its label elided.
QSize CustomButton::minimumSizeHint() const { return QSize(m_width.value_or(m_height), m_height); }

void CustomButton::refresh()
{
    if (m_outlined) {
        if (m_shadow) {
            // The widget owns its effect, so m_shadow must be cleared along with it; the next
            // filled look then makes a new one.
            setGraphicsEffect(nullptr); // deletes the effect
            m_shadow = nullptr;
        }
    } else {
        if (!m_shadow) {
            m_shadow = new DropShadow(this);
            m_shadow->setOffset(QPointF(0, 6));
            m_shadow->setBlurRadius(16);
            setGraphicsEffect(m_shadow);
        }
        // A disabled button keeps its effect and only loses the colour, so enabling it again needs
        // no new effect.
        m_shadow->setColor(isEnabled() || m_loading ? shadowColor() : QColor(Qt::transparent));
        m_shadow->setCornerRadius(std::min<qreal>(radius, height() / 2.0));
    }
    m_spinner->setColor(labelColor());
    m_spinner->setVisible(m_loading);
    placeSpinner(placement());
    update();
}

void CustomButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool looksEnabled = isEnabled() || m_loading;
    if (!looksEnabled)
        painter.setOpacity(0.5);

    const qreal r = std::min<qreal>(radius, height() / 2.0);
    // The outline is 1.5 wide and lies half on each side of its path; moving the box in by 0.75
    // keeps the whole line inside the widget.
    QRectF box = QRectF(rect());
    if (m_outlined)
        box.adjust(0.75, 0.75, -0.75, -0.75);
    QPainterPath shape;
    shape.addRoundedRect(box, r, r);

    if (m_outlined) {
        painter.fillPath(shape, AppTheme::surface);
        painter.setPen(QPen(m_color.value_or(AppTheme::primary), 1.5));
        painter.drawPath(shape);
    } else if (m_color) {
        painter.fillPath(shape, *m_color);
    } else {
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        gradient.setColorAt(0, AppTheme::primaryLight);
        gradient.setColorAt(1, AppTheme::primaryDeep);
        painter.fillPath(shape, gradient);
    }

    QColor rippleColor = m_outlined ? labelColor() : AppTheme::onAccent;
    rippleColor.setAlphaF(m_outlined ? 0.12f : 0.22f);
    m_ripple->paint(painter, shape, rippleColor);

    if (hasFocus() && looksEnabled) {
        QPainterPath ring;
        // The ring's radius shrinks by the same 2.5 as its box, which keeps its corners concentric
        // with the button's.
        const QRectF inner = box.adjusted(2.5, 2.5, -2.5, -2.5);
        ring.addRoundedRect(inner, r - 2.5, r - 2.5);
        QColor ringColor = labelColor();
        ringColor.setAlphaF(0.85f);
        painter.setPen(QPen(ringColor, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(ring);
    }

    // The spinner, while loading, stands where the icon would, beside the words.
    const Placement p = placement();
    if (m_loading)
        placeSpinner(p);   // the label may have changed since the last placing
    else if (!p.lead.isEmpty())
        icon().paint(&painter, p.lead, Qt::AlignCenter, QIcon::Normal, isChecked() ? QIcon::On : QIcon::Off);
    painter.setPen(labelColor());
    painter.setFont(font());
    // Left-aligned, because placement() has already centred the group and cut the words to fit.
    painter.drawText(p.label, Qt::AlignLeft | Qt::AlignVCenter, p.text);
}

void CustomButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_ripple->press(event->position());
    QAbstractButton::mousePressEvent(event);
}

void CustomButton::mouseReleaseEvent(QMouseEvent *event)
{
    // The ripple is let go first: the base handler can emit clicked(), and a slot may delete this
    // button.
    m_ripple->release();
    QAbstractButton::mouseReleaseEvent(event);
}

void CustomButton::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter click at once, on the press. Auto-repeats are swallowed, so holding the key
    // clicks once, and the key does not travel on to the parent.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!event->isAutoRepeat())
            click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void CustomButton::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    // The shadow's corner radius and the spinner's place both depend on the button's size.
    refresh();
}

void CustomButton::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        refresh();
    // The size hint is measured with the font, so the layout has to ask for it again.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}
