/*
 * Shows one doctor as a fixed-width tappable card with a round avatar, two elided lines and a
 * rating chip. The constructor builds the child widgets and draws a placeholder avatar before it
 * asks for the photo. When an image arrives, it is kept in m_photo and paintAvatar() runs again,
 * choosing photo or placeholder by whether m_photo is null. The card's own ground, shadow, ripple
 * and border come from paintEvent(), beneath the children.
 */
#include "screens/home/SpecialistCard.h"

#include "config/AppTheme.h"
#include "widgets/AppStyle.h"
#include "services/ImageLoader.h"
#include "widgets/ElidedLabel.h"
#include "widgets/Icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr qreal ringWidth = 1.5;
constexpr qreal ringGap = 2;
// The ring's outer edge lies at avatarRadius + 2 + 1.5, so allowing 2 for the ring leaves half a
// pixel on each side for its antialiased edge. A wider ring or gap needs these literals raised
// too, or the ring is cut off.
constexpr int avatarSide = 2 * (SpecialistCard::avatarRadius + 2 + 2);   // circle, gap and ring
const QColor ringColor = AppTheme::avatarRing;
const QColor avatarGround = AppTheme::avatarGround;
const QColor starColor = AppTheme::star;
} // namespace

SpecialistCard::SpecialistCard(const DoctorModel &doctor, std::optional<double> rating, std::function<void()> onTap,
                               QWidget *parent)
    : TappableSurface(parent), m_doctor(doctor), m_onTap(std::move(onTap)), m_avatar(new QLabel(this)),
      m_name(new ElidedLabel(doctor.name, this)), m_specialization(new ElidedLabel(doctor.specialization, this)),
      m_rating(new QLabel(ratingText(rating), this))
{
    setObjectName(QStringLiteral("specialistCard"));
    setAccessibleName(doctor.specialization.isEmpty() ? doctor.name : doctor.name + QStringLiteral(", ") + doctor.specialization);
    setAccessibleDescription(QStringLiteral("Rating ") + ratingText(rating));
    setFixedWidth(cardWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setTappable(true);

    m_avatar->setObjectName(QStringLiteral("specialistAvatar"));
    m_avatar->setFixedSize(avatarSide, avatarSide);
    // The children are left out of mouse hit testing, so a press anywhere on them lands on the
    // card itself.
    m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_name->setObjectName(QStringLiteral("specialistName"));
    m_name->setFont(AppTheme::font(14, QFont::Bold));
    m_name->setColor(AppTheme::ink);
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_specialization->setObjectName(QStringLiteral("specialistSpecialization"));
    m_specialization->setFont(AppTheme::font(12, QFont::Medium));
    m_specialization->setColor(AppTheme::muted);
    m_specialization->setAlignment(Qt::AlignCenter);
    m_specialization->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *chip = new QWidget(this);
    chip->setObjectName(QStringLiteral("specialistRatingChip"));
    chip->setAttribute(Qt::WA_StyledBackground, true);
    // This also covers the star and the rating label inside the chip.
    chip->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *chipRow = new QHBoxLayout(chip);
    chipRow->setContentsMargins(7, 2, 8, 2);
    chipRow->setSpacing(3);
    auto *star = new QLabel(chip);
    star->setPixmap(Icons::pixmap(QStringLiteral("star_rate-fill"), starColor, 13, devicePixelRatioF()));
    star->setFixedSize(13, 13);
    chipRow->addWidget(star);
    m_rating->setObjectName(QStringLiteral("specialistRating"));
    AppStyle::setTextRole(m_rating, AppTheme::TextRole::body, 11.5, QFont::Bold);
    // The label was created under the card, before the chip existed, and moves into the chip here.
    m_rating->setParent(chip);
    chipRow->addWidget(m_rating);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 10, 8, 10);
    column->setSpacing(4);
    column->addStretch(1);
    column->addWidget(m_avatar, 0, Qt::AlignHCenter);
    column->addSpacing(4);
    column->addWidget(m_name);
    column->addWidget(m_specialization);
    column->addSpacing(4);
    column->addWidget(chip, 0, Qt::AlignHCenter);
    column->addStretch(1);

    // The placeholder is drawn first, so the avatar is never blank while a photo loads, and it
    // stays when the doctor has no image.
    paintAvatar();
    if (doctor.image && !doctor.image->isEmpty())
        loadPhoto(*doctor.image);
}

QString SpecialistCard::ratingText(std::optional<double> rating)
{
    // A missing rating, NaN and infinity all give "---"; otherwise one decimal is always shown, so
    // 4 reads "4.0" and 4.67 reads "4.7".
    if (!rating || !std::isfinite(*rating))
        return QStringLiteral("---");
    return QString::number(*rating, 'f', 1);
}

QSize SpecialistCard::sizeHint() const { return QSize(cardWidth, QWidget::sizeHint().height()); }

void SpecialistCard::loadPhoto(const QString &address)
{
    // The address is used exactly as stored; only one that names a web host is fetched.
    ImageLoader::instance().fetch(QUrl(address), this, [this](const QImage &image) {
        // A null image leaves the avatar as it was drawn before.
        if (image.isNull())
            return;
        m_photo = QPixmap::fromImage(image);
        paintAvatar();
    });
}

void SpecialistCard::paintAvatar()
{
    const qreal ratio = devicePixelRatioF();
    // The canvas is sized in device pixels but drawn on in logical ones: at a ratio of 2 it holds
    // twice the pixels each way, while the coordinates below stay the same.
    QPixmap canvas(QSize(avatarSide, avatarSide) * ratio);
    canvas.setDevicePixelRatio(ratio);
    // A new pixmap's contents are undefined, so the corners outside the circle must be cleared.
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre(avatarSide / 2.0, avatarSide / 2.0);

    painter.setPen(QPen(ringColor, ringWidth));
    painter.setBrush(Qt::NoBrush);
    // The pen straddles its path, so half its width is added to keep the full gap between the
    // circle and the ring's inner edge.
    const qreal ringRadius = avatarRadius + ringGap + ringWidth / 2;
    painter.drawEllipse(centre, ringRadius, ringRadius);

    QPainterPath circle;
    circle.addEllipse(centre, avatarRadius, avatarRadius);
    const QRectF box(centre.x() - avatarRadius, centre.y() - avatarRadius, 2 * avatarRadius, 2 * avatarRadius);
    if (!m_photo.isNull()) {
        painter.setClipPath(circle);
        // The photo is scaled until it covers the box, then its middle is cut out, so it is never
        // stretched. For a box of 60 at ratio 1, a 300 by 200 photo becomes 90 by 60 and the
        // source spans x from 15 to 75.
        const QPixmap scaled = m_photo.scaled(box.size().toSize() * ratio, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        QRectF source(QPointF(0, 0), box.size() * ratio);
        source.moveCenter(QPointF(scaled.width() / 2.0, scaled.height() / 2.0));
        painter.drawPixmap(box, scaled, source);
    } else {
        painter.fillPath(circle, avatarGround);
        const int iconSide = 26;
        painter.drawPixmap(QRectF(centre.x() - iconSide / 2.0, centre.y() - iconSide / 2.0, iconSide, iconSide),
                           Icons::pixmap(QStringLiteral("person"), AppTheme::primary, iconSide, ratio), QRectF());
    }
    // Painting must end before the pixmap is handed to the label.
    painter.end();
    m_avatar->setPixmap(canvas);
    m_avatar->setAccessibleName(m_photo.isNull() ? QStringLiteral("No photo") : QStringLiteral("Photo"));
}

void SpecialistCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The margins leave room for what is drawn outside the box: the shadow below and at the sides,
    // and the outer half of the border, which is 1 pixel when focused.
    const QRectF box = QRectF(rect()).adjusted(1.5, 1, -1.5, -4);
    // A faint shadow (blur 12) under the card.
    for (int i = 1; i <= 3; ++i) {
        // Each pass is wider and fainter (0.03, 0.015, 0.01), and they overlap near the card, so
        // the shadow fades outwards.
        QColor shade = AppTheme::shadow;
        shade.setAlphaF(0.03 / i);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.drawRoundedRect(box.translated(0, 2).adjusted(-i / 2.0, 0, i / 2.0, i), radius, radius);
    }
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    painter.fillPath(shape, AppTheme::surface);
    QColor ripple = AppTheme::primary;
    ripple.setAlphaF(0.10f);
    // The ripple goes over the ground but under the border, so the outline stays crisp during a
    // tap.
    paintRipple(painter, shape, ripple);
    const bool focused = showsFocusRing();
    painter.setPen(QPen(focused ? AppTheme::primary : AppTheme::cardBorder, focused ? 2.0 : 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

void SpecialistCard::onTapped()
{
    // The action may take this card away; it runs from a copy.
    if (auto action = m_onTap)
        action();
}
