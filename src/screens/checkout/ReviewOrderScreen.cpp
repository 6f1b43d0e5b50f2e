/*
 * Shows the order before it is placed: the chosen tests, the patient's details, the collection
 * date and time, the visit type and the total. Date, time and visit type are written to the
 * booking as soon as they are chosen, and the provider's changed() signal then runs refresh, which
 * redraws all but the three text fields. Those fields are read only when the order is placed. If
 * the checkout flow finds no problem, the payment page is pushed with the same booking. The date
 * and time pickers are coroutines that wait for a dialog and change nothing when it is cancelled.
 */
#include "screens/checkout/ReviewOrderScreen.h"

#include "config/AppTheme.h"
#include "frame/Router.h"
#include "models/CheckoutRules.h"
#include "models/PatientRules.h"
#include "providers/BookingProvider.h"
#include "providers/CheckoutFlow.h"
#include "screens/checkout/CheckoutKit.h"
#include "screens/checkout/PaymentMethodScreen.h"
#include "services/Clock.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/StandardDialog.h"
#include "widgets/WrapLabel.h"

#include <QCalendarWidget>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// The style property gives the frame its card look; the object name is for finding it, and test
// cards share one name.
QFrame *reviewCard(QWidget *parent, const QString &name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    AppStyle::setStyleProperty(frame, "checkoutCard", true);
    return frame;
}

QLineEdit *reviewField(QWidget *parent, const QString &name, const QString &text)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    return edit;
}

} // namespace

// Both providers are held by reference and must outlive the page. The sections are built in the
// order they are shown.
ReviewOrderScreen::ReviewOrderScreen(CatalogueProvider &catalogue, BookingProvider &booking, QWidget *parent)
    : QWidget(parent), m_catalogue(catalogue), m_booking(booking)
{
    setObjectName(QStringLiteral("reviewOrder"));
    CheckoutKit::Page page = CheckoutKit::makePage(this, QStringLiteral("Review"), 650);
    auto *column = page.column;
    column->addWidget(CheckoutKit::heading(QStringLiteral("Test Name"), this));
    auto *tests = new QWidget(this);
    // The test cards get a layout of their own, so that cards added later by refresh still stand
    // between this heading and the next.
    m_testsColumn = new QVBoxLayout(tests);
    m_testsColumn->setContentsMargins(0, 0, 0, 0);
    m_testsColumn->setSpacing(8);
    column->addWidget(tests);
    column->addWidget(CheckoutKit::heading(QStringLiteral("Beneficiary Information"), this));
    column->addWidget(buildBeneficiary());
    column->addWidget(CheckoutKit::heading(QStringLiteral("Collection Date & Time"), this));
    column->addWidget(buildSchedule());
    column->addWidget(CheckoutKit::heading(QStringLiteral("Sample Collection Type"), this));
    column->addWidget(buildVisitType());
    column->addStretch(1);

    auto bar = CheckoutKit::fillBottomBar(page, QStringLiteral("Total Amount Payable"), QStringLiteral("Place Order"),
                                          QStringLiteral("placeOrderButton"));
    m_total = bar.amount;
    m_total->setObjectName(QStringLiteral("reviewTotal"));
    m_fee = bar.fee;
    connect(bar.button, &QPushButton::clicked, this, &ReviewOrderScreen::placeOrder);

    connect(&m_booking, &BookingProvider::changed, this, &ReviewOrderScreen::refresh);
    // Runs after all the sections and the bar exist, since it fills the date and time buttons, the
    // visit type and the total. It also makes the first test cards.
    refresh();
}

// The fields take the booking's values once, here. refresh leaves them alone, so choosing a date
// or a visit type does not wipe out what has been typed.
QWidget *ReviewOrderScreen::buildBeneficiary()
{
    QFrame *frame = reviewCard(this, QStringLiteral("beneficiaryCard"));
    auto *form = new QFormLayout(frame);
    form->setContentsMargins(16, 14, 16, 14);
    form->setVerticalSpacing(10);
    // What is typed reaches the booking only on "Place Order".
    m_name = reviewField(frame, QStringLiteral("beneficiaryName"), m_booking.patientName());
    m_address = reviewField(frame, QStringLiteral("beneficiaryAddress"), m_booking.patientAddress());
    m_phone = reviewField(frame, QStringLiteral("beneficiaryPhone"), m_booking.patientPhone());
    m_phone->setPlaceholderText(QStringLiteral("10-digit mobile number"));
    const QList<std::pair<QString, QLineEdit *>> rows{{QStringLiteral("Name"), m_name},
                                                      {QStringLiteral("Address"), m_address},
                                                      {QStringLiteral("Mobile No"), m_phone}};
    for (const auto &[text, edit] : rows) {
        auto *label = new QLabel(text, frame);
        AppStyle::setTextRole(label, AppTheme::TextRole::label, 13, text == QLatin1String("Name") ? QFont::Bold : QFont::DemiBold);
        label->setBuddy(edit);
        edit->setAccessibleName(text);
        form->addRow(label, edit);
    }
    return frame;
}

// Both buttons are made without text; refresh gives them the booking's date and time, and the
// equal stretch gives them the same width.
QWidget *ReviewOrderScreen::buildSchedule()
{
    auto *holder = new QWidget(this);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_date = new QPushButton(holder);
    m_date->setObjectName(QStringLiteral("collectionDate"));
    m_date->setIcon(Icons::icon(QStringLiteral("today"), AppTheme::primary));
    m_time = new QPushButton(holder);
    m_time->setObjectName(QStringLiteral("collectionTime"));
    m_time->setIcon(Icons::icon(QStringLiteral("schedule"), AppTheme::primary));
    for (QPushButton *button : {m_date, m_time}) {
        button->setIconSize(QSize(20, 20));
        button->setMinimumHeight(52);
        button->setCursor(Qt::PointingHandCursor);
        AppStyle::setStyleProperty(button, "variant", QStringLiteral("choice"));
        row->addWidget(button, 1);
    }
    connect(m_date, &QPushButton::clicked, this, &ReviewOrderScreen::pickDate);
    connect(m_time, &QPushButton::clicked, this, &ReviewOrderScreen::pickTime);
    return holder;
}

// The two radio buttons exclude each other because they share the holder as parent, so no button
// group is needed. Other radio buttons added to the same holder would join that choice.
QWidget *ReviewOrderScreen::buildVisitType()
{
    auto *holder = new QWidget(this);
    holder->setAccessibleName(QStringLiteral("Sample Collection Type"));
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    for (const auto &[value, text] : {std::pair{QStringLiteral("visit_lab"), QStringLiteral("Visit Lab")},
                                      std::pair{QStringLiteral("visit_home"), QStringLiteral("Visit Home")}}) {
        auto *button = new QRadioButton(text, holder);
        button->setObjectName(QStringLiteral("visitType_") + value);
        button->setAccessibleName(text);
        // The value, not the visible text, is what the booking stores and what refresh and
        // visitButton compare, so the wording can change without touching them.
        button->setProperty("visitType", value);
        button->setMinimumHeight(48);
        button->setCursor(Qt::PointingHandCursor);
        AppStyle::setStyleProperty(button, "checkoutChoice", true);
        // A copy for the handler, which outlives the list the loop runs over.
        const QString chosen = value;
        // Only a real click emits clicked; the setChecked calls in refresh do not, so they cannot
        // start another round of changes.
        connect(button, &QRadioButton::clicked, this, [this, chosen] { m_booking.setVisitType(chosen); });
        row->addWidget(button, 1);
        m_visits << button;
    }
    return holder;
}

// Returns null when neither button stands for the given value.
QRadioButton *ReviewOrderScreen::visitButton(const QString &visitType) const
{
    for (QRadioButton *button : m_visits)
        if (button->property("visitType").toString() == visitType)
            return button;
    return nullptr;
}

QString ReviewOrderScreen::totalText() const { return m_total->text(); }

// Can run any number of times. Cards are reused: the number is first brought in line with the
// tests, then each card is written anew, so card i always shows test i.
void ReviewOrderScreen::refresh()
{
    const QList<TestModel> &tests = m_booking.selectedTests();
    // An empty order still needs one card, which carries the notice. So 3 tests want 3 cards, 1
    // test wants 1, and none also wants 1.
    const int wanted = tests.isEmpty() ? 1 : int(tests.size());
    // Surplus cards go from the end. Deleting a widget also takes it out of its layout, so
    // m_testsColumn needs no separate step. Going from 3 tests to none deletes two cards and keeps
    // the first for the notice.
    while (m_testCards.size() > wanted)
        delete m_testCards.takeLast();
    // New cards get their labels without content; the loop further down fills them, together with
    // the cards that were already there.
    while (m_testCards.size() < wanted) {
        QFrame *frame = reviewCard(this, QStringLiteral("reviewTestCard"));
        auto *row = new QHBoxLayout(frame);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(12);
        auto *icon = new QLabel(frame);
        icon->setObjectName(QStringLiteral("reviewTestIcon"));
        icon->setFixedSize(40, 40);
        icon->setAlignment(Qt::AlignCenter);
        row->addWidget(icon);
        auto *texts = new QVBoxLayout();
        texts->setSpacing(2);
        auto *name = new WrapLabel(frame);
        name->setObjectName(QStringLiteral("reviewTestName"));
        name->setWordWrap(true);
        AppStyle::setTextRole(name, AppTheme::TextRole::title, 15, QFont::Bold);
        texts->addWidget(name);
        auto *category = new QLabel(frame);
        category->setObjectName(QStringLiteral("reviewTestCategory"));
        AppStyle::setTextRole(category, AppTheme::TextRole::caption);
        texts->addWidget(category);
        row->addLayout(texts, 1);
        auto *price = new QLabel(frame);
        price->setObjectName(QStringLiteral("reviewTestPrice"));
        AppStyle::setTextRole(price, AppTheme::TextRole::title, 15, QFont::ExtraBold);
        row->addWidget(price);
        m_testsColumn->addWidget(frame);
        m_testCards << frame;
    }
    for (int i = 0; i < m_testCards.size(); ++i) {
        QWidget *frame = m_testCards[i];
        // The labels are found by the object names given when the card was made. The names repeat
        // from card to card, so the search starts at this card's frame. Renaming a label in one
        // place only would make the search return null.
        auto *icon = frame->findChild<QLabel *>(QStringLiteral("reviewTestIcon"));
        auto *name = frame->findChild<QLabel *>(QStringLiteral("reviewTestName"));
        auto *category = frame->findChild<QLabel *>(QStringLiteral("reviewTestCategory"));
        auto *price = frame->findChild<QLabel *>(QStringLiteral("reviewTestPrice"));
        // Reached only for the single notice card. The continue matters, because tests[i] would be
        // out of range in an empty list.
        if (tests.isEmpty()) {
            icon->hide();
            name->setText(QStringLiteral("No test selected. Please select a test from catalog."));
            category->hide();
            price->hide();
            continue;
        }
        const TestModel &test = tests[i];
        // The same card may have held the notice before, with these three labels hidden, so they
        // are shown again each time.
        icon->show();
        category->show();
        price->show();
        // A test without an icon of its own gets the "science" one. The pixmap is made for the
        // screen's pixel ratio, so that it stays sharp on a scaled display.
        icon->setPixmap(Icons::pixmap(test.categoryIcon.value_or(QStringLiteral("science")), AppTheme::primary, 22, devicePixelRatioF()));
        name->setText(test.name);
        // A missing category and an empty one both read "Category: General". The optional is
        // dereferenced only when its text is not empty, so it holds a value there.
        category->setText(QStringLiteral("Category: ") + (test.category.value_or(QString()).isEmpty() ? QStringLiteral("General") : *test.category));
        // To the paisa, as the booking bills it.
        const Money billed = test.price;
        price->setText(billed.known() ? billed.text() : CheckoutRules::priceNotKnown);
    }

    const QString dateText = CheckoutRules::collectionDateLabel(m_booking.collectionDate().date());
    m_date->setText(dateText);
    // The accessible name says what the value is for, since the button's text is the bare date. It
    // has to be set again with each new date, as does the one for the time.
    m_date->setAccessibleName(QStringLiteral("Collection date: ") + dateText);
    m_time->setText(m_booking.collectionTime());
    m_time->setAccessibleName(QStringLiteral("Collection time: ") + m_booking.collectionTime());
    for (QRadioButton *button : std::as_const(m_visits))
        button->setChecked(button->property("visitType").toString() == m_booking.visitType());
    CheckoutKit::showTotal(m_total, m_fee, m_booking);
}

// Hands the typed texts to the checkout flow, which answers with the problem to show or with an
// empty string if the order can go on.
void ReviewOrderScreen::placeOrder()
{
    const QString problem = CheckoutFlow::placeOrder(m_booking, m_name->text(), m_address->text(), m_phone->text());
    if (!problem.isEmpty()) {
        MessageBar::show(this, problem);
        // The problem is only a text, so the patient check is run again on the booking to see
        // whether the text came from there. If so, the focus goes to the name field when the name
        // is empty, otherwise to the phone field. Another problem, such as one about the tests,
        // leaves the focus where it is.
        if (problem == PatientRules::bookingPatientProblem(m_booking.patientName(), m_booking.patientPhone()))
            (m_booking.patientName().isEmpty() ? m_name : m_phone)->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The payment page works on the same booking object, and this page stays connected to it, so a
    // change made there also refreshes the review.
    Router::push(this, new PaymentMethodScreen(m_booking));
}

// The tasks run on by themselves after their handles are dropped, so the click handlers return
// while the dialog is still open.
void ReviewOrderScreen::pickDate() { auto run = pickDateTask(); }
void ReviewOrderScreen::pickTime() { auto run = pickTimeTask(); }

// Asks for the collection day in a dialog with a calendar. It suspends at the dialog and goes on
// once that is closed, without blocking the event loop.
QCoro::Task<void> ReviewOrderScreen::pickDateTask()
{
    // Taken from the application's clock once, so that both ends of the allowed range count from
    // the same day.
    const QDate today = Clock::instance().now().date();
    auto *calendar = new QCalendarWidget();
    calendar->setObjectName(QStringLiteral("collectionCalendar"));
    calendar->setAccessibleName(QStringLiteral("Collection date"));
    calendar->setMinimumDate(CheckoutRules::firstCollectionDate(today));
    calendar->setMaximumDate(CheckoutRules::lastCollectionDate(today));
    // Set after the range, because the calendar moves a selected date that lies outside it to the
    // nearest end. A stored date earlier than the first allowed day therefore opens on that first
    // day.
    calendar->setSelectedDate(m_booking.collectionDate().date());
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    StandardDialog::Options options;
    options.title = QStringLiteral("Collection Date");
    options.icon = QStringLiteral("today");
    options.body = calendar;
    options.primaryActionText = QStringLiteral("OK");
    options.secondaryActionText = QStringLiteral("Cancel");
    // The action is kept in the dialog's options, so it holds a guarded pointer and does nothing
    // if the calendar is already gone.
    QPointer<QCalendarWidget> picked(calendar);
    options.onPrimaryAction = [picked] {
        if (picked)
            StandardDialog::closeWith(picked, picked->selectedDate());
    };
    // A double click or Enter on a day closes the dialog with that day, without the OK button. The
    // calendar is also the context object, so the connection ends with it.
    connect(calendar, &QCalendarWidget::activated, calendar, [calendar](QDate date) { StandardDialog::closeWith(calendar, date); });
    // The page may be destroyed while the dialog is open, so it is checked after the wait, before
    // m_booking is reached through it.
    QPointer<ReviewOrderScreen> self(this);
    const std::optional<QVariant> chosen = co_await StandardDialog::show(this, std::move(options));
    // No value means that the dialog was closed without a choice; the booking then keeps its date.
    if (!self || !chosen)
        co_return;
    const QDate date = chosen->toDate();
    // Only the day is replaced; the time of day in the stored value stays. A booking at 3 March
    // 14:30 with 5 March picked becomes 5 March 14:30. The button is not written here, because
    // refresh does that on changed().
    if (date.isValid())
        m_booking.setCollectionDate(QDateTime(date, m_booking.collectionDate().time()));
}

// Works as pickDateTask does, with a time editor as the body. The editor opens at 9:30 each time,
// whatever the booking holds, since the booking keeps its time as text. It closes with a value
// only through the OK button.
QCoro::Task<void> ReviewOrderScreen::pickTimeTask()
{
    auto *editor = new QTimeEdit(QTime(9, 30));
    editor->setObjectName(QStringLiteral("collectionTimeEdit"));
    editor->setAccessibleName(QStringLiteral("Collection time"));
    // The same short format of the system's locale is used for the text stored below, so the
    // button shows the time the way it was entered.
    editor->setDisplayFormat(QLocale::system().timeFormat(QLocale::ShortFormat));
    StandardDialog::Options options;
    options.title = QStringLiteral("Collection Time");
    options.icon = QStringLiteral("schedule");
    options.body = editor;
    options.primaryActionText = QStringLiteral("OK");
    options.secondaryActionText = QStringLiteral("Cancel");
    QPointer<QTimeEdit> picked(editor);
    options.onPrimaryAction = [picked] {
        if (picked)
            StandardDialog::closeWith(picked, picked->time());
    };
    QPointer<ReviewOrderScreen> self(this);
    const std::optional<QVariant> chosen = co_await StandardDialog::show(this, std::move(options));
    if (!self || !chosen)
        co_return;
    const QTime time = chosen->toTime();
    // The booking gets the time as text in the system's format: 14:05 may be stored as "14:05"
    // under one locale and as "2:05 PM" under another. Code that reads it back must not count on
    // one fixed form.
    if (time.isValid())
        m_booking.setCollectionTime(QLocale::system().toString(time, QLocale::ShortFormat));
}
