/*
 * Shows one doctor's contact details, commission rate and ledger as a read-only sheet, with a
 * button leading on to the payout when the rules give it a text. The constructor builds everything
 * once from its own copy of the doctor, and nothing here listens for later changes, so the figures
 * stay as they were on opening. The sheet makes no payment itself: the pay button closes it and
 * then runs the callback handed in by the caller. That order matters, because the callback has to
 * outlive the sheet it came from.
 */
#include "screens/doctors/DoctorProfileSheet.h"

#include "config/AppTheme.h"
#include "models/DoctorRules.h"
#include "models/GivenText.h"
#include "screens/doctors/DoctorAvatar.h"
#include "widgets/AppStyle.h"
#include "widgets/BottomSheet.h"
#include "widgets/CustomButton.h"
#include "widgets/Icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds one captioned figure. The box takes `name` and its value label the same name plus
// "Value", so "profileUnpaid" holds "profileUnpaidValue"; both can be looked up by object name.
// Styling is by property and text role, so the colours stay with the theme.
QFrame *tile(QWidget *parent, const QString &name, const QString &label, const QString &value)
{
    auto *box = new QFrame(parent);
    box->setObjectName(name);
    AppStyle::setStyleProperty(box, "surface", QStringLiteral("summaryBox"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(2);
    auto *caption = new QLabel(label, box);
    AppStyle::setTextRole(caption, AppTheme::TextRole::hint, 11, QFont::Bold);
    auto *shown = new QLabel(value, box);
    shown->setObjectName(name + QStringLiteral("Value"));
    AppStyle::setTextRole(shown, AppTheme::TextRole::title, 16, QFont::Bold);
    // Lets a phone number or an amount be marked and copied with the mouse.
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(caption);
    column->addWidget(shown);
    // Joins caption and value into one phrase, such as "Referrals: 12", so a screen reader gets
    // the figure together with its meaning.
    box->setAccessibleName(label + QStringLiteral(": ") + value);
    return box;
}

} // namespace

// `doctor` and `onPay` are moved into members first, and the rest of the constructor reads
// `m_doctor`; the parameters are spent by then.
DoctorProfileSheet::DoctorProfileSheet(DoctorModel doctor, std::function<void()> onPay, QWidget *parent)
    : FormSheet(parent), m_doctor(std::move(doctor)), m_onPay(std::move(onPay))
{
    setObjectName(QStringLiteral("doctorProfileSheet"));
    setAccessibleName(QStringLiteral("Doctor Profile & Ledger"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 4, 24, 24);
    layout->setSpacing(12);

    auto *titles = new QVBoxLayout();
    auto *title = new QLabel(QStringLiteral("Doctor Profile & Ledger"), this);
    AppStyle::setTextRole(title, AppTheme::TextRole::title, 19, QFont::Bold);
    titles->addWidget(title);
    layout->addWidget(heading(this, titles));

    auto *header = new QFrame(this);
    AppStyle::setStyleProperty(header, "surface", QStringLiteral("summaryBox"));
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(14, 12, 14, 12);
    headerRow->setSpacing(12);
    auto *avatar = new DoctorAvatar(56, header);
    avatar->setPhoto(m_doctor.image);
    headerRow->addWidget(avatar);
    auto *names = new QVBoxLayout();
    // A missing name or specialization goes through GivenText::orDashes, so the header keeps its
    // shape instead of showing an empty label.
    auto *name = new QLabel(GivenText::orDashes(m_doctor.name), header);
    name->setObjectName(QStringLiteral("profileName"));
    AppStyle::setTextRole(name, AppTheme::TextRole::title, 17, QFont::Bold);
    names->addWidget(name);
    auto *line = new QHBoxLayout();
    auto *badge = new QLabel(GivenText::orDashes(m_doctor.specialization), header);
    AppStyle::setStyleProperty(badge, "directoryBadge", QStringLiteral("brand"));
    line->addWidget(badge);
    auto *clinic = new QLabel(QStringLiteral("\u2022 ") + m_doctor.clinic.value_or(QString()), header);
    AppStyle::setTextRole(clinic, AppTheme::TextRole::caption);
    line->addWidget(clinic, 1);
    names->addLayout(line);
    headerRow->addLayout(names, 1);
    layout->addWidget(header);

    auto *contact = new QHBoxLayout();
    contact->setSpacing(10);
    contact->addWidget(tile(this, QStringLiteral("profilePhone"), QStringLiteral("CONTACT PHONE"), m_doctor.phone));
    contact->addWidget(tile(this, QStringLiteral("profileRate"), QStringLiteral("COMMISSION RATE"), DoctorRules::profileRate(m_doctor)));
    layout->addLayout(contact);

    auto *ledger = new QHBoxLayout();
    ledger->setSpacing(10);
    ledger->addWidget(tile(this, QStringLiteral("profileUnpaid"), QStringLiteral("Unpaid Due"), m_doctor.unpaidCommission.text()));
    ledger->addWidget(tile(this, QStringLiteral("profileSettled"), QStringLiteral("Total Settled"), m_doctor.paidCommission.text()));
    ledger->addWidget(tile(this, QStringLiteral("profileReferrals"), QStringLiteral("Referrals"), QString::number(m_doctor.bookingsCount)));
    layout->addLayout(ledger);

    auto *buttons = new QHBoxLayout();
    buttons->setSpacing(10);
    auto *closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("profileClose"));
    AppStyle::setStyleProperty(closeButton, "variant", QStringLiteral("outline"));
    connect(closeButton, &QPushButton::clicked, this, &FormSheet::closeSheet);
    buttons->addWidget(closeButton, 1);
    // No text means no button, and Close then fills the row alone. The same text serves as label
    // and accessible name.
    if (const std::optional<QString> pay = DoctorRules::payButtonText(m_doctor)) {
        auto *payButton = new CustomButton(*pay, this);
        payButton->setObjectName(QStringLiteral("profilePay"));
        payButton->setAccessibleName(*pay);
        connect(payButton, &QAbstractButton::clicked, this, [this] {
            // The callback is copied to a local before closing, since closing may end the sheet
            // and `m_onPay` with it. Nothing after closeSheet() touches a member.
            const std::function<void()> next = m_onPay;
            closeSheet();
            // The payout rises once this sheet has gone.
            if (next)
                QTimer::singleShot(0, next);
        });
        // Stretch 2 against 1 for Close: the payout gets about two thirds of the row.
        buttons->addWidget(payButton, 2);
    }
    layout->addLayout(buttons);
}

// The sheet is created without a parent and handed to openInSheet, which puts it into the
// BottomSheet returned here.
BottomSheet *DoctorProfileSheet::open(QWidget *page, const DoctorModel &doctor, std::function<void()> onPay)
{
    return openInSheet(page, new DoctorProfileSheet(doctor, std::move(onPay)));
}
