#include "screens/catalogue/CatalogueForm.h"

#include "widgets/MessageBar.h"

#include <QLineEdit>

CatalogueForm::CatalogueForm(QWidget *page, QWidget *parent) : FormSheet(parent), m_page(page) {}

QLineEdit *CatalogueForm::lineField(const QString &objectName, const QString &hint)
{
    auto *field = new QLineEdit(this);
    field->setObjectName(objectName);
    field->setPlaceholderText(hint);
    markSheetInput(field);
    addBusyControl(field);
    connect(field, &QLineEdit::textEdited, this, [this] { setError(std::nullopt); });
    return field;
}

QCoro::Task<void> CatalogueForm::saveWith(QCoro::Task<WriteOutcome> request, QString successText, QString refusedFallback)
{
    if (isBusy() || isClosed())
        co_return;
    setBusy(true);
    QPointer<CatalogueForm> self(this);
    const QPointer<QWidget> page = m_page;
    const WriteOutcome outcome = co_await std::move(request);
    const bool open = self && !self->isClosed();
    if (open)
        self->setBusy(false);
    if (outcome.done()) {
        if (page)
            MessageBar::show(page, successText, MessageBar::Kind::success);
        if (open)
            self->accept(true);
    } else if (outcome.refused()) {
        // A 2xx that did not confirm the write has no status worth naming.
        const bool confirmedNot = outcome.message.isEmpty() && outcome.status >= 200 && outcome.status < 300;
        const QString text = confirmedNot ? refusedFallback : outcome.refusalText(refusedFallback);
        if (open)
            self->setError(text);
        else if (page)
            MessageBar::show(page, text, MessageBar::Kind::failure);
    } else {
        if (page)
            MessageBar::show(page, kMaybeSaved, MessageBar::Kind::plain);
        if (open)
            self->closeSheet();
    }
}
