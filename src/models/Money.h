#pragma once
#include <QJsonValue>
#include <QString>
#include <QtGlobal>
#include <optional>

// An amount of money that is either known, to the paisa, or not known. An
// amount the server did not give, gave as something other than a number, gave
// negative or past what money can be, is not known; so is every sum or
// difference with a part not known. Nothing turns a not-known amount into 0: it
// is shown as "---" and never sent.
//
// Amounts read from an answer are never negative; a difference worked out here
// (a due after an overpayment) may be, and says so through isNegative().
class Money {
public:
    // The most money can be, in rupees (one lakh crore) either way.
    static constexpr double kLimitRupees = 1e12;

    // Not known.
    Money() = default;
    static Money notKnown() { return {}; }

    // A whole number of paise; not known past the money limit either way.
    static Money ofPaise(qint64 paise);
    // Rupees rounded to the paisa (halves away from zero); not known when
    // negative, not finite or past the money limit.
    static Money ofRupees(double rupees);
    static Money ofRupees(const std::optional<double> &rupees);
    // A figure the server works out that may be below 0 (a net profit that is a loss):
    // rounded to the paisa; not known when none, not finite or past the money limit either
    // way.
    static Money ofSignedRupees(const std::optional<double> &rupees);
    // A value of an answer: a JSON number, or text that reads as one (trimmed).
    // Missing, null, another kind, negative or past the limit: not known.
    static Money read(const QJsonValue &value);
    // Text typed by the desk ("250", "250.5"); not known when it is not such a
    // number.
    static Money parse(const QString &text);

    bool known() const { return m_known; }
    bool isZero() const { return m_known && m_paise == 0; }
    bool isNegative() const { return m_known && m_paise < 0; }
    bool isPositive() const { return m_known && m_paise > 0; }

    // Only for a known amount.
    qint64 paise() const;
    double rupees() const;
    // The rupees when known.
    std::optional<double> rupeesIfKnown() const;

    // Not known when either side is not.
    Money operator+(const Money &other) const;
    Money operator-(const Money &other) const;
    Money &operator+=(const Money &other) { return *this = *this + other; }
    Money &operator-=(const Money &other) { return *this = *this - other; }
    // n of the same amount.
    Money times(qint64 n) const;

    // Known and equal; two amounts not known are not equal.
    bool sameAs(const Money &other) const
    {
        return m_known && other.m_known && m_paise == other.m_paise;
    }
    // The same figure as a record holds it: both not known, or both known and equal. What
    // a record's comparison asks (has it changed?), never whether two amounts agree.
    bool operator==(const Money &) const = default;
    // Both known and this one below (at or above) the other; false when either is
    // not known.
    bool below(const Money &other) const
    {
        return m_known && other.m_known && m_paise < other.m_paise;
    }
    bool atLeast(const Money &other) const
    {
        return m_known && other.m_known && m_paise >= other.m_paise;
    }

    // How a shown amount writes its rupees: grouped by thousands ("1,234"), as pages
    // mostly write money, or as the bare figure ("1234") where a page writes it so.
    enum class Grouping { thousands, none };
    // "₹1,234.50", "−₹100.00" ("₹1234.50" without grouping); "---" when not known.
    QString text(Grouping grouping = Grouping::thousands) const;
    // Whole rupees, halves away from zero, for the pills, rows and totals that drop the
    // paise: "₹1,235" for 1,234.50 ("₹1235" without grouping), "−₹100"; "---" when not
    // known.
    QString wholeText(Grouping grouping) const;
    // "1234.50"; empty when not known (what an amount field holds).
    QString plainText() const;
    // Rupees with at most two decimals, as a request body carries them. Only for
    // a known amount: a caller that may hold a not-known one checks known()
    // first.
    QJsonValue json() const;

private:
    qint64 m_paise = 0;
    bool m_known = false;
};

// The shown text of a not-known amount.
inline const QString kMoneyNotKnown = QStringLiteral("---");
