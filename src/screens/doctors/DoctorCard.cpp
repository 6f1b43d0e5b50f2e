/*
 * Builds one doctor's card and fills it again for whichever doctor and row it is given. The
 * constructor makes the widgets and ties the buttons to the shared row actions; setDoctor() then
 * sets the texts, colours and enabled states from the record. The buttons, a click on the card and
 * the keyboard all act on m_row, so the row and the record must be changed together, as
 * setDoctor() does.
 */
#include "screens/doctors/DoctorCard.h"

#include "config/AppTheme.h"
#include "models/DoctorRules.h"
#include "models/GivenText.h"
#include "screens/doctors/DoctorAvatar.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"
#include "widgets/list/RowActions.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

// The row actions are kept by reference and must outlive the card. No doctor is shown yet: m_row
// is invalid until the first setDoctor().
DoctorCard::DoctorCard(const RowActions &actions, QWidget *parent)
    : QFrame(parent), m_rowActions(actions), m_avatar(new DoctorAvatar(48, this)), m_name(new QLabel(this)),
      m_place(new QLabel(this)), m_phone(new QLabel(this)), m_badge(new QLabel(this)), m_unpaid(new QLabel(this)),
      m_settled(new QLabel(this)), m_payDue(new QPushButton(QStringLiteral("Pay Due"), this))
{
    setObjectName(QStringLiteral("doctorCard"));
    AppStyle::setStyleProperty(this, "surface", QStringLiteral("directoryCard"));
    // Strong focus lets the card be reached with Tab as well as by a click, which keyPressEvent()
    // needs.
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
    AppStyle::setStyleProperty(m_badge, "directoryBadge", QStringLiteral("brand"));
    m_badge->setFont(AppTheme::font(11.5, QFont::Bold));
    top->addWidget(m_badge, 0, Qt::AlignTop);
    column->addLayout(top);

    column->addWidget(AppStyle::rule(this));

    auto *bottom = new QHBoxLayout();
    auto *money = new QVBoxLayout();
    money->setSpacing(2);
    AppStyle::setTextRole(m_settled, AppTheme::TextRole::caption);
    money->addWidget(m_unpaid);
    money->addWidget(m_settled);
    bottom->addLayout(money, 1);
    // The buttons get a function, not an index, so the row is looked up when it is asked for. An
    // index taken here would be the invalid one from before setDoctor(). As a persistent index,
    // m_row also follows its row when the model inserts or removes others.
    const auto row = [this] { return QModelIndex(m_row); };
    AppStyle::setStyleProperty(m_payDue, "variant", QStringLiteral("primary"));
    actions.bind(m_payDue, actions.indexOf(pay), row);
    bottom->addWidget(m_payDue);
    m_actions = actions.makeIconButtons(
        this,
        {{view, QStringLiteral("View Doctor Details"), QStringLiteral("visibility"), AppTheme::primary},
         {edit, QStringLiteral("Edit Doctor"), QStringLiteral("edit"), AppTheme::primary},
         {remove, QStringLiteral("Delete Doctor"), QStringLiteral("delete"), AppTheme::danger}},
        row);
    for (QToolButton *button : std::as_const(m_actions))
        bottom->addWidget(button);
    column->addLayout(bottom);
}

void DoctorCard::setDoctor(const DoctorModel &doctor, const QModelIndex &row)
{
    // The row is stored before any button is updated.
    m_row = row;
    m_doctor = doctor;
    const QString name = GivenText::orDashes(doctor.name);
    setAccessibleName(name);
    m_avatar->setPhoto(doctor.image);
    m_name->setText(name);
    m_place->setText(GivenText::orDashes(doctor.specialization) + QStringLiteral(" \u2022 ") + doctor.clinic.value_or(QString()));
    m_phone->setText(QStringLiteral("Phone: ") + doctor.phone);
    m_badge->setText(DoctorRules::cardCommission(doctor));
    const bool known = doctor.unpaidCommission.known();
    const bool owed = doctor.unpaidCommission.isPositive();
    m_unpaid->setText(QStringLiteral("Unpaid: ") + doctor.unpaidCommission.text());
    // There are three cases: an unknown balance keeps the plain body colour, 500 owed is shown as
    // danger, and a known 0 as success. Testing only for a positive balance would show an unknown
    // one as settled.
    AppStyle::setTextRole(m_unpaid, !known ? AppTheme::TextRole::body
                                    : owed ? AppTheme::TextRole::danger
                                           : AppTheme::TextRole::success);
    m_settled->setText(QStringLiteral("Total Settled: ") + doctor.paidCommission.text());
    // A balance not known may be owed: the button stays, greyed, and says why.
    m_payDue->setVisible(owed || !known);
    m_payDue->setAccessibleName(QStringLiteral("Pay Due, ") + name);
    // Paying, editing and deleting name the doctor's id: without one the row actions are
    // greyed, and their buttons say why.
    const QString why = !DoctorRules::hasRecordId(doctor) ? DoctorRules::noRecordIdText(doctor)
                        : !known                          ? DoctorRules::unpaidNotKnownText(doctor)
                                                          : QString();
    // An empty reason clears the tip and description left by the doctor shown before. When both
    // the id and the balance are missing, the missing id is the reason given.
    m_rowActions.updateButton(m_payDue, row);
    m_payDue->setToolTip(why);
    m_payDue->setAccessibleDescription(why);
    // The enabled states must be brought up to date before the loop, which picks each button's tip
    // and description by them.
    m_rowActions.updateButtons(m_actions, row);
    for (QToolButton *button : std::as_const(m_actions)) {
        // The label comes from the button's property because the tip cannot serve as its source: a
        // greyed button's tip is replaced by the text for an unavailable action.
        const QString label = button->property("label").toString();
        button->setToolTip(button->isEnabled() ? label : DoctorRules::unavailableActionText(label));
        button->setAccessibleName(label + QStringLiteral(", ") + name);
        button->setAccessibleDescription(button->isEnabled() ? QString() : why);
    }
}

void DoctorCard::mouseReleaseEvent(QMouseEvent *event)
{
    // The release must still be over the card, so a press that is dragged off it before letting go
    // opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_rowActions.trigger(m_rowActions.indexOf(view), m_row);
    QFrame::mouseReleaseEvent(event);
}

void DoctorCard::keyPressEvent(QKeyEvent *event)
{
    // Return is the main key and Enter the one on the number pad, so both are tested. Keys not
    // handled here go to the base class, which leaves them for the parent widgets.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        m_rowActions.trigger(m_rowActions.indexOf(view), m_row);
        return;
    }
    QFrame::keyPressEvent(event);
}
