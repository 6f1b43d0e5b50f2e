/*
 * Shows the patient directory as a searchable, paged list, in a table or as cards, with actions on
 * each row. The provider owns the patients, the load state and the search text; its changed signal
 * runs refresh(), which copies them into the model and the list. Typing goes the other way:
 * setSearch() filters the model and writes the text back to the provider. Row actions find their
 * patient through patientAt() and open a dialog, and editing and deleting first require a server
 * key. The constructor wires all this up and ends with a first refresh().
 */
#include "screens/patients/PatientsDirectoryScreen.h"

#include "config/AppTheme.h"
#include "frame/Router.h"
#include "models/ListPageProxy.h"
#include "models/ListRoles.h"
#include "models/PatientsTableModel.h"
#include "providers/PatientsProvider.h"
#include "screens/directory/DirectoryFrame.h"
#include "screens/patients/PatientCard.h"
#include "screens/patients/PatientDialogs.h"
#include "screens/patients/PatientEditDialog.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/StandardDialog.h"
#include "widgets/StateView.h"
#include "widgets/TablePaginationBar.h"
#include "widgets/WriteOutcomeBar.h"
#include "widgets/list/CardListView.h"
#include "widgets/list/ListPage.h"
#include "widgets/list/PillDelegate.h"
#include "widgets/list/RecordTableView.h"
#include "widgets/list/RowActions.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The patient's name behind a round badge with its first letter.
class InitialNameDelegate : public RecordItemDelegate {
public:
    explicit InitialNameDelegate(QObject *parent) : RecordItemDelegate(AppTheme::font(13, QFont::Bold), AppTheme::ink, parent) {}

protected:
    // Draws the badge at the left edge, centred on the row, and the name in the space that
    // remains, shortened with an ellipsis if it does not fit.
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QRect r = contentRect(option);
        const QString name = index.data().toString();
        const QRect badge(r.left(), r.center().y() - 14, 28, 28);
        drawInitial(painter, badge, name, AppTheme::accentSoft, AppTheme::accentInk, 12.5);
        painter->setRenderHint(QPainter::Antialiasing);
        // QRect::right() is the last pixel inside the rectangle. With the content starting at 0,
        // the badge covers 0 to 27 and the text starts at 36, leaving a gap of 8 pixels. The max()
        // keeps the width from going negative in a very narrow column.
        const QRect text(badge.right() + 9, r.top(), std::max(0, r.right() - badge.right() - 9), r.height());
        painter->setFont(m_font);
        painter->setPen(m_color);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(m_font).elidedText(name, Qt::ElideRight, text.width()));
    }
    // The badge sets the height: the name is a single shortened line, so the column width makes no
    // difference.
    int contentHeight(const QStyleOptionViewItem &, const QModelIndex &, int) const override { return 28; }
};

} // namespace

PatientsDirectoryScreen::PatientsDirectoryScreen(PatientsProvider &patients, QWidget *parent)
    : DirectoryScreen(parent), m_patients(patients), m_model(new PatientsTableModel(this))
{
    setObjectName(QStringLiteral("patientsDirectoryScreen"));
    setAccessibleName(QStringLiteral("Patient Directory"));
    // build() also hands back the scroll area through m_scroll. m_list has to exist before the
    // rest of the constructor, which configures it piece by piece.
    m_list = DirectoryFrame::build(this, {buildHeader(this)}, &m_scroll);
    m_list->setObjectName(QStringLiteral("patientsList"));

    QLineEdit *search = m_list->searchField();
    search->setObjectName(QStringLiteral("patientsSearch"));
    m_list->setSearchHint(QStringLiteral("Search patients by name, ID or phone..."), QStringLiteral("Search patients"));
    // The field takes over the search kept by the provider, which may stem from an earlier visit.
    // It is filled before the signal is connected, so setSearch() does not run for it and the
    // model must be given the text directly.
    search->setText(m_patients.searchQuery());
    m_model->setSearch(search->text());
    connect(search, &QLineEdit::textChanged, this, &PatientsDirectoryScreen::setSearch);
    m_list->refreshButton()->setToolTip(QStringLiteral("Reload the patients (F5)"));
    m_list->countLabel()->setObjectName(QStringLiteral("patientsStatus"));
    // The page numbers are read from the proxy each time the text is built, so the line follows
    // paging as well as the count.
    m_list->setCountText([this](int count) {
        const ListPageProxy *pages = m_list->pages();
        return PatientRules::countLine(count, pages->shownPage(), pages->pageCount());
    });
    m_list->stateView()->setObjectName(QStringLiteral("patientsState"));
    m_list->setEmptyText(QStringLiteral("No matching patients found.\nTry clearing the search query or create a new booking."));
    // The provider's own notice about showing a copy is a full sentence and is shown unchanged.
    // Another error is set into the sentence, so "Timed out." reads "Could not refresh the
    // patients: Timed out. The patients shown are from the last load."
    m_list->setFailureText([](const QString &error) {
        return error == PatientsProvider::kShowingCopy
                   ? error
                   : QStringLiteral("Could not refresh the patients: %1 The patients shown are from the last load.").arg(error);
    });
    m_list->pager()->setObjectName(QStringLiteral("patientsPager"));
    m_list->setPagerOnlyOverOnePage(true);
    m_list->setModel(m_model, PatientsTableModel::Position);
    // The loader does not wait for the fetch. What it brings reaches the screen through the
    // provider's changed signal and refresh().
    m_list->setLoader([this] { auto load = m_patients.fetchPatients(); });

    m_fab = DirectoryFrame::addRoundButton(m_list, QStringLiteral("patientsFab"), QStringLiteral("New Booking Wizard"),
                                           [this] { openBookingWizard(); });

    RecordTableView *table = m_list->table();
    table->setObjectName(QStringLiteral("patientsTable"));
    table->setAccessibleName(QStringLiteral("Patients"));
    DirectoryFrame::setHeadingLook(table);
    // The general delegate serves the columns that get none of their own in the lines below.
    table->setItemDelegate(new RecordItemDelegate(AppTheme::font(12.5), AppTheme::inkSecondary, table));
    table->setItemDelegateForColumn(PatientsTableModel::PatientId, new RecordItemDelegate(AppTheme::font(12.5, QFont::DemiBold), AppTheme::primary, table));
    table->setItemDelegateForColumn(PatientsTableModel::Name, new InitialNameDelegate(table));
    table->setItemDelegateForColumn(PatientsTableModel::Visits, new PillDelegate(AppTheme::font(11, QFont::Bold), table));
    table->setColumnWidthRule(&PatientsDirectoryScreen::columnWidths);

    // Enter or a double click opens the summary, and so does a click on the name; the
    // context menu (or the menu key) offers every action of the row.
    // Each acts on the row's patient (a copy: an action may reload the list under it).
    const auto onPatient = [this](void (PatientsDirectoryScreen::*act)(const PatientItem &)) {
        return [this, act](const QModelIndex &row) {
            if (const PatientItem *patient = patientAt(row))
                (this->*act)(PatientItem(*patient));
        };
    };
    // The PatientCard values tie three of these actions to the buttons of the card. History has no
    // such value and no button there, so a new card button needs both an id here and an entry in
    // PatientCard.
    m_actions = new RowActions({{QStringLiteral("view"), QStringLiteral("View"), {}, QStringLiteral("visibility"), Tone::info,
                                 onPatient(&PatientsDirectoryScreen::openSummary), PatientCard::view},
                                {QStringLiteral("history"), QStringLiteral("History"), {}, QStringLiteral("history"), Tone::success,
                                 onPatient(&PatientsDirectoryScreen::openHistory)},
                                // Both name the patient's server key: a row without one says why.
                                RowActions::needingId({QStringLiteral("edit"), QStringLiteral("Edit"), {}, QStringLiteral("edit"),
                                                       Tone::info, onPatient(&PatientsDirectoryScreen::openEdit), PatientCard::edit}),
                                RowActions::needingId({QStringLiteral("delete"), QStringLiteral("Delete"), {}, QStringLiteral("delete"),
                                                       Tone::danger, onPatient(&PatientsDirectoryScreen::confirmDelete), PatientCard::remove})},
                               this);
    m_list->setRowActions(m_actions, PatientsTableModel::Actions);
    m_actions->setLinkColumn(PatientsTableModel::Name);

    DirectoryFrame::setCards(m_list, *m_actions, m_model, &PatientCard::setPatient, QStringLiteral("patients"), 10);

    // The provider may already hold patients when the screen opens, and no signal would announce
    // them, hence the direct call. It comes last because refresh() needs the list, its model and
    // its texts in place.
    connect(&m_patients, &PatientsProvider::changed, this, &PatientsDirectoryScreen::refresh);
    refresh();
}

PatientsDirectoryScreen::~PatientsDirectoryScreen() = default;

// Two columns are fixed, 38 and 140 wide, together the 178 taken off; the other six share the rest
// by factors that add up to 1. A width of 1178 leaves 1000, giving 38, 140, 240, 160, 160, 140,
// 160 and 140. Whoever changes a fixed width must change the 178 too. Below minTableWidth the
// columns stop shrinking.
QList<qreal> PatientsDirectoryScreen::columnWidths(qreal available)
{
    const qreal w = std::max<qreal>(minTableWidth, available);
    const qreal r = w - 178;
    return {38, 0.14 * r, 0.24 * r, 0.16 * r, 0.16 * r, 0.14 * r, 0.16 * r, 140};
}

ViewMode PatientsDirectoryScreen::viewMode() const { return m_list->viewMode(); }

int PatientsDirectoryScreen::shownRows() const { return m_list->pages()->rowCount(); }

QLineEdit *PatientsDirectoryScreen::searchField() const { return m_list->searchField(); }

// Can return null, so callers must check. The pointer leads into data that a reload may replace
// and should not be kept.
const PatientItem *PatientsDirectoryScreen::patientAt(const QModelIndex &pageIndex) const
{
    return DirectoryFrame::recordAt(m_list, m_model, pageIndex);
}

QWidget *PatientsDirectoryScreen::buildHeader(QWidget *parent)
{
    auto *mark = new QLabel();
    mark->setPixmap(Icons::pixmap(QStringLiteral("groups"), AppTheme::surface, 34, devicePixelRatioF()));
    return DirectoryFrame::headerBand(parent, QStringLiteral("patientsHeader"), mark, 14, QStringLiteral("Patient Directory"),
                                      QStringLiteral("Manage patient records, history, profiles & diagnostic bookings"));
}

// Brings the screen in line with the provider and may be called at any time, since each part is
// written only if it differs or is harmless to repeat.
void PatientsDirectoryScreen::refresh()
{
    const QList<PatientItem> &all = m_patients.allPatients();
    // The rows are kept by patient: selection, current row, cards and scroll stay on them.
    if (!all.isSharedWith(m_given) || all.size() != m_given.size()) {
        // Holding a shared copy makes the test above cheap and reliable: a change to the
        // provider's list has to detach it from this copy, so a shared buffer means the same rows.
        // Signals about the load state or the search thus leave the model alone.
        m_given = all;
        m_model->setRows(all);
    }
    // The wizard's picker may have changed the shared search.
    if (m_list->searchField()->text() != m_patients.searchQuery())
        m_list->searchField()->setText(m_patients.searchQuery());
    // Set on each call, even with unchanged rows, because a load can start or fail without
    // bringing new patients.
    m_list->setState(m_patients.patientsLoad());
}

// Runs for typing and for calls from code. The steps below compare before they write, which ends
// the loop of field, provider and refresh() calling one another.
void PatientsDirectoryScreen::setSearch(const QString &text)
{
    m_model->setSearch(text);
    // Another search starts on its first page.
    m_list->pages()->setRequestedPage(1);
    // Only a call from code finds a difference here. setText() then enters this function again
    // through textChanged, and that inner call finds the field equal. The field is set before the
    // provider, so a refresh() caused by the provider does not put the old text back.
    if (m_list->searchField()->text() != text)
        m_list->searchField()->setText(text);
    // The shared state keeps the text for the booking wizard's picker.
    if (text != m_patients.searchQuery())
        m_patients.setSearchQuery(text);
}

void PatientsDirectoryScreen::setViewMode(ViewMode mode) { m_list->setViewMode(mode); }

void PatientsDirectoryScreen::openBookingWizard() { Router::go(this, Page::bookingWizard); }

void PatientsDirectoryScreen::openSummary(const PatientItem &patient) { PatientDialogs::openSummary(this, patient); }

void PatientsDirectoryScreen::openHistory(const PatientItem &patient) { PatientDialogs::openHistory(this, patient); }

// True means that the patient has no server key and the caller must stop; the bar is given the
// text that explains it.
bool PatientsDirectoryScreen::refusedWithoutKey(const PatientItem &patient)
{
    return WriteOutcomeBar::refusedWithoutId(this, patient.serverKey().has_value(), PatientsProvider::noKeyText(patient));
}

void PatientsDirectoryScreen::openEdit(const PatientItem &patient)
{
    if (!refusedWithoutKey(patient))
        PatientEditDialog::open(this, m_patients, patient);
}

// Asks first, deletes on a yes and reports the outcome in a bar. Nothing is removed from the model
// here; the rows change when refresh() sees a new list.
void PatientsDirectoryScreen::confirmDelete(const PatientItem &patient)
{
    if (refusedWithoutKey(patient))
        return;
    // The answer and the server's reply both come after this function has returned, when the
    // screen may be closed. The QPointer shows that, and the callback holds its own copy of the
    // patient because the reference will have expired.
    QPointer<PatientsDirectoryScreen> self(this);
    StandardDialog::openConfirm(this, QStringLiteral("Delete Patient Record?"), PatientRules::deleteQuestion(patient),
                                QStringLiteral("Delete"), QStringLiteral("delete"), true,
                                [self, patient](std::optional<bool> yes) {
                                    // A dialog closed without an answer gives an empty optional,
                                    // which counts as no.
                                    if (!yes.value_or(false) || !self)
                                        return;
                                    // The screen is the context of the connection, so the reply is
                                    // dropped if it has been destroyed by then.
                                    QCoro::connect(self->m_patients.deletePatient(patient), self.data(),
                                                   [self](const WriteOutcome &outcome) {
                                                       if (self)
                                                           WriteOutcomeBar::show(self, outcome, PatientRules::deleteWords());
                                                   });
                                });
}
