/*
 * Builds the card's widgets once, without data, and fills them from a report on each call of
 * setReport. The constructor asks RowActions for the buttons and keeps two parallel lists, the
 * buttons and the Button value of each, which setReport walks to word them and to show or hide
 * them. The last report stays in m_report, so the next call can tell whether the tags must be laid
 * out again. The row buttons find their row through m_row, and the test pills go out through the
 * opener given at construction.
 */
#include "screens/reports/ReportCard.h"

#include "config/AppTheme.h"
#include "models/GivenText.h"
#include "models/ReportListRules.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"
#include "widgets/StatusPill.h"
#include "widgets/list/ChipFlow.h"
#include "widgets/list/RowActions.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ReportListRules;

namespace {

// Makes a pill with no text; its word and tone come with the report, in setReport.
StatusPill *pill(const QString &objectName, QWidget *parent)
{
    auto *label = new StatusPill(parent);
    label->setObjectName(objectName);
    label->setFont(AppTheme::font(10, QFont::ExtraBold));
    return label;
}

constexpr int reportButtonHeight = 36;

// "&" would mark a keyboard accelerator in a button's text.
QString buttonText(const QString &text) { return QString(text).replace(QLatin1Char('&'), QLatin1String("&&")); }

// The card's own words for an action, where they are shorter than the menu's.
QString cardText(ReportCard::Button button, const ReportModel &report)
{
    // There is no default case, so a compiler that checks enum switches can point at a Button
    // value added without words here. The return after the switch covers values outside the list.
    switch (button) {
    case ReportCard::results:
        return cardEntryActionText(report);
    case ReportCard::payment:
        return QStringLiteral("Edit Payment");
    case ReportCard::approve:
        return QStringLiteral("Approve & Release");
    case ReportCard::view:
        return QStringLiteral("View");
    case ReportCard::print:
        return QStringLiteral("PDF");
    case ReportCard::invoice:
        return QStringLiteral("Invoice");
    case ReportCard::whatsapp:
        return QStringLiteral("WhatsApp");
    case ReportCard::email:
        return QStringLiteral("Email");
    }
    return {};
}

} // namespace

// `actions` is kept as a reference, not a copy, so it must outlive the card. The labels start out
// empty, and setReport must run before the card has anything to show.
ReportCard::ReportCard(const RowActions &actions, TestsOpener openTests, QWidget *parent)
    : CustomCard(nullptr, QMargins(14, 14, 14, 14), parent), m_actions(actions), m_openTests(std::move(openTests))
{
    auto *body = new QWidget();
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *top = new QHBoxLayout();
    top->setSpacing(8);
    m_tag = new QLabel(body);
    m_tag->setObjectName(QStringLiteral("bookingTag"));
    m_tag->setFont(AppTheme::font(11.5, QFont::Bold));
    top->addWidget(m_tag);
    m_date = AppStyle::label(QString(), AppTheme::TextRole::caption, body, LabelLook(11.5, QFont::Medium));
    m_date->setObjectName(QStringLiteral("reportDate"));
    top->addWidget(m_date);
    top->addStretch(1);
    m_payment = pill(QStringLiteral("paymentPill"), body);
    top->addWidget(m_payment);
    m_status = pill(QStringLiteral("statusPill"), body);
    top->addWidget(m_status);
    column->addLayout(top);
    column->addWidget(AppStyle::rule(body));

    auto *patient = new QHBoxLayout();
    patient->setSpacing(10);
    m_avatar = new QLabel(body);
    m_avatar->setFixedSize(38, 38);
    m_avatar->setAlignment(Qt::AlignCenter);
    m_avatar->setFont(AppTheme::font(15, QFont::Bold));
    m_avatar->setObjectName(QStringLiteral("reportAvatar"));
    patient->addWidget(m_avatar);
    auto *names = new QVBoxLayout();
    names->setSpacing(1);
    m_name = AppStyle::label(QString(), AppTheme::TextRole::title, body, LabelLook(14, QFont::Bold));
    m_name->setObjectName(QStringLiteral("patientName"));
    names->addWidget(m_name);
    m_phone = AppStyle::label(QString(), AppTheme::TextRole::caption, body, LabelLook(12));
    names->addWidget(m_phone);
    m_doctor = AppStyle::label(QString(), AppTheme::TextRole::caption, body, LabelLook(12, QFont::Medium));
    m_doctor->setObjectName(QStringLiteral("reportDoctor"));
    names->addWidget(m_doctor);
    patient->addLayout(names, 1);
    column->addLayout(patient);

    m_tags = new QVBoxLayout();
    m_tags->setContentsMargins(0, 0, 0, 0);
    m_tags->setSpacing(10);
    column->addLayout(m_tags);

    column->addWidget(AppStyle::rule(body));
    auto *buttons = m_buttonFlow = new ChipFlow(8, 8, body);
    buttons->setObjectName(QStringLiteral("cardButtons"));
    // In the card's order; the actions the card does not offer are the table's.
    for (const Button which : {results, payment, approve, view, print, invoice, whatsapp, email}) {
        // The function reads m_row when it is called, not now, so one button serves whichever row
        // setReport last gave. m_row is a persistent index, which the model keeps on its row when
        // rows are added or removed above it.
        QPushButton *b = actions.makeButton(actions.indexOf(which), buttons, [this] { return QModelIndex(m_row); });
        if (!b)
            continue;
        // The outlined variant's border would make it taller than the filled one: one
        // height for every action, so that a row shares its top and its baseline.
        b->setFixedHeight(reportButtonHeight);
        AppStyle::setStyleProperty(b, "variant", which == results || which == approve ? QStringLiteral("primary") : QStringLiteral("outline"));
        // The button and its Button value are added together, and an action without a button is
        // skipped in both lists, so index i means the same action in m_buttons and m_shown.
        buttons->addChip(b);
        m_buttons << b;
        m_shown << which;
    }
    column->addWidget(buttons);
    // The base class was given no child, because the body did not exist yet. fillTags asks child()
    // for it, so this must come before the first setReport.
    setChild(body);
}

void ReportCard::setReport(const ReportModel &report, const QModelIndex &row)
{
    m_row = row;
    const ReportModel &r = report;
    // Compares with the report shown until now, so it must stay above the assignment to m_report.
    // m_filled makes the first call lay the tags out, even if the empty m_report would compare
    // equal. A report without a booking counts as one with no samples and no tests.
    const bool sameTags = m_filled && (m_report.booking ? m_report.booking->samples : QList<BookingSampleModel>())
                                          == (r.booking ? r.booking->samples : QList<BookingSampleModel>())
                          && (m_report.booking ? m_report.booking->tests : QList<TestModel>())
                                 == (r.booking ? r.booking->tests : QList<TestModel>())
                          && m_report.id == r.id;
    m_report = report;
    setObjectName(QStringLiteral("reportCard_%1").arg(r.id));
    setAccessibleName(QStringLiteral("Booking %1, %2").arg(bookingLabel(r), patientName(r)));

    m_tag->setText(bookingLabel(r));
    m_date->setText(ReportListRules::bookingDate(r));
    const Pill payment = cardPaymentPill(r);
    m_payment->setPill(payment.word, payment.tone);
    const Pill status = cardStatusPill(r);
    m_status->setPill(status.word, status.tone);
    const QString name = patientName(r);
    // The name "asha" gives "A"; without a name the letter is "P".
    m_avatar->setText(name.isEmpty() ? QStringLiteral("P") : name.left(1).toUpper());
    m_name->setText(name);
    const QString phone = patientPhone(r);
    m_phone->setText(phone);
    m_phone->setVisible(!phone.isEmpty());
    m_doctor->setText(GivenText::doctorLine(r.booking ? r.booking->doctorName : QString()));

    if (!sameTags)
        fillTags(r);

    // An action the report does not allow is not offered on its card.
    m_actions.updateButtons(m_buttons, row);
    // Runs after updateButtons, because the visibility below is taken from the enabled state.
    // Hiding follows isEnabled, so a change to what enables a button also changes what the card
    // offers.
    for (int i = 0; i < m_buttons.size(); ++i) {
        QPushButton *b = m_buttons[i];
        const QString text = cardText(m_shown[i], r);
        b->setText(buttonText(text));
        // The spoken name takes the plain text: "Approve & Release" is spoken as it is, while the
        // button's own text holds "&&" to draw one "&".
        b->setAccessibleName(text);
        b->setVisible(b->isEnabled());
    }
    // Uses the card's accessible name, which was set above for this report, so it can't move ahead
    // of that.
    RowActions::describe(m_buttons, accessibleName());
    // The texts and the visibility have just changed, and both alter the room the buttons need.
    m_buttonFlow->relayout();
    m_filled = true;
}

// Clears the tag area and builds one flow of sample chips and one of test pills, leaving out a
// flow that would have nothing in it.
void ReportCard::fillTags(const ReportModel &r)
{
    // The widgets go with deleteLater because a pill may still be sending its clicked signal when
    // a refill gets here; deleting it at once would pull it away under that signal. The layout
    // item itself can go now.
    while (QLayoutItem *item = m_tags->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    QWidget *body = child();
    if (r.booking && !r.booking->samples.isEmpty()) {
        auto *samples = new ChipFlow(6, 5, body);
        for (const BookingSampleModel &sample : r.booking->samples) {
            auto *chip = new QLabel(GivenText::orDashes(sample.sampleTypeName) + QStringLiteral(": ") + sample.barcode, samples);
            chip->setObjectName(QStringLiteral("sampleTag"));
            chip->setFont(AppTheme::font(11, QFont::DemiBold));
            samples->addChip(chip);
        }
        m_tags->addWidget(samples);
    }

    if (r.booking && !r.booking->tests.isEmpty()) {
        auto *pills = new ChipFlow(6, 5, body);
        pills->setObjectName(QStringLiteral("testPills"));
        for (const TestGroup &group : testGroups(r.booking->tests)) {
            // A group "Haematology" of three tests reads "HAEMATOLOGY  · 3 Tests", and one of a
            // single test ends in "1 Test".
            const qsizetype n = group.tests.size();
            const QString text = group.label.toUpper() + QStringLiteral("  \u00B7 ") + QString::number(n)
                + (n == 1 ? QStringLiteral(" Test") : QStringLiteral(" Tests"));
            auto *pill = new QPushButton(buttonText(text), pills);
            pill->setObjectName(QStringLiteral("testPill"));
            pill->setAccessibleName(text);
            pill->setCursor(Qt::PointingHandCursor);
            pill->setIcon(Icons::icon(QStringLiteral("category"), AppTheme::accent));
            pill->setFont(AppTheme::font(10.5, QFont::Bold));
            // Copies for the click handler, since `group` refers into a list that is gone after
            // the loop. The title keeps the label's own case, not the capitals of the pill.
            const QList<TestModel> tests = group.tests;
            const QString title = group.label;
            // The tests are those of the time the pill was made, but m_report is read at the
            // click, so a pill kept through a reload passes the newest report. Without an opener a
            // click does nothing.
            connect(pill, &QPushButton::clicked, this, [this, tests, title] {
                if (m_openTests)
                    m_openTests(m_report, tests, title);
            });
            pills->addChip(pill);
        }
        m_tags->addWidget(pills);
    }
}
