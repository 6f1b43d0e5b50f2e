#pragma once
#include "models/DoctorModel.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class ElidedLabel;
class QLabel;
class QNetworkReply;
class RippleEffect;

// The home portal's card of one doctor: the photo (or a person icon), the name, the
// specialization and the rating. The whole card is one button that runs `onTap`.
class SpecialistCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int cardWidth = 140;
    static constexpr int radius = 22;
    static constexpr int avatarRadius = 24;

    // `rating` is none when the server gave the doctor no rating; the chip then shows "---".
    SpecialistCard(const DoctorModel &doctor, std::optional<double> rating, std::function<void()> onTap,
                   QWidget *parent = nullptr);
    ~SpecialistCard() override;

    const DoctorModel &doctor() const { return m_doctor; }
    // The rating with exactly one decimal (4.9 reads "4.9", 5 reads "5.0"), "---" when unknown.
    static QString ratingText(std::optional<double> rating);
    // True once the doctor's photo has arrived and replaced the person icon.
    bool showsPhoto() const { return !m_photo.isNull(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void loadPhoto(const QString &address);
    void paintAvatar();
    void activate();

    DoctorModel m_doctor;
    std::function<void()> m_onTap;
    QLabel *m_avatar;
    ElidedLabel *m_name;
    ElidedLabel *m_specialization;
    QLabel *m_rating;
    RippleEffect *m_ripple;
    QPixmap m_photo;
    QPointer<QNetworkReply> m_reply;
    bool m_pressed = false;
};
