/*
 * Builds the sheet in which a test parameter is added or edited, and sends it to the server. The
 * controls write each change straight into m_draft, so save() reads no widget and the draft is the
 * one source of what is sent. The constructor splits on m_draft.isNew(), above all for the sample
 * types: chips with a picker when adding, a dropdown when editing. The picker and the age range
 * dialog are coroutines that wait for their dialog, change the draft and then redraw the part that
 * shows it. save() checks the draft, hands it to the shared state and, by the outcome, closes the
 * form or leaves it open with a message.
 */
#include "screens/testmanagement/TestEditorForm.h"

#include "config/AppTheme.h"
#include "models/TestsTableModel.h"
#include "providers/TestManagementState.h"
#include "screens/testmanagement/AgeWiseRangeDialog.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/ModalOverlay.h"
#include "widgets/StandardDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A dropdown of records; a stored id the list lacks gets an entry of its own so that it
// is sent unchanged unless the user picks another.
template <typename Record>
QComboBox *recordCombo(QWidget *parent, const QList<Record> &records, std::optional<RecordId> current, const QString &what)
{
    // The id travels as item data, which findData here and comboRecord later read back. With
    // records 3 and 5 and a stored 9, findData answers -1, an extra entry is appended at index 2
    // and becomes the current one.
    auto *combo = new QComboBox(parent);
    for (const Record &r : records)
        combo->addItem(r.name, r.id);
    if (current && combo->findData(current->value()) < 0)
        combo->addItem(what + QLatin1Char(' ') + current->text(), current->value());
    // Filling an empty combo box makes its first entry current. Without a stored id the index is
    // therefore set back to -1, or the form would show a record that the draft does not hold.
    combo->setCurrentIndex(current ? combo->findData(current->value()) : -1);
    return combo;
}

// The record an entry of such a dropdown stands for; none for one the server sent without
// an id.
std::optional<RecordId> comboRecord(const QComboBox *combo)
{
    const QVariant id = combo->currentData();
    // With nothing selected, currentData is an invalid QVariant, which toLongLong would turn into
    // 0. It is answered as no record before a number is made of it.
    return id.isValid() ? RecordId::of(id.toLongLong()) : std::nullopt;
}

// Adds a row to the column, whose layout then owns it. The constructor fills each such row with
// two calls of half().
QHBoxLayout *pair(QBoxLayout *column)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    column->addLayout(row);
    return row;
}

// The stretch of 1 is the same on each call, so the two halves of a row grow at the same rate when
// the sheet widens.
QVBoxLayout *half(QHBoxLayout *row)
{
    auto *c = new QVBoxLayout;
    c->setSpacing(4);
    row->addLayout(c, 1);
    return c;
}

} // namespace

TestEditorForm::TestEditorForm(TestManagementState &state, TestEditorDraft draft, QWidget *parent)
    : FormSheet(parent)
    , m_state(state)
    , m_draft(std::move(draft))
{
    setObjectName(QStringLiteral("testEditorForm"));
    const bool add = m_draft.isNew();
    // On the edit form this gives an empty placeholder, so only an add form prompts in the name
    // and code fields. Fields that pass their text directly show it in both forms.
    const auto hint = [add](const char *text) { return add ? QString::fromUtf8(text) : QString(); };
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(errorBox());
    column->addWidget(noticeBox());
    // A stored sample type that cannot be sent is named before anything is saved.
    setNotice(unreadNotice());

    QHBoxLayout *row = pair(column);
    QComboBox *master = recordCombo(this, m_state.departments(), m_draft.departmentId, QStringLiteral("Test master"));
    master->setObjectName(QStringLiteral("editorMaster"));
    // The edit form of a test without a master asks for one as the add form does.
    master->setPlaceholderText(QStringLiteral("Select..."));
    addField(half(row), QStringLiteral("1. Test Master *"), master);
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // filling the box leaves the draft as it came. Choosing a master takes down the missing-master
    // refusal that save() may have set; an error with other words stays in view.
    connect(master, &QComboBox::activated, this, [this, master] {
        m_draft.departmentId = comboRecord(master);
        if (m_draft.departmentId && errorText() == TestEditorDraft::kNoMaster)
            setError(std::nullopt);
    });
    QComboBox *profile = recordCombo(this, m_state.packages(), m_draft.packageId, QStringLiteral("Test profile"));
    profile->setObjectName(QStringLiteral("editorProfile"));
    profile->setPlaceholderText(QStringLiteral("Select Profile"));
    addField(half(row), QStringLiteral("2. Test Profile(s)"), profile);
    connect(profile, &QComboBox::activated, this, [this, profile] { m_draft.packageId = comboRecord(profile); });

    row = pair(column);
    textField(half(row), QStringLiteral("3. Test Parameter Name *"), hint("Enter Test Parameter Name"), &TestEditorDraft::name)
        ->setObjectName(QStringLiteral("editorName"));
    textField(half(row), QStringLiteral("Print Heading Name"), QStringLiteral("Heading for printed report"), &TestEditorDraft::printHeading);

    row = pair(column);
    textField(half(row), QStringLiteral("Short Name / Code"), hint("Code / Short Name (e.g. CBC)"), &TestEditorDraft::shortName);
    QVBoxLayout *typeColumn = half(row);
    // A new test can name several sample types, kept in sampleTypeIds, while an edited one has the
    // single sampleTypeId. m_chips and m_chipRow are created on the add form alone and stay null
    // on the edit form, which refreshSampleTypes() tests for.
    if (add) {
        m_chips = new QFrame(this);
        m_chips->setObjectName(QStringLiteral("editorSampleTypes"));
        // Framed and as tall as the fields beside it.
        m_chips->setMinimumHeight(42);
        m_chipRow = new QHBoxLayout(m_chips);
        m_chipRow->setContentsMargins(8, 3, 8, 3);
        addField(typeColumn, QStringLiteral("Sample Type"), m_chips);
        refreshSampleTypes();
    } else {
        auto *type = new QComboBox(this);
        type->setObjectName(QStringLiteral("editorSampleType"));
        // The invalid QVariant makes comboRecord answer no record, so picking this entry passes an
        // empty id to chooseSampleType.
        type->addItem(QStringLiteral("-- None / Default --"), QVariant());
        for (const SampleTypeModel &s : offeredSampleTypes())
            type->addItem(s.name, s.id);
        const std::optional<RecordId> stored = m_draft.sampleTypeId;
        // As in recordCombo, a stored type that is not offered gets an entry at the end, so the
        // box shows what the draft holds instead of standing at -1.
        if (stored && type->findData(stored->value()) < 0)
            type->addItem(QStringLiteral("Sample ") + stored->text(), stored->value());
        type->setPlaceholderText(QStringLiteral("Select Sample Type..."));
        // Index 0 is the None entry: a test without a sample type reads as None and not as a
        // choice still to be made.
        type->setCurrentIndex(stored ? type->findData(stored->value()) : 0);
        addField(typeColumn, QStringLiteral("Sample Type"), type);
        connect(type, &QComboBox::activated, this, [this, type] {
            m_draft.chooseSampleType(comboRecord(type));
            // The note is computed from the draft, so it has to be asked for again after the draft
            // has taken the choice.
            setNotice(unreadNotice());
        });
    }

    auto *divider = new QFrame(this);
    divider->setObjectName(QStringLiteral("editorDivider"));
    divider->setFixedHeight(1);
    column->addWidget(divider);

    row = pair(column);
    textField(half(row), QStringLiteral("Unit"), QStringLiteral("e.g. mg/dL, g/dL, %"), &TestEditorDraft::unit);
    textField(half(row), QStringLiteral("Default Value"), QStringLiteral("Default result value"), &TestEditorDraft::defaultValue);
    textField(column, QStringLiteral("Test Method"), QStringLiteral("e.g. ELISA, Automated"), &TestEditorDraft::testMethod);

    auto *rangeHead = new QHBoxLayout;
    column->addLayout(rangeHead);
    // Built by hand and not with textField, because its label shares a row with the age button and
    // openRanges() needs the pointer to put a new text into the field.
    m_normalRange = new QLineEdit(m_draft.normalRange, this);
    m_normalRange->setObjectName(QStringLiteral("editorNormalRange"));
    m_normalRange->setPlaceholderText(QStringLiteral("e.g. 13.5 - 17.5 g/dL"));
    markSheetInput(m_normalRange);
    rangeHead->addWidget(fieldLabel(QStringLiteral("Normal Range"), m_normalRange), 1);
    auto *ages = new QPushButton(QStringLiteral("Age Wise Settings"), this);
    ages->setObjectName(QStringLiteral("ageWiseSettings"));
    ages->setProperty("tm", QStringLiteral("link"));
    ages->setAccessibleName(ages->text());
    rangeHead->addWidget(ages);
    // The coroutine runs on after `run` goes out of scope, so the click handler returns while the
    // dialog is still open. The form can be gone by the time the dialog answers, hence the
    // QPointer in openRanges().
    connect(ages, &QPushButton::clicked, this, [this] { auto run = openRanges(); });
    column->addWidget(m_normalRange);
    // textEdited reports typing only. The setText in openRanges() copies from the draft and does
    // not come back through here.
    connect(m_normalRange, &QLineEdit::textEdited, this, [this](const QString &t) { m_draft.normalRange = t; });
    m_rulesBadge = new QLabel(this);
    m_rulesBadge->setObjectName(QStringLiteral("ageRulesBadge"));
    AppStyle::setTextRole(m_rulesBadge, AppTheme::TextRole::success);
    column->addWidget(m_rulesBadge);
    refreshRulesBadge();

    row = pair(column);
    textField(half(row), QStringLiteral("Min Range"), QStringLiteral("Min"), &TestEditorDraft::minRange);
    textField(half(row), QStringLiteral("Max Range"), QStringLiteral("Max"), &TestEditorDraft::maxRange);
    textField(column, QStringLiteral("Machine Keyword"), QStringLiteral("Interface Keyword"), &TestEditorDraft::machineKeyword);

    auto *options = new QLabel(QStringLiteral("Display Options"), this);
    AppStyle::setTextRole(options, AppTheme::TextRole::label);
    column->addWidget(options);
    auto *flags = new QHBoxLayout;
    column->addLayout(flags);
    // Each entry ties a label to a bool of the draft by a pointer to member, so a further flag of
    // the draft needs just one more line here.
    const std::pair<const char *, bool TestEditorDraft::*> flagFields[] = {
        {"Widal Test", &TestEditorDraft::isWidal},
        {"Title Bold", &TestEditorDraft::isTitleBold},
        {"Underline", &TestEditorDraft::isUnderline},
        {"DLC Formula", &TestEditorDraft::isDlcFormula},
    };
    for (const auto &[label, member] : flagFields) {
        auto *box = new QCheckBox(QString::fromUtf8(label), this);
        box->setChecked(m_draft.*member);
        box->setAccessibleName(box->text());
        // The init capture copies the member pointer into the handler, which outlives both the
        // loop and this local array.
        connect(box, &QCheckBox::toggled, this, [this, member = member](bool on) { m_draft.*member = on; });
        flags->addWidget(box);
    }
    flags->addStretch(1);

    textField(column, QStringLiteral("Test Notes / Comments"), QStringLiteral("Internal or report notes"), &TestEditorDraft::notes);
    auto *interpretation = new QPlainTextEdit(m_draft.interpretation, this);
    interpretation->setObjectName(QStringLiteral("editorInterpretation"));
    interpretation->setPlaceholderText(QStringLiteral("Clinical interpretation notes..."));
    interpretation->setTabChangesFocus(true);
    // Room for two lines of text and 20 pixels more: a line spacing of 16 gives a height of 52.
    interpretation->setFixedHeight(interpretation->fontMetrics().lineSpacing() * 2 + 20);
    addField(column, QStringLiteral("Comments / Notes / Interpretation"), interpretation);
    // QPlainTextEdit has no signal for typing alone, and textChanged carries no text, so the
    // handler fetches it from the editor. The first text was set in its constructor, before this
    // connection, and triggers nothing.
    connect(interpretation, &QPlainTextEdit::textChanged, this, [this, interpretation] { m_draft.interpretation = interpretation->toPlainText(); });
}

// Binds one line edit to one string of the draft: the pointer to member picks the string both for
// the first text and for every later edit. The field is returned so that the caller can give it an
// object name.
QLineEdit *TestEditorForm::textField(QBoxLayout *column, const QString &label, const QString &hint, QString TestEditorDraft::*value)
{
    auto *field = new QLineEdit(m_draft.*value, this);
    field->setPlaceholderText(hint);
    markSheetInput(field);
    addField(column, label, field);
    connect(field, &QLineEdit::textEdited, this, [this, value](const QString &t) { m_draft.*value = t; });
    return field;
}

// Redraws the chip row from m_draft.sampleTypeIds: one chip for each id, then the button that
// opens the picker. Rebuilding everything keeps the row and the draft from drifting apart, so
// whoever changes the ids has to call this afterwards. On the edit form there is no row and the
// call does nothing.
void TestEditorForm::refreshSampleTypes()
{
    if (!m_chipRow)
        return;
    // takeAt hands over the layout item but not its widget, so the two are deleted separately; the
    // closing stretch is an item without a widget. The widget must go through deleteLater, since
    // this often runs inside the clicked handler of the very chip being removed, and a plain
    // delete would destroy the sender during its own signal.
    while (QLayoutItem *item = m_chipRow->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    for (const RecordId id : m_draft.sampleTypeIds) {
        // The name falls back to the id's text, so an id with no match in the state's list still
        // has a chip and can be removed.
        QString name = QStringLiteral("Sample ") + id.text();
        for (const SampleTypeModel &s : m_state.sampleTypes())
            if (s.recordId() == id)
                name = s.name;
        auto *chip = new QPushButton(name + QStringLiteral("  \u2715"), m_chips);
        chip->setProperty("tm", QStringLiteral("outline"));
        chip->setAccessibleName(QStringLiteral("Remove ") + name);
        // The id is captured by value. The chip it belongs to is replaced by the refresh, so the
        // handler must not depend on a position in the row.
        connect(chip, &QPushButton::clicked, this, [this, id] {
            m_draft.removeSampleType(id);
            refreshSampleTypes();
        });
        m_chipRow->addWidget(chip);
    }
    auto *pick = new QPushButton(m_draft.sampleTypeIds.isEmpty() ? QStringLiteral("Select Sample Type(s)...") : QStringLiteral("+"), m_chips);
    pick->setObjectName(QStringLiteral("pickSampleTypes"));
    pick->setProperty("tm", QStringLiteral("link"));
    pick->setAccessibleName(QStringLiteral("Select Sample Types"));
    connect(pick, &QPushButton::clicked, this, [this] { auto run = openPicker(); });
    m_chipRow->addWidget(pick);
    m_chipRow->addStretch(1);
}

// save() asks this when the master is missing, to tell a user who has yet to choose from one who
// has nothing to choose from. A list holding only masters without an id counts as empty.
bool TestEditorForm::mastersOffered() const
{
    const QList<DepartmentModel> &masters = m_state.departments();
    return std::any_of(masters.cbegin(), masters.cend(), [](const DepartmentModel &m) { return m.recordId().has_value(); });
}

// Serves both the dropdown of the edit form and the picker. openPicker() dereferences recordId()
// without a test of its own, so the filter here has to stay.
QList<SampleTypeModel> TestEditorForm::offeredSampleTypes() const
{
    // Only a sample type the server gave an id can be named in the saved test: one sent
    // without an id is not offered, since its pick could not be sent.
    QList<SampleTypeModel> offered;
    for (const SampleTypeModel &s : m_state.sampleTypes())
        if (s.recordId())
            offered.append(s);
    return offered;
}

// The draft must take the ids first, because the chips are drawn from it. On the edit form only
// the draft changes, as there is no chip row.
void TestEditorForm::pickSampleTypes(const QList<RecordId> &ids)
{
    m_draft.setSampleTypes(ids);
    refreshSampleTypes();
}

// Lets the user tick sample types on a copy of the draft's ids and applies the copy only when the
// dialog closes with true. Cancel, or a dialog closed without an answer, leaves the draft alone.
QCoro::Task<void> TestEditorForm::openPicker()
{
    QPointer<TestEditorForm> self(this);
    auto *list = new QWidget;
    auto *column = new QVBoxLayout(list);
    // Shared between the check boxes and this coroutine, so the choice can still be read after the
    // dialog's widgets are gone. An id that is not offered has no box and stays in the list
    // untouched.
    auto chosen = std::make_shared<QList<RecordId>>(m_draft.sampleTypeIds);
    for (const SampleTypeModel &s : offeredSampleTypes()) {
        const RecordId id = *s.recordId();
        auto *box = new QCheckBox(s.name, list);
        box->setAccessibleName(s.name);
        box->setChecked(chosen->contains(id));
        connect(box, &QCheckBox::toggled, list, [chosen, id](bool on) {
            // Removing before appending keeps an id from appearing twice. The order follows the
            // ticking: from 3, 5, clearing and ticking 3 again gives 5, 3.
            chosen->removeAll(id);
            if (on)
                chosen->append(id);
        });
        column->addWidget(box);
    }
    StandardDialog::Options options;
    options.title = QStringLiteral("Select Sample Types");
    options.icon = QStringLiteral("colorize");
    options.body = list;
    options.size = StandardDialogSize{320};
    options.primaryActionText = QStringLiteral("Done");
    options.onPrimaryAction = [list] { StandardDialog::closeWith(list, true); };
    options.secondaryActionText = QStringLiteral("Cancel");
    auto showing = StandardDialog::show(this, std::move(options));
    const std::optional<QVariant> done = co_await std::move(showing);
    // The form may have been closed while the dialog was open, so `self` is tested before any
    // member is used.
    if (self && done && done->toBool())
        self->pickSampleTypes(*chosen);
}

// Hands the current rules and the trimmed normal range to the dialog and stores what it answers.
// No answer changes nothing, whereas an empty list is an answer and is stored like any other.
QCoro::Task<void> TestEditorForm::openRanges()
{
    QPointer<TestEditorForm> self(this);
    auto asking = AgeWiseRangeDialog::ask(this, m_draft.ageWiseRanges, m_draft.normalRange.trimmed());
    const std::optional<QList<AgeWiseRangeModel>> rules = co_await std::move(asking);
    if (!self || !rules)
        co_return;
    m_draft.setAgeWiseRanges(*rules);
    // The text is read back from the draft after the rules are set, so the field follows whatever
    // setAgeWiseRanges left in normalRange.
    m_normalRange->setText(m_draft.normalRange);
    refreshRulesBadge();
}

// Has to be called after each change of the rules. No rules hides the label; three give "3 Age
// Rules Set".
void TestEditorForm::refreshRulesBadge()
{
    m_rulesBadge->setVisible(!m_draft.ageWiseRanges.isEmpty());
    m_rulesBadge->setText(QString::number(m_draft.ageWiseRanges.size()) + QStringLiteral(" Age Rules Set"));
}

// Turns an empty note into no value, so that setNotice is told there is nothing to show and is not
// handed an empty text.
std::optional<QString> TestEditorForm::unreadNotice() const
{
    const QString note = m_draft.unreadNote();
    return note.isEmpty() ? std::nullopt : std::optional<QString>(note);
}

// Starts the save and returns without waiting for it. A second press during a running save ends at
// the isBusy() test.
void TestEditorForm::primaryAction() { auto run = save(); }

// Runs in three steps: refuse a draft that cannot be sent, submit it, then act on the outcome. The
// busy test comes first, so a repeated press cannot send the same test twice.
QCoro::Task<void> TestEditorForm::save()
{
    if (isBusy())
        co_return;
    const bool adding = m_draft.isNew();
    if (!m_draft.canSend()) {
        const QString missing = m_draft.missing();
        if (missing.isEmpty())
            co_return;
        // The edit form keeps its refusal in view until the desk has chosen the master.
        if (adding)
            MessageBar::show(this, missing);
        else
            setError(missing == TestEditorDraft::kNoMaster && !mastersOffered() ? kNoMasterListed : missing);
        co_return;
    }
    // Takes down the refusal of an earlier attempt and brings the notice back to the draft's own
    // note, replacing a message about a lost answer.
    setError(std::nullopt);
    setNotice(unreadNotice());
    const QString maybe = QStringLiteral("The server's answer did not arrive: the test parameter may have been saved. "
                                         "The list was reloaded; check it before saving again.");
    const OutcomeWords words{adding ? QStringLiteral("Test Parameter created successfully!")
                                    : QStringLiteral("Test Parameter updated successfully!"),
                             QStringLiteral("The server did not save the test parameter"), maybe};
    auto saving = m_state.saveTest(m_draft);
    // Without an outcome the coroutine ends before it touches the form again.
    const std::optional<WriteOutcome> outcome = co_await submit(std::move(saving), words);
    if (!outcome)
        co_return;
    // Refused, the form stays with the server's words; not known, it stays with what was
    // typed, saying so, for a check of the list before saving again.
    if (outcome->done())
        accept(true);
    else if (outcome->unknown())
        setNotice(maybe);
}

namespace {
// Shared by both ways of opening: `add` chooses the wording, icon and colours of the dialog, while
// the form itself takes its mode from the draft. The two have to agree.
ModalOverlay *openForm(QWidget *context, TestEditorForm *form, bool add)
{
    StandardDialog::Options options;
    options.title = add ? QStringLiteral("Add Test Parameter") : QStringLiteral("Edit Test Parameter");
    options.icon = add ? QStringLiteral("add_circle") : QStringLiteral("edit_note");
    // An icon name missing from the icon set is replaced by "notes".
    if (!Icons::exists(options.icon))
        options.icon = QStringLiteral("notes");
    options.iconColor = add ? AppTheme::accent : AppTheme::info;
    options.iconBackground = add ? AppTheme::accentSoft : AppTheme::infoWash;
    options.size = StandardDialogSize{680};
    options.primaryActionText = add ? QStringLiteral("Save Test Parameter") : QStringLiteral("Update Test Parameter");
    options.secondaryActionText = QStringLiteral("Cancel");
    return FormSheet::openInDialog(context, form, std::move(options));
}
} // namespace

ModalOverlay *TestEditorForm::openAdd(QWidget *context, TestManagementState &state)
{
    return openForm(context, new TestEditorForm(state, TestEditorDraft::forNew(state.departments(), state.packages())), true);
}

ModalOverlay *TestEditorForm::openEdit(QWidget *context, TestManagementState &state, const TestModel &test)
{
    // Saved, the edit of a test without an id would change no test, or another one.
    std::optional<TestEditorDraft> draft = TestEditorDraft::forEdit(test, state.sampleTypes());
    // The draft is tested before a form is created, so the refusal leaves no widget behind.
    // Callers have to expect the null.
    if (!draft) {
        MessageBar::show(context, TestsTableModel::noIdReason(), MessageBar::Kind::failure);
        return nullptr;
    }
    return openForm(context, new TestEditorForm(state, std::move(*draft)), false);
}
