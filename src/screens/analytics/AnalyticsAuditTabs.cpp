#include "screens/analytics/AnalyticsAuditTabs.h"

#include "config/AppTheme.h"
#include "models/AnalyticsAuditModel.h"
#include "models/ListRoles.h"
#include "widgets/AppStyle.h"
#include "widgets/list/PillDelegate.h"
#include "widgets/list/RecordTableView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QVBoxLayout>

namespace {
constexpr int contentHeight = 480;

// A card row: title and a grey line at the left, the figures at the right in the row's accent.
class AuditCardDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int lines = std::max<int>(2, int(index.data(AnalyticsAuditModel::CardFigures).toStringList().size()));
        return {option.rect.width(), 22 + lines * 20};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        const QRect box = option.rect.adjusted(14, 0, -14, 0);
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(AppTheme::teal, 1.5));
            painter->drawRoundedRect(option.rect.adjusted(2, 2, -2, -2), 8, 8);
        }
        painter->setPen(AppTheme::divider);
        painter->drawLine(box.bottomLeft(), box.bottomRight());

        const QStringList figures = index.data(AnalyticsAuditModel::CardFigures).toStringList();
        const QColor accent = index.data(AnalyticsAuditModel::Accent).value<QColor>();
        const QFont figureFont = AppTheme::font(12.5, QFont::Bold);
        const QFontMetrics figureMetrics(figureFont);
        int figuresWidth = 0;
        for (const QString &line : figures)
            figuresWidth = std::max(figuresWidth, figureMetrics.horizontalAdvance(line));
        painter->setFont(figureFont);
        for (int i = 0; i < figures.size(); ++i) {
            painter->setPen(i == 0 && accent.isValid() ? accent : i == 2 ? AppTheme::danger : AppTheme::slate);
            painter->drawText(QRect(box.right() - figuresWidth, box.top() + 11 + i * 20, figuresWidth, 20),
                              Qt::AlignRight | Qt::AlignVCenter, figures[i]);
        }
        const int textWidth = box.width() - figuresWidth - 16;
        painter->setFont(AppTheme::font(14, QFont::DemiBold));
        painter->setPen(AppTheme::ink);
        painter->drawText(QRect(box.left(), box.top() + 11, textWidth, 20), Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(index.data(AnalyticsAuditModel::CardTitle).toString(), Qt::ElideRight, textWidth));
        painter->setFont(AppTheme::font(12));
        painter->setPen(AppTheme::muted);
        painter->drawText(QRect(box.left(), box.top() + 31, textWidth, 20), Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(index.data(AnalyticsAuditModel::CardDetail).toString(), Qt::ElideRight, textWidth));
        painter->restore();
    }
};

QList<qreal> widthsFor(AnalyticsAuditModel::Kind kind, qreal available)
{
    using Kind = AnalyticsAuditModel::Kind;
    QList<qreal> shares;
    qreal minimum = 840;
    switch (kind) {
    case Kind::tests:
        shares = {0.6, 2.4, 1.4, 1.2, 1.3, 1.5, 1.5};
        minimum = 880;
        break;
    case Kind::doctors:
        shares = {1.8, 1.5, 1.6, 1.1, 1.4, 1.1, 1.3};
        minimum = 880;
        break;
    case Kind::staff:
        shares = {1.6, 2.0, 1.3, 1.4, 1.3};
        break;
    case Kind::stock:
        shares = {1.8, 1.2, 1.5, 1.1, 1.1, 1.4};
        break;
    }
    qreal total = 0;
    for (qreal s : shares)
        total += s;
    const qreal width = std::max(available, minimum);
    QList<qreal> widths;
    for (qreal s : shares)
        widths << width * s / total;
    return widths;
}
} // namespace

AnalyticsAuditTabs::AnalyticsAuditTabs(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("analyticsAuditTabs"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);

    auto *header = new QHBoxLayout();
    header->setSpacing(8);
    column->addLayout(header);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("auditTabBar"));
    m_tabs->setAccessibleName(QStringLiteral("Audit lists"));
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    m_tabs->setUsesScrollButtons(true);
    for (const QString &name : {QStringLiteral("Test Volume && Demand"), QStringLiteral("Doctor Referrals Audit"),
                                QStringLiteral("Staff Efficiency Audit"), QStringLiteral("Inventory Stock Status")})
        m_tabs->addTab(name);
    header->addWidget(m_tabs, 1);

    auto *modeBox = new QFrame(this);
    modeBox->setObjectName(QStringLiteral("auditViewSwitch"));
    auto *modeRow = new QHBoxLayout(modeBox);
    modeRow->setContentsMargins(3, 3, 3, 3);
    modeRow->setSpacing(2);
    m_tableButton = new QPushButton(QStringLiteral("Table"), modeBox);
    m_cardsButton = new QPushButton(QStringLiteral("Cards"), modeBox);
    for (QPushButton *button : {m_tableButton, m_cardsButton}) {
        button->setObjectName(QStringLiteral("auditViewButton"));
        button->setAccessibleName(button->text() + QStringLiteral(" view"));
        button->setCheckable(true);
        modeRow->addWidget(button);
    }
    connect(m_tableButton, &QPushButton::clicked, this, [this] { setViewMode(QStringLiteral("table")); });
    connect(m_cardsButton, &QPushButton::clicked, this, [this] { setViewMode(QStringLiteral("cards")); });
    header->addWidget(modeBox, 0, Qt::AlignTop);

    m_pages = new QStackedWidget(this);
    m_pages->setFixedHeight(contentHeight);
    column->addWidget(m_pages);
    using Kind = AnalyticsAuditModel::Kind;
    const std::array<Kind, 4> kinds{Kind::tests, Kind::doctors, Kind::staff, Kind::stock};
    for (int i = 0; i < 4; ++i) {
        auto *model = new AnalyticsAuditModel(kinds[size_t(i)], this);
        m_models[size_t(i)] = model;
        auto *faces = new QStackedWidget(m_pages);
        faces->setObjectName(QStringLiteral("auditPage_%1").arg(i));
        m_pages->addWidget(faces);
        m_faces[size_t(i)] = faces;

        auto *empty = new QLabel(model->emptyText(), faces);
        empty->setObjectName(QStringLiteral("auditEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setWordWrap(true);
        AppStyle::setTextRole(empty, AppTheme::TextRole::caption);
        faces->addWidget(empty);

        auto *table = new RecordTableView(faces);
        table->setObjectName(QStringLiteral("auditTable_%1").arg(i));
        table->setAccessibleName(m_tabs->tabText(i));
        table->setFitsRows(false);
        table->setModel(model);
        table->setHeaderLook(AppTheme::font(12.5, QFont::Bold), AppTheme::night, AppTheme::surface);
        table->verticalHeader()->setDefaultSectionSize(52);
        table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        const Kind kind = kinds[size_t(i)];
        table->setColumnWidthRule([kind](qreal available) { return widthsFor(kind, available); });
        if (model->pillColumn() >= 0)
            table->setItemDelegateForColumn(model->pillColumn(), new PillDelegate(AppTheme::font(11, QFont::Bold), table));
        faces->addWidget(table);

        auto *cards = new QListView(faces);
        cards->setObjectName(QStringLiteral("auditCards_%1").arg(i));
        cards->setAccessibleName(m_tabs->tabText(i));
        cards->setModel(model);
        cards->setItemDelegate(new AuditCardDelegate(cards));
        cards->setFrameShape(QFrame::NoFrame);
        cards->setUniformItemSizes(false);
        cards->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        cards->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        faces->addWidget(cards);
    }
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    refreshFaces();
}

AnalyticsAuditTabs::~AnalyticsAuditTabs() = default;

void AnalyticsAuditTabs::setData(const AnalyticsDataModel *data)
{
    for (AnalyticsAuditModel *model : m_models)
        model->setData(data);
    refreshFaces();
}

QString AnalyticsAuditTabs::viewMode() const
{
    if (m_chosenMode)
        return *m_chosenMode;
    const QWidget *top = window();
    return top && top->width() >= tableFromWidth ? QStringLiteral("table") : QStringLiteral("cards");
}

void AnalyticsAuditTabs::setViewMode(const QString &mode)
{
    m_chosenMode = mode;
    refreshFaces();
}

int AnalyticsAuditTabs::currentTab() const { return m_tabs->currentIndex(); }

void AnalyticsAuditTabs::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_chosenMode)
        refreshFaces();
}

void AnalyticsAuditTabs::refreshFaces()
{
    const bool table = viewMode() == QLatin1String("table");
    for (size_t i = 0; i < m_faces.size(); ++i)
        m_faces[i]->setCurrentIndex(m_models[i]->rowCount() == 0 ? 0 : table ? 1 : 2);
    m_tableButton->setChecked(table);
    m_cardsButton->setChecked(!table);
    AppStyle::setStyleProperty(m_tableButton, "segment", table ? QStringLiteral("on") : QStringLiteral("off"));
    AppStyle::setStyleProperty(m_cardsButton, "segment", table ? QStringLiteral("off") : QStringLiteral("on"));
}
