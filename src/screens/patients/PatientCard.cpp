/*
 * Builds the card widget of one patient and refills it on demand. The constructor lays out empty
 * labels and has the RowActions it is given make three icon buttons; setPatient() then writes the
 * texts, remembers the row and brings the buttons up to date for it. The buttons look the row up
 * through the card, so a card can be given another patient without being rebuilt. Until
 * setPatient() has run, the labels are empty and the row is invalid.
 */
#include "screens/patients/PatientCard.h"

#include "config/AppTheme.h"
#include "models/PatientRules.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"
#include "widgets/list/RowActions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

// Keeps a reference to actions, which setPatient() uses again later, so the RowActions object must
// outlive the card.
PatientCard::PatientCard(const RowActions &actions, QWidget *parent)
    : QFrame(parent), m_rowActions(actions), m_name(new QLabel(this)), m_line(new QLabel(this)),
      m_visits(new QLabel(this)), m_phone(new QLabel(this)), m_address(new QLabel(this))
{
    setObjectName(QStringLiteral("patientCard"));
    AppStyle::setStyleProperty(this, "surface", QStringLiteral("directoryCard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    auto *top = new QHBoxLayout();
    top->setSpacing(12);
    auto *avatar = new QLabel(this);
    avatar->setPixmap(Icons::pixmap(QStringLiteral("account_circle"), AppTheme::accent, 40, devicePixelRatioF()));
    top->addWidget(avatar, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    AppStyle::setTextRole(m_name, AppTheme::TextRole::title, 17, QFont::Bold);
    AppStyle::setTextRole(m_line, AppTheme::TextRole::caption);
    texts->addWidget(m_name);
    texts->addWidget(m_line);
    top->addLayout(texts, 1);
    AppStyle::setStyleProperty(m_visits, "directoryBadge", QStringLiteral("accent"));
    m_visits->setFont(AppTheme::font(11.5, QFont::Bold));
    top->addWidget(m_visits, 0, Qt::AlignTop);
    // No row is known yet, so the buttons get a function that reads m_row when it is called. m_row
    // is persistent: it follows its row when others are inserted or removed above it, and turns
    // invalid when the row itself goes.
    m_actions = actions.makeIconButtons(
        this,
        {{view, QStringLiteral("View Details"), QStringLiteral("visibility"), AppTheme::primary},
         {edit, QStringLiteral("Edit Patient"), QStringLiteral("edit"), AppTheme::primary},
         {remove, QStringLiteral("Delete Patient"), QStringLiteral("delete"), AppTheme::danger}},
        [this] { return QModelIndex(m_row); });
    for (QToolButton *button : std::as_const(m_actions))
        top->addWidget(button, 0, Qt::AlignTop);
    column->addLayout(top);
    column->addWidget(AppStyle::rule(this));
    auto *bottom = new QHBoxLayout();
    auto *phoneMark = new QLabel(this);
    phoneMark->setPixmap(Icons::pixmap(QStringLiteral("call"), AppTheme::muted, 16, devicePixelRatioF()));
    bottom->addWidget(phoneMark);
    AppStyle::setTextRole(m_phone, AppTheme::TextRole::caption);
    bottom->addWidget(m_phone);
    bottom->addSpacing(16);
    auto *placeMark = new QLabel(this);
    placeMark->setPixmap(Icons::pixmap(QStringLiteral("location_on"), AppTheme::muted, 16, devicePixelRatioF()));
    bottom->addWidget(placeMark);
    AppStyle::setTextRole(m_address, AppTheme::TextRole::caption);
    m_address->setMinimumWidth(40);
    // Ignored stops a long address from widening the card: the label takes what space the row has
    // left, and the tooltip set in setPatient() carries the whole text.
    m_address->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bottom->addWidget(m_address, 1);
    column->addLayout(bottom);
}

void PatientCard::setPatient(const PatientItem &patient, const QModelIndex &row)
{
    m_row = row;
    const QString name = PatientRules::nameText(patient);
    setAccessibleName(name);
    m_name->setText(name);
    m_line->setText(PatientRules::idText(patient) + QStringLiteral(" \u2022 ") + PatientRules::ageText(patient) + QStringLiteral(" \u2022 ")
                    + PatientRules::genderText(patient));
    m_visits->setText(PatientRules::visitsCard(patient));
    m_phone->setText(patient.phone.isEmpty() ? QStringLiteral("No Phone Recorded") : patient.phone);
    m_address->setText(PatientRules::addressText(patient));
    m_address->setToolTip(patient.address.value_or(QString()));
    m_rowActions.updateButtons(m_actions, row);
    // Runs after updateButtons(), so the tooltip read here is the one in force for this row. The
    // added name tells a screen reader which patient the button acts on.
    for (QToolButton *button : std::as_const(m_actions))
        button->setAccessibleName(button->toolTip() + QStringLiteral(", ") + name);
}
