#include "screens/patients/PatientsDirectoryScreen.h"

#include "config/AppTheme.h"
#include "frame/Router.h"
#include "models/ListRoles.h"
#include "models/PatientsTableModel.h"
#include "providers/PatientsProvider.h"
#include "screens/patients/PatientCard.h"
#include "screens/patients/PatientDialogs.h"
#include "screens/patients/PatientEditDialog.h"
#include "widgets/AppStyle.h"
#include "widgets/BusySpinner.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/StandardDialog.h"
#include "widgets/TablePaginationBar.h"
#include "widgets/list/CardListView.h"
#include "widgets/list/IconActionsDelegate.h"
#include "widgets/list/PillDelegate.h"
#include "widgets/list/RecordTableView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QList<IconActionsDelegate::Button> &rowButtons()
{
    static const QList<IconActionsDelegate::Button> buttons{
        {QStringLiteral("view"), QStringLiteral("View"), QStringLiteral("visibility"), AppTheme::primary},
        {QStringLiteral("history"), QStringLiteral("History"), QStringLiteral("history"), AppTheme::teal},
        {QStringLiteral("edit"), QStringLiteral("Edit"), QStringLiteral("edit"), AppTheme::blue},
        {QStringLiteral("delete"), QStringLiteral("Delete"), QStringLiteral("delete"), AppTheme::danger},
    };
    return buttons;
}

// The patient's name behind a round badge with its first letter.
class InitialNameDelegate : public RecordItemDelegate {
public:
    explicit InitialNameDelegate(QObject *parent) : RecordItemDelegate(AppTheme::font(13, QFont::Bold), AppTheme::ink, parent) {}

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QRect r = contentRect(option);
        const QString name = index.data().toString();
        const QString letter = name.trimmed().isEmpty() ? QStringLiteral("P") : name.trimmed().left(1).toUpper();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect badge(r.left(), r.center().y() - 14, 28, 28);
        painter->setPen(Qt::NoPen);
        painter->setBrush(AppTheme::tealSoft);
        painter->drawEllipse(badge);
        painter->setFont(AppTheme::font(12.5, QFont::ExtraBold));
        painter->setPen(AppTheme::tealInk);
        painter->drawText(badge, Qt::AlignCenter, letter);
        const QRect text(badge.right() + 9, r.top(), std::max(0, r.right() - badge.right() - 9), r.height());
        painter->setFont(m_font);
        painter->setPen(m_color);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(m_font).elidedText(name, Qt::ElideRight, text.width()));
    }
    int contentHeight(const QStyleOptionViewItem &, const QModelIndex &, int) const override { return 28; }
};

} // namespace

PatientsDirectoryScreen::PatientsDirectoryScreen(PatientsProvider &patients, QWidget *parent)
    : QWidget(parent), m_patients(patients)
{
    setObjectName(QStringLiteral("patientsDirectoryScreen"));
    setAccessibleName(QStringLiteral("Patient Directory"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Only the table scrolls sideways; the page fits its width.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(m_scroll);
    auto *holder = new QWidget(m_scroll);
    AppStyle::setStyleProperty(holder, "surface", QStringLiteral("clear"));
    m_scroll->setWidget(holder);
    auto *centre = new QHBoxLayout(holder);
    centre->setContentsMargins(16, 16, 16, 24);
    auto *content = new QWidget(holder);
    content->setMaximumWidth(maxContentWidth);
    centre->addWidget(content, 1, Qt::AlignTop);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    column->addWidget(buildHeader(content));
    m_search = new QLineEdit(content);
    m_search->setObjectName(QStringLiteral("patientsSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search patients by name, ID or phone..."));
    m_search->setAccessibleName(QStringLiteral("Search patients"));
    m_search->addAction(Icons::icon(QStringLiteral("search"), AppTheme::muted), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    m_search->setText(m_patients.searchQuery());
    connect(m_search, &QLineEdit::textChanged, this, &PatientsDirectoryScreen::setSearch);
    column->addWidget(m_search);
    column->addWidget(buildStatusLine(content));

    m_loading = new QWidget(content);
    m_loading->setObjectName(QStringLiteral("patientsLoading"));
    auto *spin = new QHBoxLayout(m_loading);
    spin->setContentsMargins(16, 40, 16, 40);
    spin->addStretch(1);
    spin->addWidget(new BusySpinner(26, 2.6, AppTheme::teal, m_loading));
    spin->addStretch(1);
    column->addWidget(m_loading);
    column->addWidget(buildEmpty(content));

    m_model = new PatientsTableModel(this);
    m_model->setSearch(m_patients.searchQuery());

    m_table = new RecordTableView(content);
    m_table->setObjectName(QStringLiteral("patientsTable"));
    m_table->setAccessibleName(QStringLiteral("Patients"));
    QFont heading = AppTheme::font(10, QFont::ExtraBold);
    heading.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    m_table->setHeaderLook(heading, AppTheme::slateDeep, AppTheme::surface);
    const QFont cell = AppTheme::font(12.5);
    m_table->setItemDelegate(new RecordItemDelegate(cell, AppTheme::slate, m_table));
    m_table->setItemDelegateForColumn(PatientsTableModel::PatientId, new RecordItemDelegate(AppTheme::font(12.5, QFont::DemiBold), AppTheme::primary, m_table));
    m_table->setItemDelegateForColumn(PatientsTableModel::Name, new InitialNameDelegate(m_table));
    m_table->setItemDelegateForColumn(PatientsTableModel::Visits, new PillDelegate(AppTheme::font(11, QFont::Bold), m_table));
    auto *actions = new IconActionsDelegate(rowButtons(), m_table);
    m_table->setItemDelegateForColumn(PatientsTableModel::Actions, actions);
    m_table->setModel(m_model);
    m_table->setColumnWidthRule(&PatientsDirectoryScreen::columnWidths);
    m_table->setMouseTracking(true);
    connect(actions, &IconActionsDelegate::actionClicked, this, [this](const QString &key, const QModelIndex &index) {
        if (const auto patient = patientAt(index))
            runAction(key, *patient);
    });
    connect(m_table, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == PatientsTableModel::Name)
            if (const auto patient = patientAt(index))
                runAction(QStringLiteral("view"), *patient);
    });
    connect(m_table, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        if (QApplication::mouseButtons() != Qt::NoButton)
            return;
        if (const auto patient = patientAt(index))
            runAction(QStringLiteral("view"), *patient);
    });
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_table, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QModelIndex index = m_table->indexAt(pos);
        if (!index.isValid())
            index = m_table->currentIndex();
        const auto patient = patientAt(index);
        if (!patient)
            return;
        QMenu menu(this);
        for (const IconActionsDelegate::Button &button : rowButtons()) {
            const QString key = button.key;
            const PatientItem p = *patient;
            menu.addAction(button.label, this, [this, key, p] { runAction(key, p); });
        }
        menu.exec(m_table->viewport()->mapToGlobal(pos));
    });
    column->addWidget(m_table);

    m_cards = new CardListView(
        [this](QWidget *parent) -> QWidget * {
            return new PatientCard([this](const QString &key, const PatientItem &patient) { runAction(key, patient); }, parent);
        },
        [this](QWidget *card, const QModelIndex &index) {
            if (const PatientItem *patient = m_model->patientAt(index.row()))
                static_cast<PatientCard *>(card)->setPatient(*patient);
        },
        content);
    m_cards->setObjectName(QStringLiteral("patientsCards"));
    m_cards->setSpacing(10);
    column->addWidget(m_cards);

    m_pager = new TablePaginationBar(content);
    m_pager->setObjectName(QStringLiteral("patientsPager"));
    connect(m_pager, &TablePaginationBar::pageChanged, this, &PatientsDirectoryScreen::setPage);
    column->addWidget(m_pager);
    column->addStretch(1);

    m_fab = new QToolButton(this);
    m_fab->setObjectName(QStringLiteral("patientsFab"));
    m_fab->setAccessibleName(QStringLiteral("New Booking Wizard"));
    m_fab->setToolTip(QStringLiteral("New Booking Wizard"));
    m_fab->setFixedSize(56, 56);
    m_fab->setIconSize(QSize(26, 26));
    m_fab->setIcon(Icons::icon(QStringLiteral("add"), AppTheme::surface));
    m_fab->setCursor(Qt::PointingHandCursor);
    connect(m_fab, &QToolButton::clicked, this, &PatientsDirectoryScreen::openBookingWizard);

    connect(&m_patients, &PatientsProvider::changed, this, &PatientsDirectoryScreen::refresh);
    refresh();
}

PatientsDirectoryScreen::~PatientsDirectoryScreen() = default;

void PatientsDirectoryScreen::announce(QWidget *where, const PatientRules::Bar &bar)
{
    if (!where)
        return;
    const MessageBar::Kind kind = bar.tone == PatientRules::Tone::success   ? MessageBar::Kind::success
                                  : bar.tone == PatientRules::Tone::failure ? MessageBar::Kind::failure
                                                                            : MessageBar::Kind::plain;
    MessageBar::show(where, bar.text, kind, bar.tone == PatientRules::Tone::notice ? 8000 : MessageBar::defaultDurationMs);
}

QList<qreal> PatientsDirectoryScreen::columnWidths(qreal available)
{
    const qreal w = std::max<qreal>(minTableWidth, available);
    const qreal r = w - 178;
    return {38, 0.14 * r, 0.24 * r, 0.16 * r, 0.16 * r, 0.14 * r, 0.16 * r, 140};
}

int PatientsDirectoryScreen::shownRows() const { return m_model->rowCount(); }

std::optional<PatientItem> PatientsDirectoryScreen::patientAt(const QModelIndex &pageIndex) const
{
    const PatientItem *patient = m_model->patientAt(pageIndex.row());
    return patient ? std::optional<PatientItem>(*patient) : std::nullopt;
}

QWidget *PatientsDirectoryScreen::buildHeader(QWidget *parent)
{
    auto *band = new QFrame(parent);
    band->setObjectName(QStringLiteral("patientsHeader"));
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(20, 18, 20, 18);
    row->setSpacing(14);
    auto *mark = new QLabel(band);
    mark->setPixmap(Icons::pixmap(QStringLiteral("groups"), AppTheme::surface, 34, devicePixelRatioF()));
    row->addWidget(mark);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(4);
    auto *title = new QLabel(QStringLiteral("Patient Directory"), band);
    title->setFont(AppTheme::font(22, QFont::Bold));
    auto *line = new QLabel(QStringLiteral("Manage patient records, history, profiles & diagnostic bookings"), band);
    line->setWordWrap(true);
    line->setFont(AppTheme::font(13));
    texts->addWidget(title);
    texts->addWidget(line);
    row->addLayout(texts, 1);
    auto *wizard = new QPushButton(Icons::icon(QStringLiteral("add"), AppTheme::surface), QStringLiteral("New Booking Wizard"), band);
    wizard->setObjectName(QStringLiteral("newBookingWizard"));
    wizard->setAccessibleName(QStringLiteral("New Booking Wizard"));
    AppStyle::setStyleProperty(wizard, "variant", QStringLiteral("primary"));
    connect(wizard, &QPushButton::clicked, this, &PatientsDirectoryScreen::openBookingWizard);
    row->addWidget(wizard);
    return band;
}

QWidget *PatientsDirectoryScreen::buildStatusLine(QWidget *parent)
{
    auto *line = new QWidget(parent);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    m_status = new QLabel(line);
    m_status->setObjectName(QStringLiteral("patientsStatus"));
    AppStyle::setTextRole(m_status, AppTheme::TextRole::title);
    row->addWidget(m_status, 1);
    auto *switcher = new QFrame(line);
    switcher->setObjectName(QStringLiteral("viewModeSwitch"));
    switcher->setAccessibleName(QStringLiteral("View"));
    auto *buttons = new QHBoxLayout(switcher);
    buttons->setContentsMargins(3, 3, 3, 3);
    buttons->setSpacing(2);
    const QList<std::tuple<QString, QString, QString>> modes{{QStringLiteral("table"), QStringLiteral("Table View"), QStringLiteral("table_rows")},
                                                             {QStringLiteral("cards"), QStringLiteral("Cards View"), QStringLiteral("grid_view")}};
    for (const auto &[value, label, icon] : modes) {
        auto *button = new QPushButton(Icons::icon(icon, AppTheme::slate), label, switcher);
        button->setObjectName(QStringLiteral("viewMode_") + value);
        button->setCheckable(true);
        button->setAutoExclusive(true);
        const QString mode = value;
        connect(button, &QPushButton::clicked, this, [this, mode] { setViewMode(mode); });
        buttons->addWidget(button);
        m_modeButtons << button;
    }
    row->addWidget(switcher);
    return line;
}

QWidget *PatientsDirectoryScreen::buildEmpty(QWidget *parent)
{
    auto *box = new QFrame(parent);
    box->setObjectName(QStringLiteral("patientsEmpty"));
    AppStyle::setStyleProperty(box, "surface", QStringLiteral("directoryEmpty"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(20, 32, 20, 32);
    auto *mark = new QLabel(box);
    mark->setPixmap(Icons::pixmap(QStringLiteral("person_off"), AppTheme::hint, 44, devicePixelRatioF()));
    column->addWidget(mark, 0, Qt::AlignHCenter);
    auto *first = new QLabel(QStringLiteral("No matching patients found."), box);
    AppStyle::setTextRole(first, AppTheme::TextRole::title);
    first->setAlignment(Qt::AlignCenter);
    auto *second = new QLabel(QStringLiteral("Try clearing the search query or create a new booking."), box);
    AppStyle::setTextRole(second, AppTheme::TextRole::caption);
    second->setAlignment(Qt::AlignCenter);
    column->addWidget(first);
    column->addWidget(second);
    m_empty = box;
    return box;
}

void PatientsDirectoryScreen::refresh()
{
    m_model->setRows(m_patients.allPatients());
    if (m_search->text() != m_patients.searchQuery())
        m_search->setText(m_patients.searchQuery());
    m_model->setSearch(m_patients.searchQuery());
    const int n = m_model->matchCount();
    const PatientRules::PageSlice slice = PatientRules::pageOf(n, m_currentPage);
    m_model->setPage(slice.shownPage);
    // The cards follow the model only while they are shown: hidden, they cost nothing.
    const bool cards = m_viewMode != QLatin1String("table");
    if (cards != (m_cards->model() != nullptr))
        m_cards->setModel(cards ? m_model : nullptr);
    m_status->setText(PatientRules::countLine(n, slice.shownPage, slice.pageCount));
    for (QPushButton *button : std::as_const(m_modeButtons)) {
        const bool on = button->objectName() == QStringLiteral("viewMode_") + m_viewMode;
        button->setChecked(on);
        AppStyle::setStyleProperty(button, "segment", on ? QStringLiteral("on") : QStringLiteral("off"));
    }
    const bool loading = m_patients.isLoading() && n == 0;
    m_loading->setVisible(loading);
    m_empty->setVisible(!loading && n == 0);
    m_table->setVisible(n > 0 && m_viewMode == QLatin1String("table"));
    m_cards->setVisible(n > 0 && m_viewMode != QLatin1String("table"));
    m_pager->setState(n, slice.shownPage, 50);
    m_pager->setVisible(PatientRules::showsPager(n));
}

void PatientsDirectoryScreen::setSearch(const QString &text)
{
    m_currentPage = 1;
    // The shared state keeps the text for the booking wizard's picker; its change()
    // refreshes this page.
    if (text != m_patients.searchQuery())
        m_patients.setSearchQuery(text);
    else
        refresh();
}

void PatientsDirectoryScreen::setViewMode(const QString &mode)
{
    m_viewMode = mode;
    refresh();
}

void PatientsDirectoryScreen::setPage(int page)
{
    m_currentPage = page;
    refresh();
}

void PatientsDirectoryScreen::openBookingWizard() { Router::go(this, Page::bookingWizard); }

void PatientsDirectoryScreen::runAction(const QString &key, const PatientItem &patient)
{
    if (key == QLatin1String("view"))
        PatientDialogs::openSummary(this, patient);
    else if (key == QLatin1String("history"))
        PatientDialogs::openHistory(this, patient);
    else if (key == QLatin1String("edit"))
        PatientEditDialog::open(this, m_patients, patient);
    else if (key == QLatin1String("delete"))
        confirmDelete(patient);
}

void PatientsDirectoryScreen::confirmDelete(const PatientItem &patient)
{
    QPointer<PatientsDirectoryScreen> self(this);
    StandardDialog::openConfirm(this, QStringLiteral("Delete Patient Record?"), PatientRules::deleteQuestion(patient),
                                QStringLiteral("Delete"), QStringLiteral("delete"), true,
                                [self, patient](std::optional<bool> yes) {
                                    if (!self || !yes.value_or(false))
                                        return;
                                    QCoro::connect(self->m_patients.deletePatient(patient), self.data(),
                                                   [self](const WriteOutcome &outcome) {
                                                       if (self)
                                                           announce(self, PatientRules::deleteBar(outcome));
                                                   });
                                });
}

void PatientsDirectoryScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_firstShown)
        return;
    m_firstShown = true;
    auto load = m_patients.fetchPatients();
}

void PatientsDirectoryScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_fab->move(width() - m_fab->width() - 28, height() - m_fab->height() - 28);
    m_fab->raise();
}

void PatientsDirectoryScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5) {
        auto load = m_patients.fetchPatients();
        return;
    }
    QWidget::keyPressEvent(event);
}
