#pragma once
#include "models/ReportModel.h"
#include "models/ResultEntryModel.h"
#include "widgets/FormSheet.h"

#include <QList>
#include <QMap>
#include <functional>

class CustomButton;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QVBoxLayout;

// Where the result value of every test booked for a report is typed and stored in one
// request. Built for a day of typing: Tab and Enter move from one value to the next, a
// failed save keeps everything typed, and an untouched value is sent back as the server
// holds it, so saving never wipes a stored result (and when what the server holds cannot
// be read, or is a stored copy, nothing is saved).
class ResultEntrySheet : public FormSheet {
    Q_OBJECT
public:
    ResultEntrySheet(ReportModel report, std::function<void()> onSaved, QWidget *parent = nullptr);

    // Opens the sheet over the window of `context`; it loads at once.
    static ResultEntrySheet *open(QWidget *context, const ReportModel &report, std::function<void()> onSaved);

    // "Booking #BK-… - Patient".
    static QString subtitleFor(const ReportModel &report);
    // "Range: 13 - 17 (g/dL)"; a test without unit keeps the blank after the range.
    static QString rangeLine(const ResultEntryRow &row);
    // The notice when the stored results could not be read; nothing is saved then.
    static QString unreadableResultsText();

    bool isLoading() const { return m_loading; }
    const QList<ResultEntryRow> &rows() const { return m_rows; }
    QLineEdit *inputFor(qint64 testId) const { return m_inputs.value(testId); }
    // What a save would send now.
    QMap<qint64, QString> valuesToSend() const;

protected:
    void primaryAction() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<void> load();
    QCoro::Task<void> save();
    void showRows();
    void refreshSave();

    ReportModel m_report;
    std::function<void()> m_onSaved;
    bool m_loading = true;
    bool m_loaded = false;
    bool m_readOnly = false;
    QList<ResultEntryRow> m_rows;
    QMap<qint64, QLineEdit *> m_inputs;
    QStackedWidget *m_body = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QLabel *m_emptyText = nullptr;
    CustomButton *m_save = nullptr;
};
