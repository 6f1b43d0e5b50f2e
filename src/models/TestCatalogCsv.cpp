#include "models/TestCatalogCsv.h"


namespace TestCatalogCsv {

QString headingLine()
{
    return QStringLiteral("Test Master (Department),Test Profile,Test Name,Short Name,Print Heading,Code,Cost,Unit,"
                          "Default Value,Normal Range,Min Range,Max Range,Test Method,Widal Test (Yes/No),"
                          "Notes Comments,Interpretation");
}

QString sampleTemplate()
{
    return QStringLiteral(
        "Hematology,Complete Hemogram Profile,Hemoglobin (Hb),Hb,HEMOGLOBIN ESTIMATION,HB01,50.00,g/dL,14.0,13.5 - 17.5 g/dL,13.5,17.5,Cyanmethhemoglobin,No,Routine parameter,Normal reference values\n"
        "Biochemistry,Liver Function Test (LFT),Serum Bilirubin (Total),BIL-T,BILIRUBIN TOTAL,BILT01,40.00,mg/dL,0.8,0.2 - 1.2 mg/dL,0.2,1.2,DPD Method,No,Fasting preferred,Elevated in jaundice\n"
        "Serology,Fever & Widal Profile,Widal Slide Test,WIDAL,WIDAL AGGLUTINATION,WIDAL01,150.00,Titre,Negative,Negative,,,Slide assay,Yes,Typhoid screen,Titre >= 1:80 positive");
}

namespace {

bool startsFormula(const QString &value)
{
    if (value.isEmpty())
        return false;
    const QChar first = value.front();
    return first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-') || first == QLatin1Char('@')
           || first == QLatin1Char('\'');
}

// Appends the cell as escapeCell writes it, without a copy of the value when it holds no
// quote.
void appendCell(QString &out, const QString &value)
{
    out += QLatin1Char('"');
    if (startsFormula(value))
        out += QLatin1Char('\'');
    if (value.contains(QLatin1Char('"')))
        out += QString(value).replace(QLatin1Char('"'), QLatin1String("\"\""));
    else
        out += value;
    out += QLatin1Char('"');
}

} // namespace

QString escapeCell(const QString &value)
{
    QString out;
    appendCell(out, value);
    return out;
}

QString exportText(const QList<TestModel> &tests)
{
    QString out;
    out.reserve(qsizetype(tests.size()) * 160 + 256);
    out += headingLine();
    out += QLatin1Char('\n');
    for (const TestModel &t : tests) {
        const QString cells[] = {
            t.departmentName.value_or(QStringLiteral("General")),
            t.testPackageName.value_or(QString()),
            t.name,
            t.shortName,
            t.printHeading.value_or(QString()),
            t.shortName,
        };
        for (const QString &cell : cells) {
            appendCell(out, cell);
            out += QLatin1Char(',');
        }
        // A number the client formats itself; it cannot start a formula.
        out += QString::number(t.price, 'f', 2);
        const QString rest[] = {
            t.unit.value_or(QString()),
            t.defaultValue.value_or(QString()),
            t.normalRange.value_or(QString()),
            t.minRange.value_or(QString()),
            t.maxRange.value_or(QString()),
            t.testMethod.value_or(QString()),
            t.isWidal ? QStringLiteral("Yes") : QStringLiteral("No"),
            t.notes.value_or(QString()),
            t.interpretation.value_or(QString()),
        };
        for (const QString &cell : rest) {
            out += QLatin1Char(',');
            appendCell(out, cell);
        }
        out += QLatin1Char('\n');
    }
    return out;
}

QStringList records(const QString &text)
{
    QStringList out;
    const QChar *data = text.constData();
    const qsizetype size = text.size();
    bool quoted = false;
    qsizetype from = 0;
    const auto finish = [&](qsizetype to) {
        qsizetype end = to;
        if (end > from && data[end - 1] == QLatin1Char('\r'))
            --end;
        bool blank = true;
        for (qsizetype i = from; i < end && blank; ++i)
            blank = data[i].isSpace();
        if (!blank)
            out.append(text.mid(from, end - from));
    };
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = data[i];
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (c == QLatin1Char('\n') && !quoted) {
            finish(i);
            from = i + 1;
        }
    }
    finish(size);
    return out;
}

QStringList splitRecord(const QString &record)
{
    if (!record.contains(QLatin1Char('"'))) {
        QStringList cells = record.split(QLatin1Char(','));
        for (QString &cell : cells)
            cell = cell.trimmed();
        return cells;
    }
    QStringList cells;
    QString cell;
    bool inQuotes = false;
    bool wasQuoted = false;
    qsizetype quotedFrom = -1;  // where the first quoted part began in `cell`
    qsizetype quotedTo = -1;    // where the last quoted part ended
    const auto endCell = [&] {
        QString value;
        if (!wasQuoted) {
            value = cell.trimmed();
        } else {
            // Blanks outside the quotes go; what the quotes hold stays as written.
            const QString before = cell.left(quotedFrom).trimmed();
            const QString inside = cell.mid(quotedFrom, quotedTo - quotedFrom);
            const QString after = cell.mid(quotedTo).trimmed();
            value = before + inside + after;
            if (before.isEmpty() && value.startsWith(QLatin1Char('\'')) && value.size() > 1) {
                const QChar next = value.at(1);
                if (next == QLatin1Char('=') || next == QLatin1Char('+') || next == QLatin1Char('-')
                    || next == QLatin1Char('@') || next == QLatin1Char('\''))
                    value.remove(0, 1);
            }
        }
        cells.append(value);
        cell.clear();
        wasQuoted = false;
        quotedFrom = quotedTo = -1;
    };
    for (qsizetype i = 0; i < record.size(); ++i) {
        const QChar c = record.at(i);
        if (c == QLatin1Char('"')) {
            if (inQuotes && i + 1 < record.size() && record.at(i + 1) == QLatin1Char('"')) {
                cell += c;
                ++i;
                continue;
            }
            inQuotes = !inQuotes;
            if (inQuotes && !wasQuoted) {
                wasQuoted = true;
                quotedFrom = cell.size();
            }
            if (!inQuotes)
                quotedTo = cell.size();
            continue;
        }
        if (c == QLatin1Char(',') && !inQuotes) {
            endCell();
            continue;
        }
        cell += c;
    }
    if (inQuotes)
        quotedTo = cell.size();
    endCell();
    return cells;
}

std::optional<double> readPrice(const QString &text)
{
    QStringView t = QStringView(text).trimmed();
    if (t.isEmpty())
        return 0.0;
    // A currency word or sign before the number.
    for (const QStringView prefix : {QStringView(u"\u20B9"), QStringView(u"rs."), QStringView(u"rs"), QStringView(u"inr")}) {
        if (t.startsWith(prefix, Qt::CaseInsensitive)) {
            t = t.mid(prefix.size());
            break;
        }
    }
    QString number;
    number.reserve(t.size());
    int dots = 0;
    int digits = 0;
    for (const QChar c : t) {
        if (c == QLatin1Char(' ') || c == QLatin1Char(','))
            continue;
        if (c == QLatin1Char('.'))
            ++dots;
        else if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else
            return std::nullopt;
        number += c;
    }
    if (digits == 0 || dots > 1)
        return std::nullopt;
    return number.toDouble();
}

QList<ImportRow> parse(const QString &text)
{
    QList<ImportRow> rows;
    for (const QString &record : records(text)) {
        const QStringList c = splitRecord(record.trimmed());
        const qsizetype n = c.size();
        if (n >= 3 && c[0].toLower().contains(QLatin1String("test master")) && c[2].toLower().contains(QLatin1String("test name")))
            continue;
        if (c[0].isEmpty())
            continue;
        ImportRow row;
        row.department = c[0];
        row.testProfile = n >= 2 ? c[1] : QString();
        row.name = n >= 3 ? c[2] : c[0];
        row.shortName = n >= 4 ? c[3] : QString();
        row.code = n >= 6 ? c[5] : QString();
        row.priceText = n >= 7 ? c[6] : n >= 5 ? c[4] : QString();
        row.price = readPrice(row.priceText);
        row.unit = n >= 8 ? c[7] : n >= 6 ? c[5] : QString();
        row.normalRange = n >= 10 ? c[9] : n >= 7 ? c[6] : QString();
        rows.append(row);
    }
    return rows;
}

QJsonObject ImportRow::toJson() const
{
    return QJsonObject{
        {QStringLiteral("department"), department},   {QStringLiteral("test_profile"), testProfile},
        {QStringLiteral("name"), name},               {QStringLiteral("short_name"), shortName},
        {QStringLiteral("code"), code},               {QStringLiteral("price"), price.value_or(0)},
        {QStringLiteral("unit"), unit},               {QStringLiteral("normal_range"), normalRange},
    };
}

QJsonArray toJson(const QList<ImportRow> &rows)
{
    QJsonArray array;
    for (const ImportRow &row : rows)
        array.append(row.toJson());
    return array;
}

} // namespace TestCatalogCsv
