#pragma once
#include "models/ReportSheet.h"

#include <QFrame>
#include <QList>
#include <QPixmap>
#include <optional>

class QLabel;
class QTableView;
class ReportResultsTableModel;

// The report as the printed document reads: the laboratory's letterhead (or the blank
// space left for pre-printed paper), the patient's particulars, the results under their
// profile or department headings, the signatures and the footer. It is told the
// letterhead and the rows apart, and leaves alone what did not change, so a reload that
// brings the same report costs no layout and no repaint.
class ReportSheetWidget : public QFrame {
    Q_OBJECT
public:
    explicit ReportSheetWidget(QWidget *parent = nullptr);

    // `complete`: the format with the laboratory's header and footer.
    void showLetterhead(const ReportSheet::Letterhead &letterhead, bool complete);
    void showRows(const QList<ReportSheet::ResultGroup> &groups, bool hasResults);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void build();
    QWidget *buildDrawnLetterhead();
    QWidget *buildSignatureRow();
    // Places the letterhead last asked for (again when the header image failed to load).
    void place();
    void showImage(QLabel *label, const std::optional<QString> &reference, int height, bool fullWidth);
    // The rounded white page in nine parts, drawn once per scale: the sheet is as tall as
    // its rows, and filling its whole rounded outline on each paint cost more than its text.
    const QPixmap &pageParts(qreal scale);

    std::optional<ReportSheet::Letterhead> m_letterhead;
    bool m_complete = true;
    bool m_headerImageFailed = false;
    QPixmap m_pageParts;

    QLabel *m_headerImage = nullptr;
    QWidget *m_drawnLetterhead = nullptr;
    QFrame *m_letterheadRule = nullptr;
    QFrame *m_placeholder = nullptr;
    QLabel *m_logo = nullptr;
    QLabel *m_logoPlaceholder = nullptr;
    QLabel *m_labName = nullptr;
    QLabel *m_tagline = nullptr;
    QLabel *m_address = nullptr;
    QLabel *m_labPhone = nullptr;
    QList<QLabel *> m_demographicValues;
    ReportResultsTableModel *m_resultsModel = nullptr;
    QTableView *m_results = nullptr;
    QLabel *m_noResults = nullptr;
    QWidget *m_signatureRow = nullptr;
    QLabel *m_technicianSignature = nullptr;
    QLabel *m_verifiedTag = nullptr;
    QLabel *m_technicianName = nullptr;
    QLabel *m_stamp = nullptr;
    QLabel *m_signedTag = nullptr;
    QLabel *m_pathologistName = nullptr;
    QLabel *m_footerText = nullptr;
    QLabel *m_footerImage = nullptr;
};
