#include "screens/bookings/BookingCard.h"

#include "config/AppTheme.h"
#include "models/BookingsTableModel.h"
#include "widgets/AppStyle.h"
#include "widgets/ElidedLabel.h"
#include "widgets/Icons.h"
#include "widgets/list/ChipFlow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

QString pillTone(const QColor &text)
{
    if (text == BookingsTableModel::paymentPill(QStringLiteral("paid")).text)
        return QStringLiteral("green");
    if (text == BookingsTableModel::paymentPill(QStringLiteral("partial")).text)
        return QStringLiteral("amber");
    return QStringLiteral("red");
}

QLabel *text(const QString &value, qreal size, QFont::Weight weight, AppTheme::TextRole role, QWidget *parent)
{
    auto *label = new QLabel(value, parent);
    AppStyle::setTextRole(label, role, size, weight);
    return label;
}

QWidget *iconLine(const QString &icon, const QColor &color, QWidget *content, QWidget *parent)
{
    auto *line = new QWidget(parent);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->addWidget(Icons::label(icon, color, 13, line));
    content->setParent(line);
    row->addWidget(content, 1);
    return line;
}

QFrame *rule(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    AppStyle::setStyleProperty(line, "surface", QStringLiteral("rule"));
    return line;
}

QWidget *tag(const QString &icon, const QString &value, const QString &objectName, QWidget *parent)
{
    auto *chip = new QFrame(parent);
    chip->setObjectName(objectName);
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(6, 2, 8, 2);
    row->setSpacing(4);
    row->addWidget(Icons::label(icon, AppTheme::tealInk, 13, chip));
    auto *label = new QLabel(value, chip);
    label->setObjectName(objectName + QStringLiteral("Text"));
    label->setFont(AppTheme::font(11, QFont::DemiBold));
    row->addWidget(label);
    chip->setAccessibleName(value);
    return chip;
}

} // namespace

const QList<QPair<QString, QString>> &BookingCard::buttons()
{
    static const QList<QPair<QString, QString>> list{
        {QStringLiteral("view"), QStringLiteral("View")},         {QStringLiteral("report"), QStringLiteral("Report PDF")},
        {QStringLiteral("invoice"), QStringLiteral("Invoice")},   {QStringLiteral("payment"), QStringLiteral("Payment")},
        {QStringLiteral("whatsapp"), QStringLiteral("WhatsApp")}, {QStringLiteral("email"), QStringLiteral("Email")},
    };
    return list;
}

BookingCard::BookingCard(const BookingModel &booking, ActionHandler handler, QWidget *parent)
    : QFrame(parent), m_booking(booking)
{
    setObjectName(QStringLiteral("bookingCard"));
    setAccessibleName(BookingsTableModel::rowName(booking));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);

    // Number and statuses.
    auto *top = new QHBoxLayout();
    top->setSpacing(8);
    auto *number = new QLabel(booking.bookingNo, this);
    number->setObjectName(QStringLiteral("bookingNo"));
    number->setFont(AppTheme::font(12, QFont::Bold));
    top->addWidget(number);
    const auto payment = BookingsTableModel::paymentPill(booking.paymentStatus);
    auto *paymentBadge = new QPushButton(payment.word, this);
    paymentBadge->setObjectName(QStringLiteral("paymentBadge"));
    paymentBadge->setAccessibleName(QStringLiteral("Payment ") + payment.word);
    paymentBadge->setToolTip(QStringLiteral("Update Payment"));
    paymentBadge->setCursor(Qt::PointingHandCursor);
    paymentBadge->setFont(AppTheme::font(10, QFont::ExtraBold));
    AppStyle::setStyleProperty(paymentBadge, "bookingPill", pillTone(payment.text));
    connect(paymentBadge, &QPushButton::clicked, this, [this, handler] { handler(QStringLiteral("payment"), m_booking); });
    top->addWidget(paymentBadge);
    top->addStretch(1);
    const auto report = BookingsTableModel::reportPill(booking.reportStatus);
    auto *reportBadge = new QLabel(report.word, this);
    reportBadge->setObjectName(QStringLiteral("reportBadge"));
    reportBadge->setFont(AppTheme::font(10, QFont::ExtraBold));
    AppStyle::setStyleProperty(reportBadge, "bookingPill", pillTone(report.text));
    top->addWidget(reportBadge);
    column->addLayout(top);

    auto *time = text(BookingsTableModel::createdText(booking.createdAt), 11.5, QFont::Normal, AppTheme::TextRole::caption, this);
    time->setObjectName(QStringLiteral("bookingTime"));
    column->addWidget(iconLine(QStringLiteral("schedule"), AppTheme::muted, time, this));
    column->addWidget(rule(this));

    // Patient, doctor and amounts.
    auto *people = new QHBoxLayout();
    people->setSpacing(10);
    auto *avatar = new QLabel(BookingsTableModel::initialOf(booking.patientName), this);
    avatar->setObjectName(QStringLiteral("bookingAvatar"));
    avatar->setFixedSize(38, 38);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setFont(AppTheme::font(15, QFont::ExtraBold));
    people->addWidget(avatar, 0, Qt::AlignTop);
    auto *who = new QVBoxLayout();
    who->setSpacing(2);
    auto *name = new ElidedLabel(booking.patientName, this);
    name->setObjectName(QStringLiteral("patientName"));
    name->setFont(AppTheme::font(14, QFont::Bold));
    name->setColor(AppTheme::ink);
    who->addWidget(name);
    auto *phone = new ElidedLabel(booking.patientPhone.trimmed().isEmpty() ? QStringLiteral("No phone recorded") : booking.patientPhone, this);
    phone->setObjectName(QStringLiteral("patientPhone"));
    phone->setFont(AppTheme::font(12, QFont::Normal));
    phone->setColor(AppTheme::muted);
    who->addWidget(iconLine(QStringLiteral("call"), AppTheme::muted, phone, this));
    // Names are mostly stored with their title ("Dr. Mehta"); "Dr: Dr. Mehta" read as a slip.
    const QString doctorName = booking.doctorName.trimmed();
    const bool titled = doctorName.startsWith(QLatin1String("dr."), Qt::CaseInsensitive)
                        || doctorName.startsWith(QLatin1String("dr "), Qt::CaseInsensitive);
    auto *doctor = new ElidedLabel(titled ? doctorName : QStringLiteral("Dr: ") + (doctorName.isEmpty() ? QStringLiteral("Self / Walk-in") : doctorName), this);
    doctor->setObjectName(QStringLiteral("doctorName"));
    QFont italic = AppTheme::font(12, QFont::Normal);
    italic.setItalic(true);
    doctor->setFont(italic);
    doctor->setColor(AppTheme::slate);
    who->addWidget(doctor);
    people->addLayout(who, 1);
    auto *money = new QVBoxLayout();
    money->setSpacing(2);
    auto *net = text(BookingsTableModel::netText(booking), 15, QFont::ExtraBold, AppTheme::TextRole::title, this);
    net->setObjectName(QStringLiteral("netAmount"));
    net->setAlignment(Qt::AlignRight);
    money->addWidget(net);
    auto *dueLabel = text(BookingsTableModel::dueText(booking), 12, QFont::Bold, AppTheme::TextRole::caption, this);
    dueLabel->setObjectName(QStringLiteral("dueAmount"));
    // A due that could not be read keeps the quiet caption colour: neither owed nor paid.
    if (booking.dueKnown)
        AppStyle::setStyleProperty(dueLabel, "bookingPill", booking.dueAmount > 0 ? QStringLiteral("redText") : QStringLiteral("greenText"));
    dueLabel->setAlignment(Qt::AlignRight);
    money->addWidget(dueLabel);
    money->addStretch(1);
    people->addLayout(money);
    column->addLayout(people);

    if (!booking.samples.isEmpty()) {
        auto *samples = new ChipFlow(6, 4, this);
        samples->setObjectName(QStringLiteral("sampleTags"));
        for (const BookingSampleModel &sample : booking.samples)
            samples->addChip(tag(QStringLiteral("barcode"), sample.sampleTypeName + QStringLiteral(": ") + sample.barcode,
                                 QStringLiteral("sampleChip"), samples));
        column->addWidget(samples);
    }

    if (!booking.tests.isEmpty()) {
        auto *box = new QFrame(this);
        box->setObjectName(QStringLiteral("orderedTestsBox"));
        auto *boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(10, 8, 10, 8);
        boxColumn->setSpacing(6);
        auto *heading = text(QStringLiteral("ORDERED TESTS (%1)").arg(booking.tests.size()), 10.5, QFont::ExtraBold,
                             AppTheme::TextRole::caption, box);
        heading->setObjectName(QStringLiteral("orderedTestsHeading"));
        boxColumn->addWidget(iconLine(QStringLiteral("science"), AppTheme::muted, heading, box));
        auto *tags = new ChipFlow(6, 4, box);
        tags->setObjectName(QStringLiteral("testTags"));
        for (const auto &t : BookingsTableModel::testTags(booking))
            tags->addChip(tag(t.group ? QStringLiteral("category") : QStringLiteral("labs"), t.text, QStringLiteral("testTag"), tags));
        boxColumn->addWidget(tags);
        column->addWidget(box);
    }

    column->addWidget(rule(this));
    auto *actions = new ChipFlow(6, 6, this);
    actions->setObjectName(QStringLiteral("cardActions"));
    for (const auto &[key, label] : buttons()) {
        auto *button = new QPushButton(label, actions);
        button->setObjectName(QStringLiteral("cardAction_") + key);
        button->setAccessibleName(label);
        button->setAccessibleDescription(BookingsTableModel::rowName(booking));
        button->setCursor(Qt::PointingHandCursor);
        button->setFont(AppTheme::font(12, QFont::Bold));
        AppStyle::setStyleProperty(button, "variant", key == QLatin1String("payment") ? QStringLiteral("primary") : QStringLiteral("rowAction"));
        // The filled and the outlined look pad differently: one height keeps the row on one
        // top and one baseline.
        button->setFixedHeight(actionHeight);
        const QString actionKey = key;
        connect(button, &QPushButton::clicked, this, [this, handler, actionKey] { handler(actionKey, m_booking); });
        actions->addChip(button);
    }
    column->addWidget(actions);
}

// ---- BookingCardGrid -------------------------------------------------------------------

BookingCardGrid::BookingCardGrid(BookingCard::ActionHandler handler, QWidget *parent)
    : QWidget(parent), m_handler(std::move(handler)), m_grid(new QGridLayout(this))
{
    setObjectName(QStringLiteral("bookingCards"));
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(12);
}

void BookingCardGrid::setBookings(const QList<BookingModel> &bookings)
{
    for (BookingCard *card : std::as_const(m_cards)) {
        m_grid->removeWidget(card);
        card->hide();
        card->deleteLater();
    }
    m_cards.clear();
    for (const BookingModel &booking : bookings)
        m_cards << new BookingCard(booking, m_handler, this);
    m_columns = columnsFor(width());
    place();
}

void BookingCardGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int columns = columnsFor(event->size().width());
    if (columns != m_columns) {
        m_columns = columns;
        place();
    }
}

void BookingCardGrid::place()
{
    for (BookingCard *card : std::as_const(m_cards))
        m_grid->removeWidget(card);
    for (int c = 0; c < 3; ++c)
        m_grid->setColumnStretch(c, c < m_columns ? 1 : 0);
    m_grid->setVerticalSpacing(m_columns == 1 ? 10 : 12);
    for (int i = 0; i < m_cards.size(); ++i) {
        m_grid->addWidget(m_cards[i], i / m_columns, i % m_columns, Qt::AlignTop);
        m_cards[i]->show();
    }
}
