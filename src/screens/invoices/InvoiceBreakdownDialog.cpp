/*
 * Lays out the money of one invoice as a column of rows and shows it in a dialog that can lead on
 * to recording a payment. open() makes the header with number and status, takes the content from
 * buildBody() and adds the payment button only where InvoiceRules offers a payment. That button
 * closes the dialog with the result "pay", and the handler of the finished signal turns this
 * result into the caller's callback. The rows from the gross total to the balance come from
 * breakdownRow(), which keeps an unreadable amount apart from zero.
 */
#include "screens/invoices/InvoiceBreakdownDialog.h"

#include "config/AppTheme.h"
#include "models/GivenText.h"
#include "models/InvoiceRules.h"
#include "models/KeyText.h"
#include "screens/invoices/InvoiceKit.h"
#include "widgets/ElidedLabel.h"
#include "widgets/ModalOverlay.h"
#include "widgets/StandardDialog.h"
#include "widgets/StatusPill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

namespace {


// A divider is a filled box with a fixed height, and the layout gives it its width. The thicker
// one, 2 instead of 1, sets the net payable off from the amounts that lead to it.
QFrame *breakdownRule(QWidget *parent, int thickness = 1)
{
    auto *line = new InvoiceKit::Box(AppTheme::divider, QColor(), 0, parent);
    line->setFixedHeight(thickness);
    return line;
}

// One amount row: an icon when given, the label, and the amount without its sign ("---"
// when it could not be read).
QWidget *breakdownRow(const QString &label, const QColor &colour, const Money &amount, bool bold = false, qreal size = 13.5,
                      const QString &icon = QString(), const QString &prefix = QString(), QWidget *parent = nullptr)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 3, 0, 3);
    layout->setSpacing(6);
    if (!icon.isEmpty())
        layout->addWidget(InvoiceKit::icon(icon, colour, 15, row));
    layout->addWidget(InvoiceKit::line(label, size, bold ? QFont::Bold : QFont::Medium, AppTheme::inkSecondary, row), 1);
    // Subtracting from zero turns the sign: -250 becomes 0 - (-250) = 250. A sign that should be
    // seen has to come in through the prefix, as it does for discount and tax.
    const Money unsigned_ = amount.isNegative() ? Money::ofPaise(0) - amount : amount;
    // The prefix is left out for an unknown amount, so a minus or plus sign does not stand before
    // the dashes.
    const QString figure = amount.known() ? prefix + unsigned_.text() : kMoneyNotKnown;
    auto *value = InvoiceKit::figure(figure, size,
                                   bold ? QFont::Bold : QFont::DemiBold, colour, row);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The name is made from the label without spaces and slashes: "Tax / GST" gives
    // "amount_TaxGST". Brackets stay, as in "amount_Credit(Overpaid)". Rewording a label therefore
    // changes the name by which its value is found.
    value->setObjectName(QStringLiteral("amount_") + QString(label).remove(QLatin1Char(' ')).remove(QLatin1Char('/')));
    layout->addWidget(value);
    row->setAccessibleName(label + QStringLiteral(": ") + value->text());
    return row;
}

// The padding is inside the column, not around the row that holds it, so the separators between
// columns can reach from the top to the bottom of the box.
QWidget *infoColumn(const QString &caption, const QString &value, const QColor &colour, QWidget *parent)
{
    auto *column = new QWidget(parent);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(3);
    layout->addWidget(InvoiceKit::line(caption, 10.5, QFont::Bold, AppTheme::muted, column));
    layout->addWidget(InvoiceKit::figure(value, 13, QFont::Bold, colour, column));
    return column;
}

} // namespace

namespace InvoiceBreakdownDialog {

// The widget returned has no parent, so the caller must place it somewhere or delete it. The
// doctor, the tests and the payment history are left out when the invoice has none.
QWidget *buildBody(const InvoiceModel &inv)
{
    auto *body = new QWidget();
    body->setObjectName(QStringLiteral("invoiceBreakdownBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *info = new InvoiceKit::Box(AppTheme::subtleGround, AppTheme::inputBorder, 10, body);
    info->setObjectName(QStringLiteral("breakdownInfo"));
    auto *infoRow = new QHBoxLayout(info);
    infoRow->setContentsMargins(0, 0, 0, 0);
    infoRow->setSpacing(0);
    infoRow->addWidget(infoColumn(QStringLiteral("INVOICE #"), GivenText::orDashes(inv.invoiceNo), AppTheme::accentBright, info), 1);
    // Makes a new line on each call, since one widget can stand in a layout only once.
    auto separator = [info] {
        auto *line = new InvoiceKit::Box(AppTheme::inputBorder, QColor(), 0, info);
        line->setFixedWidth(1);
        return line;
    };
    infoRow->addWidget(separator());
    infoRow->addWidget(infoColumn(QStringLiteral("INVOICE DATE"), InvoiceRules::cardDate(inv.createdAt), AppTheme::ink, info), 1);
    // The separator is added together with the doctor's column, so without a doctor no line is
    // left at the end of the row.
    if (!inv.doctorName.isEmpty()) {
        infoRow->addWidget(separator());
        infoRow->addWidget(infoColumn(QStringLiteral("DOCTOR"), inv.doctorName, AppTheme::ink, info), 1);
    }
    column->addWidget(info);

    if (!inv.tests.isEmpty()) {
        column->addWidget(InvoiceKit::line(QStringLiteral("Tests / Services"), 13.5, QFont::Bold, AppTheme::ink, body));
        auto *list = new QWidget();
        list->setObjectName(QStringLiteral("breakdownTests"));
        auto *lines = new QVBoxLayout(list);
        // The 6 pixels on the right keep the prices clear of the vertical scroll bar.
        lines->setContentsMargins(0, 0, 6, 0);
        lines->setSpacing(0);
        for (qsizetype i = 0; i < inv.tests.size(); ++i) {
            // Rules stand between tests, not before the first or after the last: three tests get
            // two rules.
            if (i > 0)
                lines->addWidget(breakdownRule(list));
            auto *row = new QWidget(list);
            auto *rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(0, 5, 0, 5);
            rowLayout->addWidget(InvoiceKit::line(inv.tests[i].name, 13, QFont::Medium, AppTheme::ink, row), 1);
            auto *price = InvoiceKit::figure(inv.tests[i].price.text(), 13, QFont::DemiBold, AppTheme::inkSecondary, row);
            price->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            rowLayout->addWidget(price);
            lines->addWidget(row);
        }
        auto *scroll = new QScrollArea(body);
        scroll->setFrameShape(QFrame::NoFrame);
        // The list follows the width of the scroll area, which is why the horizontal scroll bar
        // can be switched off.
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(list);
        scroll->setMaximumHeight(160);
        // Keeps a short list from being squeezed and a long one from growing without end. A list
        // 70 high gets at least 70, while one 400 high is held at exactly 160 and scrolls. The
        // size hint is right only after the rows are in, so this must stay below the loop.
        scroll->setMinimumHeight(std::min(160, list->sizeHint().height()));
        column->addWidget(scroll);
        column->addWidget(breakdownRule(body));
    }

    column->addWidget(breakdownRow(QStringLiteral("Gross Total"), AppTheme::inkStrong, inv.subtotal, false, 13.5, {}, {}, body));
    // A discount or tax given but not readable is named, as not known.
    if (!inv.discount.known() || inv.discount.isPositive())
        column->addWidget(breakdownRow(QStringLiteral("Discount"), AppTheme::successBright, inv.discount, false, 13.5, {}, QStringLiteral("\u2212 "), body));
    if (!inv.tax.known() || inv.tax.isPositive())
        column->addWidget(breakdownRow(QStringLiteral("Tax / GST"), AppTheme::primaryBright, inv.tax, false, 13.5, {}, QStringLiteral("+ "), body));
    column->addWidget(breakdownRule(body, 2));
    column->addWidget(breakdownRow(QStringLiteral("Net Payable"), AppTheme::inkDarkest, inv.totalAmount, true, 15, {}, {}, body));
    column->addWidget(breakdownRow(QStringLiteral("Paid Amount"), AppTheme::accentBright, inv.paidAmount, true, 13.5, QStringLiteral("check_circle"), {}, body));
    // Paid beyond the total is the patient's credit, not something owed.
    const Money credit = InvoiceRules::creditOf(inv);
    // The order of these cases matters. An unknown balance is taken out first, so it is not
    // compared as a number. Credit comes next and shows the credit, not the due amount. After that
    // a balance up to 0.01 counts as settled: 0 gets the green check, 0.50 the red warning.
    if (!inv.dueAmount.known())
        column->addWidget(breakdownRow(QStringLiteral("Balance Due"), AppTheme::muted, Money(), true, 13.5, QStringLiteral("help"), {}, body));
    else if (credit.isPositive())
        column->addWidget(breakdownRow(QStringLiteral("Credit (Overpaid)"), AppTheme::successBright, credit, true, 13.5, QStringLiteral("check_circle"), {}, body));
    else if (inv.dueAmount.rupees() <= 0.01)
        column->addWidget(breakdownRow(QStringLiteral("Balance Due"), AppTheme::successBright, inv.dueAmount, true, 13.5, QStringLiteral("check_circle"), {}, body));
    else
        column->addWidget(breakdownRow(QStringLiteral("Balance Due"), AppTheme::dangerBright, inv.dueAmount, true, 13.5, QStringLiteral("error"), {}, body));

    if (!inv.payments.isEmpty()) {
        column->addSpacing(4);
        column->addWidget(InvoiceKit::line(QStringLiteral("Payment History"), 13.5, QFont::Bold, AppTheme::ink, body));
        // Payments appear in the order the invoice holds them; nothing is sorted here. A payment
        // without a mode shows dashes in its place.
        for (const InvoicePaymentModel &payment : inv.payments) {
            auto *row = new QWidget(body);
            row->setObjectName(QStringLiteral("paymentHistoryLine"));
            auto *layout = new QHBoxLayout(row);
            layout->setContentsMargins(0, 2, 0, 2);
            layout->setSpacing(6);
            layout->addWidget(InvoiceKit::icon(QStringLiteral("receipt_long"), AppTheme::muted, 15, row));
            layout->addWidget(InvoiceKit::line(GivenText::orDashes(KeyText::paymentMode(payment.paymentMode)) + QStringLiteral("  \u2022  ") + InvoiceRules::cardDate(payment.createdAt),
                                               12.5, QFont::Medium, AppTheme::muted, row), 1);
            auto *amount = InvoiceKit::figure(payment.amount.text(), 13, QFont::Bold, AppTheme::accentBright, row);
            amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            layout->addWidget(amount);
            column->addWidget(row);
        }
    }
    return body;
}

ModalOverlay *open(QWidget *context, const InvoiceModel &invoice, std::function<void(const InvoiceModel &)> onRecordPayment)
{
    // The breakdown has a status rule of its own; the invoice card asks cardStatus() instead.
    const InvoiceRules::Status status = InvoiceRules::breakdownStatus(invoice);
    auto *trailing = new QWidget();
    auto *trailingRow = new QHBoxLayout(trailing);
    trailingRow->setContentsMargins(0, 0, 0, 0);
    trailingRow->setSpacing(6);
    trailingRow->addWidget(InvoiceKit::pill(GivenText::orDashes(invoice.invoiceNo), AppTheme::accentInk, AppTheme::accentSoft, 11, trailing));
    const AppTheme::ChipColours look = StatusPill::colours(status.tone, AppTheme::strongToneColours());
    auto *chip = InvoiceKit::pill(status.word, look.text, look.ground, 11, trailing);
    chip->setObjectName(QStringLiteral("breakdownStatus"));
    trailingRow->addWidget(chip);

    StandardDialog::Options options;
    options.title = QStringLiteral("Invoice Breakdown");
    // Without a phone number the bullet is dropped too, so the subtitle does not end in a loose
    // separator.
    options.subtitle = invoice.patientPhone.isEmpty() ? invoice.patientName
                                                      : invoice.patientName + QStringLiteral(" \u2022 ") + invoice.patientPhone;
    options.icon = QStringLiteral("account_balance_wallet");
    options.headerTrailing = trailing;
    options.body = buildBody(invoice);
    options.size = StandardDialogSize::medium;
    options.secondaryActionText = QStringLiteral("Close");
    // The same 0.01 is the limit up to which buildBody() draws the balance as settled. Change both
    // together, or a balance drawn as paid could stand above a payment button.
    if (InvoiceRules::offersPayment(invoice, 0.01)) {
        // The pointer is copied out because options is moved into open() below, and the button
        // needs the body to tell which dialog to close.
        QWidget *body = options.body;
        options.primaryActionText = QStringLiteral("Record Payment");
        options.onPrimaryAction = [body] { StandardDialog::closeWith(body, QStringLiteral("pay")); };
    }
    ModalOverlay *overlay = StandardDialog::open(context, std::move(options));
    overlay->setObjectName(QStringLiteral("invoiceBreakdownDialog"));
    // The handler runs after this function has returned, when the caller's invoice may be gone or
    // changed, so it keeps its own copy.
    const InvoiceModel inv = invoice;
    // A dialog closed in another way does not carry "pay", and then nothing runs. The callback may
    // be empty. With the overlay as context, the connection ends when the overlay is deleted.
    QObject::connect(overlay, &ModalOverlay::finished, overlay, [inv, onRecordPayment](std::optional<QVariant> result) {
        if (result && result->toString() == QLatin1String("pay") && onRecordPayment)
            onRecordPayment(inv);
    });
    return overlay;
}

} // namespace InvoiceBreakdownDialog
