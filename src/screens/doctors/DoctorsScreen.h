#pragma once
#include "widgets/list/ViewMode.h"
#include "models/DoctorModel.h"
#include "models/DoctorRules.h"
#include "screens/directory/DirectoryScreen.h"

#include <QStringList>
#include <optional>

class DoctorsTableModel;
class DoctorsProvider;
class QGridLayout;
class QLabel;

// Page 7 of the main frame: the laboratory's referring doctors with four totals, chips by
// specialization, a search, fifty to a page as a table or as cards, and per doctor the
// profile and ledger, the commission payout, the form and the deletion.
//
// It keeps no copy of the doctors: it shows the doctors' state object's list on every change.
// Each change says what became of it only once the server has answered.
class DoctorsScreen : public DirectoryScreen {
    Q_OBJECT
public:
    static constexpr int minTableWidth = 840;

    explicit DoctorsScreen(DoctorsProvider &doctors, QWidget *parent = nullptr);
    ~DoctorsScreen() override;

    // The seven widths for the width the table has.
    static QList<qreal> columnWidths(qreal available);

    // "All" or the chosen specialization.
    QString selectedSpecialization() const;
    QString searchQuery() const;
    // The choice made, else the one the window's width gives.
    ViewMode effectiveView() const;
    // The doctors the chip and the search let through, on every page.
    QList<DoctorModel> shownDoctors() const;

    void selectChip(const QString &chip);
    void setViewMode(ViewMode mode);
    // The row and card actions. A doctor without a record id is only viewed; the others say
    // why they cannot be done.
    void openProfile(const DoctorModel &doctor);
    void openPayout(const DoctorModel &doctor);
    void openEdit(const DoctorModel &doctor);
    void confirmDelete(const DoctorModel &doctor);
    void openAddForm();
    // Pushed over the frame (from the home portal): a back button in the header, and
    // Escape, take the page off again.
    void setPushed(bool pushed);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refresh();
    void arrangeTiles();
    void followWidth();
    // Says why a doctor without a record id cannot be changed; true when it has none.
    bool refusesWithoutId(const DoctorModel &doctor);
    const DoctorModel *doctorAt(const QModelIndex &pageIndex) const;
    QWidget *buildHeader(QWidget *parent);
    QWidget *buildTiles(QWidget *parent);

    DoctorsProvider &m_doctors;
    DoctorsTableModel *m_model;
    // The view the user chose; none while it follows the window's width.
    std::optional<ViewMode> m_viewMode;
    bool m_followingWidth = false;
    QStringList m_shownChips;

    QGridLayout *m_tileGrid = nullptr;
    QList<QWidget *> m_tiles;
    QList<QLabel *> m_tileValues;
    QToolButton *m_back = nullptr;
    bool m_pushed = false;
};
