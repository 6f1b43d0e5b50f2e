#include "widgets/TestCategoryCard.h"

#include "config/AppTheme.h"
#include "widgets/ElidedLabel.h"
#include "widgets/Icons.h"
#include "widgets/RippleEffect.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr int tileRadius = 22;
constexpr int boxSide = 52;
constexpr int iconSize = 26;
} // namespace

TestCategoryCard::TestCategoryCard(const QString &name, const QString &icon, const QColor &color, QWidget *parent)
    : QWidget(parent), m_name(name), m_color(color), m_iconBox(new QLabel(this)), m_label(new ElidedLabel(name, this)),
      m_ripple(new RippleEffect(this))
{
    setObjectName(QStringLiteral("categoryTile"));
    setAccessibleName(name);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    m_iconBox->setFixedSize(boxSide, boxSide);
    m_iconBox->setAlignment(Qt::AlignCenter);
    m_iconBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_iconBox->setStyleSheet(QStringLiteral("background-color: %1; border-radius: 16px;").arg(color.name(QColor::HexArgb)));
    m_iconBox->setPixmap(Icons::pixmap(icon, _getDarkerTone(color), iconSize, devicePixelRatioF()));

    m_label->setFont(AppTheme::font(13.5, QFont::DemiBold));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setColor(AppTheme::ink);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 16, 14, 16);
    layout->setSpacing(12);
    layout->addStretch(1);
    layout->addWidget(m_iconBox, 0, Qt::AlignHCenter);
    layout->addWidget(m_label);
    layout->addStretch(1);

    m_highlight.setDuration(200);
    connect(&m_highlight, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_highlightLevel = v.toReal();
        update();
    });
}

QColor TestCategoryCard::_getDarkerTone(const QColor &color)
{
    const QColor hsl = color.toHsl();
    // An achromatic colour has no hue in Qt's model; read it as hue 0.
    const float hue = std::max(0.0f, hsl.hslHueF());
    const float lightness = std::clamp(hsl.lightnessF() - 0.35f, 0.0f, 1.0f);
    QColor result = QColor::fromHslF(hue, 0.7f, lightness, hsl.alphaF());
    return result.toRgb();
}

QSize TestCategoryCard::sizeHint() const
{
    const int height = 16 + boxSide + 12 + m_label->sizeHint().height() + 16;
    return QSize(std::max(120, m_label->sizeHint().width() + 28), height);
}

void TestCategoryCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1.5, 1, -1.5, -4);

    // Shadow (blur 12), a little stronger while the tile is pointed at or focused.
    for (int i = 1; i <= 3; ++i) {
        QColor shade(15, 23, 42);
        shade.setAlphaF((0.025 + 0.035 * m_highlightLevel) / i);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.drawRoundedRect(box.translated(0, 2 + m_highlightLevel).adjusted(-i / 2.0, 0, i / 2.0, i), tileRadius, tileRadius);
    }

    QPainterPath shape;
    shape.addRoundedRect(box, tileRadius, tileRadius);
    painter.fillPath(shape, AppTheme::surface);
    QColor ripple = iconColor();
    ripple.setAlphaF(0.10f);
    m_ripple->paint(painter, shape, ripple);

    QColor border = AppTheme::cardBorder;
    const QColor accent = iconColor();
    border = QColor::fromRgbF(border.redF() + (accent.redF() - border.redF()) * m_highlightLevel * 0.5f,
                              border.greenF() + (accent.greenF() - border.greenF()) * m_highlightLevel * 0.5f,
                              border.blueF() + (accent.blueF() - border.blueF()) * m_highlightLevel * 0.5f);
    painter.setPen(QPen(border, hasFocus() ? 2.0 : 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

void TestCategoryCard::animateHighlight(bool on)
{
    m_highlight.stop();
    m_highlight.setStartValue(m_highlightLevel);
    m_highlight.setEndValue(on ? 1.0 : 0.0);
    m_highlight.start();
}

void TestCategoryCard::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    animateHighlight(true);
}

void TestCategoryCard::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (!hasFocus())
        animateHighlight(false);
}

void TestCategoryCard::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    animateHighlight(true);
}

void TestCategoryCard::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    if (!underMouse())
        animateHighlight(false);
}

void TestCategoryCard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_ripple->press(event->position());
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TestCategoryCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressed && event->button() == Qt::LeftButton) {
        m_pressed = false;
        m_ripple->release();
        if (rect().contains(event->position().toPoint()))
            Q_EMIT tapped();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void TestCategoryCard::keyPressEvent(QKeyEvent *event)
{
    if (!event->isAutoRepeat()
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        Q_EMIT tapped();
        return;
    }
    QWidget::keyPressEvent(event);
}
