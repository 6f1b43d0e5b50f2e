/*
 * Asks for one new password and sends it for the account the sheet was opened with. open() builds
 * the form and hands it to a dialog; the dialog's main button and Enter in the field both lead to
 * primaryAction(), which starts save(). save() checks the password, then the account's id, and
 * only then sends the request and waits for its outcome. A refusal leaves the sheet open for
 * another try.
 */
#include "screens/staff/ResetPasswordSheet.h"

#include "models/GivenText.h"
#include "models/StaffDraft.h"
#include "models/StaffTableModel.h"
#include "providers/StaffProvider.h"
#include "widgets/Icons.h"

#include <QAction>
#include <QLineEdit>
#include <QVBoxLayout>

// The account is the sheet's own copy, so a reload of the staff list does not change it under the
// form. The provider is held by reference and must outlive the sheet.
ResetPasswordSheet::ResetPasswordSheet(StaffProvider &staff, StaffModel account, QWidget *parent)
    : FormSheet(parent), m_staff(staff), m_account(std::move(account))
{
    setObjectName(QStringLiteral("resetPasswordSheet"));
    setAccessibleName(QStringLiteral("Reset Password"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(errorBox());
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("newPassword"));
    m_password->setPlaceholderText(QStringLiteral("Enter min 6 chars"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->addAction(Icons::icon(QStringLiteral("lock"), AppTheme::inkSecondary), QLineEdit::LeadingPosition);
    QAction *eye = m_password->addAction(Icons::icon(QStringLiteral("visibility_off"), AppTheme::inkSecondary), QLineEdit::TrailingPosition);
    eye->setToolTip(QStringLiteral("Show password"));
    // The mode is read before it is switched, so `hidden` tells the state before the press; icon
    // and tooltip then follow from it: after showing the text, the tooltip offers to hide it.
    connect(eye, &QAction::triggered, this, [this, eye] {
        const bool hidden = m_password->echoMode() == QLineEdit::Password;
        m_password->setEchoMode(hidden ? QLineEdit::Normal : QLineEdit::Password);
        eye->setIcon(Icons::icon(hidden ? QStringLiteral("visibility") : QStringLiteral("visibility_off"), AppTheme::inkSecondary));
        eye->setToolTip(hidden ? QStringLiteral("Hide password") : QStringLiteral("Show password"));
    });
    markSheetInput(m_password);
    addBusyControl(m_password);
    connect(m_password, &QLineEdit::returnPressed, this, [this] { primaryAction(); });
    addField(layout, QStringLiteral("New Password *"), m_password);
}

ModalOverlay *ResetPasswordSheet::open(QWidget *context, StaffProvider &staff, const StaffModel &account)
{
    // Made without a parent; openInDialog() takes it from here.
    auto *form = new ResetPasswordSheet(staff, account);
    StandardDialog::Options options;
    options.title = QStringLiteral("Reset Password");
    options.subtitle = QStringLiteral("Account: ") + GivenText::orDashes(account.name);
    options.icon = QStringLiteral("lock");
    options.iconColor = AppTheme::info;
    options.iconBackground = AppTheme::infoWash;
    options.primaryActionText = QStringLiteral("Reset Password");
    options.secondaryActionText = QStringLiteral("Cancel");
    return openInDialog(context, form, options);
}

void ResetPasswordSheet::primaryAction()
{
    // A QCoro task starts at once and runs on after its Task object is gone, so nothing has to
    // wait here.
    auto run = save();
}

QCoro::Task<void> ResetPasswordSheet::save()
{
    // Enter in the field can come while a request is running; this keeps a second one from being
    // sent.
    if (isBusy())
        co_return;
    const QString password = m_password->text();
    if (const QString problem = resetPasswordError(password); !problem.isEmpty()) {
        setError(problem);
        m_password->setFocus();
        co_return;
    }
    // The sheet opens only for an account with an id; one without is never written to.
    const std::optional<RecordId> account = m_account.recordId();
    if (!account) {
        setError(StaffTableModel::noIdReason());
        co_return;
    }
    // Clears the message of an earlier try, so that it does not stand beside a running request.
    setError(std::nullopt);
    const QString done = QStringLiteral("Password reset successfully!");
    const QString failed = QStringLiteral("Failed to reset password");
    const QString maybe = QStringLiteral("the password may have been reset");
    QCoro::Task<WriteOutcome> request = m_staff.resetPassword(*account, password);
    const std::optional<WriteOutcome> outcome = co_await submit(std::move(request), OutcomeWords::withMaybe(done, failed, maybe));
    // Refused, the sheet stays with what was typed; closed while it ran, the page has said it.
    if (outcome && !outcome->refused())
        closeSheet();
}
