/*
 * Lets a user try a stored calculation with made-up inputs. The constructor lays out one number
 * field per distinct operand, and compute() reads the stored expression back into tokens, gathers
 * the fields' values by test id and passes both to the evaluator. The outcome, a number or the
 * reason there is none, goes to the result label and to the caller. The desk is not involved, so
 * nothing here is saved.
 */
#include "screens/catalogue/FormulaSimulator.h"

#include "config/AppTheme.h"
#include "models/FormulaEvaluator.h"
#include "models/GivenText.h"
#include "widgets/AppStyle.h"
#include "widgets/FormSheet.h"
#include "widgets/ModalOverlay.h"
#include "widgets/StandardDialog.h"
#include "widgets/WrapLabel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

// The body uses m_calculation throughout, as the parameter has been moved from.
FormulaSimulator::FormulaSimulator(CalculationModel calculation, const QList<TestModel> &tests, QWidget *parent)
    : QWidget(parent), m_calculation(std::move(calculation)), m_tests(tests)
{
    setObjectName(QStringLiteral("formulaSimulator"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *formula = new WrapLabel(QStringLiteral("Formula: ") + m_calculation.formulaHuman, this);
    formula->setObjectName(QStringLiteral("simulatorFormula"));
    formula->setWordWrap(true);
    AppStyle::setTextRole(formula, AppTheme::TextRole::onAccent, 13, QFont::DemiBold);
    column->addWidget(formula);
    auto *intro = new QLabel(QStringLiteral("Enter Simulated Input Values:"), this);
    AppStyle::setTextRole(intro, AppTheme::TextRole::label);
    column->addWidget(intro);

    // Each name beside its field, centred on it; the fields take the rest of the row.
    auto *form = new QGridLayout();
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(8);
    form->setColumnStretch(0, 2);
    form->setColumnStretch(1, 3);
    for (qint64 id : m_calculation.operandTestIds) {
        // An operand used several times gets one field, since values are looked up by test id. Ids
        // 4, 9, 4 give two rows.
        if (m_inputs.contains(id))
            continue;
        // Stands in when the operand's id is not among the tests, so the field still has a name
        // for its label and for messages.
        QString name = QStringLiteral("Input Parameter #") + QString::number(id);
        for (const TestModel &t : m_tests)
            if (t.id == id) {
                name = t.name;
                break;
            }
        auto *field = new QLineEdit(QStringLiteral("10.0"), this);
        field->setObjectName(QStringLiteral("simulatorInput_%1").arg(id));
        field->setMinimumWidth(140);
        field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        FormSheet::markSheetInput(field);
        auto *label = new WrapLabel(name, this);
        label->setBuddy(field);
        field->setAccessibleName(name);
        label->setWordWrap(true);
        // The number of inputs so far is the row index, 0 for the first field and 1 for the next.
        // The insert must therefore follow both addWidget calls, or label and field would land in
        // different rows.
        form->addWidget(label, int(m_inputs.size()), 0, Qt::AlignVCenter);
        form->addWidget(field, int(m_inputs.size()), 1);
        m_inputs.insert(id, field);
        connect(field, &QLineEdit::returnPressed, this, &FormulaSimulator::compute);
    }
    column->addLayout(form);

    auto *computeButton = new QPushButton(QStringLiteral("Compute Result"), this);
    computeButton->setObjectName(QStringLiteral("computeResult"));
    computeButton->setAccessibleName(computeButton->text());
    AppStyle::setStyleProperty(computeButton, "variant", QStringLiteral("primary"));
    connect(computeButton, &QPushButton::clicked, this, &FormulaSimulator::compute);
    column->addWidget(computeButton);

    m_result = new WrapLabel(this);
    m_result->setObjectName(QStringLiteral("simulatorResult"));
    m_result->setWordWrap(true);
    m_result->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    AppStyle::setTextRole(m_result, AppTheme::TextRole::success, 15, QFont::Bold);
    m_result->setText(QStringLiteral("Computed %1: Ready to compute").arg(GivenText::orDashes(m_calculation.targetTestName.value_or(QString()))));
    column->addWidget(m_result);
}

QString FormulaSimulator::resultText() const { return m_result->text(); }

// Returns only the number or the message, while the label also gets the "Computed ..." lead.
QString FormulaSimulator::compute()
{
    const QString target = GivenText::orDashes(m_calculation.targetTestName.value_or(QString()));
    QString shown;
    const FormulaStrip::ReadBack back = FormulaStrip::readExpression(m_calculation.formulaExpression, m_tests);
    QHash<qint64, double> values;
    QString unreadable;
    for (auto it = m_inputs.cbegin(); it != m_inputs.cend(); ++it) {
        bool ok = false;
        const double value = it.value()->text().trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(value)) {
            // The accessible name was set to the operand's name, so the message uses the same
            // words as the field's label.
            unreadable = it.value()->accessibleName();
            break;
        }
        values.insert(it.key(), value);
    }
    // A formula that cannot be read back is reported ahead of a bad input, because no input could
    // make it computable.
    if (back.refusal)
        shown = *back.refusal;
    else if (!unreadable.isEmpty())
        shown = QStringLiteral("Enter a number for %1").arg(unreadable);
    else {
        const FormulaEvaluator::Result result = FormulaEvaluator::evaluate(back.tokens, values);
        if (result.ok()) {
            // Two decimals, as results are read; a tiny negative rounds to 0.00, not -0.00.
            shown = QString::number(*result.value, 'f', 2);
            // For example, -0.004 is formatted as "-0.00" and loses its sign here, while -0.006
            // stays "-0.01".
            if (shown == QLatin1String("-0.00"))
                shown = QStringLiteral("0.00");
        } else {
            // The evaluator's own explanation takes the place of the number.
            shown = result.problem;
        }
    }
    m_result->setText(QStringLiteral("Computed %1: %2").arg(target, shown));
    m_result->setAccessibleName(m_result->text());
    return shown;
}

ModalOverlay *FormulaSimulator::open(QWidget *page, const CalculationModel &calculation, const QList<TestModel> &tests)
{
    StandardDialog::Options options;
    options.title = QStringLiteral("Test: ") + GivenText::orDashes(calculation.name);
    options.icon = QStringLiteral("play_circle");
    options.body = new FormulaSimulator(calculation, tests);
    options.secondaryActionText = QStringLiteral("Close");
    options.size = StandardDialogSize{480};
    return StandardDialog::open(page, std::move(options));
}
