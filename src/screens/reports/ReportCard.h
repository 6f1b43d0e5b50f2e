#pragma once
#include "models/ReportModel.h"
#include "widgets/CustomCard.h"

class ReportsListScreen;
class QVBoxLayout;

// One report of the cards view: booking tag and date, the two pills, the patient with the
// referring doctor, sample tags, the test pills and the report's buttons.
class ReportCard : public CustomCard {
    Q_OBJECT
public:
    ReportCard(ReportsListScreen &screen, QWidget *parent = nullptr);
    void setReport(const ReportModel &report);
    const ReportModel &report() const { return m_report; }

private:
    void rebuild();

    ReportsListScreen &m_screen;
    ReportModel m_report;
    QWidget *m_body;
    QVBoxLayout *m_column;
};
