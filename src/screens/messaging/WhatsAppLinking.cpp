#include "screens/messaging/WhatsAppLinking.h"

#include "config/AppTheme.h"
#include "providers/WhatsAppSessionProvider.h"
#include "widgets/AppStyle.h"
#include "widgets/CustomButton.h"
#include "widgets/CustomCard.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/StandardDialog.h"
#include "widgets/WhatsAppDispatchHelper.h"
#include "widgets/WriteOutcomeBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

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
    auto *label = new QLabel(text, body);
    label->setWordWrap(true);
    AppStyle::setTextRole(label, AppTheme::TextRole::paragraph, 12.5);
    row->addWidget(label, 1);
    card->setChild(body);
    return card;
}

} // namespace

QCoro::Task<void> WhatsAppLinking::pairPhone(QWidget *context, WhatsAppSessionProvider *session, QString subtitle)
{
    QPointer<QWidget> screen(context);
    QPointer<WhatsAppSessionProvider> state(session);
    const QString initial = session->session().phone.value_or(QString());
    const auto number = co_await WhatsAppDispatchHelper::showIndiaPhoneDialog(
        context, QStringLiteral("Link Lab WhatsApp Account"), subtitle, QStringLiteral("Link & Activate Now"), initial);
    if (!number || !screen || !state)
        co_return;
    const QString display = WhatsAppDispatchHelper::formatDisplayIndiaPhone(*number);
    const WriteOutcome outcome = co_await state->pair(*number);
    if (!screen || !state)
        co_return;
    WriteOutcomeBar::show(screen, outcome,
                          {outcome.message.isEmpty() ? QStringLiteral("WhatsApp (%1) linked successfully!").arg(display)
                                                     : outcome.message,
                           QStringLiteral("Failed to link WhatsApp"),
                           QStringLiteral("No clear answer from the server: WhatsApp (%1) may have been linked. The "
                                          "status is read again.")
                               .arg(display)});
    auto reread = state->fetchStatus();
}

QCoro::Task<void> WhatsAppLinking::unlink(QWidget *context, WhatsAppSessionProvider *session)
{
    QPointer<QWidget> screen(context);
    QPointer<WhatsAppSessionProvider> state(session);
    const auto confirmed = co_await StandardDialog::confirm(
        context, QStringLiteral("Unlink WhatsApp Account?"),
        QStringLiteral("Are you sure you want to log out and unlink this WhatsApp session? Reports will no longer be "
                       "dispatched from this account."),
        QStringLiteral("Yes, Unlink"), QStringLiteral("logout"), true);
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
    auto *title = new QLabel(heading, body);
    title->setObjectName(QStringLiteral("instructionHeading"));
    title->setWordWrap(true);
    AppStyle::setTextRole(title, AppTheme::TextRole::title);
    column->addWidget(title);

    const QStringList steps{
        firstStep,
        QStringLiteral("Enter your laboratory WhatsApp phone number and tap \"Pair & Link\"."),
        QStringLiteral("Your status will immediately turn green to CONNECTED."),
        QStringLiteral("All patient test reports, PDF invoices, and bookings will now be sent seamlessly from this WhatsApp number.")};
    for (int i = 0; i < steps.size(); ++i) {
        auto *row = new QHBoxLayout();
        row->setSpacing(10);
        auto *number = new QLabel(QString::number(i + 1), body);
        number->setObjectName(QStringLiteral("stepNumber"));
        number->setFixedSize(24, 24);
        number->setAlignment(Qt::AlignCenter);
        AppStyle::setTextRole(number, AppTheme::TextRole::onAccent, 12, QFont::Bold);
        AppStyle::setStyleProperty(number, "surface", QStringLiteral("stepNumber"));
        row->addWidget(number, 0, Qt::AlignTop);
        auto *text = new QLabel(steps.at(i), body);
        text->setWordWrap(true);
        AppStyle::setTextRole(text, AppTheme::TextRole::body, 13.5);
        row->addWidget(text, 1);
        column->addLayout(row);
    }
    column->addWidget(note(QStringLiteral("info"), AppTheme::blueInk, AppTheme::blueWash.lighter(106),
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
    made->setIcon(Icons::icon(icon, made->labelColor()));
    return made;
}
