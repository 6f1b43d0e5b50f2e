#pragma once
#include "providers/Loadable.h"
#include "models/ReportModel.h"
#include "models/ReportPaymentDraft.h"
#include "models/ResultEntryModel.h"
#include "models/ReportResultsDraft.h"
#include "models/WriteOutcome.h"

#include <QCoroTask>
#include <QMap>
#include <QObject>
#include <optional>

// The reports list's state: the reports of the last good load with their counts by status,
// the status chosen and the search typed. Loads overlap freely; only the newest one's
// answer is applied, and a failed load keeps the reports shown and says why.
class ReportProvider : public QObject {
    Q_OBJECT
public:
    explicit ReportProvider(QObject *parent = nullptr);
    ~ReportProvider() override;

    const QList<ReportModel> &reports() const { return m_page.value().reports; }
    // Counts by status ("pending", "in_process", "approved"); none for a status the server
    // did not count (or counted unreadably): not known, never 0.
    std::optional<qint64> count(const QString &status) const
    {
        const auto it = m_stats.constFind(status);
        return it == m_stats.cend() ? std::nullopt : std::optional<qint64>(*it);
    }
    const Loadable<ReportListPage> &pageLoad() const { return m_page; }
    bool isLoading() const { return m_page.isLoading(); }
    // A load has ended (well or not) since the start or the last reset.
    bool hasLoaded() const { return m_page.hasValue() || m_page.error().has_value(); }
    bool hasReports() const { return m_page.hasValue(); }
    std::optional<QString> loadError() const { return m_page.error(); }
    LoadStatus status() const { return m_page.status(); }

    // "all", "pending", "in_process" or "approved".
    QString statusFilter() const { return m_statusFilter; }
    QString searchQuery() const { return m_searchQuery; }
    // Chooses a status and loads again (also when it is the one chosen).
    void setStatusFilter(const QString &status);
    // The local search; the next load sends it too, as typed.
    void setSearchQuery(const QString &text);

    // Loads with the current status and search. Never fails to its caller.
    QCoro::Task<void> fetchReports();
    // Approves and releases a report; the list loads again whatever the answer.
    QCoro::Task<WriteOutcome> approveReport(RecordId reportId);
    // Deletes a report; the list loads again unless the server refused (a deletion whose
    // fate is not known may have happened, and the list must show it as it now is).
    QCoro::Task<WriteOutcome> deleteReport(RecordId reportId);

    // Back to a new object's state (end of a session); loads under way are dropped.
    void reset();

    // One report's sheets and outputs (its results, its bill, its mail) reach the server
    // through these; they touch no list state.
    static QCoro::Task<ApiAnswer<ResultEntryModel>> loadResultEntry(RecordId reportId, std::optional<QString> gender,
                                                                     std::optional<qint64> age);
    static QCoro::Task<WriteOutcome> storeReportResults(RecordId reportId, ReportResultsDraft results);
    static QCoro::Task<ApiAnswer<ReportPaymentDetails>> loadReportPaymentDetails(RecordId reportId);
    // The report mailed, when it has an id to name; refused with nothing sent otherwise.
    static QCoro::Task<WriteOutcome> emailReport(std::optional<RecordId> reportId, QString address);

Q_SIGNALS:
    void changed();

private:
    Loadable<ReportListPage> m_page;
    QMap<QString, qint64> m_stats;
    QString m_statusFilter = QStringLiteral("all");
    QString m_searchQuery;
};
