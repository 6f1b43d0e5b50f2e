#include "models/TestModel.h"

#include "models/ReferenceRange.h"

#include <QJsonArray>
#include <QSet>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct CategoryRow {
    QString category;
    QStringList keywords;
    QString icon;
};

// Order matters: a name is filed under the first row that has one of its keywords, so
// "pediatric thyroid" is a thyroid test.
const QList<CategoryRow> &categoryTable()
{
    static const QList<CategoryRow> rows{
        {"Cardiac", {"cardiac", "heart", "ecg", "lipid", "cholesterol"}, "favorite"},
        {"Lungs", {"lung", "resp", "chest"}, "air"},
        {"Thyroid", {"thyroid", "t3", "t4", "tsh"}, "bubble_chart"},
        {"Child", {"child", "pediatric"}, "child_care"},
        {"Hormonal", {"hormon", "testosterone", "estrogen"}, "biotech"},
        {"Liver", {"liver", "lft", "bilirubin", "sgpt"}, "medication_liquid"},
        {"Kidneys", {"kidney", "kft", "creatinine", "urea"}, "water_drop"},
        {"Diabetes", {"diabet", "glucose", "sugar", "hba1c"}, "bloodtype"},
        {"Pregnancy", {"pregnan", "hcg"}, "pregnant_woman"},
        {"Bones", {"bone", "calcium", "vitamin d", "uric"}, "accessibility_new"},
        {"Widal / Fever", {"widal", "typhoid", "fever", "malaria"}, "thermostat"},
        {"Covid-19", {"covid", "corona", "rt-pcr"}, "coronavirus"},
    };
    return rows;
}

// The keywords of the table in its order, as bytes, each with its row's category.
const std::vector<std::pair<const QString *, std::string>> &asciiKeywords()
{
    static const std::vector<std::pair<const QString *, std::string>> keywords = [] {
        std::vector<std::pair<const QString *, std::string>> list;
        for (const CategoryRow &row : categoryTable())
            for (const QString &keyword : row.keywords)
                list.emplace_back(&row.category, keyword.toStdString());
        return list;
    }();
    return keywords;
}

// The keywords by their first byte, each as its place in asciiKeywords(), in order.
const std::array<std::vector<quint8>, 128> &keywordsByFirstByte()
{
    static const std::array<std::vector<quint8>, 128> byFirst = [] {
        std::array<std::vector<quint8>, 128> table;
        const auto &keywords = asciiKeywords();
        for (size_t i = 0; i < keywords.size(); ++i)
            table[size_t(uchar(keywords[i].second.front()) & 0x7f)].push_back(quint8(i));
        return table;
    }();
    return byFirst;
}

// The category of the earliest keyword in table order that `lowered` holds anywhere: one
// pass over the name, trying at each byte only the keywords that begin with it.
const QString *asciiCategory(std::string_view lowered)
{
    const auto &keywords = asciiKeywords();
    const auto &byFirst = keywordsByFirstByte();
    size_t best = keywords.size();
    for (size_t at = 0; at < lowered.size() && best > 0; ++at) {
        const std::string_view rest = lowered.substr(at);
        for (const quint8 k : byFirst[size_t(uchar(rest.front()) & 0x7f)]) {
            if (k >= best)
                break;
            // The first byte matched already; a keyword is a few bytes, too few for a call
            // to memcmp to pay.
            const std::string &word = keywords[k].second;
            size_t i = 1;
            while (i < word.size() && i < rest.size() && word[i] == rest[i])
                ++i;
            if (i == word.size()) {
                best = k;
                break;
            }
        }
    }
    return best < keywords.size() ? keywords[best].first : nullptr;
}

constexpr const char *kGeneralIcon = "science";

} // namespace

QString TestModel::detectCategory(const QString &name)
{
    // Names in plain ASCII (nearly all) are lowered and searched as bytes, with no copy on
    // the heap: the same outcome as below, as every keyword is lower-case ASCII.
    std::array<char, 128> ascii;
    if (name.size() <= qsizetype(ascii.size())) {
        qsizetype n = 0;
        for (const QChar c : name) {
            const char16_t u = c.unicode();
            if (u >= 0x80)
                break;
            ascii[size_t(n++)] = char(u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u);
        }
        if (n == name.size()) {
            if (const QString *category = asciiCategory(std::string_view(ascii.data(), size_t(n))))
                return *category;
            return QStringLiteral("General");
        }
    }
    const QString lower = name.toLower();
    for (const CategoryRow &row : categoryTable())
        for (const QString &keyword : row.keywords)
            if (lower.contains(keyword))
                return row.category;
    return QStringLiteral("General");
}

QString TestModel::getCategoryIcon(const QString &category)
{
    for (const CategoryRow &row : categoryTable())
        if (category == row.category)
            return row.icon;
    return QString::fromLatin1(kGeneralIcon);
}

void TestModel::addSampleTypeIds(QList<qint64> &ids, const QList<qint64> &more)
{
    // An answer may list tens of thousands of sample types: a set beside the list keeps
    // the look-ups from growing with the list. Short lists are searched as they are.
    constexpr qsizetype kScanned = 16;
    QSet<qint64> seen;
    for (const qint64 id : more) {
        if (ids.size() < kScanned) {
            if (!ids.contains(id))
                ids.append(id);
            continue;
        }
        if (seen.isEmpty())
            seen = QSet<qint64>(ids.cbegin(), ids.cend());
        if (!seen.contains(id)) {
            seen.insert(id);
            ids.append(id);
        }
    }
}

double TestModel::convertToDays(const QString &unit, double value) { return ReferenceRange::toDays(unit, value); }

QString TestModel::resolveNormalRange(const std::optional<QString> &gender, std::optional<qint64> ageYears) const
{
    return ReferenceRange::of(ageWiseRanges, normalRange, gender, ageYears).text();
}
