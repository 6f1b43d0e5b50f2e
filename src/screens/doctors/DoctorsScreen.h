#pragma once
#include "models/DoctorModel.h"
#include "models/DoctorRules.h"

#include <QStringList>
#include <QWidget>
#include <optional>

class CardListView;
class DoctorsTableModel;
class LabProvider;
class PageRowsProxy;
class QButtonGroup;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class RecordTableView;
class TablePaginationBar;

// Page 7 of the main frame: the laboratory's referring doctors with four totals, chips by
// specialization, a search, fifty to a page as a table or as cards, and per doctor the
// profile and ledger, the commission payout, the form and the deletion.
//
// It keeps no copy of the doctors: it shows the catalogue state's list on every change.
// Each change says what became of it only once the server has answered.
class DoctorsScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxContentWidth = 1400;
    static constexpr int minTableWidth = 840;

    explicit DoctorsScreen(LabProvider &labs, QWidget *parent = nullptr);
    ~DoctorsScreen() override;

    // A message bar in the window of `where`, in the tone of `bar`.
    static void announce(QWidget *where, const DoctorRules::Bar &bar);
    // The seven widths for the width the table has.
    static QList<qreal> columnWidths(qreal available);

    QString selectedSpecialization() const { return m_chip; }
    QString searchQuery() const { return m_query; }
    int currentPage() const { return m_currentPage; }
    // "table" or "cards": the choice made, else by the window's width.
    QString effectiveView() const;
    QList<DoctorModel> shownDoctors() const;

    void selectChip(const QString &chip);
    void setViewMode(const QString &mode);
    void setPage(int page);
    // The row and card actions: "view", "pay", "edit", "delete".
    void runAction(const QString &key, const DoctorModel &doctor);
    void openAddForm();
    // Pushed over the frame (from the home portal): a back button in the header, and
    // Escape, take the page off again.
    void setPushed(bool pushed);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refresh();
    void rebuildChips();
    void arrangeTiles();
    void placeFab();
    void confirmDelete(const DoctorModel &doctor);
    QWidget *buildHeader(QWidget *parent);
    QWidget *buildTiles(QWidget *parent);
    QWidget *buildChips(QWidget *parent);
    QWidget *buildCountLine(QWidget *parent);
    QWidget *buildEmpty(QWidget *parent);

    LabProvider &m_labs;
    QString m_chip = QStringLiteral("All");
    QString m_query;
    std::optional<QString> m_viewMode;
    int m_currentPage = 1;
    QStringList m_shownChips;

    QScrollArea *m_scroll = nullptr;
    QGridLayout *m_tileGrid = nullptr;
    QList<QWidget *> m_tiles;
    QList<QLabel *> m_tileValues;
    QLineEdit *m_search = nullptr;
    QWidget *m_chipRow = nullptr;
    QHBoxLayout *m_chipLayout = nullptr;
    QList<QPushButton *> m_chipButtons;
    QLabel *m_count = nullptr;
    QList<QPushButton *> m_modeButtons;
    QWidget *m_empty = nullptr;
    DoctorsTableModel *m_model = nullptr;
    PageRowsProxy *m_page = nullptr;
    RecordTableView *m_table = nullptr;
    CardListView *m_cards = nullptr;
    TablePaginationBar *m_pager = nullptr;
    QToolButton *m_fab = nullptr;
    QToolButton *m_back = nullptr;
    bool m_pushed = false;
};
