#pragma once
#include "models/TestModel.h"

#include <QList>
#include <QString>
#include <optional>

// One item of a formula under construction: an operand test, an operator or a number.
// `value` goes into the stored expression, `label` into the text people read.
struct FormulaToken {
    enum class Kind { Param, Op, Number };

    Kind kind = Kind::Op;
    QString label;
    QString value;
    std::optional<qint64> testId;   // Param only

    static FormulaToken param(qint64 id, const QString &name);
    // "*" and "/" read "×" and "÷"; the others as typed.
    static FormulaToken op(const QString &key);
    static FormulaToken number(const QString &text);

    bool operator==(const FormulaToken &) const = default;
};

// The formula strip: building it key by key, reading a stored expression back into it, and
// the texts a save sends.
class FormulaStrip {
public:
    FormulaStrip() = delete;

    // The operator keys of the keypad; "." and "0" are digits of a number, not operators.
    static const QStringList &operatorKeys();
    static bool isOperatorKey(const QString &key);

    // A number may be unfinished while it is typed ("0." or "12."); a saved one may not.
    static bool isPartialNumber(const QString &text);
    static bool isNumber(const QString &text);

    // A constant the field adds: a number of its own, or the end of a number still being
    // typed ("0." and "5" give "0.5"; a lone point starts "0."). Answers the reason when it
    // cannot go there: right after a finished number (two numbers side by side would read
    // as one), a second point, a letter.
    static std::optional<QString> appendNumberText(QList<FormulaToken> &tokens, const QString &text);
    // An operator key, a digit key or the point key; digits and the point extend the number
    // at the end of the strip, or start one.
    static std::optional<QString> pressKey(QList<FormulaToken> &tokens, const QString &key);

    // The texts of a save: values joined by one blank, labels joined by one blank, and the
    // operand ids once each in order of first appearance.
    static QString expression(const QList<FormulaToken> &tokens);
    static QString human(const QList<FormulaToken> &tokens);
    static QList<qint64> operandIds(const QList<FormulaToken> &tokens);
    // Why the strip cannot be saved (an unfinished number), or nothing.
    static std::optional<QString> unfinished(const QList<FormulaToken> &tokens);

    struct ReadBack {
        QList<FormulaToken> tokens;
        // Set when an item cannot be read: the formula is not offered for editing, since
        // saving it without that item would store a different formula.
        std::optional<QString> refusal;
    };
    // Splits a stored expression at its blanks. Operands are named by the tests given
    // ("Parameter #<id>" when none has the id); numbers split into pieces by an older
    // keypad ("0 . 5") come back as the one number they spell. Two finished numbers side
    // by side ("5 10") are refused: joining them would change the formula.
    static ReadBack readExpression(const QString &expression, const QList<TestModel> &tests);
};
