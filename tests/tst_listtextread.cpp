/*
 * Checks that reading lists straight from the text of a server answer gives the outcome and
 * records of the usual route, in which QJsonDocument decodes the answer and the models convert its
 * elements. A _data function supplies answer texts and a flag for whether the fast walk must
 * settle them; its test then reads each text the usual way, with ListTextRead and with the
 * ApiService call the client uses, and compares the three. Outcome::Undecided is how the walk
 * hands a text back. The chosen walk kernel is shared by the whole process, so init() sets it
 * before a test and whoever changes it puts it back.
 */
#include "models/BookingModel.h"
#include "models/DoctorModel.h"
#include "models/FinancialsModel.h"
#include "models/InvoiceRules.h"
#include "models/ListTextRead.h"
#include "models/StaffDirectory.h"
#include "models/TestModel.h"
#include "services/ApiService.h"

#include "AnsweredReply.h"
#include "RecordDifferences.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QTest>

#include <ctime>

using ListTextRead::Outcome;
using namespace RecordDifferences;

namespace {

// Reads a whole file from the fixtures folder. A missing file ends the run through qFatal: empty
// bytes would decode to an empty document, and the tests would then compare nothing with nothing
// and pass.
QByteArray fixture(const char *name)
{
    // The folder macro is joined to "/" by the compiler, so it has to be defined as a quoted
    // string literal.
    QFile file(QStringLiteral(QUILLON_FIXTURES_DIR "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no fixture %s", name);
    return file.readAll();
}

// QJsonDocument takes a list or an object at its root, hence the two branches. Anything that is no
// list goes through toObject(), so a missing key gives "{}". The text comes from decoded values,
// in which a key can stand once, so duplicate keys and odd spellings have to be written by hand in
// the rows below.
QByteArray compact(const QJsonValue &v)
{
    return v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)
                       : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
}

// Pastes the items in as they are, without parsing them, so text that is broken on purpose reaches
// the readers still broken.
QByteArray listAnswer(const QByteArray &items) { return R"({"success":true,"data":)" + items + "}"; }

// The usual reading of a catalogue answer: decoded with QJsonDocument, each element with
// TestModel::fromJson.
Outcome usualCatalogue(const QByteArray &text, QList<TestModel> &rows)
{
    // The two failures are kept apart: an answer without a usable list is NoList, while a list
    // holding an element the model refuses is UnreadableElement and yields no rows at all, not
    // even the good ones before it.
    const auto items = ApiService::catalogListItems(answered(text));
    if (!items)
        return Outcome::NoList;
    const auto tests = ApiService::convertCatalogList<TestModel>(*items);
    if (!tests)
        return Outcome::UnreadableElement;
    // Written on success alone. On the other outcomes the caller's list stays as it was passed in,
    // which is empty in these tests, so the comparison then demands that the walk give no rows
    // either.
    rows = *tests;
    return Outcome::Rows;
}

// The usual reading of a doctors answer, by the catalogue's rule.
Outcome usualDoctors(const QByteArray &text, QList<DoctorModel> &rows)
{
    const auto items = ApiService::catalogListItems(answered(text));
    if (!items)
        return Outcome::NoList;
    // The listing has its own converter, passed in explicitly, whose rules differ from the
    // catalogue's: an id given as text, for one, does not spoil the list here.
    const auto doctors = ApiService::convertCatalogList<DoctorModel>(*items, DoctorModel::fromListingJson);
    if (!doctors)
        return Outcome::UnreadableElement;
    rows = *doctors;
    return Outcome::Rows;
}

// Has no UnreadableElement outcome: bookingsOfBody gives a list or nothing, so text that cannot be
// decoded and a body without a list both end as NoList. It takes the bare text rather than an
// answered reply.
Outcome usualBookings(const QByteArray &text, QList<BookingModel> &rows)
{
    const auto body = ApiService::decodeObject(text);
    const auto list = body ? ApiService::bookingsOfBody(*body) : std::nullopt;
    if (!list)
        return Outcome::NoList;
    rows = *list;
    return Outcome::Rows;
}

// Test objects of every awkward kind, each as it would stand in a list.
void hostileTests()
{
    // The rows go into the table of whichever _data function calls this, which must have declared
    // the columns "text" and "decided" first. Both the catalogue and the bookings table do, so the
    // same objects are also read as bookings. True asks the walk for a verdict, not for rows: a
    // refused list is a verdict too.
    QTest::newRow("wrong kinds: id as text") << listAnswer(R"([{"id":"5","name":"CBC"}])") << true;
    QTest::newRow("wrong kinds: name as a number") << listAnswer(R"([{"id":5,"name":12}])") << true;
    QTest::newRow("wrong kinds: department as text") << listAnswer(R"([{"id":5,"department":"Haem"}])") << true;
    QTest::newRow("wrong kinds: sample type as text") << listAnswer(R"([{"id":5,"sample_type":"Serum"}])") << true;
    // The second spelling of both keys holds a wrong kind. Had a reader looked at it although the
    // first spelling already gave the name, the two readings would part here.
    QTest::newRow("wrong kinds: later dotted key never looked at")
        << listAnswer(R"([{"id":5,"sample_type":{"name":"Serum"},"sampleType":"x","test_package":{"name":"P"},"testPackage":3}])")
        << true;
    QTest::newRow("wrong kinds: rule gender as a number")
        << listAnswer(R"([{"id":5,"age_wise_ranges":[{"gender":5}]}])") << true;
    QTest::newRow("wrong kinds: package head as text") << listAnswer(R"([{"id":5,"test_package_ids":["3"]}])") << true;
    QTest::newRow("wrong kinds: lists of other kinds ignored")
        << listAnswer(R"([{"id":5,"age_wise_ranges":{"a":1},"sample_type_ids":"1,2","sample_types":7,"test_package_ids":{}}])")
        << true;
    QTest::newRow("missing keys") << listAnswer(R"([{},{"id":1},{"name":null,"short_name":null,"code":"C"}])") << true;
    QTest::newRow("numbers as text")
        << listAnswer(R"([{"id":1,"price":" 250.50 ","sample_type_ids":["3"," 4 ","x",2.5,true,null,[1]],"min_range":5,"max_range":5.25},
                         {"id":2,"price":"1,250","sample_type_id":" 9 ","sample_types":[{"name":7,"id":"7"},{"name":"Urine","id":9}]},
                         {"id":3,"price":"inf","age_wise_ranges":[{"age_from":"2","age_to":"x","min":0,"max":-1.5}]}])")
        << true;
    // A refusal stands in a list of its own. One refused element leaves the catalogue without
    // rows, so any other values placed beside it would go uncompared.
    QTest::newRow("sample type id as text fails") << listAnswer(R"([{"id":1,"sample_type_id":"9"}])") << true;
    // 9007199254740991 is 2^53 - 1, the end of the range in which a double tells neighbouring
    // whole numbers apart. The sample type ids step past it, while 1e300 and 1e20 are beyond
    // 64-bit integers altogether.
    QTest::newRow("huge numbers")
        << listAnswer(R"([{"id":1,"price":1e300,"min_range":1e20,"max_range":-12345678901234567890,"department_id":9007199254740991,
                          "sample_type_ids":[9007199254740993,1e16,0.0],"is_widal":1.0,"is_title_bold":true,"is_underline":"1"}])")
        << true;
    // This is 2^53 + 1, which a double cannot hold: it would round to 9007199254740992 and name
    // another record. So the id has to be refused and not rounded.
    QTest::newRow("id past the exact range fails") << listAnswer(R"([{"id":9007199254740993}])") << true;
    QTest::newRow("nested garbage")
        << listAnswer(R"([{"id":1,"extra":{"deep":[[[{"x":[true,false,null,"\u0041"]}]]],"e":{}},"age_wise_ranges":[1,"x",null,[],
                          {"gender":"Male","age_from":"5","junk":{"a":[1,{}]}}],"sample_types":[null,"Serum",{"id":3},{"name":null}]}])")
        << true;
    QTest::newRow("unicode escapes")
        << listAnswer(R"([{"id":1,"na\u006de":"Vit\u0061min D \u20b9 \ud83d\ude00 \"q\" \\ \/ \n","unit":"\u00b5IU/mL"}])") << true;
    // The earlier values are the bad ones: id "x" before 1, a numeric gender before a good list. A
    // reader that judged a value on sight, before knowing whether the key comes again, would
    // refuse a list the usual reading takes.
    QTest::newRow("duplicate keys: the last counts")
        << listAnswer(R"([{"id":"x","id":1,"name":"A","name":"Thyroid B","department":{"name":"X","name":"Y"},"department":{"name":"Z"},
                          "age_wise_ranges":[{"gender":5}],"age_wise_ranges":[{"gender":"Female","gender":"Both"}]}])")
        << true;
    // From here on the walk may hand the text back. If it settles the text all the same, its
    // result still has to match the usual one.
    QTest::newRow("text Qt reads with a lone surrogate") << listAnswer(R"([{"id":1,"name":"\ud800"}])") << false;
    QTest::newRow("a value kept as JSON text") << listAnswer(R"([{"id":1,"min_range":{"low":1}}])") << false;
    // 1e-400 lies below the smallest double and becomes 0 in an ordinary conversion. The next row
    // is about the sign of -0, which an integer cannot carry.
    QTest::newRow("a number too small for a double") << listAnswer(R"([{"id":1,"price":1e-400}])") << false;
    QTest::newRow("minus zero") << listAnswer(R"([{"id":-0,"price":-0}])") << false;
}

// Answers that are not good JSON: the fast walk leaves them to QJsonDocument, whose
// verdict stands.
void brokenText()
{
    // Shared by the ReadsAsBefore tables of staff, catalogue, bookings, reports, invoices, doctors
    // and financials, so their first two columns have to stay "text" and "decided". False leaves
    // the walk free to say Undecided; it does not say that the answer is refused, since Qt reads
    // some of these texts.
    QTest::newRow("truncated inside an object") << QByteArray(R"({"success":true,"data":[{"id":1,"name":"A"})") << false;
    QTest::newRow("truncated inside a key") << QByteArray(R"({"success":true,"data":[{"id":1,"na)") << false;
    // The cut falls inside a value that no record reads. Skipping such a value still has to find
    // its end, or half an answer would pass for a whole one.
    QTest::newRow("truncated inside a skipped value")
        << QByteArray(R"({"success":true,"data":[{"id":1,"extra":[1,2)") << false;
    QTest::newRow("garbage after the answer") << listAnswer("[]") + " x" << false;
    QTest::newRow("bad atom in a skipped value") << listAnswer(R"([{"id":1,"extra":tru}])") << false;
    QTest::newRow("trailing comma") << listAnswer(R"([{"id":1},])") << false;
    QTest::newRow("missing comma") << listAnswer(R"([{"id":1 "name":"A"}])") << false;
    QTest::newRow("number out of range") << listAnswer(R"([{"id":1,"price":1e400}])") << false;
    // An ordinary literal, not a raw one, so that \xff becomes the byte itself. That byte occurs
    // nowhere in valid UTF-8.
    QTest::newRow("invalid UTF-8") << listAnswer("[{\"id\":1,\"name\":\"\xff\"}]") << false;
    // Here \t is a real tab inside the text, which the JSON standard forbids unescaped. The usual
    // reading accepts it, so a walk that refused the answer outright would lose a list the client
    // can show.
    QTest::newRow("raw tab in text (Qt takes it)") << listAnswer("[{\"id\":1,\"name\":\"a\tb\"}]") << false;
    QTest::newRow("unknown escape (Qt takes it)") << listAnswer(R"([{"id":1,"name":"\x"}])") << false;
    QTest::newRow("byte order mark (Qt takes it)") << "\xEF\xBB\xBF" + listAnswer("[]") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("html") << QByteArray("<html>maintenance</html>") << false;
    QTest::newRow("a list, not an object") << QByteArray("[]") << false;
}

// Numbers written "0." with more than 19 significant digits, with and without an exponent,
// at the place `shape` marks with %1: a row each, for the reader's own table. The usual
// reading takes 0.1000000000000000000001 as 0.1.
void longFractions(const char *shape, bool wrap = true)
{
    // Nineteen digits are the most that are sure to fit an unsigned 64-bit integer, as 10^19 - 1
    // is below 2^64, about 1.8 * 10^19. Longer numbers need another way of reading that still
    // rounds alike: the first is 0.1, the third 100, and the last, all nines, rounds up to 1.
    for (const char *number : {"0.1000000000000000000001", "-0.1000000000000000000001", "0.1000000000000000000001e3",
                               "0.00012345678901234567890123E+2", "0.99999999999999999999999"}) {
        // arg() replaces each %1 in the shape, so one number lands in several fields at once.
        // `wrap` is false where the shape is already a whole answer, as for staff and financials,
        // whose lists do not stand alone under data.
        const QByteArray text = QString::fromLatin1(shape).arg(QLatin1String(number)).toLatin1();
        QTest::newRow(qPrintable(QStringLiteral("written ") + QLatin1String(number))) << (wrap ? listAnswer(text) : text) << false;
    }
}

// Lists and objects nested `depth` levels deep, one inside the other.
QByteArray nested(int depth, bool objects)
{
    // Built with two loops and no recursion, so 7,000 levels cost no stack here. A depth of 2
    // gives [[1]] for lists and {"a":{"a":1}} for objects.
    QByteArray text;
    // An object level takes six bytes, five for {"a": and one for the closing brace. List levels
    // take two and fit in the same room.
    text.reserve(depth * 6);
    for (int i = 0; i < depth; ++i)
        text += objects ? QByteArray(R"({"a":)") : QByteArray("[");
    text += "1";
    for (int i = 0; i < depth; ++i)
        text += objects ? '}' : ']';
    return text;
}

// The text form of a record's field, "-" when it is absent.
template <typename T>
QString shown(const std::optional<T> &value)
{
    // Fifteen digits print 5000000000000 in full, as the tables write it. The default of six would
    // give 5e+12.
    return value ? QString::number(*value, 'g', 15) : QStringLiteral("-");
}

} // namespace

// Qt Test finds the slots by name: x_data fills the table that x then runs through row by row, and
// the values streamed into a row must follow the addColumn calls in order and type.
// initTestCase_data, init and cleanupTestCase are names with a meaning of their own, so renaming
// one quietly takes it out of the run.
class TestListTextRead : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every test runs once with each copy of the walk this computer can run.
    void initTestCase_data()
    {
        // A global table: the other tests are repeated for each of its rows. The kernels come from
        // the computer the tests run on, so the number of runs differs between machines.
        QTest::addColumn<QString>("kernel");
        for (const QString &kernel : ListTextRead::walkKernels())
            QTest::newRow(qPrintable(kernel)) << kernel;
    }
    // Runs before each row of each test, so a test that switched kernels cannot affect the next
    // one. When a check fails here, Qt Test does not run the row.
    void init()
    {
        QFETCH_GLOBAL(QString, kernel);
        QVERIFY(ListTextRead::useWalkKernel(kernel));
        // Asks the walk which kernel is in use instead of relying on the return value alone. The
        // comma makes the match exact: without it, a kernel whose name merely begins with this one
        // would pass.
        QVERIFY(ListTextRead::kernels().startsWith(QStringLiteral("walk ") + kernel + QLatin1Char(',')));
    }
    // An empty name gives the choice back to the walk. The setting would otherwise outlast the
    // tests within this process.
    void cleanupTestCase() { ListTextRead::useWalkKernel(QString()); }

    // An unknown name is refused, an empty one accepted, and the kernel the walk picks by itself
    // must be the one that suits the computer.
    void onlyCompiledKernelsCanBeChosen()
    {
        const QStringList kernels = ListTextRead::walkKernels();
        QVERIFY(!kernels.isEmpty());
        QVERIFY(!ListTextRead::useWalkKernel(QStringLiteral("no such kernel")));
        // Has to come before kernels() is read below: init() has just chosen a kernel by name, and
        // the text would report that choice and not the walk's own.
        QVERIFY(ListTextRead::useWalkKernel(QString()));
        // Left to itself the walk takes the quickest copy where simdjson found the computer
        // has what that needs, the baseline's copy otherwise.
        const QString chosen = ListTextRead::kernels().section(QLatin1Char(','), 0, 0).mid(5);
        // kernels() begins with "walk " and the kernel's name up to a comma. section() takes the
        // part before that comma and mid(5) drops the five characters of "walk ".
        QVERIFY2(kernels.contains(chosen), qPrintable(chosen));
        // Takes all that follows "structure ", so the comparison below works as long as that name
        // is the last thing in the text.
        const QString structure = ListTextRead::kernels().section(QStringLiteral("structure "), 1);
        // Relies on the order of walkKernels(): the quickest copy first, the baseline's last.
        // everyKernelReadsTheSame takes its yardstick from the end of the same list. With a single
        // kernel both branches ask for the same one.
        if (structure == QLatin1String("haswell") || structure == QLatin1String("icelake"))
            QCOMPARE(chosen, kernels.first());
        else
            QCOMPARE(chosen, kernels.last());
    }

    // The same answers through every compiled copy of the walk: the same outcome and
    // records from each.
    void everyKernelReadsTheSame_data()
    {
        // The second column names the reader that the test picks for the text, because the result
        // type differs from list to list.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("list");
        const QJsonObject records = QJsonDocument::fromJson(fixture("records.json")).object();
        const QJsonObject people = QJsonDocument::fromJson(fixture("people.json")).object();
        const QJsonObject books = QJsonDocument::fromJson(fixture("stock_finance.json")).object();
        const QJsonObject catalog = QJsonDocument::fromJson(fixture("catalog.json")).object();
        QTest::newRow("catalogue") << listAnswer(compact(catalog.value("tests"))) << "tests";
        // The bare list, with no answer around it, since testArray reads a stored copy and not a
        // reply.
        QTest::newRow("catalogue copy") << compact(catalog.value("tests")) << "copy";
        // Puts escaped keys, surrogate pairs and numbers with more digits than a double keeps
        // before each kernel. "123456789012345678.125" has 21 digits, where about 17 tell a double
        // apart.
        QTest::newRow("catalogue with escapes and odd numbers")
            << listAnswer(R"([{"id":1,"na\u006de":"Vit\u0061min D \u20b9 \ud83d\ude00 \/ \\ ","price":" 250.50 ","min_range":1e20,
                              "max_range":-12345678901234567890,"sample_type_ids":["3"," 4 ",2.5,9007199254740993]},
                             {"id":2,"price":"123456789012345678.125","age_wise_ranges":[{"age_from":"2","min":0,"max":-1.5}]}])")
            << "tests";
        QTest::newRow("bookings") << listAnswer(compact(records.value("bookings"))) << "bookings";
        QTest::newRow("reports") << listAnswer(compact(records.value("reports"))) << "reports";
        QTest::newRow("invoices") << listAnswer(compact(records.value("invoices"))) << "invoices";
        QTest::newRow("doctors") << listAnswer(compact(people.value("doctors"))) << "doctors";
        QTest::newRow("financials")
            << QByteArray(R"({"success":true,"data":{"total_income":"2500.00","incomes":)") + compact(books.value("incomes"))
                   + R"(,"expenses":)" + compact(books.value("expenses")) + "}}"
            << "financials";
        QTest::newRow("staff")
            << QByteArray(R"({"success":true,"data":)") + compact(people.value("staff")) + R"(,"all_permissions":)"
                   + compact(people.value("permissions")) + "}"
            << "staff";
        QTest::newRow("broken text") << QByteArray(R"({"success":true,"data":[{"id":1,"name":"A"})") << "tests";
    }
    // Chooses the kernels itself, so the one set by init() does not matter here. The other tests
    // hold one kernel against the usual reading; this one holds the kernels against each other.
    void everyKernelReadsTheSame()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, list);
        // Generic, because the readers return results with different row types. A failed check
        // inside leaves just the lambda; nothing goes wrong by that, as each call to it is the
        // last thing the test does.
        const auto same = [&](auto read) {
            const QStringList kernels = ListTextRead::walkKernels();
            // The checks return early when they fail, so the choice is handed back by a guard and
            // not by a last line that might be skipped.
            const auto restore = qScopeGuard([] { ListTextRead::useWalkKernel(QString()); });
            // The last kernel is the baseline's copy, and its reading is the yardstick for the
            // rest.
            QVERIFY(ListTextRead::useWalkKernel(kernels.last()));
            const auto first = read(text);
            // Each answer but the broken one is the walk's own to read.
            QVERIFY(first.outcome == Outcome::Rows || QByteArray(QTest::currentDataTag()) == "broken text");
            // The loop meets the baseline's copy again, which also shows that a second reading of
            // the same text gives what the first gave.
            for (const QString &kernel : kernels) {
                QVERIFY(ListTextRead::useWalkKernel(kernel));
                const auto again = read(text);
                QCOMPARE(int(again.outcome), int(first.outcome));
                compareRows(again.rows, first.rows);
                // A result carries more than rows. Kernels that agree on the records could still
                // differ in listFrom, listSize or stats, so these are compared as well.
                QCOMPARE(again.listFrom, first.listFrom);
                QCOMPARE(again.listSize, first.listSize);
                QCOMPARE(again.stats, first.stats);
            }
        };
        // An unknown name falls through to the staff reader, so a new kind of list needs a branch
        // of its own here.
        if (list == QLatin1String("tests"))
            same(&ListTextRead::catalogueTests);
        else if (list == QLatin1String("copy"))
            same(&ListTextRead::testArray);
        else if (list == QLatin1String("bookings"))
            same(&ListTextRead::bookings);
        else if (list == QLatin1String("reports"))
            same(&ListTextRead::reports);
        else if (list == QLatin1String("invoices"))
            same(&ListTextRead::invoices);
        else if (list == QLatin1String("doctors"))
            same(&ListTextRead::doctors);
        else if (list == QLatin1String("financials"))
            same(&ListTextRead::financials);
        else
            same(&ListTextRead::staff);
    }

    // The staff list: accounts and the permissions the laboratory can grant, as
    // StaffDirectory::readBody reads the decoded body, or the answer left to it.
    void staffReadsAsBefore_data()
    {
        // In this table true demands the outcome Rows, not just any verdict. A text that the usual
        // reading refuses therefore has to be marked false.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("decided");

        const QJsonObject people = QJsonDocument::fromJson(fixture("people.json")).object();
        // Lists are pasted in as text, and the laboratory's permissions default to an empty list,
        // so a row names what it is about and no more.
        const auto answer = [](const QByteArray &staff, const QByteArray &permissions = "[]") {
            return R"({"success":true,"data":)" + staff + R"(,"all_permissions":)" + permissions + "}";
        };
        QTest::newRow("staff fixtures") << answer(compact(people.value("staff")), compact(people.value("permissions")))
                                        << true;
        // Line breaks and indentation stand between the tokens here, where the compact row before
        // has none.
        QTest::newRow("staff fixtures, indented")
            << "{\n  \"success\": true,\n  \"data\": " + QJsonDocument(people.value("staff").toArray()).toJson()
                   + ",\n  \"all_permissions\": " + QJsonDocument(people.value("permissions").toArray()).toJson() + "}\n"
            << true;
        QTest::newRow("missing fields take their defaults")
            << answer(R"([{},{"id":5},{"name":null,"role":null,"status":null,"phone":null,"email":null,"created_at":null}])")
            << true;
        // The phone 9845011223 is above 4294967295, so it fits no 32-bit integer on its way to
        // becoming text.
        QTest::newRow("numbers and flags in their text form")
            << answer(R"([{"id":"7","name":12,"email":true,"phone":9845011223,"role":1.5,"status":false,"pathology_id":" 3 ",
                          "created_at":20250106}])")
            << true;
        QTest::newRow("ids that are no whole number")
            << answer(R"([{"id":5.5},{"id":"x"},{"id":1e20},{"id":true},{"id":" 8 "},{"pathology_id":2.5},{"pathology_id":"2.0"},
                         {"pathology_id":-4},{"pathology_id":"x"},{"pathology_id":false}])")
            << true;
        // A key that is present wins even when it holds no list. Account 4 has the text "all"
        // under staff_permissions, so its permissions list does not count. Account 5 shows it more
        // sharply: its permissions hold a bare 1, which would turn the whole answer away if the
        // empty object under staffPermissions had not won first.
        QTest::newRow("permissions: the first key present and not null counts")
            << answer(R"([{"id":1,"staff_permissions":[{"id":1,"name":"A"}],"permissions":[{"id":2}]},
                         {"id":2,"staff_permissions":null,"staffPermissions":[{"id":3,"slug":"s"}]},
                         {"id":3,"permissions":[{"id":"4","name":"N","description":7}]},
                         {"id":4,"staff_permissions":"all","permissions":[{"id":5}]},
                         {"id":5,"staffPermissions":{},"permissions":[1]},{"id":6,"permissions":[]}])")
            << true;
        QTest::newRow("a slug falls back to the name")
            << answer(R"([{"id":1,"permissions":[{"id":1,"name":"Reports"},{"id":2,"name":"X","slug":null},
                                                {"id":3,"slug":"s","name":null},{"id":4},{"id":5,"slug":4.5}]}])",
                      R"([{"id":9,"name":"Y"},{},{"id":"10","name":true,"slug":false,"description":null}])")
            << true;
        QTest::newRow("lists that are no lists are none")
            << QByteArray(R"({"success":true,"data":{"id":1},"all_permissions":"all"})") << true;
        QTest::newRow("no lists at all") << QByteArray(R"({"success":true})") << true;
        // The first data list holds a bare 1, which would turn the answer away if it counted. The
        // permissions go the other way: the good list comes first and the null after it, so
        // nothing of the first may remain.
        QTest::newRow("a list given twice: the last counts")
            << QByteArray(R"({"success":true,"data":[1],"data":[{"id":2}],"all_permissions":[{"id":1}],"all_permissions":null,
                             "success":true})")
            << true;
        QTest::newRow("keys given twice inside an account: the last counts")
            << answer(R"([{"id":1,"id":"2","permissions":[1],"permissions":[{"id":3,"id":4}],"name":"A","name":null}])")
            << true;
        QTest::newRow("nesting in values nobody reads") << answer(R"([{"id":1,"extra":[[[[{"a":[{"b":{}}]}]]]]}])") << true;
        QTest::newRow("a granted permission that is no object turns the answer away")
            << answer(R"([{"id":1,"permissions":[{"id":1},"reports"]}])") << false;
        // The two lists stand side by side in the answer, so the shape is a whole answer and must
        // not be wrapped again.
        longFractions(R"({"success":true,"data":[{"id":1,"phone":%1,"pathology_id":%1}],"all_permissions":[]})", false);
        // One bad account costs the whole answer, unlike in the reports and invoices lists, where
        // such an element is left out.
        QTest::newRow("an account that is no object turns the answer away") << answer(R"([{"id":1},"x"])") << false;
        QTest::newRow("a permission of the laboratory that is no object") << answer("[]", R"([{"id":1},2])") << false;
        QTest::newRow("a name kept as JSON text") << answer(R"([{"id":1,"name":{"first":"A"}}])") << false;
        QTest::newRow("a permission kept as JSON text") << answer("[]", R"([{"id":1,"description":[1]}])") << false;
        QTest::newRow("said to have failed") << QByteArray(R"({"success":false,"data":[]})") << false;
        QTest::newRow("success as text") << QByteArray(R"({"success":"true","data":[]})") << false;
        brokenText();
    }
    // Compares three readings: readBody on the decoded body, the fast walk, and readStaff, which
    // the client calls. They have to agree on whether there is an answer before the contents are
    // compared.
    void staffReadsAsBefore()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, decided);
        const auto body = ApiService::decodeObject(text);
        // Strict on purpose: success has to be the JSON value true. The text "true" or a missing
        // key gives no usual answer, and the walk must then claim none either.
        const bool success = body && body->value(QLatin1String("success")) == QJsonValue(true);
        const std::optional<StaffDirectory::Answer> usual = success ? StaffDirectory::readBody(*body) : std::nullopt;

        const ListTextRead::Result<StaffDirectory::Answer> fast = ListTextRead::staff(text);
        if (decided)
            QCOMPARE(int(fast.outcome), int(Outcome::Rows));
        // Anything but Undecided is a claim to have read the answer, so it is allowed where the
        // usual reading has one too. For a refused answer the walk has to hand the text back.
        if (fast.outcome != Outcome::Undecided) {
            QVERIFY(usual);
            // A staff answer is one record holding both lists. It is wrapped in a list of one for
            // compareRows, which also pins fast.rows to a single entry.
            compareRows(fast.rows, QList<StaffDirectory::Answer>{*usual});
        }

        // The client's route has to succeed in the same cases as the usual one, whether the walk
        // settled the text or left it to QJsonDocument.
        const ApiAnswer<StaffDirectory::Answer> used = ApiService::readStaff(answered(text));
        QCOMPARE(used.ok(), usual.has_value());
        if (used.ok())
            compareRows(QList<StaffDirectory::Answer>{used.value()}, QList<StaffDirectory::Answer>{*usual});
    }

    // Column "decided": the fast walk must give the outcome itself; otherwise it may
    // leave the text to QJsonDocument. Either way the result is the usual one.
    void catalogueReadsAsBefore_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("decided");

        const QJsonObject catalog = QJsonDocument::fromJson(fixture("catalog.json")).object();
        QTest::newRow("catalogue fixture") << listAnswer(compact(catalog.value("tests"))) << true;
        QTest::newRow("catalogue fixture, indented")
            << "{\n  \"success\": true,\n  \"data\": " + QJsonDocument(catalog.value("tests").toArray()).toJson() + "\n}\n" << true;
        // The list stands one level deeper, among the paging fields, and success comes after it.
        // The walk cannot know whether the answer counts until it has passed the whole list.
        QTest::newRow("catalogue fixture, paged")
            << QByteArray(R"({"data":{"current_page":1,"data":)") + compact(catalog.value("tests")) + R"(,"total":9},"success":true})"
            << true;
        // Id 1 comes with two names, and "Thyroid Profile" comes under two ids. A reader that
        // remembered a category by id would give the second test the first one's.
        QTest::newRow("a category follows the name, not the id")
            << listAnswer(R"([{"id":1,"name":"Thyroid Profile"},{"id":1,"name":"CBC"},{"id":2,"name":"Thyroid Profile"},
                             {"id":3,"name":"thyroid profile"},{"id":4},{"id":5,"name":"Lipid Profile"},{"id":6,"name":"CBC"}])")
            << true;
        // The tests inside the booking fixtures are gathered into one list, so records written for
        // another answer go through the catalogue's rules as well.
        const QJsonArray bookings = QJsonDocument::fromJson(fixture("records.json")).object().value("bookings").toArray();
        QJsonArray bookingTests;
        for (const QJsonValue &b : bookings)
            for (const QJsonValue &t : b.toObject().value("tests").toArray())
                bookingTests.append(t);
        QTest::newRow("tests of the booking fixtures") << listAnswer(compact(bookingTests)) << true;

        // Marked true although the answer failed: here the flag asks for some verdict other than
        // Undecided, so the walk has to settle refusals itself. In the staff table it asks for
        // rows.
        QTest::newRow("success false") << QByteArray(R"({"success":false,"data":[{"id":1}]})") << true;
        QTest::newRow("success as text") << QByteArray(R"({"success":"true","data":[]})") << true;
        // The verdict on success can turn after the list has been read, so the walk may neither
        // drop the list nor report a failure at the first false.
        QTest::newRow("success twice, the last true") << QByteArray(R"({"success":false,"data":[{"id":1}],"success":true})") << true;
        QTest::newRow("data twice, the last counts") << QByteArray(R"({"success":true,"data":[{"id":"x"}],"data":[{"id":2}]})") << true;
        QTest::newRow("data null") << QByteArray(R"({"success":true,"data":null})") << true;
        QTest::newRow("paged with a null list") << QByteArray(R"({"success":true,"data":{"data":null,"total":0}})") << true;
        QTest::newRow("paged list of another kind") << QByteArray(R"({"success":true,"data":{"data":"none"}})") << true;
        // A good test stands before the junk. The list is refused as a whole, so the good one must
        // not come out as a row either.
        QTest::newRow("element not an object") << listAnswer(R"([{"id":50,"name":"Good"},"junk"])") << true;
        longFractions(R"([{"id":1,"price":%1,"min_range":%1}])");
        hostileTests();
        brokenText();
    }
    // Besides comparing the three readings, this follows the list text that readTestsAnswer hands
    // out, since a copy of it is read again later through readTestsCopy.
    void catalogueReadsAsBefore()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, decided);
        QList<TestModel> usualRows;
        const Outcome usual = usualCatalogue(text, usualRows);

        const ListTextRead::Result<TestModel> fast = ListTextRead::catalogueTests(text);
        if (decided)
            QVERIFY(fast.outcome != Outcome::Undecided);
        if (fast.outcome != Outcome::Undecided) {
            QCOMPARE(int(fast.outcome), int(usual));
            // Compared for refusals as well: usualRows is then still empty, so a walk that leaves
            // behind the rows it had read before the bad element fails here.
            compareRows(fast.rows, usualRows);
        }

        // What the client uses: the same, decided or not, and a list text that reads back
        // as the same list.
        QByteArray listText;
        const ListTextRead::Result<TestModel> used = ApiService::readTestsAnswer(answered(text), &listText);
        QCOMPARE(int(used.outcome), int(usual));
        compareRows(used.rows, usualRows);
        if (used.outcome == Outcome::Rows) {
            const auto items = ApiService::catalogListItems(answered(text));
            // Compares decoded values, not bytes, so the handed-out text may differ in spacing or
            // key order but not in content.
            QCOMPARE(QJsonDocument::fromJson(listText).array(), *items);
            QList<TestModel> again;
            QCOMPARE(int(ApiService::readTestsCopy(listText).outcome), int(Outcome::Rows));
            // The copy is wrapped into an answer again so that the usual reading can take it. The
            // rows read from the copy must match that reading, which ties readTestsCopy to the
            // same rules as a fresh answer.
            QCOMPARE(int(usualCatalogue(listAnswer(listText), again)), int(Outcome::Rows));
            compareRows(ApiService::readTestsCopy(listText).rows, again);
        }
    }

    // True asks for a verdict, as in the catalogue's table. The shared hostileTests objects are
    // read as bookings here, where their fields may mean something else or nothing.
    void bookingsReadAsBefore_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("decided");

        const QJsonObject records = QJsonDocument::fromJson(fixture("records.json")).object();
        QTest::newRow("booking fixtures") << listAnswer(compact(records.value("bookings"))) << true;
        QTest::newRow("booking fixtures, indented")
            << "{\"success\": true, \"data\": " + QJsonDocument(records.value("bookings").toArray()).toJson() + "}" << true;

        QTest::newRow("amounts unreadable or absent")
            << listAnswer(R"([{"id":1,"total_amount":"1,250","net_amount":"1,250"},{"id":2},{"id":3,"total_amount":1e300,"due_amount":"-1e300"},
                             {"id":4,"total_amount":" 700 ","net_amount":0,"paid_amount":"200"},{"id":5,"payment_status":"pa\u0069d"},
                             {"id":6,"net_amount":900,"invoice":{"paid_amount":"300","due_amount":null,"id":"77"}},
                             {"id":7,"total_amount":true,"paid_amount":[1],"due_amount":{"x":1}}])")
            << true;
        // Amounts that contradict each other or cannot be: 520 paid of 500, "1,200.00" with a
        // comma, negative sums. Four amounts of 1e308 are each a valid double, yet two of them
        // added together are past the largest one, about 1.8e308.
        QTest::newRow("amounts that cannot be right")
            << listAnswer(R"([{"id":1,"total_amount":"1,200.00","net_amount":"1,200.00","paid_amount":"1,200.00","payment_status":"paid"},
                             {"id":2,"total_amount":1e308,"net_amount":1e308,"paid_amount":1e308,"due_amount":1e308,"payment_status":"paid"},
                             {"id":3,"total_amount":-5,"net_amount":"-5","paid_amount":-5,"due_amount":-5},
                             {"id":4,"total_amount":500,"paid_amount":200,"due_amount":"-5"},{"id":5,"total_amount":500,"paid_amount":520},
                             {"id":6,"total_amount":500,"paid_amount":null},{"id":7,"total_amount":500,"invoice":{"paid_amount":null}},
                             {"id":8,"total_amount":500,"invoice":{"id":3}},{"id":9,"total_amount":500,"paid_amount":"n/a","payment_status":"paid"},
                             {"id":10,"net_amount":1000,"paid_amount":600,"invoice":{"id":9}},{"id":11,"net_amount":1000,"due_amount":-200},
                             {"id":12,"net_amount":1000,"invoice":{"id":9,"due_amount":-200}}])")
            << true;
        // A patient may be a text, an object, null or absent, with patient_name, age and address
        // beside it. The bookings pair these up so that a reader preferring the wrong source gives
        // a different person.
        QTest::newRow("patients and people")
            << listAnswer(R"([{"patient":"Ravi","patient_name":"Ravi K","patient_age":" 41 ","gender":"M"},
                             {"patient":{"name":5},"id":2},
                             {"patient":{"id":9,"name":"Asha","age":"41","gender":null,"blood_group":"O+","permissions":["a",5,true]},"doctor":"Dr. X","doctor_name":"Dr. Y"},
                             {"patient":{"id":"9"}},{"patient":{"permissions":"all"}},{"patient":{"age":41.5,"address":"12 Road"},"address":"other"},
                             {"patient":null,"patient_phone":9876543210,"doctor":{"name":null},"doctor_name":"Dr. Z","age":1e300}])")
            << true;
        // The dates sit on the edges of the format: 30 February, hour 24, a point with no digits
        // after it, nine digits of a second, a small z, spaces around the text, no zone. A reader
        // with its own quick date parsing must agree with the usual one on both what it takes and
        // what it turns down.
        QTest::newRow("links and dates")
            << listAnswer(R"([{"report_id":"R-9","invoice":{"id":null}},{"report":{"id":90},"invoice_id":33,"created_at":"2026-03-14T09:30:00.5Z"},
                             {"created_at":"2026-03-14 09:30:00"},{"created_at":"2026-02-30T10:00:00Z"},{"created_at":" 2026-03-14T09:30:00Z "},
                             {"created_at":"2026-03-14T09:30:00"},{"created_at":"20240305T1430+05:30"},{"created_at":20240305},
                             {"created_at":"2026-03-14T24:00:00Z"},{"created_at":"2026-03-14T09:30:00.Z"},{"created_at":"yesterday"},
                             {"created_at":"2026-03-14T09:30:00.123456789z"}])")
            << true;
        QTest::newRow("samples and tests")
            << listAnswer(R"([{"samples":[{"barcode":"S-1","sample_type":{"name":"Serum"}},{"barcode":2002,"sampleType":"Urine"},
                                          {"sample_type":{"name":3}},{"barcode":"B-7"},12,{"sample_type":7,"sampleType":{"name":"Blood"}}],
                              "tests":["CBC",{"id":"x"},{"id":3,"name":"TSH"},null]},
                             {"id":2,"samples":{"barcode":"S"}},{"id":3,"tests":"CBC"},{"id":4,"tests":null,"samples":null}])")
            << true;
        // A reader that recognises a repeated tests list has to compare all of it. Booking 3
        // begins like booking 1 and goes on, booking 4 differs in one digit of min_range, booking
        // 6 has the same list with spaces around it, and booking 7 gives tests twice, the first
        // being the start of the second.
        QTest::newRow("the same tests again, and lists that begin alike")
            << listAnswer(R"([{"id":1,"tests":[{"id":3,"name":"TSH"},{"id":"x"},{"id":4,"name":"CBC","min_range":5}]},
                             {"id":2,"tests":[{"id":3,"name":"TSH"},{"id":"x"},{"id":4,"name":"CBC","min_range":5}]},
                             {"id":3,"tests":[{"id":3,"name":"TSH"},{"id":"x"},{"id":4,"name":"CBC","min_range":5},{"id":5}]},
                             {"id":4,"tests":[{"id":3,"name":"TSH"},{"id":"x"},{"id":4,"name":"CBC","min_range":6}]},
                             {"id":5,"tests":[{"id":3,"name":"TSH"},{"id":"x"},{"id":4,"name":"CBC","min_range":5}]},
                             {"id":6,"tests" : [{"id":3,"name":"TSH"},{"id":"x"},{"id":4,"name":"CBC","min_range":5}] },
                             {"id":7,"tests":[{"id":3,"name":"TSH"},{"id":"x"}],"tests":[{"id":3,"name":"TSH"},{"id":"x"},{"id":4}]},
                             {"id":8,"tests":[{"id":3,"name":"TSH"},{"id":"x"}]},{"id":9,"tests":[{"id":3,"name":"TSH"},{"id":"x"}]}])")
            << true;
        // The middle list differs by a unit that is an object, and stands between two equal ones.
        // The third booking has to read like the first, whatever the second left behind.
        QTest::newRow("the same tests, once unreadable as text")
            << listAnswer(R"([{"id":1,"tests":[{"id":3,"name":"TSH"}]},{"id":2,"tests":[{"id":3,"name":"TSH","unit":{"u":1}}]},
                             {"id":3,"tests":[{"id":3,"name":"TSH"}]}])")
            << true;
        QTest::newRow("booking keys twice: the last counts")
            << listAnswer(R"([{"id":1,"id":2,"invoice":{"due_amount":5},"invoice":{"paid_amount":8},"tests":"x","tests":[]}])") << true;
        QTest::newRow("escapes in booking keys and text")
            << listAnswer(R"([{"booking_no":"BK-\u0031","patient":{"n\u0061me":"J\u00fcrgen \ud83d\ude00"}}])") << true;
        // An object under data without the expected list may be left to the usual reading. Data
        // that is missing or null is the walk's own to settle, as the two rows after the next ask.
        QTest::newRow("no list under data") << QByteArray(R"({"success":true,"data":{"rows":[]}})") << false;
        QTest::newRow("a list wrapped once more") << QByteArray(R"({"success":true,"data":{"items":[{"id":5}]}})") << false;
        QTest::newRow("no data") << QByteArray(R"({"success":true})") << true;
        QTest::newRow("data null") << QByteArray(R"({"data":null})") << true;
        QTest::newRow("a patient's laboratory kept as JSON")
            << listAnswer(R"([{"patient":{"name":"A","pathology":{"name":"Lab"}}}])") << false;
        QTest::newRow("a status kept as JSON text") << listAnswer(R"([{"payment_status":{"s":1}}])") << false;
        // The number also stands in a test inside the booking, so the nested records are covered
        // along with the booking's own amounts.
        longFractions(R"([{"id":1,"total_amount":%1,"paid_amount":%1,"tests":[{"id":3,"price":%1}]}])");
        hostileTests();
        brokenText();
    }
    void bookingsReadAsBefore()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, decided);
        QList<BookingModel> usualRows;
        const Outcome usual = usualBookings(text, usualRows);

        const ListTextRead::Result<BookingModel> fast = ListTextRead::bookings(text);
        if (decided)
            QVERIFY(fast.outcome != Outcome::Undecided);
        if (fast.outcome != Outcome::Undecided) {
            QCOMPARE(int(fast.outcome), int(usual));
            compareRows(fast.rows, usualRows);
        }

        // The client gets a list exactly when the usual outcome is Rows. An empty list still
        // counts as one, so the test asks has_value() and does not look at the size.
        const auto used = ApiService::readBookingsAnswer(answered(text));
        QCOMPARE(used.has_value(), usual == Outcome::Rows);
        if (used)
            compareRows(*used, usualRows);
    }
    // An answer read before, in the same place, leaves nothing that the next one reads as
    // its own: tests whose text stands where the earlier answer had other tests.
    void nextAnswerReadsItsOwnTests_data()
    {
        // Two answers are read one after the other, and the second is the one that is judged. The
        // rows vary what a leftover from the first could be mistaken for.
        QTest::addColumn<QByteArray>("earlier");
        QTest::addColumn<QByteArray>("text");

        // Both bookings in an answer carry the same tests text, so a reader that reuses a repeated
        // list has something to reuse within the answer as well as across the two.
        const auto bookings = [](const char *name, const char *price) {
            const QByteArray tests = "[{\"id\":3,\"name\":\"" + QByteArray(name) + "\",\"price\":" + price + "}]";
            return listAnswer("[{\"id\":1,\"tests\":" + tests + "},{\"id\":2,\"tests\":" + tests + "}]");
        };
        QTest::newRow("other names") << bookings("TSH", "250") << bookings("FT4", "250");
        QTest::newRow("another price") << bookings("TSH", "250") << bookings("TSH", "300");
        // Pushes the price well past the start of the list. A comparison that stopped after the
        // first bytes would take 300 for the 250 of the earlier answer.
        const char *longName = "Thyroid Stimulating Hormone, Ultrasensitive (third generation assay)";
        QTest::newRow("another price, far into the text") << bookings(longName, "250") << bookings(longName, "300");
        QTest::newRow("the same text") << bookings("TSH", "250") << bookings("TSH", "250");
        QTest::newRow("a longer earlier answer") << bookings("Thyroid Profile", "250") << bookings("TSH", "250");
    }
    void nextAnswerReadsItsOwnTests()
    {
        QFETCH(QByteArray, earlier);
        QFETCH(QByteArray, text);
        // Read for what it may leave behind; its rows are dropped. It has to succeed, or the
        // second reading would follow nothing and prove nothing.
        QCOMPARE(int(ListTextRead::bookings(earlier).outcome), int(Outcome::Rows));
        QList<BookingModel> usualRows;
        QCOMPARE(int(usualBookings(text, usualRows)), int(Outcome::Rows));
        const ListTextRead::Result<BookingModel> fast = ListTextRead::bookings(text);
        QCOMPARE(int(fast.outcome), int(Outcome::Rows));
        compareRows(fast.rows, usualRows);
    }

    // The reports and invoices lists: the one walk gives the rows and counts the usual
    // reading gives (the answer decoded, each row through fromJson), or leaves the answer
    // to it.
    void reportsReadAsBefore_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("decided");

        const QJsonObject records = QJsonDocument::fromJson(fixture("records.json")).object();
        QTest::newRow("report fixtures") << listAnswer(compact(records.value("reports"))) << true;
        // The counts come before the list and in odd forms: a text, a fraction, a negative number
        // and a list. They are compared through readReportListReply, as the walk's own check looks
        // at the rows.
        QTest::newRow("report fixtures with counts")
            << QByteArray(R"({"success":true,"stats":{"pending":"4","approved":2.7,"in_process":-1,"x":[1]},"data":)")
                   + compact(records.value("reports")) + "}"
            << true;
        // A report that cannot be read is dropped alone and the rest of the answer stays, so the
        // outcome is still Rows. The last report, with null and wrong kinds in other fields, shows
        // where a wrong kind is judged less strictly.
        QTest::newRow("keys of the wrong kind turn the report away")
            << listAnswer(R"([{"id":"5"},{"id":5,"booking_id":2.5},{"id":6,"status":3},{"id":7,"approved_at":false},
                             {"id":8,"status":null,"approved_at":null,"technician_name":42,"technician_signature":true}])")
            << true;
        QTest::newRow("the booking inside")
            << listAnswer(R"([{"id":1,"booking":"BK-1"},{"id":2,"booking":null},{"id":3,"booking":{"id":4,"samples":"x"}},
                             {"id":4,"booking":{"id":9,"created_at":"2026-03-14T09:30:00Z","patient":{"name":"Asha"},
                                                "tests":[{"id":3,"name":"TSH"}]}},
                             {"id":5,"booking":{"created_at":20260314}},{"id":6,"booking":{"created_at":"14/03/2026"}},
                             {"id":7,"booking":{"patient":{"id":"9"}}},{"id":8,"booking":{"id":1},"booking":null}])")
            << true;
        QTest::newRow("the booking's amounts that cannot be right")
            << listAnswer(R"([{"id":1,"booking":{"total_amount":"1,200.00","paid_amount":"1,200.00","payment_status":"paid"}},
                             {"id":2,"booking":{"total_amount":1e308,"payment_status":"paid"}},
                             {"id":3,"booking":{"total_amount":-5,"paid_amount":null,"due_amount":-5}}])")
            << true;
        QTest::newRow("report dates as the booking writes them")
            << listAnswer(R"([{"id":1,"booking":{"created_at":"2026-03-14T09:30:00Z"}},{"id":2,"booking":{"created_at":"2026-03-14T18:05:00Z"}},
                             {"id":3,"booking":{"created_at":"\u00c4\u00df 14.03.2026T09:30T10"}},{"id":4,"booking":{"created_at":"T09:30"}},
                             {"id":5,"booking":{"created_at":""}},{"id":6,"booking":{"created_at":"2026-03-14t09:30"}},
                             {"id":7,"booking":{"created_at":"\u0054oday"}},{"id":8,"booking":{"created_at":null}},
                             {"id":9,"booking":{"created_at":true}},{"id":10,"booking":{"created_at":"2026-03-14"}}])")
            << true;
        QTest::newRow("bookings of the same tests")
            << listAnswer(R"([{"id":1,"booking":{"id":1,"tests":[{"id":3,"name":"TSH","price":"250"},{"id":4,"name":"Lipid Profile"}]}},
                             {"id":2,"booking":{"id":2,"tests":[{"id":3,"name":"TSH","price":"250"},{"id":4,"name":"Lipid Profile"}]}},
                             {"id":3,"booking":{"id":3,"tests":[{"id":3,"name":"TSH","price":"250"}]}},
                             {"id":4,"booking":{"id":4,"tests":[{"id":3,"name":"TSH","price":"250"},{"id":4,"name":"Lipid Profile"}]}}])")
            << true;
        // Five elements, one of them an object: the others are skipped without a verdict on the
        // list. The catalogue and doctors lists are refused in the same case.
        QTest::newRow("elements of other kinds are left out") << listAnswer(R"([1,"x",null,[],{"id":5}])") << true;
        QTest::newRow("stats null") << QByteArray(R"({"success":true,"stats":null,"data":[{"id":1}]})") << true;
        QTest::newRow("no stats") << QByteArray(R"({"success":true,"data":[{"id":1}]})") << true;
        QTest::newRow("said to have failed, list and all") << QByteArray(R"({"success":false,"data":[{"id":1}]})") << false;
        QTest::newRow("a list wrapped once more")
            << QByteArray(R"({"success":true,"data":{"reports":[{"id":5}]}})") << false;
        QTest::newRow("no data: the answer itself") << QByteArray(R"({"success":true,"reports":[{"id":5}]})") << false;
        QTest::newRow("a booking's patient laboratory kept as JSON")
            << listAnswer(R"([{"id":1,"booking":{"patient":{"name":"A","pathology":{"name":"Lab"}}}}])") << false;
        QTest::newRow("a technician kept as JSON text") << listAnswer(R"([{"id":1,"technician_name":{"n":1}}])") << false;
        longFractions(R"([{"id":1,"booking":{"id":2,"total_amount":%1,"paid_amount":%1}}])");
        brokenText();
    }
    // The walk is held against readReportList. The client's call is held against it too, except
    // for an answer that says it failed, which is judged first.
    void reportsReadAsBefore()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, decided);
        const ApiAnswer<ReportListPage> usual = ApiService::readReportList(ApiService::wrappedResult(answered(text), {200}, true));

        const ListTextRead::Result<ReportModel> fast = ListTextRead::reports(text);
        if (decided)
            QCOMPARE(int(fast.outcome), int(Outcome::Rows));
        if (fast.outcome != Outcome::Undecided) {
            QVERIFY(usual.ok());
            compareRows(fast.rows, usual.value().reports);
        }

        const ApiAnswer<ReportListPage> used = ApiService::readReportListReply(answered(text));
        // An answer that says it failed is the server's refusal, whatever list comes with it.
        if (QJsonDocument::fromJson(text).object().value(QLatin1String("success")) == QJsonValue(false)) {
            // Returns before the comparison below, because readReportListReply has to refuse such
            // an answer even if the usual reading finds reports in it.
            QVERIFY(!used.ok());
            return;
        }
        QCOMPARE(used.ok(), usual.ok());
        if (used.ok()) {
            compareRows(used.value().reports, usual.value().reports);
            // The counts are checked here, for the client's route, and not on the walk's result
            // above.
            QCOMPARE(used.value().stats, usual.value().stats);
        }
    }

    void invoicesReadAsBefore_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("decided");

        const QJsonObject records = QJsonDocument::fromJson(fixture("records.json")).object();
        QTest::newRow("invoice fixtures") << listAnswer(compact(records.value("invoices"))) << true;
        QTest::newRow("invoice fixtures with totals")
            << QByteArray(R"({"success":true,"stats":{"total_collected":"12500","total_discount":900,"total_due":"x"},"data":)")
                   + compact(records.value("invoices")) + "}"
            << true;
        // The booking's patient goes before the invoice's own. Invoice 1 has both, Asha and
        // "Other"; invoice 2 has a bare text in the booking, and invoices 3 and 4 have no patient
        // object there.
        QTest::newRow("the patient: the booking's, else the invoice's")
            << listAnswer(R"([{"id":1,"booking":{"patient":{"name":"Asha","phone":98,"age":"41","gender":"F","city":"Pune"}},
                               "patient":{"name":"Other"}},
                             {"id":2,"booking":{"patient":"Ravi"},"patient":{"name":"Ravi K","age":41.5,"city":null}},
                             {"id":3,"patient":{"age":" 7 ","gender":true}},{"id":4,"booking":"BK-4","patient":"x"}])")
            << true;
        // The invoice's own figure goes before the booking's. Invoice 1 has none of its own, while
        // invoice 2 holds a null discount beside the booking's 10, so the row also fixes what an
        // explicit null does.
        QTest::newRow("numbers: own, else the booking's")
            << listAnswer(R"([{"id":1,"booking":{"id":"77","booking_no":"BK-77","discount":"50","tax":5,"net_amount":"1,000"}},
                             {"id":2,"discount":null,"tax":"1e2","total_amount":900,"booking":{"discount":10,"net_amount":5}},
                             {"id":3,"total_amount":"abc","paid_amount":"1,000.00","due_amount":null},
                             {"id":4,"total_amount":500,"paid_amount":null,"status":"PAID"},{"id":5,"total_amount":500,"paid_amount":600},
                             {"id":"x","booking_id":12},{"booking_id":"12.5"},{"id":6,"status":7}])")
            << true;
        QTest::newRow("amounts that cannot be right")
            << listAnswer(R"([{"id":1,"total_amount":500,"paid_amount":null},{"id":2,"total_amount":500},
                             {"id":3,"total_amount":500,"paid_amount":null,"due_amount":200},
                             {"id":4,"total_amount":-5,"paid_amount":"-5","due_amount":-5,"status":"paid"},
                             {"id":5,"total_amount":1e308,"paid_amount":1e308,"due_amount":"1e308","status":"paid"},
                             {"id":6,"total_amount":100,"paid_amount":40,"due_amount":-5},
                             {"id":7,"total_amount":300,"paid_amount":320,"due_amount":-20,"status":"paid"},
                             {"id":8,"discount":-50,"tax":"-1","booking":{"net_amount":-9},"payments":[{"amount":-20},{"amount":null}]}])")
            << true;
        QTest::newRow("an id written into a number as JSON text")
            << listAnswer(R"([{"id":[1],"invoice_no":"INV-9"}])") << false;
        QTest::newRow("letterhead and doctor")
            << listAnswer(R"([{"id":1,"lab_branding":{"name":"Lab","address":"Road","phone":5,"email":null,"logo":"l.png",
                                                     "header_text":"H","footer_text":"","report_header_image":"h.png",
                                                     "report_footer_image":"f.png","signature_stamp":"s.png","extra":{"x":[1]}},
                               "booking":{"doctor":{"name":"Dr. X"}}},
                             {"id":2,"lab_branding":"Lab","booking":{"doctor":"Dr. Y"}},{"id":3,"booking":{"doctor":{"name":null}}}])")
            << true;
        // Invoices 2 and 3 carry tests of their own, at 100, next to a booking with other tests or
        // null, and invoice 7 has a text against an empty list. Taking the tests from the wrong
        // place changes the rows.
        QTest::newRow("tests and payments")
            << listAnswer(R"([{"id":1,"tests":[{"id":3,"name":"TSH","price":"250"},"CBC",{"id":"x"}],
                               "payments":[{"amount":"100","payment_mode":"UPI","created_at":"2026-03-14T09:30:00Z"},3,{}]},
                             {"id":2,"tests":[{"id":3,"price":100}],"booking":{"tests":[{"id":4,"price":300}]}},
                             {"id":3,"tests":[{"id":3,"price":100}],"booking":{"tests":null}},
                             {"id":4,"tests":"CBC"},{"id":5,"booking":{"tests":{"id":1}}},{"id":6,"payments":{"amount":1}},
                             {"id":7,"tests":"CBC","booking":{"tests":[]}},{"id":8,"payments":null,"tests":null}])")
            << true;
        QTest::newRow("keys twice: the last counts")
            << listAnswer(R"([{"id":1,"id":2,"booking":{"patient":{"name":"A"}},"booking":{"id":5},"lab_branding":{"name":"L"},"lab_branding":{}}])")
            << true;
        QTest::newRow("elements of other kinds are left out") << listAnswer(R"([1,"x",null,[],{"id":5}])") << true;
        QTest::newRow("stats of another kind") << QByteArray(R"({"success":true,"stats":[1],"data":[{"id":1,"total_amount":5}]})") << true;
        QTest::newRow("said to have failed") << QByteArray(R"({"success":false,"message":"No","data":[]})") << false;
        QTest::newRow("a list wrapped once more") << QByteArray(R"({"success":true,"data":{"items":[{"id":5}]}})") << false;
        QTest::newRow("no data: the answer itself") << QByteArray(R"({"invoices":[{"id":5}]})") << false;
        QTest::newRow("a patient's name kept as JSON text") << listAnswer(R"([{"id":1,"patient":{"name":{"f":"A"}}}])") << false;
        longFractions(R"([{"id":1,"total_amount":%1,"paid_amount":%1,"payments":[{"amount":%1}]}])");
        brokenText();
    }
    // The same three-way comparison, with InvoiceList::fromBody as the yardstick. The client's
    // result has to match it in the totals as well as the invoices.
    void invoicesReadAsBefore()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, decided);
        const auto body = ApiService::decodeObject(text);
        // Refuses an answer whose success is false and takes one without the key, since a missing
        // value does not equal false. The staff test is stricter and wants true.
        const std::optional<InvoiceList> usual = body && body->value("success") != QJsonValue(false)
                                                     ? InvoiceList::fromBody(*body)
                                                     : std::nullopt;

        const ListTextRead::Result<InvoiceModel> fast = ListTextRead::invoices(text);
        if (decided)
            QCOMPARE(int(fast.outcome), int(Outcome::Rows));
        if (fast.outcome != Outcome::Undecided) {
            QVERIFY(usual);
            compareRows(fast.rows, usual->invoices);
        }

        const ApiAnswer<InvoiceList> used = ApiService::readInvoiceList(answered(text));
        QCOMPARE(used.ok(), usual.has_value());
        if (used.ok()) {
            // `usual` may be read here without a check of its own: the line before has made sure
            // that it holds a value whenever the client's call succeeded.
            compareRows(used.value().invoices, usual->invoices);
            QVERIFY(used.value().totals == usual->totals);
        }
    }

    // The doctors list, by the catalogue's rule: the one walk gives the outcome and rows
    // that decoding the answer and reading each element with fromListingJson gives.
    void doctorsReadAsBefore_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("decided");

        const QJsonObject people = QJsonDocument::fromJson(fixture("people.json")).object();
        const QByteArray doctors = compact(people.value("doctors"));
        QTest::newRow("doctor fixtures") << listAnswer(doctors) << true;
        QTest::newRow("doctor fixtures, paged") << listAnswer(R"({"current_page":1,"data":)" + doctors + "}") << true;
        // Such an id does not spoil the list, unlike a test's id given as text. The elements stand
        // together in one list for that reason: all eight have to come out as rows.
        QTest::newRow("ids that are no whole number read as absent")
            << listAnswer(R"([{"id":"7"},{"id":5.5},{"id":1e20},{"id":true},{"id":{"a":1}},{"id":null},{"id":"x"},{"id":-3}])")
            << true;
        QTest::newRow("stand-in name and specialization left blank")
            << listAnswer(R"([{"id":1},{"id":2,"name":null,"specialization":null},{"id":3,"name":"Dr. A","specialization":"B"}])")
            << true;
        // The text "20" under unpaid_commission is no number, so the 30 of the longer key is
        // taken; paid_commission is null and gives way to 12.5 in the same manner.
        QTest::newRow("figures: numbers only, the first key that holds one")
            << listAnswer(R"([{"id":1,"commission_value":"15","unpaid_commission":"20","commissions_unpaid_sum_commission_amount":30,
                              "paid_commission":null,"commissions_paid_sum_commission_amount":12.5,"rating":"4","consultation_fee":0},
                             {"id":2,"rating":3.5,"commission_value":-2,"unpaid_commission":1e300}])")
            << true;
        // 3000000000 is above 2147483647, the largest signed 32-bit integer, and so tests how a
        // count is brought into its field.
        QTest::newRow("counts and years")
            << listAnswer(R"([{"id":1,"bookings_count":null,"commissions_count":4},{"id":2,"bookings_count":-1},
                             {"id":3,"bookings_count":3000000000,"experience_years":null},{"id":4,"experience_years":12}])")
            << true;
        QTest::newRow("image: the avatar before the plain image")
            << listAnswer(R"([{"id":1,"avatar_url":"/a.png","image":"/b.png"},{"id":2,"avatar_url":null,"image":"/b.png"}])") << true;
        QTest::newRow("a name of another kind spoils the list") << listAnswer(R"([{"id":1},{"id":2,"name":12}])") << true;
        QTest::newRow("a count as text spoils the list") << listAnswer(R"([{"id":1,"bookings_count":"3"}])") << true;
        QTest::newRow("an element that is no object spoils the list") << listAnswer(R"([{"id":1},"Dr. B"])") << true;
        // Ten times 2^53 + 1, written as text. It is a whole number, so it is not read as absent
        // like "x", but it lies beyond what a double holds exactly and costs the whole list.
        QTest::newRow("an id past the exact range spoils the list") << listAnswer(R"([{"id":"90071992547409930"}])") << true;
        QTest::newRow("said to have failed") << QByteArray(R"({"success":false,"data":[{"id":1}]})") << true;
        QTest::newRow("no data") << QByteArray(R"({"success":true})") << true;
        QTest::newRow("a phone kept as JSON text fails as usual") << listAnswer(R"([{"id":1,"phone":{"n":1}}])") << true;
        QTest::newRow("a number too small for a double") << listAnswer(R"([{"id":1,"rating":1e-400}])") << false;
        longFractions(R"([{"id":1,"rating":%1,"consultation_fee":%1,"unpaid_commission":%1}])");
        brokenText();
    }
    // Follows the catalogue's test, with both kinds of failure kept apart for the walk. The
    // client's call reports a failure through its error text instead of an outcome.
    void doctorsReadAsBefore()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, decided);
        QList<DoctorModel> usualRows;
        const Outcome usualOutcome = usualDoctors(text, usualRows);

        const ListTextRead::Result<DoctorModel> fast = ListTextRead::doctors(text);
        if (decided)
            QVERIFY(fast.outcome != Outcome::Undecided);
        if (fast.outcome != Outcome::Undecided) {
            QCOMPARE(int(fast.outcome), int(usualOutcome));
            compareRows(fast.rows, usualRows);
        }

        const ApiAnswer<QList<DoctorModel>> used = ApiService::readDoctorListing(answered(text));
        QCOMPARE(used.ok(), usualOutcome == Outcome::Rows);
        // The text shown is checked for an unreadable element alone. The other failure, no list at
        // all, covers several causes, and no single text is demanded for it.
        if (used.ok())
            compareRows(used.value(), usualRows);
        else if (usualOutcome == Outcome::UnreadableElement)
            QCOMPARE(used.error(), ApiService::unreadableAnswerText(QStringLiteral("doctors")));
    }

    // The financials answer: totals and both ledgers as FinancialsModel::fromBody reads
    // the decoded body, or the answer left to it.
    void financialsReadAsBefore_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("decided");

        const QJsonObject books = QJsonDocument::fromJson(fixture("stock_finance.json")).object();
        const auto answer = [](const QByteArray &data) { return R"({"success":true,"data":)" + data + "}"; };
        // The totals mix numbers with numbers written as text, next to both ledgers from the
        // fixtures. They are consistent: 2500.00 - 36600 is -34100.00.
        QTest::newRow("ledger fixtures")
            << answer(R"({"total_income":"2500.00","total_test_income":2500,"total_custom_income":0,"total_expense":"36600",
                          "net_profit":"-34100.00","incomes":)" + compact(books.value("incomes")) + R"(,"expenses":)"
                      + compact(books.value("expenses")) + "}")
            << true;
        QTest::newRow("totals that cannot be read are not known")
            << answer(R"({"total_income":" 12.50 ","total_test_income":"1,250","total_custom_income":null,"total_expense":true,
                          "net_profit":"inf"})")
            << true;
        QTest::newRow("rows as the lenient rules read them")
            << answer(R"({"incomes":[{"id":"7","type":3,"category":null,"amount":" 99.5 ","date":"2025-03-10","description":false},
                                     {"id":7.5,"amount":"x","date":"2025-03-10T08:00:00Z"},{"id":" 8 ","date":"10/03/2025"},
                                     {"id":true,"date":20250310},{"id":1e20,"date":"2025-02-30"},{}],
                          "expenses":[{"id":2,"category":"Rent","amount":25000,"date":"2025-03-01 10:15:00","payment_mode":null},
                                      {"payment_mode":"upi","description":12}]})")
            << true;
        // Equal dates return after others, so a reader that remembers a date has to match it
        // exactly. Incomes 4 and 5 differ by the closing Z alone, which separates UTC from local
        // time, and expense 1 repeats income 5 in the other ledger. The expenses add dates that do
        // not exist, month 13 and hour 25, and a T with no time after it.
        QTest::newRow("dates, repeated as a ledger repeats them")
            << answer(R"({"incomes":[{"id":1,"date":"2025-03-10"},{"id":2,"date":"2025-03-10T00:00:00"},{"id":3,"date":"2025-03-10"},
                                     {"id":4,"date":"2025-03-10T08:00:00Z"},{"id":5,"date":"2025-03-10T08:00:00"},
                                     {"id":6,"date":"2025-03-10 08:00:00.250"},{"id":7,"date":"2025-03-10T08:00:00+05:30"},
                                     {"id":8,"date":"2025-03-10T08:00:00-04:00"},{"id":9,"date":"2025-03-11"},{"id":10,"date":"2025-03-10"}],
                          "expenses":[{"id":1,"date":"2025-03-10T08:00:00"},{"id":2,"date":"2025-03-10T08:00:00z"},
                                      {"id":3,"date":"2025-13-10"},{"id":4,"date":"2025-03-10T25:00:00"},{"id":5,"date":"10 March 2025"},
                                      {"id":6,"date":"2025-03-10T"},{"id":7,"date":""},{"id":8,"date":"2025-03-10"}]})")
            << true;
        // Three elements of the incomes and one of the expenses are no objects. They are not
        // dropped silently as in the reports list; the record keeps count of them.
        QTest::newRow("elements that are no rows are counted")
            << answer(R"({"incomes":[1,{"id":1},null,"x"],"expenses":[[],{"id":2}]})") << true;
        QTest::newRow("ledgers that are no lists are empty") << answer(R"({"incomes":{"id":1},"expenses":"none"})") << true;
        // The 1 and 2 of the first ledger are no rows and would be counted. The second ledger has
        // to start again from nothing, count included.
        QTest::newRow("a ledger given twice: the last counts")
            << answer(R"({"incomes":[1,2,{"id":1}],"incomes":[{"id":2}]})") << true;
        QTest::newRow("a description kept as JSON text") << answer(R"({"expenses":[{"description":{"a":1}}]})") << false;
        QTest::newRow("not said to have succeeded") << QByteArray(R"({"data":{"incomes":[]}})") << false;
        QTest::newRow("said to have failed") << QByteArray(R"({"success":false,"data":{"incomes":[]}})") << false;
        QTest::newRow("data that is no object") << QByteArray(R"({"success":true,"data":[]})") << false;
        longFractions(R"({"success":true,"data":{"total_income":%1,"incomes":[{"id":1,"amount":%1}],"expenses":[{"id":2,"amount":%1}]}})",
                      false);
        brokenText();
    }
    // The answer is a single record, so fast.rows has to hold exactly one entry and is compared as
    // a list of one.
    void financialsReadAsBefore()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, decided);
        const auto body = ApiService::decodeObject(text);
        // No check of success stands before fromBody here, unlike in the staff and invoices tests:
        // it gets the whole body and decides by itself whether there is an answer.
        const std::optional<FinancialsModel> usual = body ? FinancialsModel::fromBody(*body) : std::nullopt;

        const ListTextRead::Result<FinancialsModel> fast = ListTextRead::financials(text);
        if (decided)
            QCOMPARE(int(fast.outcome), int(Outcome::Rows));
        if (fast.outcome != Outcome::Undecided) {
            QVERIFY(usual);
            QCOMPARE(fast.rows.size(), 1);
            compareRows(fast.rows, QList<FinancialsModel>{*usual});
        }

        const ApiAnswer<FinancialsModel> used = ApiService::readFinancials(answered(text));
        QCOMPARE(used.ok(), usual.has_value());
        if (used.ok())
            compareRows(QList<FinancialsModel>{used.value()}, QList<FinancialsModel>{*usual});
    }

    // Local times stand in the zone in force when the answer is read: the same answer read
    // again after the zone has changed gives the new zone's times. Half past two on the
    // last Sunday of October comes twice in central Europe; which of the two it is was
    // settled in the zone of the reading.
    void localDatesFollowTheZone()
    {
        // The first income has a date without a time, which becomes midnight in the local zone and
        // shows the zone most plainly. The expense ending in Z is the counterpart: its instant is
        // fixed, whatever the zone.
        const QByteArray text = R"({"success":true,"data":{"incomes":[{"id":1,"date":"2025-03-10"},{"id":2,"date":"2025-07-01T09:30:00"}],
                                    "expenses":[{"id":3,"date":"2025-10-26T02:30:00"},{"id":4,"date":"2025-07-01T09:30:00Z"}]}})";
        // Remembered apart from the value, because an unset TZ and an empty one are different
        // settings, and qgetenv gives empty bytes for both.
        const bool hadZone = qEnvironmentVariableIsSet("TZ");
        const QByteArray formerZone = qgetenv("TZ");
        // Puts the zone back on each way out of the test, a failed check included; otherwise later
        // tests would run in the last zone tried.
        const auto restore = qScopeGuard([&] {
            if (hadZone)
                qputenv("TZ", formerZone);
            else
                qunsetenv("TZ");
            // Changing the variable is not enough: the C library takes up the new zone when
            // tzset() is called. The same goes for the loop below.
            tzset();
        });
        QList<qint64> firstDates;
        // In these POSIX names the sign counts westwards, so IST-5:30 lies five and a half hours
        // east of UTC. The last one carries its summer time rule with it: from the last Sunday in
        // March to the last Sunday in October, ending at 3 o'clock.
        for (const char *zone : {"UTC0", "IST-5:30", "CET-1CEST,M3.5.0,M10.5.0/3"}) {
            qputenv("TZ", zone);
            tzset();
            const auto body = ApiService::decodeObject(text);
            QVERIFY(body);
            const std::optional<FinancialsModel> usual = FinancialsModel::fromBody(*body);
            QVERIFY(usual);
            const ListTextRead::Result<FinancialsModel> fast = ListTextRead::financials(text);
            QCOMPARE(int(fast.outcome), int(Outcome::Rows));
            // Both readings are made in the same zone, within one turn of the loop. Comparing
            // across turns would set the times of different zones against each other.
            compareRows(fast.rows, QList<FinancialsModel>{*usual});
            const qint64 first = fast.rows.first().incomes.first().date->toMSecsSinceEpoch();
            // Makes sure that the zone really changed. Midnight on 10 March 2025 is 00:00 UTC in
            // the first zone, 18:30 UTC the day before in the second and 23:00 UTC the day before
            // in the third. Were the old zone still in force, both readers would agree on the
            // wrong time and the comparison above would notice nothing.
            QVERIFY2(!firstDates.contains(first), zone);
            firstDates << first;
        }
    }

    // Answers nested past the walk's limit are left to the usual reading, wherever the
    // nesting stands: what QJsonDocument takes (up to its own limit of 1,024 levels) reads
    // into the usual rows, deeper text is refused as the usual reading refuses it, and none
    // of them may stop or crash the client. `readable`: the usual reading gives the rows.
    void deepAnswersReadAsUsual_data()
    {
        QTest::addColumn<QByteArray>("catalogue"); // the doctors' answer as well
        QTest::addColumn<QByteArray>("bookings");
        QTest::addColumn<QByteArray>("copy");
        QTest::addColumn<bool>("readable");
        // 300 levels are past the walk's limit but within Qt's 1,024, and 7,000 are past both. The
        // first depth has to be read by the usual way, the second refused by it.
        for (const int depth : {300, 7000}) {
            for (const bool objects : {false, true}) {
                const QByteArray deep = nested(depth, objects);
                const QString kind = objects ? QStringLiteral("objects") : QStringLiteral("lists");
                // The nesting sits in a field no record reads, so the record around it is good and
                // the rows depend on the depth alone.
                QTest::addRow("%d levels of %s in a record's field", depth, qPrintable(kind))
                    << listAnswer(R"([{"id":1,"name":"CBC","extra":)" + deep + "}]")
                    << listAnswer(R"([{"id":1,"booking_no":"B-1","patient":{"name":"A","x":)" + deep + "}}]")
                    << R"([{"id":1,"name":"CBC","extra":)" + deep + "}]" << (depth < 1024);
                // Not readable at either depth: the nesting takes the place of the records, so
                // even when Qt decodes it there is no test or doctor in it.
                QTest::addRow("%d levels of %s under data", depth, qPrintable(kind))
                    << listAnswer(deep) << listAnswer(deep) << "[" + deep + "]" << false;
                QTest::addRow("%d levels of %s as the whole answer", depth, qPrintable(kind))
                    << deep << deep << deep << false;
            }
        }
    }
    void deepAnswersReadAsUsual()
    {
        QFETCH(QByteArray, catalogue);
        QFETCH(QByteArray, bookings);
        QFETCH(QByteArray, copy);
        QFETCH(bool, readable);

        // The walk has to hand back all four texts. A verdict, even the right one, would mean that
        // it had gone deeper than its limit.
        QCOMPARE(int(ListTextRead::catalogueTests(catalogue).outcome), int(Outcome::Undecided));
        QCOMPARE(int(ListTextRead::doctors(catalogue).outcome), int(Outcome::Undecided));
        QCOMPARE(int(ListTextRead::bookings(bookings).outcome), int(Outcome::Undecided));
        QCOMPARE(int(ListTextRead::testArray(copy).outcome), int(Outcome::Undecided));

        QList<TestModel> usualTests;
        const Outcome usualTestsOutcome = usualCatalogue(catalogue, usualTests);
        // Ties the usual reading itself to the table. Without this, both routes could fail on a
        // 300-level answer and the comparison below would still be content.
        QCOMPARE(usualTestsOutcome == Outcome::Rows, readable);
        const ListTextRead::Result<TestModel> tests = ApiService::readTestsAnswer(answered(catalogue));
        QCOMPARE(int(tests.outcome), int(usualTestsOutcome));
        compareRows(tests.rows, usualTests);

        // The copy is the list alone: read as the list of an answer.
        QList<TestModel> usualCopy;
        // Wrapping the copy adds one level of nesting. That changes no verdict, as 300 and 7,000
        // are both far from the limit of 1,024.
        const Outcome usualCopyOutcome = usualCatalogue(listAnswer(copy), usualCopy);
        const ListTextRead::Result<TestModel> stored = ApiService::readTestsCopy(copy);
        QCOMPARE(int(stored.outcome), int(usualCopyOutcome));
        compareRows(stored.rows, usualCopy);

        QList<DoctorModel> usualDoctorRows;
        const Outcome usualDoctorsOutcome = usualDoctors(catalogue, usualDoctorRows);
        QCOMPARE(usualDoctorsOutcome == Outcome::Rows, readable);
        const ApiAnswer<QList<DoctorModel>> doctors = ApiService::readDoctorListing(answered(catalogue));
        QCOMPARE(doctors.ok(), usualDoctorsOutcome == Outcome::Rows);
        if (doctors.ok())
            compareRows(doctors.value(), usualDoctorRows);

        QList<BookingModel> usualBookingRows;
        const Outcome usualBookingsOutcome = usualBookings(bookings, usualBookingRows);
        const std::optional<QList<BookingModel>> booked = ApiService::readBookingsAnswer(answered(bookings));
        QCOMPARE(booked.has_value(), usualBookingsOutcome == Outcome::Rows);
        if (booked)
            compareRows(*booked, usualBookingRows);
        // In the rows that are not readable the bookings may still count as a list; the comparison
        // above has then covered them. The error text is asked for when there is none.
        if (readable)
            QCOMPARE(usualBookingRows.size(), 1);
        else if (!booked) // what a bookings page shows for it
            QCOMPARE(ApiService::loadFailureText(answered(bookings), QStringLiteral("bookings")),
                     ApiService::unreadableAnswerText(QStringLiteral("bookings")));
    }

    // Nesting that records may carry in fields they do not read is still read.
    void modestNestingIsRead()
    {
        // Sixty levels in an unread field, against the 300 of the test before. The walk has to
        // settle this one itself, or ordinary answers would take the slower way.
        const QByteArray text = listAnswer(R"([{"id":1,"name":"CBC","extra":)" + nested(60, true) + "}]");
        const ListTextRead::Result<TestModel> fast = ListTextRead::catalogueTests(text);
        QCOMPARE(int(fast.outcome), int(Outcome::Rows));
        QList<TestModel> usualRows;
        QCOMPARE(int(usualCatalogue(text, usualRows)), int(Outcome::Rows));
        compareRows(fast.rows, usualRows);
    }

    // Elements the reader skips take no room: a long list of them beside one record keeps
    // the room of a few rows, not of every element counted (gigabytes for a 6 MB answer).
    void skippedElementsTakeNoRoom_data()
    {
        // The column "rows" is the number of records that must be kept, in most rows none or one
        // among 100,000 elements.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("rows");

        const int many = 100'000;
        // Two bytes for each zero and its comma, plus a last zero, make 100,001 elements in about
        // 200 KB. Room set aside by counting elements would show up at once.
        const QByteArray zeros = QByteArray("0,").repeated(many) + "0";
        QTest::newRow("bookings: numbers") << listAnswer("[" + zeros + "]") << "bookings" << 0;
        QTest::newRow("bookings: one booking, then numbers")
            << listAnswer(R"([{"id":1,"booking_no":"B-1"},)" + zeros + "]") << "bookings" << 1;
        QTest::newRow("reports: numbers") << listAnswer("[" + zeros + "]") << "reports" << 0;
        QTest::newRow("reports: one report, then numbers") << listAnswer(R"([{"id":5},)" + zeros + "]") << "reports" << 1;
        QTest::newRow("invoices: numbers") << listAnswer("[" + zeros + "]") << "invoices" << 0;
        // These are objects, so they are looked into before being dropped, unlike the zeros. The
        // room must not grow with the ones that were tried and turned down.
        QTest::newRow("reports: unreadable reports, then one") << listAnswer("[" + QByteArray(R"({"id":"5"},)").repeated(many) + R"({"id":5}])")
                                                               << "reports" << 1;
        // The long list stands inside a booking here. A list inside a record gets no room ahead of
        // time, so the bound for it is the tighter one.
        QTest::newRow("a booking's tests: one test, then numbers")
            << listAnswer(R"([{"id":1,"booking_no":"B-1","tests":[{"id":3,"name":"TSH"},)" + zeros + "]}]") << "booking tests" << 1;
        QTest::newRow("a booking's samples: numbers")
            << listAnswer(R"([{"id":1,"booking_no":"B-1","samples":[)" + zeros + "]}]") << "booking samples" << 0;
    }
    void skippedElementsTakeNoRoom()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, list);
        QFETCH(int, rows);

        qsizetype size = 0;
        qsizetype capacity = 0;
        // A whole answer's list may take room at once for what four bytes kept per byte of
        // its text would hold; the lists inside a record take none ahead.
        qsizetype roomOfText = 0;
        // Takes the whole result and a function that picks the list to be measured from it, so one
        // check serves both the answer's own rows and a list within the first booking.
        const auto measure = [&](const auto &result, const auto &of) {
            // A failure leaves the lambda alone and the checks below still run on zeros. Qt Test
            // has recorded it by then, so the row fails all the same.
            QCOMPARE(int(result.outcome), int(Outcome::Rows));
            size = of(result).size();
            capacity = of(result).capacity();
            // True when the measured list has the type of the answer's rows, so the extra room is
            // granted to a whole list and stays 0 for the tests and samples inside a booking. For
            // 200,000 bytes of text and rows of 1,000 bytes it comes to 800 rows. sizeof does not
            // evaluate front(), so an empty list does no harm.
            if constexpr (std::is_same_v<std::decay_t<decltype(of(result))>, std::decay_t<decltype(result.rows)>>)
                roomOfText = 4 * text.size() / qsizetype(sizeof(result.rows.front()));
        };
        const auto rowsOf = [](const auto &result) -> const auto & { return result.rows; };
        if (list == u"bookings")
            measure(ListTextRead::bookings(text), rowsOf);
        else if (list == u"reports")
            measure(ListTextRead::reports(text), rowsOf);
        else if (list == u"invoices")
            measure(ListTextRead::invoices(text), rowsOf);
        else if (list == u"booking tests")
            measure(ListTextRead::bookings(text), [](const auto &r) -> const auto & { return r.rows.first().tests; });
        else
            measure(ListTextRead::bookings(text), [](const auto &r) -> const auto & { return r.rows.first().samples; });
        QCOMPARE(size, qsizetype(rows));
        // Room for what was kept or what the text could hold, and at most a thousand rows more.
        QVERIFY2(capacity <= qMax(qMax(2 * size, qsizetype(1024)), roomOfText) + 1024, qPrintable(QString::number(capacity)));
    }

    // Figures no one billed or numbered: both readers take them as not known, alike.
    void hostileNumbers_data()
    {
        // The value is raw JSON, so text brings its own quotation marks. One value is tried in six
        // places because the rules differ by field, and the columns say what each field makes of
        // it.
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("price");        // a test's price, "-" not known
        QTest::addColumn<QString>("testId");       // "refused": the test is unreadable
        QTest::addColumn<QString>("sampleIds");    // sample_type_ids [value, 3]
        QTest::addColumn<qint64>("bookingId");
        QTest::addColumn<QString>("total");        // a booking's total, "-" not known
        QTest::addColumn<QString>("age");

        QTest::newRow("1e308") << QByteArray("1e308") << "-" << "refused" << "3" << qint64(0) << "-" << "-";
        QTest::newRow("-1e308") << QByteArray("-1e308") << "-" << "refused" << "3" << qint64(0) << "-" << "-";
        QTest::newRow("text 1e400") << QByteArray(R"("1e400")") << "-" << "refused" << "3" << qint64(0) << "-" << "-";
        QTest::newRow("9.3e18") << QByteArray("9.3e18") << "-" << "refused" << "3" << qint64(0) << "-" << "-";
        QTest::newRow("-9.3e18") << QByteArray("-9.3e18") << "-" << "refused" << "3" << qint64(0) << "-" << "-";
        QTest::newRow("text NaN") << QByteArray(R"("NaN")") << "-" << "refused" << "3" << qint64(0) << "-" << "-";
        // A fraction is a fine amount but no id and no age, so the two amounts read 1.5 and the
        // rest do without it.
        QTest::newRow("1.5") << QByteArray("1.5") << "1.5" << "refused" << "3" << qint64(0) << "1.5" << "-";
        QTest::newRow("text 12abc") << QByteArray(R"("12abc")") << "-" << "refused" << "3" << qint64(0) << "-" << "-";
        // The reverse of 1.5: too large for an amount, yet a whole number well below 2^53, so the
        // ids and the age keep it.
        QTest::newRow("past the amount bound") << QByteArray("5e12") << "-" << "5000000000000" << "5000000000000,3"
                                               << qint64(5000000000000) << "-" << "5000000000000";
        // This is 2^53, the first whole number a double can also reach by rounding, from 2^53 + 1.
        // It is therefore past the bound, while 2^53 - 1 would be within it.
        QTest::newRow("past the id bound") << QByteArray("9007199254740992") << "-" << "refused" << "3" << qint64(0) << "-"
                                           << "-";
        // A stored sample-type id that names no record is kept for the test editor to name.
        QTest::newRow("a negative number") << QByteArray("-4") << "-" << "0" << "-4,3" << qint64(-4) << "-" << "-4";
        // Zero is a known amount and prints as "0", not "-". Free of charge and not known must not
        // be mixed up.
        QTest::newRow("zero") << QByteArray("0") << "0" << "0" << "0,3" << qint64(0) << "0" << "0";
        QTest::newRow("a good number") << QByteArray("250") << "250" << "250" << "250,3" << qint64(250) << "250" << "250";
        // The text " 250 " counts as 250 everywhere but in a test's own id, which takes numbers
        // alone.
        QTest::newRow("good text") << QByteArray(R"(" 250 ")") << "250" << "refused" << "250,3" << qint64(250) << "250" << "250";
    }
    void hostileNumbers()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, price);
        QFETCH(QString, testId);
        QFETCH(QString, sampleIds);
        QFETCH(qint64, bookingId);
        QFETCH(QString, total);
        QFETCH(QString, age);

        // The price and the sample types of one test; its id on its own, as an unreadable id
        // refuses the whole test.
        const QByteArray priced = listAnswer(R"([{"id":7,"price":)" + value + R"(,"sample_type_ids":[)" + value + ",3]}]");
        const QByteArray numbered = listAnswer(R"([{"id":)" + value + "}]");
        // One value in three fields, which works since an unreadable id does not refuse a booking:
        // the id reads as 0 and the other two fields can still be checked.
        const QByteArray booking = listAnswer(R"([{"id":)" + value + R"(,"total_amount":)" + value + R"(,"age":)" + value + "}]");

        QList<TestModel> usualTests;
        QCOMPARE(int(usualCatalogue(priced, usualTests)), int(Outcome::Rows));
        const ListTextRead::Result<TestModel> fastTests = ListTextRead::catalogueTests(priced);
        QCOMPARE(int(fastTests.outcome), int(Outcome::Rows));
        compareRows(fastTests.rows, usualTests);
        // Taken from the usual rows. The fast ones have just been found equal, so checking one
        // side against the table covers both readers.
        const Money read = usualTests.first().price;
        QCOMPARE(read.known() ? QString::number(read.rupees(), 'g', 15) : QStringLiteral("-"), price);
        QStringList ids;
        for (const qint64 id : usualTests.first().sampleTypeIds)
            ids << QString::number(id);
        QCOMPARE(ids.join(','), sampleIds);

        QList<TestModel> usualNumbered;
        const Outcome usualId = usualCatalogue(numbered, usualNumbered);
        const ListTextRead::Result<TestModel> fastNumbered = ListTextRead::catalogueTests(numbered);
        QCOMPARE(int(fastNumbered.outcome), int(usualId));
        compareRows(fastNumbered.rows, usualNumbered);
        // A refused list has no first row, so the outcome is looked at before first() is called.
        QCOMPARE(usualId == Outcome::Rows ? QString::number(usualNumbered.first().id) : QStringLiteral("refused"), testId);

        QList<BookingModel> usualBookingRows;
        QCOMPARE(int(usualBookings(booking, usualBookingRows)), int(Outcome::Rows));
        const ListTextRead::Result<BookingModel> fastBookings = ListTextRead::bookings(booking);
        QCOMPARE(int(fastBookings.outcome), int(Outcome::Rows));
        compareRows(fastBookings.rows, usualBookingRows);
        const BookingModel &b = usualBookingRows.first();
        QCOMPARE(b.id, bookingId);
        // The total is printed when the due amount is known. The booking gives no due_amount, so
        // this also checks that one follows from a total of 1.5, 0 or 250 and that none is made up
        // for -4 or 5e12.
        QCOMPARE(b.dueAmount.known() ? QString::number(b.totalAmount.rupees(), 'g', 15) : QStringLiteral("-"), total);
        QCOMPARE(shown(b.age), age);
    }
};

// Starts the tests with a core application and no window system, so they run without a display.
// The class is declared in a source file, which is why its moc output is included below: without
// it the Q_OBJECT parts would not link.
QTEST_GUILESS_MAIN(TestListTextRead)
#include "tst_listtextread.moc"
