/*
 * Edits one calculation draft as a form: name, profile, target and a formula kept as a list of
 * tokens. Keypad keys, typed constants and picked tests all change that one list, and the strip is
 * then redrawn from it. The profile choice and the search text narrow which tests are offered as
 * operands, without touching tokens already placed. On saving, the fields and tokens are laid over
 * the starting draft, checked, and passed to the desk. The static openers prepare that draft,
 * blank or read back from a stored calculation, before a dialog is shown.
 */
#include "screens/catalogue/FormulaBuilderForm.h"

#include "config/AppTheme.h"
#include "models/CountText.h"
#include "models/GivenText.h"
#include "providers/CatalogDeskProvider.h"
#include "widgets/AppStyle.h"
#include "widgets/MessageBar.h"
#include "widgets/ModalOverlay.h"
#include "widgets/WrapLabel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Takes the caption from the token built for the key, so no second table of labels is kept here.
// The digit and the point go through it as well.
QString keyLabel(const QString &key)
{
    return FormulaToken::op(key).label;
}
} // namespace

// The tokens are copied from m_start, not from `draft`, which has been moved from by then. This
// relies on m_start being declared before m_tokens. Signals are connected only after the controls
// are built and filled, and the two refresh calls at the end do the first drawing.
FormulaBuilderForm::FormulaBuilderForm(CatalogDeskProvider &desk, CalculationDraft draft, QWidget *page, QWidget *parent)
    : CatalogueForm(page, parent), m_desk(desk), m_start(std::move(draft)), m_tokens(m_start.tokens)
{
    setObjectName(QStringLiteral("formulaBuilder"));
    const bool editing = m_start.editing();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    m_name = lineField(QStringLiteral("formulaName"), editing ? QString() : QStringLiteral("e.g., Indirect Bilirubin Calculation, Globulin, eGFR"));
    m_name->setText(m_start.name);
    addField(column, QStringLiteral("Formula Rule Name *"), m_name);

    auto *pickers = new QHBoxLayout();
    pickers->setSpacing(12);
    auto *profileColumn = new QVBoxLayout();
    m_profile = new QComboBox(this);
    m_profile->setObjectName(QStringLiteral("formulaProfile"));
    // This item carries no data, so currentData() is invalid while it is chosen. draft() reads
    // that as no profile, and refreshOperands() as no profile filter.
    m_profile->addItem(QStringLiteral("-- All Profiles / Global Catalog --"));
    // A profile or test without an id cannot be named in the formula's body: it is not offered.
    for (const TestPackageModel &p : m_desk.profiles().value())
        if (const std::optional<RecordId> id = p.recordId())
            m_profile->addItem(GivenText::orDashes(p.name), id->value());
    // A stored profile that is not among those offered gets an item of its own, so that saving
    // keeps its id. With id 42 absent from the list, findData gives -1 and "Stored profile (#42)"
    // is added; without it the combo would have no current item and draft() would drop the 42.
    if (m_start.profileId && m_profile->findData(m_start.profileId->value()) < 0)
        m_profile->addItem(QStringLiteral("Stored profile (#%1)").arg(m_start.profileId->text()), m_start.profileId->value());
    m_profile->setCurrentIndex(m_start.profileId ? m_profile->findData(m_start.profileId->value()) : 0);
    addBusyControl(m_profile);
    addField(profileColumn, QStringLiteral("1. Select Test Profile / Package"), m_profile);
    auto *targetColumn = new QVBoxLayout();
    m_target = new QComboBox(this);
    m_target->setObjectName(QStringLiteral("formulaTarget"));
    m_target->setPlaceholderText(QStringLiteral("-- Choose Target Test Parameter --"));
    for (const TestModel &t : m_desk.tests())
        if (const std::optional<RecordId> id = t.recordId())
            m_target->addItem(QStringLiteral("%1 (%2)").arg(t.name, t.shortName), id->value());
    // The same care for a stored target: an id the desk's tests do not offer stays selectable and
    // survives a save.
    if (m_start.targetId && m_target->findData(m_start.targetId->value()) < 0)
        m_target->addItem(QStringLiteral("Stored target (#%1)").arg(m_start.targetId->text()), m_start.targetId->value());
    // Index -1 leaves the target unchosen, so the placeholder shows and draft() carries no target
    // id until the user picks one.
    m_target->setCurrentIndex(m_start.targetId ? m_target->findData(m_start.targetId->value()) : -1);
    addBusyControl(m_target);
    addField(targetColumn, QStringLiteral("2. Select Target Calculated Test *"), m_target);
    pickers->addLayout(profileColumn, 1);
    pickers->addLayout(targetColumn, 1);
    column->addLayout(pickers);

    // The strip and its two edits.
    auto *stripHead = new QHBoxLayout();
    auto *stripTitle = new QLabel(QStringLiteral("Interactive Mathematical Formula Builder *"), this);
    AppStyle::setTextRole(stripTitle, AppTheme::TextRole::label);
    stripHead->addWidget(stripTitle, 1);
    auto *backspace = new QPushButton(QStringLiteral("Backspace"), this);
    backspace->setObjectName(QStringLiteral("formulaBackspace"));
    auto *clear = new QPushButton(QStringLiteral("Clear"), this);
    clear->setObjectName(QStringLiteral("formulaClear"));
    for (QPushButton *b : {backspace, clear}) {
        b->setAccessibleName(b->text());
        AppStyle::setStyleProperty(b, "variant", QStringLiteral("rowAction"));
        addBusyControl(b);
        stripHead->addWidget(b);
    }
    column->addLayout(stripHead);
    m_strip = new WrapLabel(this);
    m_strip->setObjectName(QStringLiteral("formulaStrip"));
    m_strip->setWordWrap(true);
    m_strip->setMinimumHeight(56);
    m_strip->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    m_strip->setFocusPolicy(Qt::StrongFocus);
    AppStyle::setTextRole(m_strip, AppTheme::TextRole::onAccent, 14, QFont::DemiBold);
    column->addWidget(m_strip);

    // Operators and numbers, then the operands.
    auto *boxes = new QHBoxLayout();
    boxes->setSpacing(14);
    auto *keysColumn = new QVBoxLayout();
    auto *keysTitle = new QLabel(QStringLiteral("OPERATORS & MATH CONTROLS"), this);
    AppStyle::setTextRole(keysTitle, AppTheme::TextRole::hint, 11, QFont::Bold);
    keysColumn->addWidget(keysTitle);
    auto *grid = new QGridLayout();
    grid->setSpacing(6);
    // The order matters twice: it fixes the place in the grid and the number in the object name.
    // The point, at index 6, is "formulaKey_6", so inserting a key earlier renames the ones after
    // it.
    const QStringList keys{QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("/"),
                           QStringLiteral("("), QStringLiteral(")"), QStringLiteral("."), QStringLiteral("0")};
    for (int i = 0; i < keys.size(); ++i) {
        const QString key = keys[i];
        auto *button = new QPushButton(keyLabel(key), this);
        button->setObjectName(QStringLiteral("formulaKey_%1").arg(i));
        // Symbols are given words for assistive technology. The last branch takes whatever is
        // left, which is only "0" in this list; another key would be announced as "Zero" unless it
        // gets a case of its own.
        const QString spoken = key == QLatin1String("*")   ? QStringLiteral("Multiply")
                               : key == QLatin1String("/") ? QStringLiteral("Divide")
                               : key == QLatin1String("+") ? QStringLiteral("Plus")
                               : key == QLatin1String("-") ? QStringLiteral("Minus")
                               : key == QLatin1String("(") ? QStringLiteral("Open parenthesis")
                               : key == QLatin1String(")") ? QStringLiteral("Close parenthesis")
                               : key == QLatin1String(".") ? QStringLiteral("Decimal point")
                                                           : QStringLiteral("Zero");
        button->setAccessibleName(spoken);
        AppStyle::setStyleProperty(button, "formulaKey", FormulaStrip::isOperatorKey(key) ? QStringLiteral("op") : QStringLiteral("digit"));
        addBusyControl(button);
        // The key is captured by value because the loop's variable is gone by the time the button
        // is clicked.
        connect(button, &QPushButton::clicked, this, [this, key] { pressKey(key); });
        // Four keys to a row: "(" at index 4 lands in row 1, column 0, and "0" at index 7 in row
        // 1, column 3.
        grid->addWidget(button, i / 4, i % 4);
    }
    keysColumn->addLayout(grid);
    auto *constantRow = new QHBoxLayout();
    m_constant = lineField(QStringLiteral("formulaConstant"), QStringLiteral("e.g. 5, 100, 0.05"));
    // The hint only suggests a keyboard and rejects nothing. The text is checked when
    // addConstant() hands it to the strip.
    m_constant->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto *constantColumn = new QVBoxLayout();
    addField(constantColumn, QStringLiteral("Add Numerical Constant"), m_constant);
    constantRow->addLayout(constantColumn, 1);
    auto *addConstantButton = new QPushButton(QStringLiteral("Add"), this);
    addConstantButton->setObjectName(QStringLiteral("formulaAddConstant"));
    addConstantButton->setAccessibleName(QStringLiteral("Add constant"));
    AppStyle::setStyleProperty(addConstantButton, "variant", QStringLiteral("primary"));
    addBusyControl(addConstantButton);
    constantRow->addWidget(addConstantButton, 0, Qt::AlignBottom);
    keysColumn->addLayout(constantRow);
    keysColumn->addStretch(1);
    boxes->addLayout(keysColumn, 4);

    auto *operandColumn = new QVBoxLayout();
    auto *operandHead = new QHBoxLayout();
    auto *operandTitle = new QLabel(QStringLiteral("CHILD TEST OPERANDS"), this);
    AppStyle::setTextRole(operandTitle, AppTheme::TextRole::hint, 11, QFont::Bold);
    operandHead->addWidget(operandTitle, 1);
    m_operandCount = new QLabel(this);
    m_operandCount->setObjectName(QStringLiteral("formulaOperandCount"));
    AppStyle::setTextRole(m_operandCount, AppTheme::TextRole::accent, 12);
    operandHead->addWidget(m_operandCount);
    operandColumn->addLayout(operandHead);
    m_operandSearch = lineField(QStringLiteral("formulaOperandSearch"), QStringLiteral("Type to filter parameters..."));
    m_operandSearch->setAccessibleName(QStringLiteral("Filter parameters"));
    operandColumn->addWidget(m_operandSearch);
    m_operands = new QListWidget(this);
    m_operands->setObjectName(QStringLiteral("formulaOperands"));
    m_operands->setAccessibleName(QStringLiteral("Child test operands"));
    m_operands->setFixedHeight(160);
    addBusyControl(m_operands);
    operandColumn->addWidget(m_operands);
    boxes->addLayout(operandColumn, 6);
    column->addLayout(boxes);
    column->addWidget(errorBox());

    // Takes off one whole token, so an operand goes in a single press however long its name is.
    // The emptiness check is needed because removeLast() must not be called on an empty list.
    connect(backspace, &QPushButton::clicked, this, [this] {
        if (!m_tokens.isEmpty())
            m_tokens.removeLast();
        refreshStrip();
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        m_tokens.clear();
        refreshStrip();
    });
    connect(addConstantButton, &QPushButton::clicked, this, [this] { addConstant(m_constant->text()); });
    connect(m_constant, &QLineEdit::returnPressed, this, [this] { addConstant(m_constant->text()); });
    connect(m_operandSearch, &QLineEdit::textChanged, this, &FormulaBuilderForm::refreshOperands);
    // Connected after the profile combo was filled and set. Those earlier changes would otherwise
    // run refreshOperands() before the search field and the operand list exist.
    connect(m_profile, &QComboBox::currentIndexChanged, this, &FormulaBuilderForm::refreshOperands);
    // The "No parameters found" row has no id under Qt::UserRole, so the validity check keeps it
    // from being added as an operand.
    connect(m_operands, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        if (item && item->data(Qt::UserRole).isValid())
            addOperand(item->data(Qt::UserRole).toLongLong());
    });
    connect(m_operands, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // A click that also activates (some styles) adds once.
        if (item && item->data(Qt::UserRole).isValid() && !style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick))
            addOperand(item->data(Qt::UserRole).toLongLong());
    });
    refreshOperands();
    refreshStrip();
}

// FormulaStrip edits the token list itself and gives back a text when it refuses the key. An
// accepted key also clears an earlier error, and the strip is redrawn in both cases.
void FormulaBuilderForm::pressKey(const QString &key)
{
    if (const auto refused = FormulaStrip::pressKey(m_tokens, key))
        setError(*refused);
    else
        setError(std::nullopt);
    refreshStrip();
}

// Looks the test up by id so that the token carries its current name. An id the desk does not list
// changes nothing. The same test may be added repeatedly, since a formula can use an operand more
// than once.
void FormulaBuilderForm::addOperand(qint64 testId)
{
    for (const TestModel &t : m_desk.tests())
        if (t.id == testId) {
            m_tokens.append(FormulaToken::param(t.id, t.name));
            setError(std::nullopt);
            refreshStrip();
            return;
        }
}

// Blank input is ignored without an error. Refused text stays in the field so that it can be
// corrected; only an accepted number clears the field and redraws the strip.
void FormulaBuilderForm::addConstant(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    if (const auto refused = FormulaStrip::appendNumberText(m_tokens, trimmed)) {
        setError(*refused);
        return;
    }
    setError(std::nullopt);
    m_constant->clear();
    refreshStrip();
}

// Nothing watches m_tokens, so code that changes the list has to call this afterwards or the strip
// shows the former formula.
void FormulaBuilderForm::refreshStrip()
{
    const QString human = FormulaStrip::human(m_tokens);
    m_strip->setText(human.isEmpty() ? QStringLiteral("Click child test parameters and operators below to construct formula...") : human);
    m_strip->setAccessibleName(QStringLiteral("Formula"));
    // The hint shown on an empty strip is ordinary label text. Assistive technology is told
    // "empty" instead, so the hint is not taken for a formula.
    m_strip->setAccessibleDescription(human.isEmpty() ? QStringLiteral("empty") : human);
    // Lets the styling tell the hint from a real formula, as both are set as the label's text.
    AppStyle::setStyleProperty(m_strip, "empty", human.isEmpty());
}

// Rebuilds the whole list from the desk's tests. A test has to pass both filters, the search text
// and the profile; the rows keep the desk's order.
void FormulaBuilderForm::refreshOperands()
{
    const QString search = m_operandSearch->text().trimmed().toLower();
    const QVariant profile = m_profile->currentData();
    m_operands->clear();
    int offered = 0;
    for (const TestModel &t : m_desk.tests()) {
        // Both sides are lowered, so case does not matter, and a match in either the name or the
        // short name is enough.
        if (!search.isEmpty() && !t.name.toLower().contains(search) && !t.shortName.toLower().contains(search))
            continue;
        // Only a test tied to a different profile is left out. With profile 7 chosen, tests of
        // package 7 and tests without a package stay, while those of package 9 go.
        if (profile.isValid() && t.testPackageId && *t.testPackageId != profile.toLongLong())
            continue;
        ++offered;
        const QString unit = t.unit.value_or(QString());
        // Giving the list as parent also appends the row to it. The two-argument arg() fills both
        // places in one pass, so a "%2" inside a test's name is not replaced by the unit.
        auto *item = new QListWidgetItem(unit.isEmpty() ? QStringLiteral("+  ") + t.name : QStringLiteral("+  %1   [%2]").arg(t.name, unit),
                                         m_operands);
        item->setData(Qt::UserRole, t.id);
        item->setData(Qt::AccessibleTextRole, QStringLiteral("Add %1").arg(t.name));
    }
    // This row is added without an id and is not counted, so the label still reports zero tests.
    if (offered == 0)
        new QListWidgetItem(QStringLiteral("No parameters found"), m_operands);
    m_operandCount->setText(CountText::of(offered, QStringLiteral("test"), QStringLiteral("tests")));
}

// Starts from the draft the form was opened with, so whatever the form has no field for, such as
// what marks it as an edit, is carried through. The name is passed on as typed, without trimming
// here.
CalculationDraft FormulaBuilderForm::draft() const
{
    CalculationDraft d = m_start;
    d.name = m_name->text();
    const QVariant profile = m_profile->currentData();
    d.profileId = profile.isValid() ? RecordId::of(profile.toLongLong()) : std::nullopt;
    const QVariant target = m_target->currentData();
    d.targetId = target.isValid() ? RecordId::of(target.toLongLong()) : std::nullopt;
    d.tokens = m_tokens;
    return d;
}

// The busy check keeps a second trigger from starting another save while one is running. One
// snapshot of the draft is both checked and saved, so what passed problem() is what the desk
// receives. A problem is shown in the form and nothing is sent.
void FormulaBuilderForm::primaryAction()
{
    if (isBusy())
        return;
    const CalculationDraft d = draft();
    if (const auto problem = d.problem()) {
        setError(*problem);
        return;
    }
    setError(std::nullopt);
    const bool editing = d.editing();
    auto task = saveWith(m_desk.save(d),
                         editing ? QStringLiteral("Calculation formula updated successfully!")
                                 : QStringLiteral("Calculation formula created successfully!"),
                         editing ? QStringLiteral("Failed to update calculation formula") : QStringLiteral("Failed to create calculation formula"));
}

ModalOverlay *FormulaBuilderForm::openCreate(QWidget *page, CatalogDeskProvider &desk)
{
    StandardDialog::Options options;
    options.title = QStringLiteral("Create Calculated Test Formula");
    options.icon = QStringLiteral("calculate");
    options.primaryActionText = QStringLiteral("Save Calculation Formula");
    options.secondaryActionText = QStringLiteral("Cancel");
    options.size = StandardDialogSize{720};
    return openInDialog(page, new FormulaBuilderForm(desk, CalculationDraft::forAdd(desk.tests()), page), options);
}

// The stored calculation is turned into a draft before any form is built. If that fails, the
// reason appears on the page and null is returned, so a caller must allow for having no dialog.
ModalOverlay *FormulaBuilderForm::openEdit(QWidget *page, CatalogDeskProvider &desk, const CalculationModel &calculation)
{
    QString refusal;
    std::optional<CalculationDraft> draft = CalculationDraft::forEdit(calculation, desk.tests(), &refusal);
    if (!draft) {
        MessageBar::show(page, refusal, MessageBar::Kind::failure, 6000);
        return nullptr;
    }
    StandardDialog::Options options;
    options.title = QStringLiteral("Edit Calculated Test Formula");
    options.icon = QStringLiteral("tune");
    options.iconColor = AppTheme::info;
    options.iconBackground = AppTheme::infoWash;
    options.primaryActionText = QStringLiteral("Update Calculation Formula");
    options.secondaryActionText = QStringLiteral("Cancel");
    options.size = StandardDialogSize{720};
    // Moving out of the optional is valid only because the empty case has already returned.
    return openInDialog(page, new FormulaBuilderForm(desk, std::move(*draft), page), options);
}
