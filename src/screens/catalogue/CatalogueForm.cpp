/*
 * Gives the catalogue editors their text fields and one common way to end a save, in which the
 * outcome decides whether the dialog stays open.
 */
#include "screens/catalogue/CatalogueForm.h"

#include <QLineEdit>

CatalogueForm::CatalogueForm(QWidget *page, QWidget *parent) : FormSheet(parent)
{
    setOutcomePage(page);
}

QLineEdit *CatalogueForm::lineField(const QString &objectName, const QString &hint)
{
    auto *field = new QLineEdit(this);
    field->setObjectName(objectName);
    field->setPlaceholderText(hint);
    markSheetInput(field);
    addBusyControl(field);
    // textEdited comes from typing and not from setText, so filling the field from code leaves a
    // shown error in place.
    connect(field, &QLineEdit::textEdited, this, [this] { setError(std::nullopt); });
    return field;
}

QCoro::Task<void> CatalogueForm::saveWith(QCoro::Task<WriteOutcome> request, QString successText, QString refusedFallback)
{
    const std::optional<WriteOutcome> outcome =
        co_await submit(std::move(request), OutcomeWords{successText, refusedFallback, kMaybeSaved});
    // Refused, the dialog stays with what was typed; closed while it ran, the page has said it.
    if (!outcome)
        co_return;
    // Only a save that is done is accepted. An unknown outcome closes the sheet without accepting
    // it, and a refusal matches neither branch.
    if (outcome->done())
        accept(true);
    else if (outcome->unknown())
        closeSheet();
}
