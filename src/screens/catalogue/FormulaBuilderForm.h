#pragma once
#include "models/CalculationDraft.h"
#include "screens/catalogue/CatalogueForm.h"

class CatalogDeskProvider;
class ModalOverlay;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

// Builds a calculated test's formula from tokens: operand tests picked from a searchable
// list, operator keys, and numbers (digits and the point extend the number being typed).
// The strip is saved as the stored expression, the text people read and the operand ids.
class FormulaBuilderForm : public CatalogueForm {
    Q_OBJECT
public:
    FormulaBuilderForm(CatalogDeskProvider &desk, CalculationDraft draft, QWidget *page, QWidget *parent = nullptr);

    static ModalOverlay *openCreate(QWidget *page, CatalogDeskProvider &desk);
    // Nothing opens when the stored formula cannot be read back: the page says why.
    static ModalOverlay *openEdit(QWidget *page, CatalogDeskProvider &desk, const CalculationModel &calculation);

    CalculationDraft draft() const;
    const QList<FormulaToken> &tokens() const { return m_tokens; }
    // Presses a keypad key ("+", "*", "0", "." ...) as a click would.
    void pressKey(const QString &key);
    void addOperand(qint64 testId);
    void addConstant(const QString &text);

protected:
    void primaryAction() override;

private:
    void refreshStrip();
    void refreshOperands();

    CatalogDeskProvider &m_desk;
    CalculationDraft m_start;
    QList<FormulaToken> m_tokens;
    QLineEdit *m_name;
    QComboBox *m_profile;
    QComboBox *m_target;
    QLabel *m_strip;
    QLineEdit *m_constant;
    QLineEdit *m_operandSearch;
    QLabel *m_operandCount;
    QListWidget *m_operands;
};
