#pragma once
#include "models/CalculationModel.h"
#include "models/TestModel.h"

#include <QMap>
#include <QWidget>

class ModalOverlay;
class QLabel;
class QLineEdit;

// Tries a formula: one sample value per operand test, and "Compute Result" works the
// formula out (a division by zero is said as such; an input that is no number is named,
// never counted as 0).
class FormulaSimulator : public QWidget {
    Q_OBJECT
public:
    FormulaSimulator(CalculationModel calculation, const QList<TestModel> &tests, QWidget *parent = nullptr);

    static ModalOverlay *open(QWidget *page, const CalculationModel &calculation, const QList<TestModel> &tests);
    // The result line for the inputs as typed.
    QString compute();
    QLineEdit *input(qint64 testId) const { return m_inputs.value(testId); }
    QString resultText() const;

private:
    CalculationModel m_calculation;
    QList<TestModel> m_tests;
    QMap<qint64, QLineEdit *> m_inputs;
    QLabel *m_result;
};
