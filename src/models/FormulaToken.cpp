#include "models/FormulaToken.h"


FormulaToken FormulaToken::param(qint64 id, const QString &name)
{
    return FormulaToken{Kind::Param, name, QLatin1Char('[') + QString::number(id) + QLatin1Char(']'), id};
}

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
    while (at < text.size() && text[at].isDigit() && text[at].unicode() < 128) {
        ++at;
        ++digitsBefore;
    }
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
    return at == text.size() && (partial || digitsAfter > 0);
}
} // namespace

bool FormulaStrip::isPartialNumber(const QString &text) { return decimalShape(text, true); }

bool FormulaStrip::isNumber(const QString &text) { return decimalShape(text, false); }

std::optional<QString> FormulaStrip::appendNumberText(QList<FormulaToken> &tokens, const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const bool extends = !tokens.isEmpty() && tokens.last().kind == FormulaToken::Kind::Number;
    QString candidate = extends ? tokens.last().value + text : text;
    if (candidate.startsWith(QLatin1Char('.')))
        candidate.prepend(QLatin1Char('0'));
    if (!isPartialNumber(candidate)) {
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

std::optional<QString> FormulaStrip::pressKey(QList<FormulaToken> &tokens, const QString &key)
{
    if (isOperatorKey(key)) {
        tokens.append(FormulaToken::op(key));
        return std::nullopt;
    }
    return appendNumberText(tokens, key);
}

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
    QList<qint64> ids;
    for (const FormulaToken &t : tokens)
        if (t.kind == FormulaToken::Kind::Param && t.testId && !ids.contains(*t.testId))
            ids << *t.testId;
    return ids;
}

std::optional<QString> FormulaStrip::unfinished(const QList<FormulaToken> &tokens)
{
    for (const FormulaToken &t : tokens)
        if (t.kind == FormulaToken::Kind::Number && !isNumber(t.value))
            return QStringLiteral("Finish the number \"%1\" before saving.").arg(t.value);
    return std::nullopt;
}

FormulaStrip::ReadBack FormulaStrip::readExpression(const QString &expression, const QList<TestModel> &tests)
{
    ReadBack back;
    const QStringList items = expression.split(QLatin1Char(' '));
    for (const QString &item : items) {
        // Two blanks in a row or blanks at the ends separate nothing.
        if (item.isEmpty())
            continue;
        if (item.size() > 2 && item.front() == QLatin1Char('[') && item.back() == QLatin1Char(']')) {
            const QStringView inner = QStringView(item).mid(1, item.size() - 2);
            bool ok = !inner.isEmpty() && !inner.front().isSpace() && !inner.back().isSpace();
            const qint64 id = ok ? inner.toLongLong(&ok) : 0;
            if (ok) {
                QString label = QStringLiteral("Parameter #") + QString::number(id);
                for (const TestModel &t : tests)
                    if (t.id == id) {
                        label = t.name;
                        break;
                    }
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
            back.tokens.append(FormulaToken::op(item.left(1)));
            back.tokens.append(FormulaToken::number(item.mid(1)));
            continue;
        }
        if (!appendNumberText(back.tokens, item))
            continue;
        back.tokens.clear();
        back.refusal = QStringLiteral("This formula holds \"%1\", which cannot be read here. It is kept as it is; "
                                      "build it anew to change it.")
                           .arg(item);
        return back;
    }
    return back;
}
