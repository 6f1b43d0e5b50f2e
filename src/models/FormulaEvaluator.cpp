/*
 * Works out the value of a token list in one pass from left to right. evaluate() builds a parser
 * for a single call, and run() enters at sum(), which calls product(), which calls factor(); a
 * parenthesis leads factor() back into sum(), so precedence comes from the order of these calls.
 * They share the position m_at and the first problem recorded. Once a problem is set the numbers
 * they return mean nothing, and run() answers with the problem instead.
 */
#include "models/FormulaEvaluator.h"

#include <cmath>

namespace {

// Recursive descent over the tokens:
//   sum     := product (("+" | "-") product)*
//   product := factor (("*" | "/") factor)*
//   factor  := ("+" | "-") factor | number | operand | "(" sum ")"
class Parser {
public:
    // Holds references to both containers, so they must outlive the parser.
    Parser(const QList<FormulaToken> &tokens, const QHash<qint64, double> &inputs) : m_tokens(tokens), m_inputs(inputs) {}

    FormulaEvaluator::Result run()
    {
        FormulaEvaluator::Result result;
        if (m_tokens.isEmpty()) {
            result.problem = FormulaEvaluator::kEmpty;
            return result;
        }
        const double value = sum();
        // A complete sum may still leave tokens over: for "2 3", sum() stops with m_at at 1 and
        // the message names "3".
        if (m_problem.isEmpty() && m_at < m_tokens.size())
            fail(QStringLiteral("Unexpected \"%1\"").arg(m_tokens[m_at].label));
        if (!m_problem.isEmpty()) {
            result.problem = m_problem;
            result.divisionByZero = m_divisionByZero;
            return result;
        }
        // Finite inputs can still overflow: 1e308 * 10 becomes infinity, which is refused here.
        if (!std::isfinite(value)) {
            result.problem = QStringLiteral("The result is too large to show");
            return result;
        }
        result.value = value;
        return result;
    }

private:
    bool atOp(const char *key) const
    {
        return m_at < m_tokens.size() && m_tokens[m_at].kind == FormulaToken::Kind::Op
               && m_tokens[m_at].value == QLatin1String(key);
    }
    void fail(const QString &problem)
    {
        // The first problem stays, so the message names where reading broke down and not what
        // followed from it.
        if (m_problem.isEmpty())
            m_problem = problem;
    }

    double sum()
    {
        double value = product();
        // Looping instead of recursing groups from the left: 10 - 4 - 3 goes 6, then 3, not 9.
        while (m_problem.isEmpty() && (atOp("+") || atOp("-"))) {
            // Must be read before m_at moves on, since atOp() looks at the current token.
            const bool plus = atOp("+");
            ++m_at;
            const double right = product();
            value = plus ? value + right : value - right;
        }
        return value;
    }

    double product()
    {
        double value = factor();
        while (m_problem.isEmpty() && (atOp("*") || atOp("/"))) {
            const bool times = atOp("*");
            ++m_at;
            const double right = factor();
            // A failed factor() returns 0, so without this check a missing divisor would also set
            // m_divisionByZero.
            if (!m_problem.isEmpty())
                return 0;
            if (!times && right == 0) {
                m_divisionByZero = true;
                fail(FormulaEvaluator::kDivisionByZero);
                return 0;
            }
            value = times ? value * right : value / right;
        }
        return value;
    }

    double factor()
    {
        if (m_at >= m_tokens.size()) {
            fail(QStringLiteral("The formula ends too early"));
            return 0;
        }
        // Deep nesting of signs or parentheses is no formula anyone builds.
        if (++m_depth > 200) {
            fail(QStringLiteral("The formula nests too deeply"));
            return 0;
        }
        // Lowers m_depth on each return below, so it counts the factor() calls now open: a long
        // flat sum never gets past 1.
        struct Leave {
            int &depth;
            ~Leave() { --depth; }
        } leave{m_depth};

        const FormulaToken &t = m_tokens[m_at];
        switch (t.kind) {
        case FormulaToken::Kind::Number: {
            ++m_at;
            bool ok = false;
            const double value = t.value.toDouble(&ok);
            if (!ok)
                fail(QStringLiteral("\"%1\" is not a number").arg(t.value));
            return value;
        }
        case FormulaToken::Kind::Param: {
            ++m_at;
            // An operand without a test id takes the same path as an id the inputs do not hold.
            const auto found = t.testId ? m_inputs.constFind(*t.testId) : m_inputs.constEnd();
            if (found == m_inputs.constEnd()) {
                fail(QStringLiteral("No value for %1").arg(t.label));
                return 0;
            }
            return *found;
        }
        case FormulaToken::Kind::Op:
            break;
        }
        // A sign takes just the next factor, so "- 2 * 3" is (-2) * 3, and "2 * - 3" reads too.
        if (atOp("-") || atOp("+")) {
            const bool minus = atOp("-");
            ++m_at;
            const double value = factor();
            return minus ? -value : value;
        }
        if (atOp("(")) {
            ++m_at;
            const double value = sum();
            if (!m_problem.isEmpty())
                return 0;
            // sum() stops at the first token it cannot use, so "( 1 2 )" ends up here with m_at on
            // the 2.
            if (!atOp(")")) {
                fail(QStringLiteral("A parenthesis is not closed"));
                return 0;
            }
            ++m_at;
            return value;
        }
        // Left for operators that cannot start a factor, such as the ")" in "2 * )".
        fail(QStringLiteral("Unexpected \"%1\"").arg(t.label));
        return 0;
    }

    const QList<FormulaToken> &m_tokens;
    const QHash<qint64, double> &m_inputs;
    qsizetype m_at = 0;
    int m_depth = 0;
    QString m_problem;
    bool m_divisionByZero = false;
};

} // namespace

FormulaEvaluator::Result FormulaEvaluator::evaluate(const QList<FormulaToken> &tokens, const QHash<qint64, double> &inputs)
{
    return Parser(tokens, inputs).run();
}
