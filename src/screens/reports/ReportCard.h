#pragma once
#include "models/ReportModel.h"
#include "widgets/CustomCard.h"

#include <QList>
#include <QPersistentModelIndex>
#include <functional>

class ChipFlow;
class QLabel;
class QPushButton;
class QVBoxLayout;
class RowActions;
class StatusPill;

// One report of the cards view: booking tag and date, the two pills, the patient with the
// referring doctor, sample tags, the test pills and the report's buttons. Made once and
// filled again with each reload (setReport), so the cards, their focus and their scroll
// stay; only the sample and test tags are laid out afresh, and only when they changed. The
// buttons are the row actions whose ids are the card's Button values, in that order, each
// shown only where the report allows it.
class ReportCard : public CustomCard {
    Q_OBJECT
public:
    enum Button { results, payment, approve, view, print, invoice, whatsapp, email };

    // Opens the tests of one test pill (the whole group, under its title).
    using TestsOpener = std::function<void(const ReportModel &report, const QList<TestModel> &tests, const QString &title)>;

    ReportCard(const RowActions &actions, TestsOpener openTests, QWidget *parent = nullptr);
    // The report and its row of the list (the buttons act on that row).
    void setReport(const ReportModel &report, const QModelIndex &row);
    const ReportModel &report() const { return m_report; }

private:
    void fillTags(const ReportModel &report);

    const RowActions &m_actions;
    TestsOpener m_openTests;
    ReportModel m_report;
    QPersistentModelIndex m_row;
    bool m_filled = false;
    QLabel *m_tag;
    QLabel *m_date;
    StatusPill *m_payment;
    StatusPill *m_status;
    QLabel *m_avatar;
    QLabel *m_name;
    QLabel *m_phone;
    QLabel *m_doctor;
    QVBoxLayout *m_tags;
    ChipFlow *m_buttonFlow;
    QList<QPushButton *> m_buttons;
    QList<Button> m_shown;   // which button each of m_buttons is
};
