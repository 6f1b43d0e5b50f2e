/*
 * Builds the cards, labels and amount texts the booking pages share, and gives line edits an Enter
 * action. card() and fieldLabel() get their labels from text(), so wrapping and text roles are set
 * in one place.
 */
#include "screens/booking/BookingUi.h"

#include "widgets/DropDownAccessible.h"
#include "widgets/AppStyle.h"
#include "widgets/WrapLabel.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QVBoxLayout>

namespace BookingUi {

QFrame *card(const QString &title, QVBoxLayout **layout, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("bookingCard"));
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(10);
    if (!title.isEmpty()) {
        QLabel *heading = text(title, AppTheme::TextRole::title, frame);
        heading->setObjectName(QStringLiteral("cardTitle"));
        column->addWidget(heading);
    }
    *layout = column;
    return frame;
}

// Wrapping is on from the start; a caller that needs a single line turns it off on the returned
// label.
QLabel *text(const QString &value, AppTheme::TextRole role, QWidget *parent)
{
    auto *label = new WrapLabel(value, parent);
    label->setWordWrap(true);
    AppStyle::setTextRole(label, role);
    return label;
}

QLabel *fieldLabel(const QString &value, QWidget *field, QWidget *parent)
{
    QLabel *label = text(value, AppTheme::TextRole::label, parent);
    label->setBuddy(field);
    // The asterisk stays in the visible label but is left out of the spoken name: "Name *" is
    // announced as "Name".
    QString name = value;
    name.remove(QLatin1Char('*'));
    field->setAccessibleName(name.trimmed());
    // Without it a drop-down is heard by its current entry, not by this name.
    DropDownAccessible::install();
    return label;
}

namespace {
class EnterFilter : public QObject {
public:
    EnterFilter(std::function<void()> action, QObject *parent) : QObject(parent), m_action(std::move(action)) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Ctrl+Enter passes through, as the wizard uses it as a shortcut for its main button. Both
        // the main Enter key and the keypad's are taken.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->modifiers() & Qt::ControlModifier)
            return false;
        m_action();
        // Returning true swallows the key, so the line edit does not handle it as well.
        return true;
    }

private:
    std::function<void()> m_action;
};
} // namespace

void onEnter(QLineEdit *field, std::function<void()> action)
{
    // The field owns the filter and deletes it with itself, so whatever `action` captures must
    // stay valid as long as the field can receive keys.
    field->installEventFilter(new EnterFilter(std::move(action), field));
}

QString rupees(const Money &amount) { return amount.known() ? QStringLiteral("₹") + amount.plainText() : kMoneyNotKnown; }

} // namespace BookingUi
