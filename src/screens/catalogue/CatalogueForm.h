#pragma once
#include "models/WriteOutcome.h"
#include "widgets/FormSheet.h"

#include <QCoroTask>
#include <QPointer>

class QLineEdit;

// The base of the catalogue editors. A save waits with the dialog open; then
//  - done: the success message, and the dialog closes;
//  - refused: the dialog stays open with the typed values and the server's words;
//  - not known: the dialog closes (a second press could save twice) and the page says the
//    change may have been made; the list is reloaded either way.
// The outcome reaches the page (`page`) also when the dialog was closed meanwhile.
class CatalogueForm : public FormSheet {
    Q_OBJECT
public:
    CatalogueForm(QWidget *page, QWidget *parent = nullptr);

    static inline const QString kMaybeSaved =
        QStringLiteral("The server did not answer: the change may have been saved. The list is reloaded.");

protected:
    QCoro::Task<void> saveWith(QCoro::Task<WriteOutcome> request, QString successText, QString refusedFallback);
    // A text field with the forms' look.
    QLineEdit *lineField(const QString &objectName, const QString &hint);
};
