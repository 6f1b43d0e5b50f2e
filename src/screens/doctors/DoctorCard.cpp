#include "screens/doctors/DoctorCard.h"

#include "config/AppTheme.h"
#include "models/DoctorRules.h"
#include "screens/doctors/DoctorAvatar.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

DoctorCard::DoctorCard(Handler handler, QWidget *parent)
    : QFrame(parent), m_handler(std::move(handler)), m_avatar(new DoctorAvatar(48, this)), m_name(new QLabel(this)),
      m_place(new QLabel(this)), m_phone(new QLabel(this)), m_badge(new QLabel(this)), m_unpaid(new QLabel(this)),
      m_settled(new QLabel(this)), m_payDue(new QPushButton(QStringLiteral("Pay Due"), this))
{
    setObjectName(QStringLiteral("doctorCard"));
    AppStyle::setStyleProperty(this, "surface", QStringLiteral("directoryCard"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);

    auto *top = new QHBoxLayout();
    top->setSpacing(12);
    top->addWidget(m_avatar, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    AppStyle::setTextRole(m_name, AppTheme::TextRole::title);
    AppStyle::setTextRole(m_place, AppTheme::TextRole::caption);
    AppStyle::setTextRole(m_phone, AppTheme::TextRole::caption);
    texts->addWidget(m_name);
    texts->addWidget(m_place);
    texts->addWidget(m_phone);
    top->addLayout(texts, 1);
    AppStyle::setStyleProperty(m_badge, "directoryBadge", QStringLiteral("violet"));
    m_badge->setFont(AppTheme::font(11.5, QFont::Bold));
    top->addWidget(m_badge, 0, Qt::AlignTop);
    column->addLayout(top);

    auto *rule = new QFrame(this);
    rule->setFixedHeight(1);
    AppStyle::setStyleProperty(rule, "surface", QStringLiteral("rule"));
    column->addWidget(rule);

    auto *bottom = new QHBoxLayout();
    auto *money = new QVBoxLayout();
    money->setSpacing(2);
    AppStyle::setTextRole(m_settled, AppTheme::TextRole::caption);
    money->addWidget(m_unpaid);
    money->addWidget(m_settled);
    bottom->addLayout(money, 1);
    m_payDue->setObjectName(QStringLiteral("payDue"));
    AppStyle::setStyleProperty(m_payDue, "variant", QStringLiteral("primary"));
    connect(m_payDue, &QPushButton::clicked, this, [this] { m_handler(QStringLiteral("pay"), m_doctor); });
    bottom->addWidget(m_payDue);
    const QList<std::pair<QString, QString>> actions{{QStringLiteral("view"), QStringLiteral("View Doctor Details")},
                                                     {QStringLiteral("edit"), QStringLiteral("Edit Doctor")},
                                                     {QStringLiteral("delete"), QStringLiteral("Delete Doctor")}};
    for (const auto &[key, label] : actions) {
        auto *button = new QToolButton(this);
        button->setObjectName(QStringLiteral("card_") + key);
        button->setProperty("label", label);
        button->setToolTip(label);
        button->setAccessibleName(label);
        button->setFixedSize(32, 32);
        button->setIconSize(QSize(18, 18));
        button->setIcon(Icons::icon(key == QLatin1String("view")   ? QStringLiteral("visibility")
                                    : key == QLatin1String("edit") ? QStringLiteral("edit")
                                                                   : QStringLiteral("delete"),
                                    key == QLatin1String("delete") ? AppTheme::danger : AppTheme::primary));
        AppStyle::setStyleProperty(button, "directoryAction", true);
        const QString k = key;
        connect(button, &QToolButton::clicked, this, [this, k] { m_handler(k, m_doctor); });
        bottom->addWidget(button);
        m_actions << button;
    }
    column->addLayout(bottom);
}

void DoctorCard::setDoctor(const DoctorModel &doctor)
{
    m_doctor = doctor;
    setAccessibleName(doctor.name);
    m_avatar->setPhoto(doctor.image);
    m_name->setText(doctor.name);
    m_place->setText(doctor.specialization + QStringLiteral(" \u2022 ") + doctor.clinic.value_or(QString()));
    m_phone->setText(QStringLiteral("Phone: ") + doctor.phone);
    m_badge->setText(DoctorRules::cardCommission(doctor));
    const bool owed = doctor.unpaidCommission > 0;
    m_unpaid->setText(QStringLiteral("Unpaid: ") + DoctorRules::rupees(doctor.unpaidCommission, 0));
    AppStyle::setTextRole(m_unpaid, owed ? AppTheme::TextRole::danger : AppTheme::TextRole::success);
    m_settled->setText(QStringLiteral("Total Settled: ") + DoctorRules::rupees(doctor.paidCommission, 0));
    m_payDue->setVisible(owed);
    m_payDue->setAccessibleName(QStringLiteral("Pay Due, ") + doctor.name);
    // Paying, editing and deleting name the doctor's id: without one they are greyed and
    // say why.
    const bool changeable = DoctorRules::hasRecordId(doctor);
    const QString why = changeable ? QString() : DoctorRules::noRecordIdText(doctor);
    m_payDue->setEnabled(changeable);
    m_payDue->setToolTip(why);
    m_payDue->setAccessibleDescription(why);
    for (QToolButton *button : std::as_const(m_actions)) {
        const QString label = button->property("label").toString();
        const bool needsId = button->objectName() != QLatin1String("card_view");
        button->setEnabled(changeable || !needsId);
        button->setToolTip(changeable || !needsId ? label : DoctorRules::unavailableActionText(label));
        button->setAccessibleName(label + QStringLiteral(", ") + doctor.name);
        button->setAccessibleDescription(needsId ? why : QString());
    }
}

void DoctorCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_handler(QStringLiteral("view"), m_doctor);
    QFrame::mouseReleaseEvent(event);
}

void DoctorCard::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        m_handler(QStringLiteral("view"), m_doctor);
        return;
    }
    QFrame::keyPressEvent(event);
}
