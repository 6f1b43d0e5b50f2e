#include "screens/reports/ReportCard.h"

#include "config/AppTheme.h"
#include "models/ReportListRules.h"
#include "screens/reports/ReportsListScreen.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"
#include "widgets/list/ChipFlow.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ReportListRules;

namespace {

QLabel *pillLabel(const Pill &pill, const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(pill.word, parent);
    label->setObjectName(objectName);
    label->setFont(AppTheme::font(10, QFont::ExtraBold));
    // The pill's colours follow the record; only they are set here.
    label->setStyleSheet(QStringLiteral("color: %1; background-color: %2; border-radius: 9px; padding: 2px 8px;")
                             .arg(AppTheme::css(pill.text), AppTheme::css(pill.ground)));
    return label;
}

QLabel *textLabel(const QString &text, AppTheme::TextRole role, qreal size, QFont::Weight weight, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    AppStyle::setTextRole(label, role, size, weight);
    return label;
}

constexpr int cardButtonHeight = 36;

QFrame *rule(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    AppStyle::setStyleProperty(line, "surface", QStringLiteral("rule"));
    return line;
}

} // namespace

ReportCard::ReportCard(ReportsListScreen &screen, QWidget *parent)
    : CustomCard(nullptr, QMargins(14, 14, 14, 14), parent), m_screen(screen)
{
    m_body = new QWidget();
    m_column = new QVBoxLayout(m_body);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(10);
    setChild(m_body);
}

void ReportCard::setReport(const ReportModel &report)
{
    if (report == m_report && !m_column->isEmpty())
        return;
    m_report = report;
    rebuild();
}

void ReportCard::rebuild()
{
    // The content depends on the record (samples, tests, buttons): it is laid out afresh.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        else if (item->layout()) {
            while (QLayoutItem *inner = item->layout()->takeAt(0)) {
                if (inner->widget())
                    inner->widget()->deleteLater();
                delete inner;
            }
        }
        delete item;
    }
    const ReportModel &r = m_report;
    setObjectName(QStringLiteral("reportCard_%1").arg(r.id));
    setAccessibleName(QStringLiteral("Booking %1, %2").arg(bookingLabel(r), patientName(r)));

    auto *top = new QHBoxLayout();
    top->setSpacing(8);
    auto *tag = new QLabel(bookingLabel(r), m_body);
    tag->setObjectName(QStringLiteral("bookingTag"));
    tag->setFont(AppTheme::font(11.5, QFont::Bold));
    top->addWidget(tag);
    auto *date = textLabel(ReportListRules::bookingDate(r), AppTheme::TextRole::caption, 11.5, QFont::Medium, m_body);
    date->setObjectName(QStringLiteral("reportDate"));
    top->addWidget(date);
    top->addStretch(1);
    top->addWidget(pillLabel(cardPaymentPill(r), QStringLiteral("paymentPill"), m_body));
    top->addWidget(pillLabel(cardStatusPill(r), QStringLiteral("statusPill"), m_body));
    m_column->addLayout(top);
    m_column->addWidget(rule(m_body));

    auto *patient = new QHBoxLayout();
    patient->setSpacing(10);
    const QString name = patientName(r);
    auto *avatar = new QLabel(name.isEmpty() ? QStringLiteral("P") : name.left(1).toUpper(), m_body);
    avatar->setFixedSize(38, 38);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setFont(AppTheme::font(15, QFont::Bold));
    avatar->setObjectName(QStringLiteral("reportAvatar"));
    patient->addWidget(avatar);
    auto *names = new QVBoxLayout();
    names->setSpacing(1);
    auto *nameLabel = textLabel(name, AppTheme::TextRole::title, 14, QFont::Bold, m_body);
    nameLabel->setObjectName(QStringLiteral("patientName"));
    names->addWidget(nameLabel);
    const QString phone = patientPhone(r);
    if (!phone.isEmpty())
        names->addWidget(textLabel(phone, AppTheme::TextRole::caption, 12, QFont::Normal, m_body));
    names->addWidget(textLabel(QStringLiteral("Dr: ") + (r.booking ? r.booking->doctorName : QStringLiteral("Self / Walk-in")),
                               AppTheme::TextRole::caption, 12, QFont::Medium, m_body));
    patient->addLayout(names, 1);
    m_column->addLayout(patient);

    if (r.booking && !r.booking->samples.isEmpty()) {
        auto *samples = new ChipFlow(6, 5, m_body);
        for (const BookingSampleModel &sample : r.booking->samples) {
            auto *chip = new QLabel(sample.sampleTypeName + QStringLiteral(": ") + sample.barcode, samples);
            chip->setObjectName(QStringLiteral("sampleTag"));
            chip->setFont(AppTheme::font(11, QFont::DemiBold));
            samples->addChip(chip);
        }
        m_column->addWidget(samples);
    }

    if (r.booking && !r.booking->tests.isEmpty()) {
        auto *pills = new ChipFlow(6, 5, m_body);
        pills->setObjectName(QStringLiteral("testPills"));
        for (const TestGroup &group : testGroups(r.booking->tests)) {
            const qsizetype n = group.tests.size();
            const QString text = group.label.toUpper() + QStringLiteral("  \u00B7 ") + QString::number(n)
                + (n == 1 ? QStringLiteral(" Test") : QStringLiteral(" Tests"));
            auto *pill = new QPushButton(QString(text).replace(QLatin1Char('&'), QLatin1String("&&")), pills);
            pill->setObjectName(QStringLiteral("testPill"));
            pill->setAccessibleName(text);
            pill->setCursor(Qt::PointingHandCursor);
            pill->setIcon(Icons::icon(QStringLiteral("category"), QColor(0x0D, 0x94, 0x88)));
            pill->setFont(AppTheme::font(10.5, QFont::Bold));
            const QList<TestModel> tests = group.tests;
            const QString title = group.label;
            connect(pill, &QPushButton::clicked, this, [this, tests, title] { m_screen.showIncludedTests(m_report, tests, title); });
            pills->addChip(pill);
        }
        m_column->addWidget(pills);
    }

    m_column->addWidget(rule(m_body));
    auto *buttons = new ChipFlow(8, 8, m_body);
    buttons->setObjectName(QStringLiteral("cardButtons"));
    QList<QPair<QString, QString>> actions{{QStringLiteral("results"), cardEntryActionText(r)}};
    if (ReportsListScreen::hasPaymentEditor())
        actions << qMakePair(QStringLiteral("payment"), QStringLiteral("Edit Payment"));
    if (!isApproved(r))
        actions << qMakePair(QStringLiteral("approve"), QStringLiteral("Approve & Release"));
    actions << qMakePair(QStringLiteral("view"), QStringLiteral("View")) << qMakePair(QStringLiteral("pdf"), QStringLiteral("PDF"))
            << qMakePair(QStringLiteral("invoice"), QStringLiteral("Invoice"))
            << qMakePair(QStringLiteral("whatsapp"), QStringLiteral("WhatsApp")) << qMakePair(QStringLiteral("email"), QStringLiteral("Email"));
    for (const auto &[key, text] : actions) {
        // "&" would mark a keyboard accelerator in a button's text.
        auto *b = new QPushButton(QString(text).replace(QLatin1Char('&'), QLatin1String("&&")), buttons);
        b->setObjectName(QStringLiteral("cardAction_") + key);
        b->setAccessibleName(text);
        b->setAccessibleDescription(accessibleName());
        b->setCursor(Qt::PointingHandCursor);
        // The outlined variant's border would make it taller than the filled one: one height
        // for every action, so that a row shares its top and its baseline.
        b->setFixedHeight(cardButtonHeight);
        AppStyle::setStyleProperty(b, "variant", key == QLatin1String("results") || key == QLatin1String("approve")
                                                     ? QStringLiteral("primary")
                                                     : QStringLiteral("outline"));
        const QString action = key;
        connect(b, &QPushButton::clicked, this, [this, action] { m_screen.runAction(action, m_report); });
        buttons->addChip(b);
    }
    m_column->addWidget(buttons);
}
