/*
 * Builds the two faces of a WhatsApp linking card and the numbered instruction card, and runs the
 * dialogs that pair or unlink an account. A card first fills a Faces struct through
 * addLinkedFace() and unlinkedFace(), then calls Faces::show() whenever the provider's session
 * should be put on screen. The two coroutines keep no state of their own: they ask the user, await
 * the provider, report the outcome and start a fresh status read. What a card displays comes out
 * of the provider, not out of the outcome of a single write.
 */
#include "screens/messaging/WhatsAppLinking.h"

#include "config/AppTheme.h"
#include "providers/WhatsAppSessionProvider.h"
#include "screens/messaging/QrCodeBox.h"
#include "widgets/AppStyle.h"
#include "widgets/CustomButton.h"
#include "widgets/CustomCard.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/StandardDialog.h"
#include "widgets/WhatsAppDispatchHelper.h"
#include "widgets/WriteOutcomeBar.h"
#include "widgets/WrapLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Makes one tinted note: the ink colours the icon and, 60 percent brighter, the one-pixel border,
// while the ground fills the card.
QWidget *note(const QString &icon, const QColor &ink, const QColor &ground, const QString &text, const QString &name,
              QWidget *parent)
{
    auto *card = new CustomCard(nullptr, QMargins(12, 10, 12, 10), parent);
    card->setObjectName(name);
    card->setColor(ground);
    card->setBorder(QPen(ink.lighter(160), 1));
    auto *body = new QWidget(card);
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(Icons::label(icon, ink, 18, body), 0, Qt::AlignTop);
    auto *label = new WrapLabel(text, body);
    label->setWordWrap(true);
    AppStyle::setTextRole(label, AppTheme::TextRole::paragraph, 12.5);
    row->addWidget(label, 1);
    card->setChild(body);
    return card;
}

} // namespace

// Suspends twice, once for the dialog and once for the server, and the page or the provider may be
// destroyed during either wait. Both are therefore tested again after each one. The subtitle is
// taken by value so that the coroutine frame holds its own copy instead of a reference to a
// caller's string.
QCoro::Task<void> WhatsAppLinking::pairPhone(QWidget *context, WhatsAppSessionProvider *session, QString subtitle)
{
    // A QPointer turns null when its object is destroyed, which the raw parameters cannot show.
    // After the first co_await only these two may be used.
    QPointer<QWidget> screen(context);
    QPointer<WhatsAppSessionProvider> state(session);
    const QString initial = session->session().phone.value_or(QString());
    const auto number = co_await WhatsAppDispatchHelper::showIndiaPhoneDialog(
        context, QStringLiteral("Link Lab WhatsApp Account"), subtitle, QStringLiteral("Link & Activate Now"), initial);
    // An empty number means the dialog gave none, so nothing is sent to the server and no message
    // appears.
    if (!number || !screen || !state)
        co_return;
    const QString display = WhatsAppDispatchHelper::formatDisplayIndiaPhone(*number);
    const WriteOutcome outcome = co_await state->pair(*number);
    if (!screen || !state)
        co_return;
    // The three texts stand for success, failure and an unclear answer. A message from the server
    // replaces only the first; when it is empty, the fixed sentence with the formatted number is
    // used. The third must not claim either result, because the number may or may not have been
    // linked.
    WriteOutcomeBar::show(screen, outcome,
                          {outcome.message.isEmpty() ? QStringLiteral("WhatsApp (%1) linked successfully!").arg(display)
                                                     : outcome.message,
                           QStringLiteral("Failed to link WhatsApp"),
                           QStringLiteral("No clear answer from the server: WhatsApp (%1) may have been linked. The "
                                          "status is read again.")
                               .arg(display)});
    // Started whatever the outcome was, since after an unclear answer only a new read can settle
    // the state. It is not awaited, so this coroutine ends without waiting for the reply.
    auto reread = state->fetchStatus();
}

// Follows the same pattern as pairPhone(): weak pointers are taken before the first wait and
// tested after each one.
QCoro::Task<void> WhatsAppLinking::unlink(QWidget *context, WhatsAppSessionProvider *session)
{
    QPointer<QWidget> screen(context);
    QPointer<WhatsAppSessionProvider> state(session);
    const auto confirmed = co_await StandardDialog::confirm(
        context, QStringLiteral("Unlink WhatsApp Account?"),
        QStringLiteral("Are you sure you want to log out and unlink this WhatsApp session? Reports will no longer be "
                       "dispatched from this account."),
        QStringLiteral("Yes, Unlink"), QStringLiteral("logout"), true);
    // The answer has three states: none at all, no, and yes. The first test must come before the
    // dereference, and only an explicit yes goes on to unlink.
    if (!confirmed || !*confirmed || !screen || !state)
        co_return;
    const WriteOutcome outcome = co_await state->unlink();
    if (!screen || !state)
        co_return;
    WriteOutcomeBar::show(screen, outcome,
                          {outcome.message.isEmpty() ? QStringLiteral("WhatsApp session unlinked successfully.") : outcome.message,
                           QStringLiteral("Failed to unlink WhatsApp"),
                           QStringLiteral("No clear answer from the server: the WhatsApp session may have been unlinked. "
                                          "The status is read again.")});
    auto reread = state->fetchStatus();
}

QWidget *WhatsAppLinking::instructionCard(const QString &heading, const QString &firstStep, const QString &greenNote,
                                          QWidget *parent)
{
    auto *card = new CustomCard(nullptr, QMargins(20, 18, 20, 18), parent);
    card->setObjectName(QStringLiteral("instructionCard"));
    auto *body = new QWidget(card);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *title = new WrapLabel(heading, body);
    title->setObjectName(QStringLiteral("instructionHeading"));
    title->setWordWrap(true);
    AppStyle::setTextRole(title, AppTheme::TextRole::title);
    column->addWidget(title);

    // Only the first step differs between callers. The position in the list gives the printed
    // number, so a step inserted here renumbers those after it.
    const QStringList steps{
        firstStep,
        QStringLiteral("Enter your laboratory WhatsApp phone number and tap \"Pair & Link\"."),
        QStringLiteral("Your status will immediately turn green to CONNECTED."),
        QStringLiteral("All patient test reports, PDF invoices, and bookings will now be sent seamlessly from this WhatsApp number.")};
    // The index starts at 0 and the label at 1: the caller's firstStep, at index 0, is shown
    // beside "1".
    for (int i = 0; i < steps.size(); ++i) {
        auto *row = new QHBoxLayout();
        row->setSpacing(10);
        auto *number = new QLabel(QString::number(i + 1), body);
        number->setObjectName(QStringLiteral("stepNumber"));
        number->setFixedSize(24, 24);
        number->setAlignment(Qt::AlignCenter);
        AppStyle::setTextRole(number, AppTheme::TextRole::onAccent, 12, QFont::Bold);
        AppStyle::setStyleProperty(number, "surface", QStringLiteral("stepNumber"));
        // Aligned to the top so that the number stays level with the first line when the step's
        // text wraps.
        row->addWidget(number, 0, Qt::AlignTop);
        auto *text = new WrapLabel(steps.at(i), body);
        text->setWordWrap(true);
        AppStyle::setTextRole(text, AppTheme::TextRole::body, 13.5);
        row->addWidget(text, 1);
        column->addLayout(row);
    }
    column->addWidget(note(QStringLiteral("info"), AppTheme::infoInk, AppTheme::infoWash.lighter(106),
                           QStringLiteral("Tip: WhatsApp's internal \"Linked Devices\" scanner requires a dedicated "
                                          "Node.js/Baileys daemon. Use the green \"Pair Phone\" button for instant "
                                          "zero-config pairing on your cloud hosting!"),
                           QStringLiteral("tipNote"), body));
    column->addWidget(note(QStringLiteral("verified"), AppTheme::successInk, AppTheme::successSoft, greenNote,
                           QStringLiteral("greenNote"), body));
    card->setChild(body);
    return card;
}

CustomButton *WhatsAppLinking::button(const QString &text, const QString &icon, const QColor &colour, bool outlined, int height,
                                      QWidget *parent)
{
    auto *made = new CustomButton(text, parent);
    made->setObjectName(text);
    made->setAccessibleName(text);
    made->setButtonHeight(height);
    made->setColor(colour);
    made->setOutlined(outlined);
    // The label colour is asked for only after the colour and the outline have been set, so the
    // icon is drawn to match the finished button.
    made->setIcon(Icons::icon(icon, made->labelColor()));
    return made;
}

// Writes the new code box through `qr`, which is not tested and must point to a valid pointer. The
// caller keeps the returned widget as Faces::unlinked and the box as Faces::qr, because
// Faces::show() needs both.
QWidget *WhatsAppLinking::unlinkedFace(QWidget *parent, const QrLook &look, QrCodeBox **qr, std::function<void()> refresh,
                                       std::function<void()> pair)
{
    auto *face = new QWidget(parent);
    auto *column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    // The heading and its line stand 8 apart; the code stands `gap` from what is above and
    // below it.
    column->setSpacing(8);
    // The column already puts 8 between neighbours, so only the rest of the gap is added: a gap of
    // 12 gives 4 more, 8 + 4 = 12. A gap below 8 adds nothing and still leaves 8.
    const int beside = std::max(0, look.gap - 8);
    // The heading decides for both texts: with an empty heading, `line` is not shown either, and
    // no extra room is added above the code.
    const bool headed = !look.heading.isEmpty();
    if (headed) {
        auto *heading = AppStyle::label(look.heading, AppTheme::TextRole::heading, face, LabelLook().wrapping());
        heading->setAlignment(Qt::AlignCenter);
        column->addWidget(heading);
        auto *line = AppStyle::label(look.line, AppTheme::TextRole::caption, face, LabelLook().wrapping());
        line->setAlignment(Qt::AlignCenter);
        column->addWidget(line);
        column->addSpacing(beside);
    }
    *qr = new QrCodeBox(look.box.width(), look.box.height(), look.emptyText, face);
    column->addWidget(*qr, 0, Qt::AlignHCenter);
    column->addSpacing(beside);
    auto *refreshQr = button(QStringLiteral("Refresh QR"), QStringLiteral("refresh"), AppTheme::inkSecondary, true, look.buttonHeight, face);
    // The button is also the connection's context object, so the stored callback goes away
    // together with the button.
    QObject::connect(refreshQr, &CustomButton::clicked, refreshQr, std::move(refresh));
    auto *pairPhone = button(QStringLiteral("Pair Phone"), QStringLiteral("call"), AppTheme::whatsApp, false, look.buttonHeight, face);
    QObject::connect(pairPhone, &CustomButton::clicked, pairPhone, std::move(pair));
    // A positive width puts the buttons side by side, held in the middle by a stretch at each end.
    // A width of 0 stacks them with no stretches, so they can use the width of the face. The cast
    // gives both arms of the conditional one pointer type.
    QBoxLayout *buttons = look.buttonWidth > 0 ? static_cast<QBoxLayout *>(new QHBoxLayout()) : new QVBoxLayout();
    buttons->setSpacing(look.buttonWidth > 0 ? 12 : 8);
    if (look.buttonWidth > 0) {
        refreshQr->setButtonWidth(look.buttonWidth);
        pairPhone->setButtonWidth(look.buttonWidth);
        buttons->addStretch(1);
    }
    buttons->addWidget(refreshQr);
    buttons->addWidget(pairPhone);
    if (look.buttonWidth > 0)
        buttons->addStretch(1);
    column->addLayout(buttons);
    return face;
}

// Sets `linked`, `phone` and `since`; the caller still has to set `unlinked` and `qr` before the
// first show().
QVBoxLayout *WhatsAppLinking::Faces::addLinkedFace(QWidget *parent, const LinkedLook &look)
{
    linked = new QWidget(parent);
    auto *column = new QVBoxLayout(linked);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(look.spacing);
    column->addWidget(Icons::label(QStringLiteral("check_circle"), AppTheme::whatsApp, look.tick, linked), 0, Qt::AlignHCenter);
    // Hands the label back so that the number and the date can be kept for show(), while the title
    // needs no pointer.
    const auto centred = [column](QLabel *label) {
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
        return label;
    };
    centred(AppStyle::label(look.title, look.titleRole, linked, LabelLook().wrapping()));
    phone = centred(AppStyle::label(QString(), look.phoneRole, linked, LabelLook().wrapping().named(QStringLiteral("linkedPhone"))));
    since = centred(AppStyle::label(QString(), AppTheme::TextRole::caption, linked,
                                    LabelLook().wrapping().named(QStringLiteral("linkedSince"))));
    return column;
}

// Uses all five widget pointers without testing them, so both faces must have been built. It only
// copies the provider's present state and can be repeated at will.
void WhatsAppLinking::Faces::show(const WhatsAppSessionProvider &session) const
{
    const WhatsAppSessionModel &status = session.session();
    const bool isLinked = status.isLinked();
    // Both visibilities come from one flag, so exactly one face is left showing.
    linked->setVisible(isLinked);
    unlinked->setVisible(!isLinked);
    phone->setText(status.phone.value_or(phoneUnknown));
    // Without a connection time the whole line is hidden; otherwise the lead text would stand
    // alone with nothing after it.
    since->setVisible(status.connectedAt.has_value());
    since->setText(sinceLead + status.connectedAt.value_or(QString()));
    // Passed on even while the linked face is up, so the code box is already current when the
    // other face returns.
    qr->setState(session.isQrLoading(), session.qrUrl());
}
