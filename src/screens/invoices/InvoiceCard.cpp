/*
 * Draws one invoice as a card and ties it to a row of a model. setInvoice() stores the row and the
 * id on each call but rebuilds the content only when the invoice differs from the one on show.
 * buildContent() then makes a whole new child widget, from the header down to the action buttons.
 * The tap and the buttons look up the stored row when they are used, not when they are built, so
 * kept content still acts on the card's current row.
 */
#include "screens/invoices/InvoiceCard.h"

#include "config/AppTheme.h"
#include "models/GivenText.h"
#include "models/InvoiceRules.h"
#include "screens/invoices/InvoiceKit.h"
#include "widgets/CustomButton.h"
#include "widgets/ElidedLabel.h"
#include "widgets/Icons.h"
#include "widgets/StatusPill.h"
#include "widgets/list/RowActions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A small grey label over its value.
QWidget *amountColumn(const QString &label, const QString &value, const QColor &colour, bool isBadge, bool isBold, QWidget *parent)
{
    auto *column = new QWidget(parent);
    // Built from the label without its spaces: "Gross Total" gives "cardAmount_GrossTotal".
    column->setObjectName(QStringLiteral("cardAmount_") + QString(label).remove(QLatin1Char(' ')));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(InvoiceKit::line(label, 10.5, QFont::Medium, AppTheme::muted, column));
    // A badge has its own warning colours and size, so colour and isBold count only for the plain
    // figure.
    if (isBadge) {
        layout->addWidget(InvoiceKit::pill(value, AppTheme::warningIcon, StatusPill::ground(Tone::warning), 11.5, column), 0, Qt::AlignLeft);
    } else {
        layout->addWidget(InvoiceKit::figure(value, isBold ? 14 : 13, isBold ? QFont::Bold : QFont::Medium, colour, column));
    }
    column->setAccessibleName(label + QStringLiteral(": ") + value);
    return column;
}

// The card's actions stand in one row: one kind of button, one height and one font, so
// that the row shares its top and its baseline whichever of them are filled.
constexpr int cardButtonHeight = 36;

QAbstractButton *cardButton(const QString &text, const QString &icon, const QColor &colour, bool filled, QWidget *parent)
{
    auto *button = new CustomButton(text, parent);
    button->setAccessibleName(text);
    button->setColor(colour);
    button->setOutlined(!filled);
    button->setButtonHeight(cardButtonHeight);
    // The font must be set before the width is taken from the size hint below, or the width would
    // be that of another font.
    button->setFont(AppTheme::font(12.5, QFont::Bold));
    // The label's colour is asked for after the colour and the outline are set, so that icon and
    // words match on filled and outlined buttons alike.
    button->setIcon(Icons::icon(icon, button->labelColor()));
    // As wide as its words: the stretch before the row keeps the buttons to the right.
    button->setButtonWidth(button->sizeHint().width());
    return button;
}

} // namespace

// The card starts without a child; the first setInvoice() gives it one.
InvoiceCard::InvoiceCard(const RowActions &actions, RowOpener openReceipt, QWidget *parent)
    : CustomCard(nullptr, QMargins(14, 12, 14, 12), parent), m_actions(actions), m_openReceipt(std::move(openReceipt))
{
    setObjectName(QStringLiteral("invoiceCard"));
    // Before a row is set the index is not valid and a tap does nothing. The same holds when no
    // opener was given.
    setOnTap([this] {
        if (m_openReceipt && m_row.isValid())
            m_openReceipt(m_row);
    });
}

void InvoiceCard::setInvoice(const InvoiceModel &invoice, const QModelIndex &row)
{
    // Row and id are stored before the early return below. When a list changes, the same invoice
    // can move from row 3 to row 4: nothing needs drawing again, but the actions must now reach
    // row 4.
    m_row = row;
    m_id = invoice.id;
    setAccessibleName(QStringLiteral("Invoice %1, %2").arg(GivenText::orDashes(invoice.invoiceNo), GivenText::orDashes(invoice.patientName)));
    // The flag covers the first call. m_shown starts as a default invoice, and an incoming one
    // equal to it would otherwise be taken as already drawn, leaving the card empty.
    if (m_hasShown && m_shown == invoice)
        return;
    m_shown = invoice;
    m_hasShown = true;
    setChild(buildContent(invoice));
}

// Returns a widget without a parent, which setInvoice() passes straight to setChild(). All it
// shows comes from the invoice given, so a new figure on the card must take part in the comparison
// of invoices, or a change in it will not be drawn.
QWidget *InvoiceCard::buildContent(const InvoiceModel &inv)
{
    auto *content = new QWidget();
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *top = new QHBoxLayout();
    top->setSpacing(8);
    auto *number = InvoiceKit::pill(GivenText::orDashes(inv.invoiceNo), AppTheme::infoInk, AppTheme::infoWash, 11.5, content);
    number->setObjectName(QStringLiteral("cardInvoiceNo"));
    top->addWidget(number);
    auto *date = InvoiceKit::line(InvoiceRules::cardDate(inv.createdAt), 12, QFont::Medium, AppTheme::muted, content);
    date->setObjectName(QStringLiteral("cardDate"));
    // The stretch gives the date all spare width, which pushes the status pill to the right edge.
    top->addWidget(date, 1);
    const InvoiceRules::Status status = InvoiceRules::cardStatus(inv);
    const AppTheme::ChipColours look = StatusPill::colours(status.tone, AppTheme::strongToneColours());
    auto *pill = InvoiceKit::pill(status.word, look.text, look.ground, 10.5, content);
    pill->setObjectName(QStringLiteral("cardStatus"));
    top->addWidget(pill);
    column->addLayout(top);
    auto *rule = new InvoiceKit::Box(AppTheme::divider, QColor(), 0, content);
    rule->setFixedHeight(1);
    column->addWidget(rule);

    auto *patient = new QHBoxLayout();
    patient->setSpacing(10);
    const QString name = inv.patientName.trimmed();
    auto *badge = new InvoiceKit::Box(AppTheme::accentSoft, QColor(), 17, content);
    // A radius of 17 on a box of 34 by 34 makes the badge a circle.
    badge->setFixedSize(34, 34);
    auto *badgeLayout = new QHBoxLayout(badge);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    // The name is trimmed first, so " asha" gives "A" and not a blank. A name of nothing but
    // spaces falls back to "P".
    auto *letter = InvoiceKit::line(name.isEmpty() ? QStringLiteral("P") : name.left(1).toUpper(), 14, QFont::ExtraBold, AppTheme::accentInk, badge);
    letter->setAlignment(Qt::AlignCenter);
    badgeLayout->addWidget(letter);
    patient->addWidget(badge, 0, Qt::AlignTop);
    auto *who = new QVBoxLayout();
    who->setSpacing(1);
    who->addWidget(InvoiceKit::line(GivenText::orDashes(inv.patientName), 14, QFont::Bold, AppTheme::ink, content));
    if (!inv.patientPhone.isEmpty())
        who->addWidget(InvoiceKit::line(inv.patientPhone, 12, QFont::Normal, AppTheme::inkSecondary, content));
    // An invoice that names no doctor is a walk-in's.
    auto *doctor = InvoiceKit::line(GivenText::doctorLine(inv.doctorName), 12, QFont::Normal, AppTheme::muted, content);
    doctor->setObjectName(QStringLiteral("invoiceDoctor"));
    // font() gives no way to change the label's font in place, so a copy is made italic and set
    // back. Size and weight stay as they were.
    QFont italic = doctor->font();
    italic.setItalic(true);
    doctor->setFont(italic);
    who->addWidget(doctor);
    patient->addLayout(who, 1);
    column->addLayout(patient);

    auto *strip = new InvoiceKit::Box(AppTheme::subtleGround, AppTheme::cardBorder, 10, content);
    strip->setObjectName(QStringLiteral("cardAmounts"));
    auto *stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(10, 8, 10, 8);
    stripRow->setSpacing(8);
    stripRow->addWidget(amountColumn(QStringLiteral("Gross Total"), inv.subtotal.text(), AppTheme::ink,
                                     false, false, strip), 1);
    // An unknown discount is shown without a minus sign, a positive one with it. A known discount
    // of zero adds no column.
    if (!inv.discount.known())
        stripRow->addWidget(amountColumn(QStringLiteral("Discount"), inv.discount.text(), AppTheme::muted, true, false, strip), 1);
    else if (inv.discount.isPositive())
        stripRow->addWidget(amountColumn(QStringLiteral("Discount"), QStringLiteral("-") + inv.discount.text(), AppTheme::warningIcon, true, false, strip), 1);
    stripRow->addWidget(amountColumn(QStringLiteral("Net Total"), inv.totalAmount.text(), AppTheme::ink,
                                     false, true, strip), 1);
    stripRow->addWidget(amountColumn(QStringLiteral("Paid"), inv.paidAmount.text(),
                                     inv.paidAmount.known() ? AppTheme::success : AppTheme::muted, false, true, strip), 1);
    // The last column depends on the balance: unknown in grey, owed in red, or else a credit in
    // green. An invoice paid exactly, with nothing due and no credit, ends at "Paid".
    if (!inv.dueAmount.known())
        stripRow->addWidget(amountColumn(QStringLiteral("Due"), inv.dueAmount.text(), AppTheme::muted, false, true, strip), 1);
    else if (inv.dueAmount.isPositive())
        stripRow->addWidget(amountColumn(QStringLiteral("Due"), inv.dueAmount.text(), AppTheme::danger, false, true, strip), 1);
    else if (const Money credit = InvoiceRules::creditOf(inv); credit.isPositive())
        stripRow->addWidget(amountColumn(QStringLiteral("Credit"), credit.text(), AppTheme::success, false, true, strip), 1);
    column->addWidget(strip);

    auto *buttons = new QHBoxLayout();
    buttons->setSpacing(8);
    buttons->addStretch(1);
    // The card offers a payment by its own rule (anything due at all), not the table's.
    auto add = [this, buttons](QAbstractButton *button, Button which) {
        // The row is given as a function, not as a value. The content is kept when only the row
        // changes, so an index stored here could point to another invoice by the time the button
        // is pressed.
        m_actions.bind(button, m_actions.indexOf(which), [this] { return QModelIndex(m_row); }, RowActions::Rule::card);
        buttons->addWidget(button);
    };
    add(cardButton(QStringLiteral("Download PDF"), QStringLiteral("description"), AppTheme::inkSecondary, false, content), print);
    add(cardButton(QStringLiteral("WhatsApp"), QStringLiteral("chat"), AppTheme::success, true, content), whatsapp);
    // When no payment is offered the button is not created at all. It comes or goes with the next
    // rebuild, once setInvoice() brings changed amounts.
    if (InvoiceRules::offersPayment(inv))
        add(cardButton(QStringLiteral("Record Payment"), QStringLiteral("payments"), AppTheme::warningIcon, true, content), pay);
    column->addLayout(buttons);
    return content;
}
