#pragma once
#include "widgets/CustomCard.h"

#include <QPersistentModelIndex>
#include <QStringList>

class ChipFlow;
class ElidedLabel;
class QVBoxLayout;
class QLabel;
class QPushButton;
class RowActions;
class StatusPill;

// One recent booking as a card: number, statuses, patient, amount, time, the sample chips
// and the row's actions. Filled from a row of RecentBookingsTableModel; a tap on the card
// runs the row's first action.
class RecentBookingCard : public CustomCard {
    Q_OBJECT
public:
    RecentBookingCard(const RowActions &actions, QWidget *parent = nullptr);

    void setRow(const QModelIndex &row);
    QModelIndex row() const { return m_row; }

private:
    QPersistentModelIndex m_row;
    QLabel *m_number;
    StatusPill *m_payment;
    StatusPill *m_report;
    ElidedLabel *m_name;
    ElidedLabel *m_detail;
    QLabel *m_amount;
    QLabel *m_time;
    QVBoxLayout *m_chipColumn;
    ChipFlow *m_chips = nullptr;
    QStringList m_chipTexts;
    QList<QPushButton *> m_buttons;
    const RowActions &m_actions;
};
