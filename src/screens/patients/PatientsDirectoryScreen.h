#pragma once
#include "models/PatientItem.h"
#include "models/PatientRules.h"

#include <QWidget>
#include <optional>

class CardListView;
class PatientsProvider;
class PatientsTableModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class RecordTableView;
class TablePaginationBar;

// Page 2 of the main frame: the laboratory's registered patients with a local search, a
// table or cards, fifty to a page, and per patient the summary, the test history, the
// edit form and the deletion; "New Booking Wizard" switches to page 1.
//
// The search runs on the loaded list inside the one item model, which shows only the page:
// a keystroke neither copies the directory nor builds more than fifty rows.
class PatientsDirectoryScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxContentWidth = 1400;
    static constexpr int minTableWidth = 880;

    explicit PatientsDirectoryScreen(PatientsProvider &patients, QWidget *parent = nullptr);
    ~PatientsDirectoryScreen() override;

    static void announce(QWidget *where, const PatientRules::Bar &bar);
    static QList<qreal> columnWidths(qreal available);

    QString viewMode() const { return m_viewMode; }
    int currentPage() const { return m_currentPage; }
    int shownRows() const;
    QLineEdit *searchField() const { return m_search; }

    void setSearch(const QString &text);
    void setViewMode(const QString &mode);
    void setPage(int page);
    // The row and card actions: "view", "history", "edit", "delete".
    void runAction(const QString &key, const PatientItem &patient);
    void openBookingWizard();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refresh();
    void confirmDelete(const PatientItem &patient);
    std::optional<PatientItem> patientAt(const QModelIndex &pageIndex) const;
    QWidget *buildHeader(QWidget *parent);
    QWidget *buildStatusLine(QWidget *parent);
    QWidget *buildEmpty(QWidget *parent);

    PatientsProvider &m_patients;
    QString m_viewMode = QStringLiteral("table");
    int m_currentPage = 1;
    bool m_firstShown = false;

    QScrollArea *m_scroll = nullptr;
    QLineEdit *m_search = nullptr;
    QLabel *m_status = nullptr;
    QList<QPushButton *> m_modeButtons;
    QWidget *m_loading = nullptr;
    QWidget *m_empty = nullptr;
    PatientsTableModel *m_model = nullptr;
    RecordTableView *m_table = nullptr;
    CardListView *m_cards = nullptr;
    TablePaginationBar *m_pager = nullptr;
    QToolButton *m_fab = nullptr;
};
