#pragma once
#include "models/PatientItem.h"

#include <QFrame>
#include <functional>

class QLabel;
class QToolButton;

// One patient in the cards view: name, display id, age and gender, the visits pill, the
// view, edit and delete buttons, and the phone and address under a rule.
class PatientCard : public QFrame {
    Q_OBJECT
public:
    using Handler = std::function<void(const QString &key, const PatientItem &patient)>;

    PatientCard(Handler handler, QWidget *parent = nullptr);
    void setPatient(const PatientItem &patient);

private:
    Handler m_handler;
    PatientItem m_patient;
    QLabel *m_name;
    QLabel *m_line;
    QLabel *m_visits;
    QLabel *m_phone;
    QLabel *m_address;
    QList<QToolButton *> m_actions;
};
