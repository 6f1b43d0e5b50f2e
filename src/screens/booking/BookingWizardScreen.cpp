#include "screens/booking/BookingWizardScreen.h"

#include "frame/AppDrawer.h"
#include "frame/Router.h"
#include "models/PatientRules.h"
#include "providers/BookingProvider.h"
#include "providers/DashboardProvider.h"
#include "providers/FinancialsReload.h"
#include "providers/CatalogueProvider.h"
#include "providers/PatientsProvider.h"
#include "screens/booking/BillingStep.h"
#include "screens/booking/BookingSuccessScreen.h"
#include "screens/booking/BookingUi.h"
#include "screens/booking/BookingWizardState.h"
#include "screens/booking/PatientStep.h"
#include "screens/booking/TestSelectionStep.h"
#include "widgets/AppStyle.h"
#include "widgets/CustomButton.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/ScrollGutter.h"
#include "widgets/StandardDialog.h"
#include "widgets/TabStops.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int kMaxContentWidth = 1380;

// The steps, sized by the step shown: a plain stack asks every step, the hidden ones too, how
// tall its wrapped texts make it at each width the scroll area tries.
class ShownStepStack : public QStackedWidget {
public:
    explicit ShownStepStack(QWidget *parent) : QStackedWidget(parent)
    {
        connect(this, &QStackedWidget::currentChanged, this, [this] { updateGeometry(); });
    }
    QSize sizeHint() const override { return currentWidget() ? currentWidget()->sizeHint() : QStackedWidget::sizeHint(); }
    QSize minimumSizeHint() const override
    {
        return currentWidget() ? currentWidget()->minimumSizeHint() : QStackedWidget::minimumSizeHint();
    }
    bool hasHeightForWidth() const override { return currentWidget() && currentWidget()->hasHeightForWidth(); }
    int heightForWidth(int width) const override { return currentWidget() ? currentWidget()->heightForWidth(width) : -1; }
};
} // namespace

BookingWizardScreen::BookingWizardScreen(Sources sources, bool ownPage, QWidget *parent)
    : QWidget(parent)
    , m_catalogue(sources.catalogue)
    , m_doctors(sources.doctors)
    , m_patients(sources.patients)
    , m_booking(sources.booking)
    , m_dashboard(sources.dashboard)
    , m_ownPage(ownPage)
    , m_state(new BookingWizardState(this))
{
    setObjectName(QStringLiteral("bookingWizardScreen"));
    setAccessibleName(tr("New Test Booking Wizard"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (m_ownPage)
        outer->addWidget(buildAppBar());

    auto *centre = new QWidget(this);
    centre->setMaximumWidth(kMaxContentWidth);
    auto *column = new QVBoxLayout(centre);
    column->setContentsMargins(20, 14, 20, 0);
    column->setSpacing(12);
    // The header and the bottom bar end where the steps end, beside the scroll bar's room.
    auto *headerRow = new QHBoxLayout();
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->addWidget(buildHeader(centre));
    column->addLayout(headerRow);

    // The steps are made inside the scroll area that shows them: a stack filled loose and
    // handed over afterwards has every step styled and laid out a second time.
    m_scroll = new QScrollArea(centre);
    m_scroll->setObjectName(QStringLiteral("wizardScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollGutter::keep(m_scroll);
    ScrollGutter::follow(m_scroll, headerRow);
    column->addWidget(m_scroll, 1);
    m_steps = new ShownStepStack(m_scroll->viewport());
    m_scroll->setWidget(m_steps);
    // The test and billing steps wait until they are first shown (testStep(), billingStep()).
    m_patientStep = new PatientStep(*m_state, m_doctors, m_patients, m_steps);
    m_steps->addWidget(m_patientStep);
    column->addWidget(buildBottomBar(centre));

    // The content fills the width up to its limit and stays centred beyond it.
    auto *centring = new QHBoxLayout;
    centring->setContentsMargins(0, 0, 0, 0);
    centring->addStretch(1);
    centring->addWidget(centre, 1000);
    centring->addStretch(1);
    outer->addLayout(centring, 1);
    centre->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    connect(m_patientStep, &PatientStep::submitRequested, this, &BookingWizardScreen::next);
    connect(m_state, &BookingWizardState::changed, this, &BookingWizardScreen::refresh);
    connect(&m_catalogue, &CatalogueProvider::changed, this, &BookingWizardScreen::refresh);
    // The main button from anywhere in the wizard, also where Enter means something else.
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, &BookingWizardScreen::next);
    }
    setStep(0);
}

BookingWizardScreen::~BookingWizardScreen() = default;

TestSelectionStep *BookingWizardScreen::testStep()
{
    if (m_testStep)
        return m_testStep;
    m_testStep = new TestSelectionStep(*m_state, m_catalogue, m_steps);
    m_steps->insertWidget(1, m_testStep);
    keepBottomBarAfter(m_testStep);
    return m_testStep;
}

BillingStep *BookingWizardScreen::billingStep()
{
    if (m_billingStep)
        return m_billingStep;
    m_billingStep = new BillingStep(*m_state, m_catalogue, m_steps);
    m_steps->addWidget(m_billingStep);
    keepBottomBarAfter(m_billingStep);
    return m_billingStep;
}

void BookingWizardScreen::keepBottomBarAfter(QWidget *step)
{
    // Made after the bottom bar, the step would follow its buttons in the Tab order: they
    // go back after it.
    const QList<QWidget *> stops = tabStopsWithin(step);
    if (!stops.isEmpty()) {
        QWidget::setTabOrder(stops.last(), m_prev);
        QWidget::setTabOrder(m_prev, m_main);
    }
}

QWidget *BookingWizardScreen::buildAppBar()
{
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("wizardAppBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 6, 8, 6);
    auto *back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("backButton"));
    back->setIcon(Icons::icon(QStringLiteral("chevron_left"), AppTheme::ink));
    back->setIconSize(QSize(24, 24));
    back->setAccessibleName(tr("Back"));
    back->setToolTip(tr("Back"));
    back->setAutoRaise(true);
    connect(back, &QToolButton::clicked, this, [this] { Router::pop(this); });
    row->addWidget(back);
    QLabel *title = BookingUi::text(tr("New Test Booking Wizard"), AppTheme::TextRole::title, bar);
    title->setWordWrap(false);
    row->addWidget(title, 1);
    auto *menu = new QToolButton(bar);
    menu->setObjectName(QStringLiteral("sidebarMenuButton"));
    menu->setIcon(Icons::icon(QStringLiteral("menu"), AppTheme::ink));
    menu->setIconSize(QSize(24, 24));
    menu->setAccessibleName(tr("Sidebar Menu"));
    menu->setToolTip(tr("Sidebar Menu"));
    menu->setAutoRaise(true);
    connect(menu, &QToolButton::clicked, this, &BookingWizardScreen::openDrawer);
    row->addWidget(menu);
    return bar;
}

QWidget *BookingWizardScreen::buildHeader(QWidget *parent)
{
    auto *header = new QFrame(parent);
    header->setObjectName(QStringLiteral("wizardStepHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(8);
    const QList<std::pair<QString, QString>> steps{{tr("1. Patient"), QStringLiteral("person")},
                                                   {tr("2. Tests"), QStringLiteral("science")},
                                                   {tr("3. Billing"), QStringLiteral("receipt_long")}};
    for (int i = 0; i < steps.size(); ++i) {
        auto *indicator = new QPushButton(steps.at(i).first, header);
        indicator->setObjectName(QStringLiteral("stepIndicator%1").arg(i));
        indicator->setAccessibleName(steps.at(i).first);
        indicator->setProperty("iconName", steps.at(i).second);
        indicator->setCursor(Qt::PointingHandCursor);
        connect(indicator, &QPushButton::clicked, this, [this, i] { goToStep(i); });
        row->addWidget(indicator);
        m_indicators.append(indicator);
        if (i + 1 < steps.size()) {
            auto *line = new QFrame(header);
            line->setObjectName(QStringLiteral("stepDivider"));
            line->setFixedHeight(3);
            line->setMinimumWidth(24);
            row->addWidget(line, 1);
            m_dividers.append(line);
        }
    }
    return header;
}

QWidget *BookingWizardScreen::buildBottomBar(QWidget *parent)
{
    auto *bar = new QFrame(parent);
    bar->setObjectName(QStringLiteral("wizardBottomBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 10, 0, 14);
    row->setSpacing(12);
    ScrollGutter::follow(m_scroll, row);
    m_prev = new CustomButton(tr("← Prev"), bar);
    m_prev->setObjectName(QStringLiteral("prevButton"));
    m_prev->setAccessibleName(tr("Previous step"));
    m_prev->setOutlined(true);
    m_prev->setColor(AppTheme::accent);
    m_prev->setButtonWidth(95);
    m_prev->setButtonHeight(54);
    connect(m_prev, &CustomButton::clicked, this, &BookingWizardScreen::previous);
    row->addWidget(m_prev);
    m_main = new CustomButton(QString(), bar);
    m_main->setObjectName(QStringLiteral("mainActionButton"));
    m_main->setButtonHeight(54);
    connect(m_main, &CustomButton::clicked, this, &BookingWizardScreen::next);
    row->addWidget(m_main, 1);
    return bar;
}

void BookingWizardScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // After the first frame: the catalogue is reloaded, and a laboratory whose tests sit in
    // no test master opens the catalogue on its profiles. A reload already under way (the
    // frame starts one as it opens this page) is waited for rather than asked for a second
    // time. The wait is a connection the page owns, not a suspended coroutine: a page
    // closed before the catalogue answers leaves nothing behind.
    QTimer::singleShot(0, this, [this] {
        if (!m_catalogue.isLoading()) {
            auto reload = m_catalogue.fetchInitialData();
        }
        m_catalogueWait = connect(&m_catalogue, &CatalogueProvider::changed, this, &BookingWizardScreen::catalogueSettled);
        catalogueSettled();
    });
    if (m_step == 0)
        m_patientStep->firstField()->setFocus();
}

void BookingWizardScreen::catalogueSettled()
{
    if (m_catalogue.isLoading() || !m_catalogueWait)
        return;
    disconnect(m_catalogueWait);
    m_catalogueWait = {};
    if (!isVisible())
        return;
    if (m_catalogue.activeDepartments().isEmpty() && !m_catalogue.testPackages().isEmpty()
        && m_state->catalogTab == QLatin1String("departments")) {
        if (m_testStep)
            m_testStep->setTab(QStringLiteral("profiles"));
        else
            m_state->catalogTab = QStringLiteral("profiles");
    }
}

void BookingWizardScreen::openDrawer() { AppDrawer::open(this, Page::bookingWizard); }

void BookingWizardScreen::setStep(int step)
{
    m_step = std::clamp(step, 0, 2);
    m_steps->setCurrentWidget(m_step == 0   ? static_cast<QWidget *>(m_patientStep)
                              : m_step == 1 ? static_cast<QWidget *>(testStep())
                                            : billingStep());
    if (m_step == 0)
        m_patientStep->refresh();
    else if (m_step == 1)
        m_testStep->refresh();
    else
        m_billingStep->refresh();
    refresh();
    m_scroll->ensureVisible(0, 0);
    // Each step starts where the desk types first.
    if (m_step == 0)
        m_patientStep->firstField()->setFocus();
    else if (m_step == 1)
        m_testStep->searchField()->setFocus();
    else
        m_billingStep->discountField()->setFocus();
}

void BookingWizardScreen::refresh()
{
    // Every change of the booking or the catalogue lands here: the step indicators (an icon
    // set again repaints its button and the header around it) follow the step alone.
    for (int i = 0; i < m_indicators.size() && m_indicatedStep != m_step; ++i) {
        QPushButton *indicator = m_indicators.at(i);
        const QString state = i < m_step ? QStringLiteral("done") : i == m_step ? QStringLiteral("current") : QStringLiteral("todo");
        AppStyle::setStyleProperty(indicator, "stepState", state);
        const QColor colour = i < m_step ? AppTheme::success : i == m_step ? AppTheme::accent : AppTheme::muted;
        indicator->setIcon(Icons::icon(i < m_step ? QStringLiteral("check_circle") : indicator->property("iconName").toString(), colour));
    }
    m_indicatedStep = m_step;
    for (int i = 0; i < m_dividers.size(); ++i)
        AppStyle::setStyleProperty(m_dividers.at(i), "stepState", i < m_step ? QStringLiteral("done") : QStringLiteral("todo"));
    m_prev->setVisible(m_step > 0);
    const bool last = m_step == 2;
    if (last && !m_mainConfirms)
        m_confirmShown.start();
    m_mainConfirms = last;
    m_main->setText(last ? tr("Confirm & Generate Invoice") : tr("Next Step →"));
    m_main->setAccessibleName(last ? tr("Confirm & Generate Invoice") : tr("Next Step"));
    m_main->setColor(last ? AppTheme::success : AppTheme::accent);
    m_main->setLoading(m_submitting);
    // The amount paid follows the net payable amount, to the paise, until the desk types
    // one of its own; a net not known leaves it as it was, never emptied to nothing paid.
    const Money net = m_state->netPayable(m_catalogue);
    if (!(net == m_lastNet)) {
        m_lastNet = net;
        followNet();
    }
    // A step being made fills itself: its first fields set the state and land here.
    if (m_step == 2 && m_billingStep)
        m_billingStep->refresh();
    else if (m_step == 1 && m_testStep)
        m_testStep->refresh();
}

void BookingWizardScreen::followNet()
{
    if (const Money net = m_state->netPayable(m_catalogue); net.known() && !m_state->amountPaidTyped)
        m_state->amountPaidText = net.plainText();
}

void BookingWizardScreen::goToStep(int step)
{
    if (step < 0 || step > 2 || m_submitting)
        return;
    if (step >= m_step && !validateStep(m_step))
        return;
    setStep(step);
}

void BookingWizardScreen::previous()
{
    if (m_step > 0 && !m_submitting)
        setStep(m_step - 1);
}

void BookingWizardScreen::next()
{
    if (m_submitting || m_askingToConfirm)
        return;
    // The second press of a double click on "Next Step" lands on the button just turned
    // into "Confirm": the billing step must be seen before anything is sent.
    if (m_step == 2 && m_confirmShown.isValid() && m_confirmShown.elapsed() < QApplication::doubleClickInterval())
        return;
    if (!validateStep(m_step))
        return;
    if (m_step < 2) {
        followNet();
        setStep(m_step + 1);
        return;
    }
    auto run = confirm();
}

bool BookingWizardScreen::validateStep(int step)
{
    QString problem;
    if (step == 0) {
        problem = PatientRules::bookingPatientProblem(m_state->name, m_state->phone);
    } else if (step == 1) {
        if (m_state->selection.tests.isEmpty())
            problem = BookingProvider::kNoTests;
        else if (m_state->selection.hasBuiltInTest())
            problem = BookingProvider::kBuiltInTests;
        else
            problem = m_state->unpricedProblem(m_catalogue);
    } else if (step == 2) {
        if (m_state->selection.hasBuiltInTest())
            problem = BookingProvider::kBuiltInTests;
        else if (problem = m_state->unpricedProblem(m_catalogue); problem.isEmpty())
            problem = BillingStep::discountProblem(m_state->discountText, m_state->subtotal(m_catalogue));
        if (problem.isEmpty())
            problem = BillingStep::amountPaidProblem(m_state->amountPaidText);
    }
    if (problem.isEmpty())
        return true;
    MessageBar::show(this, problem);
    return false;
}

QCoro::Task<bool> BookingWizardScreen::confirm()
{
    if (m_submitting || m_askingToConfirm || !validateStep(2))
        co_return false;
    QPointer<BookingWizardScreen> self(this);
    billingStep()->setSubmitError(QString());
    // More taken than is owed is most often a slip of the keys: asked before it is sent.
    if (const Money owed = m_state->netPayable(m_catalogue), taken = m_state->amountPaid(); owed.below(taken)) {
        m_askingToConfirm = true;
        const std::optional<bool> send = co_await StandardDialog::confirm(
            this, tr("Amount Paid Above Net Payable"),
            tr("The amount paid (%1) is more than the net payable amount (%2). Send the booking with %1 paid?")
                .arg(BookingUi::rupees(taken), BookingUi::rupees(owed)),
            tr("Send Booking"), QStringLiteral("payments"));
        if (!self)
            co_return false;
        m_askingToConfirm = false;
        if (send != true || m_submitting || !validateStep(2))
            co_return false;
    }
    m_submitting = true;
    refresh();

    const BookingWizardState &form = *m_state;
    BookingProvider &booking = m_booking;
    booking.clearTests();
    for (const TestModel &test : form.selection.tests)
        booking.toggleTest(test);
    const QString address = form.address.trimmed();
    // An age left empty is not known and goes out as none, never as a stand-in.
    const std::optional<qint64> age = form.ageYears();
    const QString gender = form.gender;
    const QString name = form.name.trimmed();
    const QString phone = form.phone.trimmed();
    booking.setBeneficiary(address, age, gender, name, phone, form.patientId);
    booking.setVisitType(form.visitType);
    booking.setPaymentMethod(form.paymentMode);
    booking.setCollectionDate(form.collectionDate);
    booking.setCollectionTime(collectionTime());
    booking.setDoctor(form.doctor);

    const QList<TestPackageModel> &catalogue = m_catalogue.testPackages();
    const BookingSelection::Pricing pricing = form.selection.price(catalogue);
    // Known once the booking is taken: it is never sent with an amount that is not.
    const Money discount = form.discount();
    const Money net = form.netPayable(m_catalogue);
    const Money paid = form.amountPaid();
    // Only the profiles charged as a whole go with the booking, and only their prices.
    booking.setBilling(pricing.chargedProfiles, form.selection.chargedPrices(catalogue), discount, paid, pricing.subtotal);

    const bool accepted = co_await booking.submitBooking();
    if (!self)
        co_return false;
    m_submitting = false;
    refresh();
    if (!accepted) {
        // Refused: the booking was neither made nor kept to send later; the server's
        // reason stays in view beside the amounts the desk may have to correct.
        billingStep()->setSubmitError(booking.lastError().value_or(tr("The booking was not accepted.")));
        co_return false;
    }

    // Empty when the server made the booking without giving its number: none is made up.
    const QString bookingNo = booking.bookingNo().value_or(QString());
    m_patients.registerNewPatientDynamically(address, age, gender, name, phone);
    auto reload = m_patients.fetchPatients();
    // The server names no barcode for the booking here: the dashboard shows none rather
    // than one made up from the time.
    m_dashboard.addNewBookingDynamically(age, QString(), bookingNo, gender, name, paid, net);
    FinancialsReload::request();
    // Kept because the server refused the session: the sign-in screen takes the frame's
    // place at once, so the words go to the window's bar, which outlasts the frame.
    if (const auto &queued = booking.queuedBooking(); queued && queued->reason == BookingOutcome::Waiting::signedOut)
        MessageBar::show(this, BookingProvider::kKeptUntilSignIn, MessageBar::Kind::plain, 10000);
    Router::replaceTop(this, new BookingSuccessScreen(booking, bookingNo, pricing.subtotal, discount, paid));
    co_return true;
}
