#pragma once
#include "models/PatientItem.h"

#include <QFrame>
#include <QPersistentModelIndex>

class QLabel;
class QToolButton;
class RowActions;

// One patient in the cards view: name, display id, age and gender, the visits pill, the
// view, edit and delete buttons, and the phone and address under a rule. The buttons are
// the row actions whose ids are the card's Button values, acting on the card's row.
class PatientCard : public QFrame {
    Q_OBJECT
public:
    enum Button { view, edit, remove };

    PatientCard(const RowActions &actions, QWidget *parent = nullptr);
    // The patient and its row of the list (the buttons act on that row).
    void setPatient(const PatientItem &patient, const QModelIndex &row);

private:
    const RowActions &m_rowActions;
    QPersistentModelIndex m_row;
    QLabel *m_name;
    QLabel *m_line;
    QLabel *m_visits;
    QLabel *m_phone;
    QLabel *m_address;
    QList<QToolButton *> m_actions;
};
