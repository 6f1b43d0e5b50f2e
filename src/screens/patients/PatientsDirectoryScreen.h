#pragma once
#include "widgets/list/ViewMode.h"
#include "models/PatientItem.h"
#include "models/PatientRules.h"
#include "screens/directory/DirectoryScreen.h"

#include <QList>

class PatientsProvider;
class PatientsTableModel;
class QLineEdit;

// Page 2 of the main frame: the laboratory's registered patients with a local search, a
// table or cards, fifty to a page, and per patient the summary, the test history, the
// edit form and the deletion; "New Booking Wizard" switches to page 1.
//
// The search narrows the loaded list on this computer; its text is the patients state's,
// which the booking wizard's patient picker shares.
class PatientsDirectoryScreen : public DirectoryScreen {
    Q_OBJECT
public:
    static constexpr int minTableWidth = 880;

    explicit PatientsDirectoryScreen(PatientsProvider &patients, QWidget *parent = nullptr);
    ~PatientsDirectoryScreen() override;

    static QList<qreal> columnWidths(qreal available);

    ViewMode viewMode() const;
    // The rows of the page shown.
    int shownRows() const;
    QLineEdit *searchField() const;

    void setSearch(const QString &text);
    void setViewMode(ViewMode mode);
    void openBookingWizard();

private:
    void refresh();
    // The row and card actions.
    void openSummary(const PatientItem &patient);
    void openHistory(const PatientItem &patient);
    // Says why a patient without a server key is neither edited nor deleted; true then.
    bool refusedWithoutKey(const PatientItem &patient);
    void openEdit(const PatientItem &patient);
    void confirmDelete(const PatientItem &patient);
    const PatientItem *patientAt(const QModelIndex &pageIndex) const;
    QWidget *buildHeader(QWidget *parent);

    PatientsProvider &m_patients;
    PatientsTableModel *m_model;
    // The list last given to the model: a change of the state that leaves it alone (the
    // search typed) costs no walk over the directory.
    QList<PatientItem> m_given;
};
