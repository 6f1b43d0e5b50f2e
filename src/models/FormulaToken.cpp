/*
 * Makes formula tokens and builds, checks, prints and reads back lists of them. Typed keys, added
 * constants and the plain numbers of a stored expression all end in typeIntoNumber(), which starts
 * a number token or extends the last one. expression() joins the values with blanks and
 * readExpression() splits at blanks, so a value must not hold one. The editing functions work on
 * the caller's list and return a message on refusal, nullopt on success.
 */
#include "models/FormulaToken.h"


// The id in brackets is the value, so id 12 gives "[12]", the form readExpression() looks for; the
// name goes into the label alone.
FormulaToken FormulaToken::param(qint64 id, const QString &name)
{
    return FormulaToken{Kind::Param, name, QLatin1Char('[') + QString::number(id) + QLatin1Char(']'), id};
}

// Just the label gets the printed sign. The value stays the plain key, which the evaluator's
// atOp() compares.
FormulaToken FormulaToken::op(const QString &key)
{
    QString label = key;
    if (key == QLatin1String("*"))
        label = QStringLiteral("\u00D7");
    else if (key == QLatin1String("/"))
        label = QStringLiteral("\u00F7");
    return FormulaToken{Kind::Op, label, key, std::nullopt};
}

FormulaToken FormulaToken::number(const QString &text)
{
    return FormulaToken{Kind::Number, text, text, std::nullopt};
}

const QStringList &FormulaStrip::operatorKeys()
{
    // Built on the first call and kept, so the returned reference stays valid between calls.
    static const QStringList keys{QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"),
                                  QStringLiteral("/"), QStringLiteral("("), QStringLiteral(")")};
    return keys;
}

bool FormulaStrip::isOperatorKey(const QString &key) { return operatorKeys().contains(key); }

namespace {
// Digits, then at most one point followed by digits (any number of them when `partial`).
bool decimalShape(const QString &text, bool partial)
{
    qsizetype digitsBefore = 0;
    qsizetype at = 0;
    // isDigit() also accepts the digits of other scripts; the limit of 128 leaves 0 to 9.
    while (at < text.size() && text[at].isDigit() && text[at].unicode() < 128) {
        ++at;
        ++digitsBefore;
    }
    // ".5" fails here, which is why callers that allow it put a "0" in front first.
    if (digitsBefore == 0)
        return false;
    if (at == text.size())
        return true;
    if (text[at] != QLatin1Char('.'))
        return false;
    ++at;
    qsizetype digitsAfter = 0;
    while (at < text.size() && text[at].isDigit() && text[at].unicode() < 128) {
        ++at;
        ++digitsAfter;
    }
    // "12." passes only as partial, and "1.2.3" never does, because the walk stops at the second
    // point before the end.
    return at == text.size() && (partial || digitsAfter > 0);
}
} // namespace

bool FormulaStrip::isPartialNumber(const QString &text) { return decimalShape(text, true); }

bool FormulaStrip::isNumber(const QString &text) { return decimalShape(text, false); }

namespace {
// The number at the end of the strip, when it is still being typed ("0." or "12.").
bool endsInUnfinishedNumber(const QList<FormulaToken> &tokens)
{
    // A trailing point is the sole sign of an unfinished number: "0" counts as finished, "0." does
    // not.
    return !tokens.isEmpty() && tokens.last().kind == FormulaToken::Kind::Number
           && tokens.last().value.endsWith(QLatin1Char('.'));
}

bool endsInNumber(const QList<FormulaToken> &tokens)
{
    return !tokens.isEmpty() && tokens.last().kind == FormulaToken::Kind::Number;
}

// Digits and the point typed into the number at the end of the strip, or starting one.
std::optional<QString> typeIntoNumber(QList<FormulaToken> &tokens, const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Extends a finished number as well, so the keys "1" and "2" give "12"; appendNumberText()
    // rules that case out before it calls here.
    const bool extends = !tokens.isEmpty() && tokens.last().kind == FormulaToken::Kind::Number;
    // The new text is tried on a copy, so a refusal leaves the strip as it was.
    QString candidate = extends ? tokens.last().value + text : text;
    if (candidate.startsWith(QLatin1Char('.')))
        candidate.prepend(QLatin1Char('0'));
    if (!FormulaStrip::isPartialNumber(candidate)) {
        if (extends && candidate.count(QLatin1Char('.')) > 1)
            return QStringLiteral("A number holds one decimal point at most.");
        return QStringLiteral("\"%1\" is not a number: use digits and at most one decimal point, such as 5, 100 or 0.05.")
            .arg(text);
    }
    if (extends)
        tokens.last() = FormulaToken::number(candidate);
    else
        tokens.append(FormulaToken::number(candidate));
    return std::nullopt;
}
} // namespace

std::optional<QString> FormulaStrip::appendNumberText(QList<FormulaToken> &tokens, const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    // A whole number after a finished one would read as one number ("5" then "100" as
    // 5100), which nobody means.
    if (endsInNumber(tokens) && !endsInUnfinishedNumber(tokens))
        return QStringLiteral("Two numbers cannot stand side by side: put an operator between %1 and %2.")
            .arg(tokens.last().value, text);
    // Here the strip ends in no number or in an unfinished one, so "12." and "5" become "12.5".
    return typeIntoNumber(tokens, text);
}

std::optional<QString> FormulaStrip::pressKey(QList<FormulaToken> &tokens, const QString &key)
{
    // Operators are added without a look at the tokens before them; whether the order makes sense
    // is settled by evaluate().
    if (isOperatorKey(key)) {
        tokens.append(FormulaToken::op(key));
        return std::nullopt;
    }
    return typeIntoNumber(tokens, key);
}

// Operand 12, the times key and 0.5 give "[12] * 0.5"; human() does the same with the labels.
QString FormulaStrip::expression(const QList<FormulaToken> &tokens)
{
    QStringList parts;
    parts.reserve(tokens.size());
    for (const FormulaToken &t : tokens)
        parts << t.value;
    return parts.join(QLatin1Char(' '));
}

QString FormulaStrip::human(const QList<FormulaToken> &tokens)
{
    QStringList parts;
    parts.reserve(tokens.size());
    for (const FormulaToken &t : tokens)
        parts << t.label;
    return parts.join(QLatin1Char(' '));
}

QList<qint64> FormulaStrip::operandIds(const QList<FormulaToken> &tokens)
{
    // The contains() test keeps the first appearance: operands 7, 3, 7 give 7, 3.
    QList<qint64> ids;
    for (const FormulaToken &t : tokens)
        if (t.kind == FormulaToken::Kind::Param && t.testId && !ids.contains(*t.testId))
            ids << *t.testId;
    return ids;
}

std::optional<QString> FormulaStrip::unfinished(const QList<FormulaToken> &tokens)
{
    // Stops at the first such number: "12." was fine while typing but fails isNumber().
    for (const FormulaToken &t : tokens)
        if (t.kind == FormulaToken::Kind::Number && !isNumber(t.value))
            return QStringLiteral("Finish the number \"%1\" before saving.").arg(t.value);
    return std::nullopt;
}

FormulaStrip::ReadBack FormulaStrip::readExpression(const QString &expression, const QList<TestModel> &tests)
{
    ReadBack back;
    const QStringList items = expression.split(QLatin1Char(' '));
    // Each item is tried as an operand, an operator, a signed number and last a plain number or
    // point. An item that fits none of them ends the reading with no tokens and a refusal.
    for (const QString &item : items) {
        // Two blanks in a row or blanks at the ends separate nothing.
        if (item.isEmpty())
            continue;
        if (item.size() > 2 && item.front() == QLatin1Char('[') && item.back() == QLatin1Char(']')) {
            const QStringView inner = QStringView(item).mid(1, item.size() - 2);
            // The split is at the blank alone, so a tab may still stand inside the brackets.
            // Number parsing would pass over it, hence the test of both ends.
            bool ok = !inner.isEmpty() && !inner.front().isSpace() && !inner.back().isSpace();
            const qint64 id = ok ? inner.toLongLong(&ok) : 0;
            if (ok) {
                QString label = QStringLiteral("Parameter #") + QString::number(id);
                for (const TestModel &t : tests)
                    if (t.id == id) {
                        label = t.name;
                        break;
                    }
                // Keeps the item itself as the value instead of calling param(), so "[007]" is
                // written back as it was and not as "[7]".
                back.tokens.append(FormulaToken{FormulaToken::Kind::Param, label, item, id});
                continue;
            }
        }
        if (isOperatorKey(item)) {
            back.tokens.append(FormulaToken::op(item));
            continue;
        }
        // A signed constant reads as its sign key followed by the number.
        if (item.size() > 1 && (item.front() == QLatin1Char('-') || item.front() == QLatin1Char('+'))
            && isNumber(item.mid(1))) {
            // "3 -5" thus becomes 3, "-", 5 and is worked out as -2. The sign token also keeps the
            // two numbers apart, so no side by side check is needed.
            back.tokens.append(FormulaToken::op(item.left(1)));
            back.tokens.append(FormulaToken::number(item.mid(1)));
            continue;
        }
        // A lone point is a piece of the older keypad and joins the number before it; any
        // other number after a finished one is a second number, which the strip cannot
        // hold without changing the formula.
        const bool point = item == QLatin1String(".");
        // The "0" is added for this test just as typeIntoNumber() would add it, so ".5" is judged
        // as "0.5".
        const bool number = isPartialNumber(item.startsWith(QLatin1Char('.')) ? QLatin1Char('0') + item : item);
        // In "0 . 5" the point turns "0" into "0.", so the 5 finds an unfinished number and
        // passes; in "5 10" the 10 is stopped here.
        if (!point && number && endsInNumber(back.tokens) && !endsInUnfinishedNumber(back.tokens)) {
            back.refusal = QStringLiteral("This formula holds the numbers %1 and %2 side by side, which cannot be read here. "
                                          "It is kept as it is; build it anew to change it.")
                               .arg(back.tokens.last().value, item);
            // Cleared only after the refusal is built, since that text quotes the last token.
            back.tokens.clear();
            return back;
        }
        // nullopt means the item was taken, hence the negation. A point goes straight to
        // typeIntoNumber() because appendNumberText() would refuse it after a finished "0".
        if (!(point ? typeIntoNumber(back.tokens, item) : appendNumberText(back.tokens, item)))
            continue;
        back.tokens.clear();
        back.refusal = QStringLiteral("This formula holds \"%1\", which cannot be read here. It is kept as it is; "
                                      "build it anew to change it.")
                           .arg(item);
        return back;
    }
    return back;
}
