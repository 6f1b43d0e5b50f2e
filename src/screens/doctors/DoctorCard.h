#pragma once
#include "models/DoctorModel.h"

#include <QFrame>
#include <QPersistentModelIndex>

class DoctorAvatar;
class QLabel;
class QPushButton;
class QToolButton;
class RowActions;

// One doctor in the cards view: photo, name, specialization and clinic, phone, the
// commission badge, what is unpaid and settled, "Pay Due" while something is owed, and
// the view, edit and delete buttons. A click or Enter anywhere else opens the profile. The
// buttons are the row actions whose ids are the card's Button values, acting on the card's
// row and enabled as it allows.
class DoctorCard : public QFrame {
    Q_OBJECT
public:
    enum Button { view, pay, edit, remove };

    DoctorCard(const RowActions &actions, QWidget *parent = nullptr);
    // The doctor and its row of the list (the buttons act on that row).
    void setDoctor(const DoctorModel &doctor, const QModelIndex &row);
    const DoctorModel &doctor() const { return m_doctor; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    const RowActions &m_rowActions;
    QPersistentModelIndex m_row;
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
