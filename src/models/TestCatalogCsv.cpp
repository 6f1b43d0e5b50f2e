/*
 * Writes the test catalogue as CSV text and reads such text back into import rows. On export
 * appendCell quotes each text cell, guards it against being run as a formula and flattens line
 * breaks, so a test stays on one line. parse takes the text line by line and cuts each with
 * splitViews; a line with a quote out of place goes to the lenient splitRecord and its row is
 * marked. The column order is shared by headingLine, exportText and the cell positions in parse,
 * so they must change together.
 */
#include "models/TestCatalogCsv.h"

#include <QVarLengthArray>


namespace TestCatalogCsv {

QString headingLine()
{
    // Sixteen names, in the order exportText writes its cells. parse knows this line by "test
    // master" in the first cell and "test name" in the third, so rewording those would import the
    // heading as a test.
    return QStringLiteral("Test Master (Department),Test Profile,Test Name,Short Name,Print Heading,Code,Cost,Unit,"
                          "Default Value,Normal Range,Min Range,Max Range,Test Method,Widal Test (Yes/No),"
                          "Notes Comments,Interpretation");
}

QString sampleTemplate()
{
    // The cells are not quoted, so no value here may hold a comma. The empty cells of the last row
    // keep the later ones in their columns.
    return QStringLiteral(
        "Hematology,Complete Hemogram Profile,Hemoglobin (Hb),Hb,HEMOGLOBIN ESTIMATION,HB01,50.00,g/dL,14.0,13.5 - 17.5 g/dL,13.5,17.5,Cyanmethhemoglobin,No,Routine parameter,Normal reference values\n"
        "Biochemistry,Liver Function Test (LFT),Serum Bilirubin (Total),BIL-T,BILIRUBIN TOTAL,BILT01,40.00,mg/dL,0.8,0.2 - 1.2 mg/dL,0.2,1.2,DPD Method,No,Fasting preferred,Elevated in jaundice\n"
        "Serology,Fever & Widal Profile,Widal Slide Test,WIDAL,WIDAL AGGLUTINATION,WIDAL01,150.00,Titre,Negative,Negative,,,Slide assay,Yes,Typhoid screen,Titre >= 1:80 positive");
}

namespace {

// The apostrophe counts too, so that a value's own one survives the round trip: '=x is written as
// ''=x and read back as '=x. Without this, the import would take the value's own apostrophe for
// the guard.
bool startsFormula(const QString &value)
{
    if (value.isEmpty())
        return false;
    const QChar first = value.front();
    return first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-') || first == QLatin1Char('@')
           || first == QLatin1Char('\'');
}

bool holdsLineBreak(const QString &value)
{
    return value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'));
}

// Appends the cell as escapeCell writes it, without a copy of the value when it holds no
// quote and no line break. The import reads one line per record, so a line break inside
// a value is written as a blank.
void appendCell(QString &out, const QString &value)
{
    out += QLatin1Char('"');
    // The guard goes inside the quotes: -5 is written as "'-5", and unguard takes it off again on
    // import.
    if (startsFormula(value))
        out += QLatin1Char('\'');
    if (value.contains(QLatin1Char('"')) || holdsLineBreak(value)) {
        QString written = value;
        // The pair goes first, so that it becomes one blank and not two.
        written.replace(QLatin1String("\r\n"), QLatin1String(" "));
        written.replace(QLatin1Char('\n'), QLatin1Char(' '));
        written.replace(QLatin1Char('\r'), QLatin1Char(' '));
        written.replace(QLatin1Char('"'), QLatin1String("\"\""));
        out += written;
    } else {
        out += value;
    }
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
    // A rough size to save regrowth; longer texts still fit, as the string grows by itself.
    out.reserve(qsizetype(tests.size()) * 160 + 256);
    out += headingLine();
    out += QLatin1Char('\n');
    for (const TestModel &t : tests) {
        // These cells and the `rest` below follow headingLine. A test without a department goes
        // out under "General", and the short name fills both the Short Name and the Code column.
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
        // A number the client formats itself; it cannot start a formula. A price not known
        // is left empty, never written as 0.
        out += t.price.plainText();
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
        // The comma comes before each cell here and after each cell above, so the price sits
        // between them and the line ends without a comma.
        for (const QString &cell : rest) {
            out += QLatin1Char(',');
            appendCell(out, cell);
        }
        out += QLatin1Char('\n');
    }
    return out;
}

namespace {

// Calls `take` with each line of the text, as a view into it. A quote never carries a
// record over a line feed: one stray quote would otherwise join every later line into
// one cell.
template <typename Take>
void forEachRecord(QStringView all, Take take)
{
    // `from` is the start of the current line; no further line feed means the last line.
    // "a\r\n\nb" yields "a" and "b", as blank lines are skipped, and so is the empty rest after a
    // final line feed.
    qsizetype from = 0;
    while (true) {
        const qsizetype feed = all.indexOf(QLatin1Char('\n'), from);
        QStringView record = all.mid(from, (feed < 0 ? all.size() : feed) - from);
        if (record.endsWith(QLatin1Char('\r')))
            record.chop(1);
        if (!record.trimmed().isEmpty())
            take(record);
        if (feed < 0)
            return;
        from = feed + 1;
    }
}

} // namespace

QStringList records(const QString &text)
{
    QStringList out;
    // The views point into `text`, so each is copied to outlive it.
    forEachRecord(text, [&out](QStringView record) { out.append(record.toString()); });
    return out;
}

namespace {

// Takes off the apostrophe the export put before a value a spreadsheet would run.
void unguard(QString &value)
{
    // Goes only when the next character is one the export guards: '=1 becomes =1, while 'abc and a
    // lone apostrophe stay as they are.
    if (value.size() > 1 && value.front() == QLatin1Char('\'') && startsFormula(value.mid(1, 1)))
        value.remove(0, 1);
}

// The usual shape, read in slices: every cell either holds no quote or is one quoted
// part with blanks around it. None for anything else, which the general reading takes.
std::optional<QStringList> splitRegular(const QString &record)
{
    QStringList cells;
    cells.reserve(16);
    const QChar *d = record.constData();
    const qsizetype n = record.size();
    qsizetype i = 0;
    while (true) {
        // `i` stays at the start of the cell while `j` passes the blanks to see whether a quote
        // opens it.
        qsizetype j = i;
        while (j < n && (d[j] == QLatin1Char(' ') || d[j] == QLatin1Char('\t')))
            ++j;
        if (j < n && d[j] == QLatin1Char('"')) {
            QString value;
            ++j;
            bool closed = false;
            while (j < n) {
                qsizetype k = j;
                while (k < n && d[k] != QLatin1Char('"'))
                    ++k;
                value.append(d + j, k - j);
                if (k >= n) {
                    j = n;
                    break;
                }
                // A doubled quote stands for one in the value; reading goes on after the pair,
                // still inside the quotes.
                if (k + 1 < n && d[k + 1] == QLatin1Char('"')) {
                    value.append(QLatin1Char('"'));
                    j = k + 2;
                    continue;
                }
                j = k + 1;
                closed = true;
                break;
            }
            if (!closed)
                return std::nullopt;
            while (j < n && (d[j] == QLatin1Char(' ') || d[j] == QLatin1Char('\t')))
                ++j;
            // Only a comma or the end may follow the closing quote; anything else is left to the
            // general reading.
            if (j < n && d[j] != QLatin1Char(','))
                return std::nullopt;
            unguard(value);
            cells.append(value);
            i = j;
        } else {
            qsizetype k = j;
            while (k < n && d[k] != QLatin1Char(',') && d[k] != QLatin1Char('"'))
                ++k;
            if (k < n && d[k] == QLatin1Char('"'))
                return std::nullopt;
            cells.append(QStringView(d + i, k - i).trimmed().toString());
            i = k;
        }
        // A comma at the very end still opens one more, empty cell: "a," gives "a" and "". An
        // empty record gives one empty cell, so the result never lacks a first cell.
        if (i >= n)
            return cells;
        ++i;   // the comma
    }
}

// The usual shape, as views into the record; a cell with doubled quotes is written out
// once into `owned` (a QString's characters do not move when the list grows). False for
// anything else, which the general reading takes.
bool splitViews(QStringView record, QVarLengthArray<QStringView, 20> &cells, QList<QString> &owned)
{
    // On false, `cells` and `owned` may hold part of the record, so the caller must clear them.
    const qsizetype n = record.size();
    qsizetype i = 0;
    const auto skipBlanks = [&record, n](qsizetype j) {
        while (j < n && (record[j] == QLatin1Char(' ') || record[j] == QLatin1Char('\t')))
            ++j;
        return j;
    };
    while (true) {
        qsizetype j = skipBlanks(i);
        if (j < n && record[j] == QLatin1Char('"')) {
            const qsizetype from = j + 1;
            // Stays null until a doubled quote turns up; a cell without one needs no copy.
            QString *written = nullptr;
            qsizetype runFrom = from;
            qsizetype quote = record.indexOf(QLatin1Char('"'), from);
            while (quote >= 0 && quote + 1 < n && record[quote + 1] == QLatin1Char('"')) {
                if (!written) {
                    owned.append(QString());
                    written = &owned.last();
                }
                // Takes the run with the first quote of the pair and skips the second: for "a""b"
                // it appends a" here, and the b follows after the loop.
                written->append(record.mid(runFrom, quote + 1 - runFrom));
                runFrom = quote + 2;
                quote = record.indexOf(QLatin1Char('"'), runFrom);
            }
            if (quote < 0)
                return false;
            QStringView value = record.mid(from, quote - from);
            if (written) {
                written->append(record.mid(runFrom, quote - runFrom));
                // The view refers to the characters, not to the QString object, which may move
                // when a later cell is appended to `owned`. So `owned` must outlive the views.
                value = *written;
            }
            j = skipBlanks(quote + 1);
            if (j < n && record[j] != QLatin1Char(','))
                return false;
            // The same rule as unguard, done by moving the start of the view instead of changing
            // the text.
            if (value.size() > 1 && value.front() == QLatin1Char('\'') && startsFormula(value.mid(1, 1).toString()))
                value = value.mid(1);
            cells.append(value);
            i = j;
        } else {
            qsizetype k = record.indexOf(QLatin1Char(','), j);
            if (k < 0)
                k = n;
            const QStringView cell = record.mid(i, k - i);
            if (cell.contains(QLatin1Char('"')))
                return false;
            cells.append(cell.trimmed());
            i = k;
        }
        if (i >= n)
            return true;
        ++i;
    }
}

} // namespace

// Takes the strict reading when it fits. Otherwise it walks the characters, switching `inQuotes`
// at each quote, so that even a badly quoted record yields cells and never an error.
QStringList splitRecord(const QString &record)
{
    if (auto regular = splitRegular(record))
        return std::move(*regular);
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
    // Closes the cell and resets its state. For x "a, b" y the cell holds x a, b y with the quoted
    // part at 2 to 6; the blanks beside that part go, giving xa, by.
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
            // The export puts its guard right after the opening quote, so with text before the
            // quotes an apostrophe is the value's own.
            if (before.isEmpty())
                unguard(value);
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
            // Only the first quoted part sets the start, while each closing quote moves the end,
            // so all between them is kept as written.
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
    // A quote left open runs to the end of the record, its commas and blanks included.
    if (inQuotes)
        quotedTo = cell.size();
    // The last cell has no comma after it to close it.
    endCell();
    return cells;
}

Money readPrice(const QString &text)
{
    QStringView t = QStringView(text).trimmed();
    // A row without a price cell is a test the laboratory prices later.
    if (t.isEmpty())
        return Money::ofPaise(0);
    // A currency word or sign before the number.
    for (const QStringView prefix : {QStringView(u"\u20B9"), QStringView(u"rs."), QStringView(u"rs"), QStringView(u"inr")}) {
        // "rs." must be tried before "rs": otherwise "Rs.50" would leave ".50" and read as half a
        // rupee. Only one prefix is taken off.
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
        // Blanks and grouping commas are dropped, so "1,250.50" reads as 1250.50. Any other
        // character, a minus sign included, makes the price not known.
        if (c == QLatin1Char(' ') || c == QLatin1Char(','))
            continue;
        if (c == QLatin1Char('.'))
            ++dots;
        else if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else
            return {};
        number += c;
    }
    // "Rs." alone or "1.2.3" is not known, which differs from the 0 of an empty cell.
    if (digits == 0 || dots > 1)
        return {};
    return Money::ofRupees(number.toDouble());
}

QList<ImportRow> parse(const QString &text)
{
    QList<ImportRow> rows;
    // At most one row comes from each line, so this is enough for all of them.
    rows.reserve(text.count(QLatin1Char('\n')) + 1);
    // Both are reused for each line. The views point into `text` or into `owned`, so they hold
    // only until the next line; `cell` copies what a row keeps.
    QVarLengthArray<QStringView, 20> views;
    QStringList owned;
    forEachRecord(text, [&](QStringView record) {
        const QStringView trimmed = record.trimmed();
        views.clear();
        owned.clear();
        const bool cellsRead = splitViews(trimmed, views, owned);
        if (!cellsRead) {
            // A quote out of place: the lenient reading names the row in the preview, and
            // the row is marked so that it is not sent.
            owned = splitRecord(trimmed.toString());
            // The views gathered before the failure may point into strings just replaced, so they
            // are dropped and taken anew from the lenient cells.
            views.clear();
            for (const QString &cell : std::as_const(owned))
                views.append(cell);
        }
        const qsizetype n = views.size();
        const auto cell = [&views](qsizetype i) { return views[i].toString(); };
        if (n >= 3 && views[0].contains(QLatin1String("test master"), Qt::CaseInsensitive)
            && views[2].contains(QLatin1String("test name"), Qt::CaseInsensitive))
            return;
        // Reading cell 0 needs no size test, as both readings give at least one cell. A line with
        // an empty department is skipped even when later cells are filled.
        if (views[0].isEmpty())
            return;
        // The number of cells decides where a value is looked for. A full row has its cost at 6,
        // unit at 7 and normal range at 9, as in headingLine; a row of five, such as A,B,C,D,50,
        // has its cost at 4. A line with fewer than three cells takes its department as the name
        // too.
        ImportRow row;
        row.department = cell(0);
        row.testProfile = n >= 2 ? cell(1) : QString();
        row.name = n >= 3 ? cell(2) : row.department;
        row.shortName = n >= 4 ? cell(3) : QString();
        row.code = n >= 6 ? cell(5) : QString();
        row.priceText = n >= 7 ? cell(6) : n >= 5 ? cell(4) : QString();
        row.price = readPrice(row.priceText);
        row.unit = n >= 8 ? cell(7) : n >= 6 ? cell(5) : QString();
        row.normalRange = n >= 10 ? cell(9) : n >= 7 ? cell(6) : QString();
        row.cellsRead = cellsRead;
        // In a misread line the cells may have shifted, so a number found there is not taken as
        // the price; priceText still keeps what was read.
        if (!cellsRead)
            row.price = Money();
        rows.append(std::move(row));
    });
    return rows;
}

QJsonObject ImportRow::toJson() const
{
    return QJsonObject{
        {QStringLiteral("department"), department},   {QStringLiteral("test_profile"), testProfile},
        {QStringLiteral("name"), name},               {QStringLiteral("short_name"), shortName},
        {QStringLiteral("code"), code},               {QStringLiteral("price"), price.json()},
        {QStringLiteral("unit"), unit},               {QStringLiteral("normal_range"), normalRange},
    };
}

QJsonArray toJson(const QList<ImportRow> &rows)
{
    // Rows that fail valid() are left out, so the array may be shorter than `rows` and its
    // positions need not match.
    QJsonArray array;
    for (const ImportRow &row : rows)
        if (row.valid())
            array.append(row.toJson());
    return array;
}

} // namespace TestCatalogCsv
