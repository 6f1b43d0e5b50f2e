#pragma once
#include "models/DoctorModel.h"

#include <QFrame>
#include <functional>

class DoctorAvatar;
class QLabel;
class QPushButton;
class QToolButton;

// One doctor in the cards view: photo, name, specialization and clinic, phone, the
// commission badge, what is unpaid and settled, "Pay Due" while something is owed, and
// the view, edit and delete buttons. A click or Enter anywhere else opens the profile.
class DoctorCard : public QFrame {
    Q_OBJECT
public:
    using Handler = std::function<void(const QString &key, const DoctorModel &doctor)>;

    DoctorCard(Handler handler, QWidget *parent = nullptr);
    void setDoctor(const DoctorModel &doctor);
    const DoctorModel &doctor() const { return m_doctor; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Handler m_handler;
    DoctorModel m_doctor;
    DoctorAvatar *m_avatar;
    QLabel *m_name;
    QLabel *m_place;
    QLabel *m_phone;
    QLabel *m_badge;
    QLabel *m_unpaid;
    QLabel *m_settled;
    QPushButton *m_payDue;
    QList<QToolButton *> m_actions;
};
