#include "screens/doctors/DoctorsScreen.h"

#include "config/AppTheme.h"
#include "frame/Router.h"
#include "models/DoctorsTableModel.h"
#include "models/ListRoles.h"
#include "models/PageRowsProxy.h"
#include "providers/LabProvider.h"
#include "screens/doctors/DoctorAvatar.h"
#include "screens/doctors/DoctorCard.h"
#include "screens/doctors/DoctorFormSheet.h"
#include "screens/doctors/DoctorPayoutSheet.h"
#include "screens/doctors/DoctorProfileSheet.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/StandardDialog.h"
#include "widgets/TablePaginationBar.h"
#include "widgets/list/CardListView.h"
#include "widgets/list/IconActionsDelegate.h"
#include "widgets/list/PillDelegate.h"
#include "widgets/list/RecordTableView.h"
#include "widgets/list/TitleDetailDelegate.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QList<IconActionsDelegate::Button> &rowButtons()
{
    static const QList<IconActionsDelegate::Button> buttons{
        {QStringLiteral("view"), QStringLiteral("View"), QStringLiteral("visibility"), AppTheme::primary},
        {QStringLiteral("pay"), QStringLiteral("Pay Commission"), QStringLiteral("payments"), AppTheme::success},
        {QStringLiteral("edit"), QStringLiteral("Edit"), QStringLiteral("edit"), AppTheme::blue},
        {QStringLiteral("delete"), QStringLiteral("Delete"), QStringLiteral("delete"), AppTheme::danger},
    };
    return buttons;
}

QLabel *textLine(const QString &text, AppTheme::TextRole role, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    AppStyle::setTextRole(label, role);
    return label;
}

} // namespace

DoctorsScreen::DoctorsScreen(LabProvider &labs, QWidget *parent) : QWidget(parent), m_labs(labs)
{
    setObjectName(QStringLiteral("doctorsScreen"));
    setAccessibleName(QStringLiteral("Referring Doctors Directory"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("doctorsScroll"));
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
    column->addWidget(buildTiles(content));

    m_search = new QLineEdit(content);
    m_search->setObjectName(QStringLiteral("doctorsSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search doctor by name, clinic, specialization or phone..."));
    m_search->setAccessibleName(QStringLiteral("Search doctors"));
    m_search->addAction(Icons::icon(QStringLiteral("search"), AppTheme::muted), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_query = text;
        m_currentPage = 1;
        refresh();
    });
    column->addWidget(m_search);
    column->addWidget(buildChips(content));
    column->addWidget(buildCountLine(content));
    column->addWidget(buildEmpty(content));

    m_model = new DoctorsTableModel(this);
    m_page = new PageRowsProxy(DoctorsTableModel::Position, this);
    m_page->setSourceModel(m_model);

    m_table = new RecordTableView(content);
    m_table->setObjectName(QStringLiteral("doctorsTable"));
    m_table->setAccessibleName(QStringLiteral("Referring doctors"));
    QFont heading = AppTheme::font(10, QFont::ExtraBold);
    heading.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    m_table->setHeaderLook(heading, AppTheme::slateDeep, AppTheme::surface);
    m_table->setItemDelegateForColumn(DoctorsTableModel::Position, new RecordItemDelegate(AppTheme::font(12.5, QFont::Medium), AppTheme::slate, m_table));
    m_table->setItemDelegateForColumn(DoctorsTableModel::Name, new TitleDetailDelegate(AppTheme::font(13, QFont::Bold), AppTheme::ink,
                                                                                       AppTheme::font(11.5), AppTheme::muted, m_table));
    m_table->setItemDelegateForColumn(DoctorsTableModel::Clinic, new RecordItemDelegate(AppTheme::font(12.5), AppTheme::slate, m_table));
    m_table->setItemDelegateForColumn(DoctorsTableModel::Contact, new RecordItemDelegate(AppTheme::font(12.5), AppTheme::slate, m_table));
    m_table->setItemDelegateForColumn(DoctorsTableModel::Commission, new PillDelegate(AppTheme::font(11, QFont::Bold), m_table));
    m_table->setItemDelegateForColumn(DoctorsTableModel::Unpaid, new PillDelegate(AppTheme::font(11, QFont::Bold), m_table));
    auto *actions = new IconActionsDelegate(rowButtons(), m_table);
    m_table->setItemDelegateForColumn(DoctorsTableModel::Actions, actions);
    m_table->setModel(m_page);
    m_table->setColumnWidthRule(&DoctorsScreen::columnWidths);
    m_table->setMouseTracking(true);
    const auto doctorAt = [this](const QModelIndex &index) {
        const int row = m_page->mapToSource(index).row();
        return row >= 0 && row < m_model->rows().size() ? std::optional<DoctorModel>(m_model->rows().at(row)) : std::nullopt;
    };
    connect(actions, &IconActionsDelegate::actionClicked, this, [this, doctorAt](const QString &key, const QModelIndex &index) {
        if (const auto doctor = doctorAt(index))
            runAction(key, *doctor);
    });
    connect(m_table, &QAbstractItemView::clicked, this, [this, doctorAt](const QModelIndex &index) {
        if (index.column() == DoctorsTableModel::Name)
            if (const auto doctor = doctorAt(index))
                runAction(QStringLiteral("view"), *doctor);
    });
    connect(m_table, &QAbstractItemView::activated, this, [this, doctorAt](const QModelIndex &index) {
        // Enter on a row; a click acts only on the name and the action buttons.
        if (QApplication::mouseButtons() != Qt::NoButton)
            return;
        if (const auto doctor = doctorAt(index))
            runAction(QStringLiteral("view"), *doctor);
    });
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_table, &QWidget::customContextMenuRequested, this, [this, doctorAt](const QPoint &pos) {
        QModelIndex index = m_table->indexAt(pos);
        if (!index.isValid())
            index = m_table->currentIndex();
        const auto doctor = doctorAt(index);
        if (!doctor)
            return;
        QMenu menu(this);
        for (const IconActionsDelegate::Button &button : rowButtons()) {
            const QString key = button.key;
            const DoctorModel d = *doctor;
            menu.addAction(button.label, this, [this, key, d] { runAction(key, d); });
        }
        menu.exec(m_table->viewport()->mapToGlobal(pos));
    });
    column->addWidget(m_table);

    m_cards = new CardListView(
        [this](QWidget *parent) -> QWidget * {
            return new DoctorCard([this](const QString &key, const DoctorModel &doctor) { runAction(key, doctor); }, parent);
        },
        [this](QWidget *card, const QModelIndex &index) {
            if (index.row() < m_model->rows().size())
                static_cast<DoctorCard *>(card)->setDoctor(m_model->rows().at(index.row()));
        },
        content);
    m_cards->setObjectName(QStringLiteral("doctorsCards"));
    m_cards->setSpacing(12);
    m_cards->setModel(m_model);
    column->addWidget(m_cards);

    m_pager = new TablePaginationBar(content);
    m_pager->setObjectName(QStringLiteral("doctorsPager"));
    connect(m_pager, &TablePaginationBar::pageChanged, this, &DoctorsScreen::setPage);
    column->addWidget(m_pager);
    column->addStretch(1);

    m_fab = new QToolButton(this);
    m_fab->setObjectName(QStringLiteral("doctorsFab"));
    m_fab->setAccessibleName(QStringLiteral("Add Doctor"));
    m_fab->setToolTip(QStringLiteral("Add Doctor"));
    m_fab->setFixedSize(56, 56);
    m_fab->setIconSize(QSize(26, 26));
    m_fab->setIcon(Icons::icon(QStringLiteral("add"), AppTheme::surface));
    m_fab->setCursor(Qt::PointingHandCursor);
    connect(m_fab, &QToolButton::clicked, this, &DoctorsScreen::openAddForm);

    connect(&m_labs, &LabProvider::changed, this, &DoctorsScreen::refresh);
    // A reload that failed keeps the rows shown and says so.
    connect(&m_labs, &LabProvider::failed, this, [this](const QString &message) {
        if (isVisible())
            MessageBar::show(this, message, MessageBar::Kind::failure);
    });
    refresh();
}

DoctorsScreen::~DoctorsScreen() = default;

void DoctorsScreen::announce(QWidget *where, const DoctorRules::Bar &bar)
{
    if (!where)
        return;
    MessageBar::Kind kind = MessageBar::Kind::plain;
    if (bar.tone == DoctorRules::Tone::success)
        kind = MessageBar::Kind::success;
    else if (bar.tone == DoctorRules::Tone::failure)
        kind = MessageBar::Kind::failure;
    MessageBar::show(where, bar.text, kind, bar.tone == DoctorRules::Tone::notice ? 8000 : MessageBar::defaultDurationMs);
}

QList<qreal> DoctorsScreen::columnWidths(qreal available)
{
    const qreal w = std::max<qreal>(minTableWidth, available);
    const qreal r = (w - 178) / 47.0;
    return {38, 13 * r, 8 * r, 8 * r, 10 * r, 8 * r, 140};
}

QString DoctorsScreen::effectiveView() const
{
    if (m_viewMode)
        return *m_viewMode;
    return window()->width() >= 900 ? QStringLiteral("table") : QStringLiteral("cards");
}

QList<DoctorModel> DoctorsScreen::shownDoctors() const { return m_model->rows(); }

QWidget *DoctorsScreen::buildHeader(QWidget *parent)
{
    auto *band = new QFrame(parent);
    band->setObjectName(QStringLiteral("doctorsHeader"));
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(20, 18, 20, 18);
    m_back = new QToolButton(band);
    m_back->setObjectName(QStringLiteral("doctorsBack"));
    m_back->setAccessibleName(QStringLiteral("Back"));
    m_back->setToolTip(QStringLiteral("Back"));
    m_back->setIcon(Icons::icon(QStringLiteral("chevron_left"), AppTheme::surface));
    m_back->setIconSize(QSize(26, 26));
    m_back->setAutoRaise(true);
    m_back->hide();
    connect(m_back, &QToolButton::clicked, this, [this] { Router::pop(this); });
    row->addWidget(m_back);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(4);
    auto *title = new QLabel(QStringLiteral("Referring Doctors Directory"), band);
    title->setFont(AppTheme::font(22, QFont::Bold));
    title->setWordWrap(true);
    title->setAccessibleName(title->text());
    auto *line = new QLabel(QStringLiteral("Manage doctors, commissions, payouts, and referral stats seamlessly."), band);
    line->setWordWrap(true);
    line->setFont(AppTheme::font(13));
    texts->addWidget(title);
    texts->addWidget(line);
    row->addLayout(texts, 1);
    auto *refresh = new QPushButton(Icons::icon(QStringLiteral("refresh"), AppTheme::primary), QStringLiteral("Refresh"), band);
    refresh->setObjectName(QStringLiteral("doctorsRefresh"));
    refresh->setToolTip(QStringLiteral("Reload the doctors (F5)"));
    AppStyle::setStyleProperty(refresh, "variant", QStringLiteral("outline"));
    connect(refresh, &QPushButton::clicked, this, [this] { auto load = m_labs.fetchDoctors(); });
    row->addWidget(refresh);
    auto *add = new QPushButton(QStringLiteral("+ Add Doctor"), band);
    add->setObjectName(QStringLiteral("addDoctor"));
    add->setAccessibleName(QStringLiteral("Add Doctor"));
    AppStyle::setStyleProperty(add, "variant", QStringLiteral("primary"));
    connect(add, &QPushButton::clicked, this, &DoctorsScreen::openAddForm);
    row->addWidget(add);
    return band;
}

QWidget *DoctorsScreen::buildTiles(QWidget *parent)
{
    auto *block = new QWidget(parent);
    m_tileGrid = new QGridLayout(block);
    m_tileGrid->setContentsMargins(0, 0, 0, 0);
    m_tileGrid->setSpacing(12);
    const QList<std::pair<QString, QString>> tiles{{QStringLiteral("groups"), QStringLiteral("Total Doctors")},
                                                   {QStringLiteral("send"), QStringLiteral("Total Referrals")},
                                                   {QStringLiteral("pending"), QStringLiteral("Unpaid Due")},
                                                   {QStringLiteral("verified"), QStringLiteral("Total Settled")}};
    for (const auto &[icon, label] : tiles) {
        auto *tile = new QFrame(block);
        tile->setObjectName(QStringLiteral("doctorsTile"));
        AppStyle::setStyleProperty(tile, "surface", QStringLiteral("directoryTile"));
        auto *row = new QHBoxLayout(tile);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(12);
        auto *mark = new QLabel(tile);
        mark->setPixmap(Icons::pixmap(icon, AppTheme::primary, 26, devicePixelRatioF()));
        row->addWidget(mark);
        auto *texts = new QVBoxLayout();
        texts->setSpacing(0);
        auto *value = new QLabel(tile);
        AppStyle::setTextRole(value, AppTheme::TextRole::heading, 20, QFont::Bold);
        texts->addWidget(value);
        texts->addWidget(textLine(label, AppTheme::TextRole::caption, tile));
        row->addLayout(texts, 1);
        m_tiles << tile;
        m_tileValues << value;
    }
    arrangeTiles();
    return block;
}

QWidget *DoctorsScreen::buildChips(QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("doctorsChips"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(46);
    m_chipRow = new QWidget(scroll);
    m_chipRow->setAccessibleName(QStringLiteral("Specializations"));
    AppStyle::setStyleProperty(m_chipRow, "surface", QStringLiteral("clear"));
    m_chipLayout = new QHBoxLayout(m_chipRow);
    m_chipLayout->setContentsMargins(0, 2, 0, 2);
    m_chipLayout->setSpacing(8);
    m_chipLayout->addStretch(1);
    scroll->setWidget(m_chipRow);
    return scroll;
}

QWidget *DoctorsScreen::buildCountLine(QWidget *parent)
{
    auto *line = new QWidget(parent);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    m_count = new QLabel(line);
    m_count->setObjectName(QStringLiteral("doctorsCount"));
    AppStyle::setTextRole(m_count, AppTheme::TextRole::title);
    row->addWidget(m_count, 1);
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

QWidget *DoctorsScreen::buildEmpty(QWidget *parent)
{
    auto *box = new QFrame(parent);
    box->setObjectName(QStringLiteral("doctorsEmpty"));
    AppStyle::setStyleProperty(box, "surface", QStringLiteral("directoryEmpty"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(20, 32, 20, 32);
    auto *mark = new QLabel(box);
    mark->setPixmap(Icons::pixmap(QStringLiteral("medical_services"), AppTheme::hint, 44, devicePixelRatioF()));
    column->addWidget(mark, 0, Qt::AlignHCenter);
    auto *first = textLine(QStringLiteral("No referring doctors found."), AppTheme::TextRole::title, box);
    first->setAlignment(Qt::AlignCenter);
    auto *second = textLine(QStringLiteral("Click \"+ Add Doctor\" to register a referring doctor."), AppTheme::TextRole::caption, box);
    second->setAlignment(Qt::AlignCenter);
    column->addWidget(first);
    column->addWidget(second);
    m_empty = box;
    return box;
}

void DoctorsScreen::arrangeTiles()
{
    if (!m_tileGrid)
        return;
    const bool oneRow = width() - 32 >= 600;
    for (int i = 0; i < m_tiles.size(); ++i) {
        m_tileGrid->removeWidget(m_tiles[i]);
        if (oneRow)
            m_tileGrid->addWidget(m_tiles[i], 0, i);
        else
            m_tileGrid->addWidget(m_tiles[i], i / 2, i % 2);
    }
}

void DoctorsScreen::rebuildChips()
{
    const QStringList chips = m_labs.availableSpecializations();
    if (chips != m_shownChips) {
        m_shownChips = chips;
        qDeleteAll(m_chipButtons);
        m_chipButtons.clear();
        for (const QString &chip : chips) {
            auto *button = new QPushButton(chip, m_chipRow);
            button->setObjectName(QStringLiteral("doctorChip"));
            button->setAccessibleName(chip);
            button->setCheckable(true);
            button->setCursor(Qt::PointingHandCursor);
            connect(button, &QPushButton::clicked, this, [this, chip] { selectChip(chip); });
            m_chipLayout->insertWidget(m_chipLayout->count() - 1, button);
            m_chipButtons << button;
        }
    }
    for (QPushButton *button : std::as_const(m_chipButtons)) {
        const bool on = button->text() == m_chip;
        button->setChecked(on);
        AppStyle::setStyleProperty(button, "directoryChip", on ? QStringLiteral("on") : QStringLiteral("off"));
    }
}

void DoctorsScreen::refresh()
{
    const QList<DoctorModel> &all = m_labs.doctors();
    const DoctorRules::Totals totals = DoctorRules::totals(all);
    m_tileValues[0]->setText(QString::number(totals.doctors));
    m_tileValues[1]->setText(QString::number(totals.referrals));
    m_tileValues[2]->setText(DoctorRules::rupees(totals.unpaid, 0));
    m_tileValues[3]->setText(DoctorRules::rupees(totals.paid, 0));
    const QStringList labels{QStringLiteral("Total Doctors"), QStringLiteral("Total Referrals"), QStringLiteral("Unpaid Due"), QStringLiteral("Total Settled")};
    for (int i = 0; i < m_tiles.size(); ++i)
        m_tiles[i]->setAccessibleName(labels[i] + QStringLiteral(": ") + m_tileValues[i]->text());
    rebuildChips();

    const QList<DoctorModel> rows = DoctorRules::filtered(all, m_chip, m_query);
    m_model->setRows(rows);
    const int n = int(rows.size());
    m_count->setText(DoctorRules::countLine(n));
    const QString view = effectiveView();
    for (QPushButton *button : std::as_const(m_modeButtons)) {
        const bool on = button->objectName() == QStringLiteral("viewMode_") + view;
        button->setChecked(on);
        AppStyle::setStyleProperty(button, "segment", on ? QStringLiteral("on") : QStringLiteral("off"));
    }
    const int pages = std::max(1, (n + 49) / 50);
    const int shown = std::clamp(m_currentPage, 1, pages);
    m_page->setPage(shown);
    m_cards->setPage(shown - 1);
    m_pager->setState(n, shown, 50);
    m_empty->setVisible(n == 0);
    m_table->setVisible(n > 0 && view == QLatin1String("table"));
    m_cards->setVisible(n > 0 && view != QLatin1String("table"));
    m_pager->setVisible(n > 0);
}

void DoctorsScreen::selectChip(const QString &chip)
{
    m_chip = chip;
    m_currentPage = 1;
    refresh();
}

void DoctorsScreen::setViewMode(const QString &mode)
{
    m_viewMode = mode;
    refresh();
}

void DoctorsScreen::setPage(int page)
{
    m_currentPage = page;
    refresh();
}

void DoctorsScreen::openAddForm() { DoctorFormSheet::open(this, m_labs); }

void DoctorsScreen::runAction(const QString &key, const DoctorModel &doctor)
{
    if (key == QLatin1String("view")) {
        QPointer<DoctorsScreen> self(this);
        DoctorProfileSheet::open(this, doctor, [self, doctor] {
            if (self)
                DoctorPayoutSheet::open(self, self->m_labs, doctor);
        });
    } else if (key == QLatin1String("pay")) {
        DoctorPayoutSheet::open(this, m_labs, doctor);
    } else if (key == QLatin1String("edit")) {
        DoctorFormSheet::open(this, m_labs, doctor);
    } else if (key == QLatin1String("delete")) {
        confirmDelete(doctor);
    }
}

void DoctorsScreen::confirmDelete(const DoctorModel &doctor)
{
    QPointer<DoctorsScreen> self(this);
    StandardDialog::openConfirm(
        this, QStringLiteral("Delete Doctor Record?"),
        QStringLiteral("Are you sure you want to delete referring doctor \"") + doctor.name
            + QStringLiteral("\"? This action cannot be undone."),
        QStringLiteral("Delete"), QStringLiteral("delete"), true, [self, doctor](std::optional<bool> yes) {
            if (!self || !yes.value_or(false) || !doctor.id)
                return;
            LabProvider *labs = &self->m_labs;
            QCoro::connect(labs->removeDoctor(*doctor.id), self.data(), [self, doctor](const WriteOutcome &outcome) {
                if (self)
                    announce(self, DoctorRules::deleteBar(outcome, doctor.name));
            });
        });
}

void DoctorsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrangeTiles();
    placeFab();
    if (!m_viewMode)
        refresh();
}

void DoctorsScreen::placeFab()
{
    if (m_fab) {
        m_fab->move(width() - m_fab->width() - 28, height() - m_fab->height() - 28);
        m_fab->raise();
    }
}

void DoctorsScreen::setPushed(bool pushed)
{
    m_pushed = pushed;
    m_back->setVisible(pushed);
}

void DoctorsScreen::keyPressEvent(QKeyEvent *event)
{
    if (m_pushed && event->key() == Qt::Key_Escape) {
        Router::pop(this);
        return;
    }
    if (event->key() == Qt::Key_F5) {
        auto load = m_labs.fetchDoctors();
        return;
    }
    QWidget::keyPressEvent(event);
}
