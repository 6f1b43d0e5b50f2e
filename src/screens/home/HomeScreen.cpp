/*
 * Builds the portal's home page as one scrolling column of sections and keeps it in step with the
 * account, catalogue and doctors providers. The constructor creates the whole widget tree before
 * it connects the providers, because refreshAccount and refreshCatalog write to widgets that the
 * build methods leave in members. From then on a provider's change signal leads to one of those
 * two methods, which fill, hide or rebuild parts in place. Clicks end in the open methods, which
 * take a page from the factories in destinations() and push it on the router.
 */
#include "screens/home/HomeScreen.h"
#include "models/CheckoutRules.h"

#include "config/AppTheme.h"
#include "widgets/AppStyle.h"
#include "widgets/StateView.h"
#include "frame/NavigationShell.h"
#include "frame/Router.h"
#include "models/GivenText.h"
#include "models/LabSettingsModel.h"
#include "models/TestPackageModel.h"
#include "providers/AuthProvider.h"
#include "providers/CatalogueProvider.h"
#include "providers/DoctorsProvider.h"
#include "screens/home/SpecialistCard.h"
#include "widgets/AdaptiveContainer.h"
#include "widgets/CustomCard.h"
#include "widgets/ElidedLabel.h"
#include "widgets/IconTile.h"
#include "widgets/Icons.h"
#include "widgets/TestCategoryCard.h"
#include "widgets/TintedFrame.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr qreal pageMaxWidth = 1200;
constexpr int sectionGap = 24;
// This fixed height has to hold the doctor cards, the strip's margins and also the horizontal
// scroll bar when one appears, since the bar takes its room from inside the strip.
constexpr int stripHeight = 175;

// Tiles in as many columns as fit at no less than `minTile` wide, spread so that the rows
// come out even (nine tiles stand 3 × 3, 5 + 4 or in one row, never 6 + 3); each tile is as
// wide as its share of the row and as high as its width over the ratio. The grid is as tall
// as its rows; it never scrolls by itself.
class AspectGrid : public QWidget {
public:
    // The spacing serves both between columns and between rows. The ratio is width over height and
    // is divided by in tileHeight, so it must not be zero.
    AspectGrid(int minTile, int spacing, qreal ratio, QWidget *parent = nullptr)
        : QWidget(parent), m_minTile(minTile), m_spacing(spacing), m_ratio(ratio)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    // The grid becomes the tile's parent and so deletes it. No layout manages the tiles, hence the
    // direct call to place(); updateGeometry() tells the layout around the grid that the height it
    // needs may have changed.
    void addTile(QWidget *tile)
    {
        tile->setParent(this);
        m_tiles.append(tile);
        place();
        updateGeometry();
    }

    bool hasHeightForWidth() const override { return true; }
    // Rounds the rows up and counts the spacing only between them. Nine tiles at 750 wide, with a
    // smallest tile of 140, a spacing of 10 and a ratio of 1.15, stand in 5 columns of 142 by 123,
    // so the height is 2 × 123 + 10 = 256.
    int heightForWidth(int width) const override
    {
        const int columns = columnsFor(width);
        const int rows = int((m_tiles.size() + columns - 1) / columns);
        // An empty grid still has one column, as columnsFor counts at least one tile, so the
        // division is sound and rows is 0. Without this return the sum below would give minus one
        // spacing.
        if (rows == 0)
            return 0;
        return rows * tileHeight(width) + (rows - 1) * m_spacing;
    }
    // The 420 is just a width to start from; the height for the real width comes from
    // heightForWidth.
    QSize sizeHint() const override { return QSize(420, heightForWidth(420)); }
    // Stands for three columns of about 60 each, since columnsFor lets at least three tiles fit
    // however narrow the grid is, if there are that many.
    QSize minimumSizeHint() const override { return QSize(3 * 60, heightForWidth(3 * 60)); }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }

private:
    // Works out how many tiles fit, then the fewest rows that this needs, then spreads the tiles
    // over those rows. Nine tiles at 900 wide (smallest 140, spacing 10): 910 / 150 lets 6 fit, 9
    // tiles need 2 rows, and 9 over 2 rounds up to 5 columns, so they stand 5 + 4.
    int columnsFor(int width) const
    {
        const int count = std::max<int>(1, int(m_tiles.size()));
        // One spacing is added to the width because the last tile has no gap after it: three tiles
        // of 140 with two gaps of 10 need 440, and (440 + 10) / 150 is exactly 3. The lower bound
        // of three can make tiles narrower than m_minTile on a small window.
        const int fit = std::clamp((width + m_spacing) / (m_minTile + m_spacing), std::min(3, count), count);
        const int rows = (count + fit - 1) / fit;
        return (count + rows - 1) / rows;
    }
    qreal tileWidth(int width) const
    {
        const int columns = columnsFor(width);
        // A width smaller than the gaps alone would turn negative here, so it stops at zero.
        return std::max(0.0, (width - (columns - 1) * m_spacing) / qreal(columns));
    }
    int tileHeight(int width) const { return int(std::floor(tileWidth(width) / m_ratio)); }

    // Sets each tile's geometry from the current width; it runs after a tile is added and on every
    // resize, and uses the same column and height sums as heightForWidth so that the rows end
    // where the grid does.
    void place()
    {
        const int columns = columnsFor(width());
        const qreal w = tileWidth(width());
        const int h = tileHeight(width());
        for (qsizetype i = 0; i < m_tiles.size(); ++i) {
            const int row = int(i / columns);
            const int column = int(i % columns);
            // Both edges are rounded from their exact positions, so rounding errors do not add up
            // along a row. Three columns in 460 with a spacing of 10 are 146.67 wide and run from
            // 0 to 147, 157 to 303 and 313 to 460; the widths differ by a pixel but the last edge
            // meets the grid's.
            const int left = int(std::round(column * (w + m_spacing)));
            const int right = int(std::round(column * (w + m_spacing) + w));
            m_tiles[i]->setGeometry(left, row * (h + m_spacing), right - left, h);
        }
    }

    int m_minTile;
    int m_spacing;
    qreal m_ratio;
    QList<QWidget *> m_tiles;
};

// The promotional banner: a diagonal violet gradient with a violet glow and a faint
// microscope in its bottom right corner.
class AssuredBanner : public QWidget {
public:
    // Height kept free under the panel for its glow. paintEvent takes it off the box and the
    // banner's layout adds it to the bottom margin, so both must go on using this one value.
    static constexpr int glowRoom = 14;
    static constexpr int cornerRadius = 28;

    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0, 0, 0, -glowRoom);
        // Six faint rectangles lie over one another, each lower and narrower than the one before,
        // so the glow is strongest where they overlap and fades outwards. The last reaches 6 × 1.6
        // = 9.6 below the box, which stays within the 14 of glowRoom.
        for (int i = 1; i <= 6; ++i) {
            QColor glow = AppTheme::primary;
            glow.setAlphaF(0.05f);
            painter.setPen(Qt::NoPen);
            painter.setBrush(glow);
            painter.drawRoundedRect(box.adjusted(2 + i, 4 + i, -2 - i, i * 1.6), cornerRadius, cornerRadius);
        }
        // The panel is painted after the glow and covers it except where it reaches out below the
        // box.
        QPainterPath shape;
        shape.addRoundedRect(box, cornerRadius, cornerRadius);
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        gradient.setColorAt(0, AppTheme::primaryLight);
        gradient.setColorAt(1, AppTheme::primaryDeep);
        painter.fillPath(shape, gradient);

        // The microscope is placed 18 past the right edge and 22 past the bottom one; the clip
        // cuts it off along the rounded corner.
        painter.setClipPath(shape);
        QColor faint = AppTheme::onAccent;
        faint.setAlphaF(0.14f);
        const int side = 150;
        // The empty source rectangle means the whole pixmap, so an image made for the screen's
        // pixel ratio is fitted into the 150 square.
        painter.drawPixmap(QRectF(box.right() - side + 18, box.bottom() - side + 22, side, side),
                           Icons::pixmap(QStringLiteral("biotech"), faint, side, devicePixelRatioF()), QRectF());
    }
};

// A flat button in the brand colour (the rules of QPushButton[variant="link"]).
void markLinkButton(QPushButton *button) { AppStyle::setStyleProperty(button, "variant", QStringLiteral("link")); }

} // namespace

// One set of page factories shared by every home screen. It is returned by reference so that it
// can be filled from outside; a factory left empty makes its button do nothing.
HomeScreen::Destinations &HomeScreen::destinations()
{
    static Destinations destinations;
    return destinations;
}

// Built on the first call and kept, tints included. The order here is the order of the tiles, and
// each name also becomes part of its tile's object name.
const QList<HomeScreen::Category> &HomeScreen::categories()
{
    static const QList<Category> list{
        {QStringLiteral("Lungs"), QStringLiteral("air"), AppTheme::tileTint(0)},
        {QStringLiteral("Thyroid"), QStringLiteral("science"), AppTheme::tileTint(1)},
        {QStringLiteral("Liver"), QStringLiteral("healing"), AppTheme::tileTint(2)},
        {QStringLiteral("Hormonal"), QStringLiteral("biotech"), AppTheme::tileTint(3)},
        {QStringLiteral("Child"), QStringLiteral("child_care"), AppTheme::tileTint(4)},
        {QStringLiteral("Diabetes"), QStringLiteral("bloodtype"), AppTheme::tileTint(5)},
        {QStringLiteral("Pregnancy"), QStringLiteral("pregnant_woman"), AppTheme::starSoft},
        {QStringLiteral("Kidneys"), QStringLiteral("medication"), AppTheme::tileTint(6)},
        {QStringLiteral("Covid-19"), QStringLiteral("coronavirus"), AppTheme::tileTint(1)},
    };
    return list;
}

HomeScreen::HomeScreen(AuthProvider &auth, CatalogueProvider &catalogue, DoctorsProvider &doctors, QWidget *parent)
    : QWidget(parent), m_auth(auth), m_catalogue(catalogue), m_doctors(doctors)
{
    setObjectName(QStringLiteral("homeScreen"));
    setAccessibleName(QStringLiteral("Quillon Portal"));
    // A widget of a QWidget subclass paints its style sheet background only with this attribute
    // set.
    setAttribute(Qt::WA_StyledBackground, true);

    auto *column = new QWidget();
    column->setObjectName(QStringLiteral("homeColumn"));
    auto *sections = new QVBoxLayout(column);
    sections->setContentsMargins(0, 8, 0, 24);
    sections->setSpacing(sectionGap);
    sections->addWidget(_buildHeader());
    sections->addWidget(buildVitalsSummaryRow());
    sections->addWidget(buildAssuredLabsBanner());
    sections->addWidget(buildCategoryGridSection());
    sections->addWidget(buildTestsPanelSection());
    sections->addWidget(buildNearbyLabsSection());
    sections->addWidget(buildTopSpecialistsSection());

    auto *container = new AdaptiveContainer(column, pageMaxWidth);
    container->setObjectName(QStringLiteral("homeContainer"));
    // The scroll area sizes the page by its height for the width it has.
    QSizePolicy policy = container->sizePolicy();
    policy.setHeightForWidth(true);
    container->setSizePolicy(policy);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("homeScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    // With no sideways scrolling, a section that cannot shrink would be cut off at the right; that
    // is why cards on this page give up their own width with an Ignored size policy.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(container);
    container->setAutoFillBackground(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);

    // The context limits the key to times when the focus is in this page or a child of it, so
    // another page in the same window can have its own refresh key without the two becoming
    // ambiguous.
    auto *refresh = new QShortcut(QKeySequence::Refresh, this);
    refresh->setContext(Qt::WidgetWithChildrenShortcut);
    connect(refresh, &QShortcut::activated, this, &HomeScreen::reload);

    connect(&m_auth, &AuthProvider::changed, this, &HomeScreen::refreshAccount);
    // The catalogue and the doctors share one handler. It compares each list with the one on show,
    // so a change in one does not rebuild the cards of the other.
    connect(&m_catalogue, &CatalogueProvider::changed, this, &HomeScreen::refreshCatalog);
    connect(&m_doctors, &DoctorsProvider::changed, this, &HomeScreen::refreshCatalog);
    // The providers may hold their data already when the page is built, and no signal would come
    // for that, so the first fill is done by hand. It has to come after the sections exist.
    refreshAccount();
    refreshCatalog();
}

HomeScreen::~HomeScreen() = default;

// Serves the refresh key and the retry of both section states, so a retry in either section starts
// the same catalogue load.
void HomeScreen::reload()
{
    // The catalogue state holds the only state of the load; the page re-reads it on each change.
    auto task = m_catalogue.fetchInitialData();
    Q_UNUSED(task);
}

QString HomeScreen::priceText(const Money &price) { return price.wholeText(Money::Grouping::none); }

QString HomeScreen::testsIncludedText(qsizetype count) { return QString::number(count) + QStringLiteral(" Tests Included"); }

// ---- opened pages ----

void HomeScreen::push(QWidget *page)
{
    // Every destination is registered by the page factory; without one nothing opens.
    if (page)
        Router::push(this, page);
}

void HomeScreen::openTestsGrid()
{
    // The factory is looked up on each click, so one registered after the page was built is still
    // found. An empty one is tested before the call and gives a null page, which push() ignores;
    // the other open methods work the same way.
    const auto &make = destinations().testsGrid;
    push(make ? make() : nullptr);
}

void HomeScreen::openTestDetail(const TestModel &test)
{
    const auto &make = destinations().testDetail;
    push(make ? make(test) : nullptr);
}

void HomeScreen::openNotifications()
{
    const auto &make = destinations().notifications;
    push(make ? make() : nullptr);
}

void HomeScreen::openDoctors()
{
    const auto &make = destinations().doctors;
    push(make ? make() : nullptr);
}

// ---- sections ----

QToolButton *HomeScreen::circularIconButton(const QString &icon, const QString &name, const QString &objectName,
                                             void (HomeScreen::*action)())
{
    // Made without a parent: the layout it is added to hands it to the header.
    auto *button = new QToolButton();
    button->setObjectName(objectName);
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(Icons::icon(icon, AppTheme::ink));
    button->setIconSize(QSize(22, 22));
    AppStyle::setRoundButton(button, 46);
    connect(button, &QToolButton::clicked, this, action);
    return button;
}

QWidget *HomeScreen::_buildHeader()
{
    auto *header = new QWidget();
    header->setObjectName(QStringLiteral("homeHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto *welcome = AppStyle::label(QStringLiteral("Welcome,"), AppTheme::TextRole::caption, header, LabelLook(14, QFont::Medium));
    welcome->setObjectName(QStringLiteral("greetingWelcome"));
    texts->addWidget(welcome);
    // Stays empty until refreshAccount sets the name. The text column has the row's stretch, which
    // pushes the round buttons to the right edge.
    m_greetingName = new ElidedLabel(QString(), header);
    m_greetingName->setObjectName(QStringLiteral("greetingName"));
    m_greetingName->setFont(AppTheme::font(26, QFont::ExtraBold));
    m_greetingName->setColor(AppTheme::ink);
    texts->addWidget(m_greetingName);
    row->addLayout(texts, 1);

    row->addWidget(circularIconButton(QStringLiteral("search"), QStringLiteral("Search tests"), QStringLiteral("searchButton"),
                                       &HomeScreen::openTestsGrid));
    row->addWidget(circularIconButton(QStringLiteral("notifications"), QStringLiteral("Notifications"),
                                       QStringLiteral("notificationsButton"), &HomeScreen::openNotifications));
    return header;
}

// Returns the card and passes its value label out through `reading`, which is written without a
// test and so must not be null. The label has no text until setVitalReading is called on it.
QWidget *HomeScreen::vitalCard(const QString &key, const QString &icon, const QColor &iconColor, const QString &label,
                                const QColor &tint, QLabel **reading)
{
    auto *card = new TintedFrame(tint, 18);
    card->setObjectName(QStringLiteral("vitalCard_") + key);
    card->setMinimumWidth(0);
    // An ignored width with a minimum of zero leaves the stretch factors of the row to decide how
    // wide the card is, whatever its texts would ask for.
    card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(6);

    auto *top = new QHBoxLayout();
    top->setSpacing(6);
    top->addWidget(Icons::label(icon, iconColor, 16, card));
    auto *name = new ElidedLabel(label, card);
    name->setObjectName(QStringLiteral("vitalLabel"));
    name->setFont(AppTheme::font(12.5, QFont::Medium));
    name->setColor(AppTheme::muted);
    top->addWidget(name, 1);
    column->addLayout(top);

    *reading = new QLabel(card);
    (*reading)->setObjectName(QStringLiteral("vitalValue"));
    (*reading)->setTextFormat(Qt::RichText);
    (*reading)->setFont(AppTheme::font(22, QFont::Bold));
    column->addWidget(*reading);
    card->setAccessibleName(label);
    return card;
}

// The label shows rich text, so value and unit are escaped: "<5" goes in as "&lt;5" instead of
// being taken for a tag. An empty unit leaves out the second run and the space before it.
void HomeScreen::setVitalReading(QLabel *reading, const QString &value, const QString &unit)
{
    // Value and unit share one baseline as runs of one text.
    QString html = QStringLiteral("<span style=\"font-size:22px; font-weight:700; color:%1;\">%2</span>")
                       .arg(AppTheme::css(AppTheme::ink), value.toHtmlEscaped());
    if (!unit.isEmpty())
        html += QStringLiteral("<span style=\"font-size:12px; font-weight:500; color:%1;\">&nbsp;%2</span>")
                    .arg(AppTheme::css(AppTheme::muted), unit.toHtmlEscaped());
    reading->setText(html);
    // Set from the plain strings, because the label's own text is markup. A value of "72" with the
    // unit "bpm" is read as "72 bpm".
    reading->setAccessibleName(unit.isEmpty() ? value : value + QLatin1Char(' ') + unit);
}

QWidget *HomeScreen::buildVitalsSummaryRow()
{
    m_vitalsRow = new QWidget();
    m_vitalsRow->setObjectName(QStringLiteral("vitalsRow"));
    auto *layout = new QHBoxLayout(m_vitalsRow);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // Only a figure the server keeps for the person is shown, as one card of a row of
    // three. It keeps no heart rate or weight: no card stands empty or made up for them.
    m_bloodGroupCard = vitalCard(QStringLiteral("bloodGroup"), QStringLiteral("water_drop"), AppTheme::primary,
                                  QStringLiteral("Blood Group"), AppTheme::tileTint(7), &m_bloodGroupValue);
    layout->addWidget(m_bloodGroupCard, 1);
    layout->addStretch(2);
    return m_vitalsRow;
}

QWidget *HomeScreen::buildAssuredLabsBanner()
{
    auto *banner = new AssuredBanner();
    banner->setObjectName(QStringLiteral("assuredBanner"));
    auto *column = new QVBoxLayout(banner);
    // The painted panel ends glowRoom above the widget's lower edge, so the bottom margin adds it;
    // otherwise the button would stand 14 lower, close to the panel's edge.
    column->setContentsMargins(26, 24, 26, 24 + AssuredBanner::glowRoom);
    column->setSpacing(10);

    auto *chip = new QWidget(banner);
    chip->setObjectName(QStringLiteral("qualityChip"));
    chip->setAttribute(Qt::WA_StyledBackground, true);
    auto *chipRow = new QHBoxLayout(chip);
    chipRow->setContentsMargins(8, 3, 10, 3);
    chipRow->setSpacing(4);
    chipRow->addWidget(Icons::label(QStringLiteral("verified"), AppTheme::onAccent, 14, chip));
    auto *chipText = AppStyle::label(QStringLiteral("100% Quality Assured"), AppTheme::TextRole::onAccent, chip, LabelLook(11.5, QFont::DemiBold));
    chipText->setObjectName(QStringLiteral("qualityChipText"));
    chipRow->addWidget(chipText);
    column->addWidget(chip, 0, Qt::AlignLeft);

    auto *heading = AppStyle::label(QStringLiteral("Assured\nLaboratories"), AppTheme::TextRole::onAccent, banner, LabelLook(27, QFont::ExtraBold));
    heading->setObjectName(QStringLiteral("bannerHeading"));
    column->addWidget(heading);
    auto *text = AppStyle::label(QStringLiteral("NABL & ISO Certified Labs with\nFree Home Sample Collection"), AppTheme::TextRole::onAccent, banner, LabelLook(13.5, QFont::Medium));
    text->setObjectName(QStringLiteral("bannerText"));
    column->addWidget(text);
    column->addSpacing(4);

    auto *explore = new QPushButton(QStringLiteral("Explore Tests"), banner);
    explore->setObjectName(QStringLiteral("exploreTestsButton"));
    explore->setAccessibleName(QStringLiteral("Explore Tests"));
    explore->setCursor(Qt::PointingHandCursor);
    explore->setFont(AppTheme::font(14, QFont::Bold));
    explore->setIcon(Icons::icon(QStringLiteral("arrow_forward"), AppTheme::primary));
    explore->setIconSize(QSize(18, 18));
    // The arrow follows the label.
    explore->setLayoutDirection(Qt::RightToLeft);
    connect(explore, &QPushButton::clicked, this, &HomeScreen::openTestsGrid);
    auto *buttonRow = new QHBoxLayout();
    buttonRow->addWidget(explore);
    buttonRow->addStretch(1);
    column->addLayout(buttonRow);
    return banner;
}

// A null viewAll leaves the button out, as for the nearby laboratories. The object name is a
// prefix for both widgets: "categories" gives "categoriesHeading" and "categoriesViewAll".
QWidget *HomeScreen::sectionHeading(const QString &title, const QString &objectName, void (HomeScreen::*viewAll)())
{
    auto *row = new QWidget();
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *heading = AppStyle::label(title, AppTheme::TextRole::title, row, LabelLook(19, QFont::Bold));
    heading->setObjectName(objectName + QStringLiteral("Heading"));
    layout->addWidget(heading, 1);
    if (viewAll) {
        auto *button = new QPushButton(QStringLiteral("View All"), row);
        button->setObjectName(objectName + QStringLiteral("ViewAll"));
        button->setAccessibleName(QStringLiteral("View All"));
        // The buttons of the different sections have the same text, so the title is what tells a
        // screen reader which list this one opens.
        button->setAccessibleDescription(title);
        button->setCursor(Qt::PointingHandCursor);
        button->setFont(AppTheme::font(13.5, QFont::DemiBold));
        markLinkButton(button);
        connect(button, &QPushButton::clicked, this, viewAll);
        layout->addWidget(button);
    }
    return row;
}

// `what` is set into the middle of sentences, so it has to be a lower-case plural that reads well
// there: "doctors" gives "Loading the doctors…". The two text functions capture their own copy, as
// they are called long after this method has returned.
StateView *HomeScreen::sectionState(QWidget *section, const QString &objectName, const QString &what)
{
    auto *state = new StateView(nullptr, section);
    state->setObjectName(objectName);
    state->setCompact(true);
    state->setLoadingText(QStringLiteral("Loading the %1\u2026").arg(what));
    // A laboratory with none shows the section's heading over nothing.
    state->setEmptyShowsContent(true);
    state->setFailedText([what](const QString &error) { return QStringLiteral("Could not load the %1: %2").arg(what, error); });
    state->setKeptFailureText([what](const QString &) { return QStringLiteral("Could not refresh the %1; showing the last ones loaded.").arg(what); });
    connect(state, &StateView::retry, this, &HomeScreen::reload);
    return state;
}

QWidget *HomeScreen::buildCategoryGridSection()
{
    auto *section = new QWidget();
    section->setObjectName(QStringLiteral("categoriesSection"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(sectionHeading(QStringLiteral("Diagnostic Categories"), QStringLiteral("categories"), &HomeScreen::openTestsGrid));

    // At a width of 1200, 1210 / 150 lets 8 tiles fit; nine tiles then need 2 rows and stand 5 +
    // 4, each (1200 - 40) / 5 = 232 wide and 201 high.
    auto *grid = new AspectGrid(140, 10, 1.15, section);
    grid->setObjectName(QStringLiteral("categoryGrid"));
    for (const Category &category : categories()) {
        auto *tile = new TestCategoryCard(category.name, category.icon, category.tint);
        tile->setObjectName(QStringLiteral("category_") + category.name);
        // Every tile leads to the same catalogue; the category is not passed on.
        connect(tile, &TestCategoryCard::tapped, this, &HomeScreen::openTestsGrid);
        grid->addTile(tile);
    }
    column->addWidget(grid);
    return section;
}

QWidget *HomeScreen::buildTestsPanelSection()
{
    auto *section = new QWidget();
    section->setObjectName(QStringLiteral("testsPanelSection"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(sectionHeading(QStringLiteral("Tests Panel"), QStringLiteral("testsPanel"), &HomeScreen::openTestsGrid));
    m_panelState = sectionState(section, QStringLiteral("testsPanelState"), QStringLiteral("test profiles"));
    column->addWidget(m_panelState);
    // Empty until refreshCatalog puts the cards in; the state view holds the row as its content.
    m_panelRow = new QWidget(m_panelState);
    m_panelRow->setObjectName(QStringLiteral("testsPanelRow"));
    m_panelLayout = new QHBoxLayout(m_panelRow);
    m_panelLayout->setContentsMargins(0, 0, 0, 0);
    // No spacing of its own, because refreshCatalog adds the gap of 14 after the first card
    // itself, whether or not a second one follows.
    m_panelLayout->setSpacing(0);
    m_panelState->setContent(m_panelRow);
    return section;
}

// Makes a card for one profile as it is now; it is not updated later, and refreshCatalog replaces
// it when the list changes. The position picks the icon and tints, with the first card differing
// from the others, and ends the object name.
QWidget *HomeScreen::panelCard(const TestPackageModel &package, int position)
{
    const bool first = position == 0;
    auto *content = new QWidget();
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new IconTile(first ? QStringLiteral("monitor_heart") : QStringLiteral("bubble_chart"),
                              first ? AppTheme::primary : AppTheme::infoStrong, first ? AppTheme::tileTint(8) : AppTheme::tileTint(9), 44, 24, 14, content));

    auto *name = new ElidedLabel(GivenText::orDashes(package.name), content);
    name->setObjectName(QStringLiteral("panelName"));
    name->setFont(AppTheme::font(15.5, QFont::Bold));
    name->setColor(AppTheme::ink);
    column->addWidget(name);

    auto *line = new QHBoxLayout();
    line->setSpacing(8);
    auto *count = new ElidedLabel(testsIncludedText(package.tests.size()), content);
    count->setObjectName(QStringLiteral("panelTestsCount"));
    count->setFont(AppTheme::font(12.5, QFont::Medium));
    count->setColor(AppTheme::muted);
    line->addWidget(count, 1);
    // An unknown price is replaced by a fixed text before priceText is called, so it cannot be
    // shown as an amount.
    auto *price = AppStyle::label(package.price.known() ? priceText(package.price) : CheckoutRules::priceNotKnown, AppTheme::TextRole::accent, content, LabelLook(16, QFont::ExtraBold));
    price->setObjectName(QStringLiteral("panelPrice"));
    line->addWidget(price);
    column->addLayout(line);
    // The icon and labels let the mouse through so that a click on them counts as one on the card.
    // The loop has to stay after the last child is made, as a widget added to the content later
    // would still catch clicks itself.
    for (QWidget *w : content->findChildren<QWidget *>())
        w->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *card = new CustomCard(content, QMargins(16, 16, 16, 16));
    card->setObjectName(QStringLiteral("panelCard_%1").arg(position));
    // Taken from the count and price labels, so what is read aloud is the same wording as what is
    // shown.
    card->setAccessibleName(GivenText::orDashes(package.name) + QStringLiteral(", ") + count->text() + QStringLiteral(", ") + price->text());
    card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A profile without tests has nothing to open.
    if (!package.tests.isEmpty()) {
        // Copied because the tap comes later, when the provider may have replaced the list that
        // `package` refers to. A tap opens the first test of the profile, not the profile as a
        // whole.
        const TestModel test = package.tests.first();
        card->setOnTap([this, test] { openTestDetail(test); });
    }
    return card;
}

QWidget *HomeScreen::buildNearbyLabsSection()
{
    // Kept in a member because refreshAccount hides the whole section, heading included, when the
    // account names no laboratory.
    m_nearbySection = new QWidget();
    m_nearbySection->setObjectName(QStringLiteral("nearbySection"));
    auto *column = new QVBoxLayout(m_nearbySection);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(sectionHeading(QStringLiteral("Nearby Laboratories"), QStringLiteral("nearby"), nullptr));

    auto *content = new QWidget();
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new IconTile(QStringLiteral("apartment"), AppTheme::laboratoryMark, AppTheme::tileTint(0), 50, 26, 16, content));
    auto *texts = new QVBoxLayout();
    texts->setSpacing(3);
    // This label and the one under it start empty; refreshAccount fills them and hides either one
    // that has nothing to say.
    m_nearbyTitle = new ElidedLabel(QString(), content);
    m_nearbyTitle->setObjectName(QStringLiteral("nearbyTitle"));
    m_nearbyTitle->setFont(AppTheme::font(15.5, QFont::Bold));
    m_nearbyTitle->setColor(AppTheme::ink);
    texts->addWidget(m_nearbyTitle);
    m_nearbyLine = new ElidedLabel(QString(), content);
    m_nearbyLine->setObjectName(QStringLiteral("nearbyLine"));
    m_nearbyLine->setFont(AppTheme::font(12.5, QFont::Medium));
    m_nearbyLine->setColor(AppTheme::muted);
    texts->addWidget(m_nearbyLine);
    row->addLayout(texts, 1);
    // No rating of a laboratory comes from the server: the card carries no score.

    m_nearbyCard = new CustomCard(content, QMargins(16, 14, 16, 14));
    m_nearbyCard->setObjectName(QStringLiteral("nearbyCard"));
    column->addWidget(m_nearbyCard);
    return m_nearbySection;
}

QWidget *HomeScreen::buildTopSpecialistsSection()
{
    auto *section = new QWidget();
    section->setObjectName(QStringLiteral("specialistsSection"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(sectionHeading(QStringLiteral("Top Specialists"), QStringLiteral("specialists"), &HomeScreen::openDoctors));
    m_doctorState = sectionState(section, QStringLiteral("specialistsState"), QStringLiteral("doctors"));
    column->addWidget(m_doctorState);

    auto *strip = new QScrollArea(m_doctorState);
    strip->setObjectName(QStringLiteral("specialistsStrip"));
    strip->setAccessibleName(QStringLiteral("Top Specialists"));
    strip->setFixedHeight(stripHeight);
    strip->setFrameShape(QFrame::NoFrame);
    // The content is stretched to the strip's width when the cards are few, and keeps the width it
    // needs, with a scroll bar, when they are many.
    strip->setWidgetResizable(true);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    strip->viewport()->setAutoFillBackground(false);
    m_stripContent = new QWidget();
    m_stripContent->setObjectName(QStringLiteral("specialistsStripContent"));
    m_stripContent->setAutoFillBackground(false);
    m_stripLayout = new QHBoxLayout(m_stripContent);
    m_stripLayout->setContentsMargins(2, 2, 2, 4);
    m_stripLayout->setSpacing(14);
    // This stretch must remain the last item: refreshCatalog empties the strip down to one item
    // and inserts the cards before it. It also keeps a few cards together at the left instead of
    // spreading them out.
    m_stripLayout->addStretch(1);
    strip->setWidget(m_stripContent);
    m_doctorState->setContent(strip);
    return section;
}

// ---- rebuilding from state ----

QString HomeScreen::placeLine(const std::optional<QString> &address, const std::optional<QString> &city,
                              const std::optional<QString> &state)
{
    // City and state are joined first and then follow the address as one part, so a missing or
    // blank piece leaves no separator behind. Address A, city C and state S give "A • C, S",
    // without the state "A • C", and with none of them the result is empty, which makes
    // refreshAccount hide the line.
    QStringList region;
    for (const std::optional<QString> &part : {city, state})
        if (part && !part->trimmed().isEmpty())
            region << part->trimmed();
    QStringList parts;
    if (address && !address->trimmed().isEmpty())
        parts << address->trimmed();
    if (!region.isEmpty())
        parts << region.join(QStringLiteral(", "));
    return parts.join(QStringLiteral(" \u2022 "));
}

// Also runs with nobody signed in: the blood group, laboratory name and place are then empty
// strings, and the widgets for them are hidden by the same tests that handle an account with gaps.
void HomeScreen::refreshAccount()
{
    const std::optional<UserModel> &user = m_auth.user();
    m_greetingName->setText(NavigationShell::userName(m_auth));

    // A missing blood group and one of spaces alone both come out empty here, so neither leaves a
    // blank card.
    const QString bloodGroup = user ? user->bloodGroup.value_or(QString()).trimmed() : QString();
    if (!bloodGroup.isEmpty())
        setVitalReading(m_bloodGroupValue, bloodGroup, QString());
    m_bloodGroupCard->setVisible(!bloodGroup.isEmpty());
    // The row is hidden along with its card because a layout skips hidden widgets together with
    // their spacing; a visible empty row would leave a double gap between the sections.
    m_vitalsRow->setVisible(!bloodGroup.isEmpty());

    // The laboratory the account belongs to, as the server sent it with the account; a
    // line it said nothing about is left out, and the whole card when it said nothing.
    const std::optional<LabSettingsModel> lab = user ? LabSettingsModel::fromUser(*user) : std::nullopt;
    const QString name = lab ? lab->name.trimmed() : QString();
    const QString place = lab ? placeLine(lab->address, lab->city, lab->state) : QString();
    m_nearbyTitle->setText(name);
    m_nearbyTitle->setVisible(!name.isEmpty());
    m_nearbyLine->setText(place);
    m_nearbyLine->setVisible(!place.isEmpty());
    // Only the parts with text are joined, so a laboratory with just a name is not read with a
    // trailing comma.
    QStringList said;
    for (const QString &text : {name, place})
        if (!text.isEmpty())
            said << text;
    m_nearbyCard->setAccessibleName(said.join(QStringLiteral(", ")));
    // Either part is enough to keep the section: a laboratory without a name still shows its
    // place.
    m_nearbySection->setVisible(!name.isEmpty() || !place.isEmpty());
}

// Runs on every change the two providers signal, also when just the state of a load has moved. The
// cards are rebuilt only if their list differs from the one last drawn, so widgets are not thrown
// away on each signal.
void HomeScreen::refreshCatalog()
{
    // While a load runs a list already shown needs no word; a failure is told apart from
    // a laboratory that has none, which shows the section bare.
    const QList<TestPackageModel> &packages = m_catalogue.testPackages();
    if (m_shownPackages != packages) {
        // QList shares its data until one side changes, so keeping this copy for the next
        // comparison costs little.
        m_shownPackages = packages;
        // The first two profiles, side by side; a lone card keeps the gap at its right.
        while (QLayoutItem *item = m_panelLayout->takeAt(0)) {
            // takeAt hands over the layout item but leaves its widget alive, so each is disposed
            // of separately. The gap of 14 is an item without a widget, hence the test.
            // deleteLater keeps a card alive until control is back in the event loop, in case this
            // runs from one of its own events.
            if (QWidget *w = item->widget())
                w->deleteLater();
            delete item;
        }
        const qsizetype shown = std::min<qsizetype>(2, packages.size());
        for (qsizetype i = 0; i < shown; ++i) {
            // Equal stretches give two cards the same width: in a row of 1200 each gets (1200 -
            // 14) / 2 = 593.
            m_panelLayout->addWidget(panelCard(packages[i], int(i)), 1);
            if (i == 0)
                m_panelLayout->addSpacing(14);
        }
        // With no profiles nothing was added above, and the empty row is hidden.
        m_panelRow->setVisible(shown > 0);
    }
    // Set outside the comparison, because a load can start or fail while the list stays the same.
    m_panelState->setState(m_catalogue.packagesLoad());

    const QList<DoctorModel> &doctors = m_doctors.doctors();
    if (m_shownDoctors != doctors) {
        m_shownDoctors = doctors;
        // Stops at one item to spare the stretch at the end: with five cards the count is 6, and
        // five are taken from the front.
        while (m_stripLayout->count() > 1) {
            QLayoutItem *item = m_stripLayout->takeAt(0);
            if (QWidget *w = item->widget())
                w->deleteLater();
            delete item;
        }
        for (qsizetype i = 0; i < doctors.size(); ++i) {
            const DoctorModel &doctor = doctors[i];
            // Every card opens the whole list of doctors; the doctor pressed is not passed on.
            auto *card = new SpecialistCard(doctor, doctor.rating, [this] { openDoctors(); });
            card->setObjectName(QStringLiteral("specialistCard_%1").arg(i));
            // Inserting at i puts each card after the earlier ones and before the stretch, which
            // keeps the provider's order.
            m_stripLayout->insertWidget(int(i), card);
        }
    }
    m_doctorState->setState(m_doctors.doctorsLoad());
}
