#pragma once
#include "models/DoctorModel.h"
#include "widgets/TappableSurface.h"

#include <QPixmap>
#include <functional>
#include <optional>

class ElidedLabel;
class QLabel;

// The home portal's card of one doctor: the photo (or a person icon), the name, the
// specialization and the rating. The whole card is one button that runs `onTap`.
class SpecialistCard : public TappableSurface {
    Q_OBJECT
public:
    static constexpr int cardWidth = 140;
    static constexpr int radius = 22;
    static constexpr int avatarRadius = 24;

    // `rating` is none when the server gave the doctor no rating; the chip then shows "---".
    SpecialistCard(const DoctorModel &doctor, std::optional<double> rating, std::function<void()> onTap,
                   QWidget *parent = nullptr);

    const DoctorModel &doctor() const { return m_doctor; }
    // The rating with exactly one decimal (4.9 reads "4.9", 5 reads "5.0"), "---" when unknown.
    static QString ratingText(std::optional<double> rating);
    // True once the doctor's photo has arrived and replaced the person icon.
    bool showsPhoto() const { return !m_photo.isNull(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void onTapped() override;

private:
    void loadPhoto(const QString &address);
    void paintAvatar();

    DoctorModel m_doctor;
    std::function<void()> m_onTap;
    QLabel *m_avatar;
    ElidedLabel *m_name;
    ElidedLabel *m_specialization;
    QLabel *m_rating;
    QPixmap m_photo;
};
