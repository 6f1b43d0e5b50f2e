/*
 * Builds two dialogs that show a patient's data without changing it. Each function fills a
 * parentless body widget with texts from PatientRules, describes the frame around it in
 * StandardDialog::Options and hands both to StandardDialog::open(), returning the overlay that
 * gives. The patient is read only while the dialog is being built, so later changes to the record
 * do not reach an open dialog. The summary offers just a Close button, while the history has a
 * second button that closes it and moves on to the booking wizard.
 */
#include "screens/patients/PatientDialogs.h"

#include "config/AppTheme.h"
#include "frame/Router.h"
#include "models/PatientRules.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"
#include "widgets/ModalOverlay.h"
#include "widgets/StandardDialog.h"
#include "widgets/WrapLabel.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Makes one captioned box: the label on top, then the icon with the value beside it. The object
// name also names the value label, so "summaryPhone" gives "summaryPhoneValue"; the name must
// therefore be unique within the dialog if both are to be found by it.
QFrame *infoCard(QWidget *parent, const QString &name, const QString &label, const QString &icon, const QColor &colour,
                 const QString &value)
{
    auto *box = new QFrame(parent);
    box->setObjectName(name);
    AppStyle::setStyleProperty(box, "surface", QStringLiteral("summaryBox"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    auto *caption = new QLabel(label, box);
    AppStyle::setTextRole(caption, AppTheme::TextRole::hint, 11, QFont::Bold);
    column->addWidget(caption);
    auto *row = new QHBoxLayout();
    auto *mark = new QLabel(box);
    mark->setPixmap(Icons::pixmap(icon, colour, 18, box->devicePixelRatioF()));
    row->addWidget(mark);
    auto *shown = new QLabel(value, box);
    shown->setObjectName(name + QStringLiteral("Value"));
    AppStyle::setTextRole(shown, AppTheme::TextRole::body, 14, QFont::DemiBold);
    // Lets the value, such as a phone number, be selected and copied; a plain QLabel does not
    // allow that.
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(shown, 1);
    column->addLayout(row);
    // Caption and value are joined for screen readers, which then announce the box as one item,
    // for example "BLOOD GROUP: " followed by the value.
    box->setAccessibleName(label + QStringLiteral(": ") + value);
    return box;
}

} // namespace

namespace PatientDialogs {

// Stacks three parts in one column: the band with avatar, name, id and registration date, a grid
// of two by two boxes, and the address box over the full width. Missing details are replaced by a
// wording, so no box stays blank for want of a phone number or an address.
ModalOverlay *openSummary(QWidget *page, const PatientItem &patient)
{
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("patientSummary"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *summary = new QFrame(body);
    AppStyle::setStyleProperty(summary, "surface", QStringLiteral("summaryBox"));
    auto *summaryRow = new QHBoxLayout(summary);
    summaryRow->setContentsMargins(14, 12, 14, 12);
    summaryRow->setSpacing(12);
    auto *avatar = new QLabel(summary);
    avatar->setPixmap(Icons::pixmap(QStringLiteral("account_circle"), AppTheme::accent, 52, body->devicePixelRatioF()));
    summaryRow->addWidget(avatar);
    auto *names = new QVBoxLayout();
    auto *name = new QLabel(PatientRules::nameText(patient), summary);
    name->setObjectName(QStringLiteral("summaryName"));
    AppStyle::setTextRole(name, AppTheme::TextRole::title, 17, QFont::Bold);
    names->addWidget(name);
    auto *line = new QHBoxLayout();
    auto *badge = new QLabel(PatientRules::idText(patient), summary);
    AppStyle::setStyleProperty(badge, "directoryBadge", QStringLiteral("accent"));
    line->addWidget(badge);
    auto *registered = new QLabel(QStringLiteral("Reg: ") + PatientRules::registeredOn(patient.createdAt), summary);
    registered->setObjectName(QStringLiteral("summaryRegistered"));
    AppStyle::setTextRole(registered, AppTheme::TextRole::caption);
    line->addWidget(registered, 1);
    names->addLayout(line);
    summaryRow->addLayout(names, 1);
    column->addWidget(summary);

    // Cells are given as row, then column: age and phone share the first row, visits and blood
    // group the second.
    auto *grid = new QGridLayout();
    grid->setSpacing(10);
    grid->addWidget(infoCard(body, QStringLiteral("summaryAgeGender"), QStringLiteral("AGE & GENDER"), QStringLiteral("person"),
                             AppTheme::primary, PatientRules::ageGender(patient)), 0, 0);
    grid->addWidget(infoCard(body, QStringLiteral("summaryPhone"), QStringLiteral("CONTACT PHONE"), QStringLiteral("call"),
                             AppTheme::accent, patient.phone.isEmpty() ? QStringLiteral("Not provided") : patient.phone), 0, 1);
    grid->addWidget(infoCard(body, QStringLiteral("summaryVisits"), QStringLiteral("TOTAL LAB VISITS"), QStringLiteral("science"),
                             AppTheme::info, PatientRules::visitsPill(patient)), 1, 0);
    grid->addWidget(infoCard(body, QStringLiteral("summaryBloodGroup"), QStringLiteral("BLOOD GROUP"), QStringLiteral("bloodtype"),
                             AppTheme::danger, PatientRules::bloodGroupText(patient)), 1, 1);
    column->addLayout(grid);
    // value_or() turns a missing address into an empty string, so one test covers both a missing
    // and an empty address. The optional is dereferenced only in the other branch, where it must
    // hold text.
    column->addWidget(infoCard(body, QStringLiteral("summaryAddress"), QStringLiteral("RESIDENTIAL ADDRESS"), QStringLiteral("location_on"),
                               AppTheme::warningIcon, patient.address.value_or(QString()).isEmpty() ? QStringLiteral("Not provided") : *patient.address));

    StandardDialog::Options options;
    options.title = QStringLiteral("Patient Information & Summary");
    options.icon = QStringLiteral("person");
    options.iconColor = AppTheme::accent;
    options.iconBackground = AppTheme::accentSoft;
    options.body = body;
    options.secondaryActionText = QStringLiteral("Close");
    options.size = StandardDialogSize::medium;
    return StandardDialog::open(page, std::move(options));
}

// Puts the introduction in a framed box and the notes below it as free text. Both labels wrap, so
// long notes grow downwards and not sideways; only the notes can be selected with the mouse.
ModalOverlay *openHistory(QWidget *page, const PatientItem &patient)
{
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("patientHistory"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *info = new QFrame(body);
    AppStyle::setStyleProperty(info, "surface", QStringLiteral("summaryBox"));
    auto *infoRow = new QHBoxLayout(info);
    infoRow->setContentsMargins(14, 10, 14, 10);
    auto *intro = new WrapLabel(PatientRules::historyIntro(patient), info);
    intro->setObjectName(QStringLiteral("historyIntro"));
    intro->setWordWrap(true);
    AppStyle::setTextRole(intro, AppTheme::TextRole::paragraph);
    infoRow->addWidget(intro);
    column->addWidget(info);
    auto *notes = new WrapLabel(PatientRules::historyNotes(patient), body);
    notes->setObjectName(QStringLiteral("historyNotes"));
    notes->setWordWrap(true);
    notes->setTextInteractionFlags(Qt::TextSelectableByMouse);
    AppStyle::setTextRole(notes, AppTheme::TextRole::body);
    column->addWidget(notes);

    // The button may be pressed long after this function has returned. The QPointer turns null if
    // the page is destroyed in the meantime, where a plain pointer would dangle.
    QPointer<QWidget> context(page);
    StandardDialog::Options options;
    options.title = QStringLiteral("Test History - ") + PatientRules::nameText(patient);
    options.icon = QStringLiteral("history");
    options.iconColor = AppTheme::primary;
    options.iconBackground = AppTheme::primarySoft;
    options.body = body;
    options.secondaryActionText = QStringLiteral("Close");
    options.primaryActionText = QStringLiteral("New Test Booking");
    // Closes first and navigates second, so the dialog is not left open over the wizard. If the
    // page has gone by then, the button only closes the dialog.
    options.onPrimaryAction = [context, body] {
        // No patient goes with it: the wizard starts afresh.
        StandardDialog::closeWith(body, QVariant());
        if (context)
            Router::go(context, Page::bookingWizard);
    };
    options.size = StandardDialogSize::small;
    return StandardDialog::open(page, std::move(options));
}

} // namespace PatientDialogs
