/*
 * Turns stored keys into words for display. Lookups first bring a key into the one form plain()
 * gives, so underscores, hyphens, capitals and extra spaces make no difference. paymentMode() then
 * tries a fixed table and falls back to titleCase(), while role() is title-casing alone.
 */
#include "models/KeyText.h"

#include <QHash>
#include <QStringList>

namespace KeyText {

namespace {

// The key with its separators as spaces, lower case, single-spaced: the form the names below use.
QString plain(const QString &key)
{
    QString text = key;
    // Separators become spaces before simplified() runs, so doubled or outer ones collapse too:
    // "_Bank--Transfer" ends as "bank transfer".
    text.replace(QLatin1Char('_'), QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char(' '));
    return text.simplified().toLower();
}

} // namespace

QString titleCase(const QString &key)
{
    // Skipping empty parts leaves an empty key with no words at all; the loop reads the first
    // character of each word, which an empty word does not have.
    QStringList words = plain(key).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString &word : words)
        word[0] = word.at(0).toUpper();
    return words.join(QLatin1Char(' '));
}

QString paymentMode(const QString &key)
{
    // Built once, on the first call. Entries must be written as plain() returns them:
    // "bank_transfer" here would never be found.
    static const QHash<QString, QString> names{
        {QStringLiteral("cash"), QStringLiteral("Cash")},
        {QStringLiteral("card"), QStringLiteral("Card")},
        {QStringLiteral("upi"), QStringLiteral("UPI")},
        {QStringLiteral("online"), QStringLiteral("Online")},
        {QStringLiteral("cheque"), QStringLiteral("Cheque")},
        {QStringLiteral("check"), QStringLiteral("Cheque")},
        {QStringLiteral("bank transfer"), QStringLiteral("Bank Transfer")},
        {QStringLiteral("bank"), QStringLiteral("Bank Transfer")},
        {QStringLiteral("neft"), QStringLiteral("NEFT")},
        {QStringLiteral("rtgs"), QStringLiteral("RTGS")},
        {QStringLiteral("imps"), QStringLiteral("IMPS")},
        {QStringLiteral("credit card"), QStringLiteral("Credit Card")},
        {QStringLiteral("debit card"), QStringLiteral("Debit Card")},
        {QStringLiteral("net banking"), QStringLiteral("Net Banking")},
        {QStringLiteral("netbanking"), QStringLiteral("Net Banking")},
        {QStringLiteral("wallet"), QStringLiteral("Wallet")},
    };
    const QString name = names.value(plain(key));
    // A key missing from the table gives an empty name.
    return name.isEmpty() ? titleCase(key) : name;
}

QString role(const QString &key) { return titleCase(key); }

} // namespace KeyText
