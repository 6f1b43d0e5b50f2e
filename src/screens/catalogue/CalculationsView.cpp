/*
 * Lists the desk's calculations as cards and keeps them in step with the desk. Each change signal
 * runs refresh(), which turns the calculations into model rows, hands the load state to the state
 * view and fills the shown cards again. A card stores nothing but the id of its formula, in the
 * property "rowId"; its texts and its clicks look the formula up in the desk through
 * calculation(). Writes go out through the desk, the formula builder or the shared delete, and a
 * card shows a new stored state when the desk next signals a change.
 */
#include "screens/catalogue/CalculationsView.h"

#include "config/AppTheme.h"
#include "models/CatalogRules.h"
#include "models/CatalogTableModel.h"
#include "models/CountText.h"
#include "models/GivenText.h"
#include "models/RecordId.h"
#include "providers/CatalogDeskProvider.h"
#include "screens/catalogue/CatalogueActions.h"
#include "screens/catalogue/CatalogueListFrame.h"
#include "screens/catalogue/FormulaBuilderForm.h"
#include "screens/catalogue/FormulaSimulator.h"
#include "widgets/AppStyle.h"
#include "widgets/CustomCard.h"
#include "widgets/StateView.h"
#include "widgets/WriteOutcomeBar.h"
#include "widgets/list/CardListView.h"
#include "widgets/WrapLabel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

CalculationsView::CalculationsView(CatalogDeskProvider &desk, QWidget *parent) : QWidget(parent), m_desk(desk)
{
    setObjectName(QStringLiteral("calculationsView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The model gives the card list its rows and ids; the texts on a card are read from the desk
    // in fillCard, not from the model's cells.
    m_model = new CatalogTableModel({QStringLiteral("Name")}, this);
    auto *scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_state = new StateView(scroll, this);
    m_state->setKeptFailureText(&CatalogueListFrame::keptFailureText);
    m_state->setEmptyText(QStringLiteral("No test calculations or automated formulas active."));
    QPushButton *pull = CatalogueListFrame::makePullButton(this);
    m_state->addEmptyAction(pull);
    connect(pull, &QPushButton::clicked, this, &CalculationsView::pullRequested);
    connect(m_state, &StateView::retry, this, [this] { m_desk.reload(CatalogDeskProvider::Entry::Calculation); });
    column->addWidget(m_state, 1);
    // The card list stands directly on m_model with no proxy between, so the row number of an
    // index can be used as the model's row in idAt.
    m_cards = new CardListView([this](QWidget *p) { return makeCard(p); },
                               [this](QWidget *card, const QModelIndex &row) { fillCard(card, m_model->idAt(row.row())); });
    m_cards->setObjectName(QStringLiteral("calculationCards"));
    m_cards->setPageSize(1000);
    m_cards->setModel(m_model);
    // The cards keep their own height; the space below them stays empty.
    auto *holder = new QWidget();
    auto *holderColumn = new QVBoxLayout(holder);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    holderColumn->addWidget(m_cards);
    holderColumn->addStretch(1);
    scroll->setWidget(holder);
    connect(&m_desk, &CatalogDeskProvider::changed, this, &CalculationsView::refresh);
    // Shows what the desk holds already, without waiting for its next signal. It comes last
    // because refresh() uses the model, the state view and the card list.
    refresh();
}

// Walks the desk's list and returns the first formula with this id, or null when none has it. The
// pointer leads into the desk's own list, so it is used at once and not kept: a reload may replace
// the list. For the same reason the handlers below ask again at each click.
const CalculationModel *CalculationsView::calculation(qint64 id) const
{
    for (const CalculationModel &c : m_desk.calculations().value())
        if (c.id == id)
            return &c;
    return nullptr;
}

// Runs once from the constructor and then at each change of the desk. The model is given the whole
// list again, and the state view gets the load it came from, so that a failure or an empty list
// shows too.
void CalculationsView::refresh()
{
    QList<CatalogTableModel::Row> rows;
    for (const CalculationModel &c : m_desk.calculations().value()) {
        CatalogTableModel::Row row;
        row.id = c.id;
        row.name = c.name;
        row.cells = {GivenText::orDashes(c.name), c.formulaHuman, c.formulaExpression, c.isActive ? QStringLiteral("1") : QStringLiteral("0")};
        rows << row;
    }
    m_model->setRows(std::move(rows));
    const auto &load = m_desk.calculations();
    m_state->setState(load);
    // Texts that changed with the same ids (a switch after its reload) are filled again.
    const QList<QWidget *> shown = m_cards->cards();
    // A card whose formula has left the list is passed over: fillCard finds nothing for its id and
    // returns before it touches the card.
    for (QWidget *card : shown)
        fillCard(card, card->property("rowId").toLongLong());
}

void CalculationsView::openAdd() { FormulaBuilderForm::openCreate(this, m_desk); }

// Builds an empty card and connects its controls once; the texts come later from fillCard, which
// finds the parts by the object names set here. A name changed here must be changed there too, as
// fillCard uses what findChild returns without a null test.
QWidget *CalculationsView::makeCard(QWidget *parent)
{
    auto *body = new QWidget();
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *top = new QHBoxLayout();
    auto *titles = new QVBoxLayout();
    auto *title = new QLabel(body);
    title->setObjectName(QStringLiteral("calculationTitle"));
    AppStyle::setTextRole(title, AppTheme::TextRole::title, 15, QFont::Bold);
    auto *target = new QLabel(body);
    target->setObjectName(QStringLiteral("calculationTarget"));
    AppStyle::setTextRole(target, AppTheme::TextRole::caption, 12);
    titles->addWidget(title);
    titles->addWidget(target);
    top->addLayout(titles, 1);
    auto *active = new QCheckBox(QStringLiteral("Active"), body);
    active->setObjectName(QStringLiteral("calculationActive"));
    top->addWidget(active, 0, Qt::AlignTop);
    column->addLayout(top);
    auto *strip = new WrapLabel(body);
    strip->setObjectName(QStringLiteral("calculationFormula"));
    strip->setWordWrap(true);
    AppStyle::setTextRole(strip, AppTheme::TextRole::onAccent, 13, QFont::Medium);
    column->addWidget(strip);
    auto *operands = new QLabel(body);
    operands->setObjectName(QStringLiteral("calculationOperands"));
    AppStyle::setTextRole(operands, AppTheme::TextRole::caption, 12);
    column->addWidget(operands);
    auto *actions = new QHBoxLayout();
    auto *simulate = new QPushButton(QStringLiteral("Test Formula"), body);
    simulate->setObjectName(QStringLiteral("calculationSimulate"));
    auto *edit = new QPushButton(QStringLiteral("Edit Formula"), body);
    edit->setObjectName(QStringLiteral("calculationEdit"));
    auto *remove = new QPushButton(QStringLiteral("Delete Formula"), body);
    remove->setObjectName(QStringLiteral("calculationDelete"));
    AppStyle::setStyleProperty(simulate, "variant", QStringLiteral("outline"));
    AppStyle::setStyleProperty(edit, "variant", QStringLiteral("rowAction"));
    AppStyle::setStyleProperty(remove, "variant", QStringLiteral("dangerOutline"));
    // The card's three actions stand in one row at one height, whatever their look.
    actions->setSpacing(8);
    for (QPushButton *b : {simulate, edit, remove})
        b->setFixedHeight(34);
    actions->addWidget(simulate);
    actions->addStretch(1);
    actions->addWidget(edit);
    actions->addWidget(remove);
    column->addLayout(actions);

    auto *card = new CustomCard(body, QMargins(16, 14, 16, 14), parent);
    card->setObjectName(QStringLiteral("calculationCard"));
    // The handlers hold the card, not an id. The id is read at the moment of the click, so a card
    // that was filled again for another formula acts on the one it shows now.
    const auto idOf = [card] { return card->property("rowId").toLongLong(); };
    connect(simulate, &QPushButton::clicked, this, [this, idOf] {
        // Null when the formula has left the desk since the card was filled; the click then does
        // nothing.
        if (const CalculationModel *c = calculation(idOf()))
            FormulaSimulator::open(this, *c, m_desk.tests());
    });
    connect(edit, &QPushButton::clicked, this, [this, idOf] {
        if (const CalculationModel *c = calculation(idOf()))
            FormulaBuilderForm::openEdit(this, m_desk, *c);
    });
    // A formula without an id has these disabled (fillCard): none of them can name it.
    connect(remove, &QPushButton::clicked, this, [this, idOf] {
        // The task object goes at the end of this block, but the coroutine runs on by itself until
        // the question is answered and the delete has its outcome.
        if (const std::optional<RecordId> id = RecordId::of(idOf()))
            auto task = CatalogueActions::deleteOne(this, m_desk, CatalogDeskProvider::Entry::Calculation, *id,
                                                    QStringLiteral("Delete Formula?"), QStringLiteral("Formula deleted."));
    });
    // The signal is clicked, not toggled: it comes from the user's press and not from setChecked,
    // so filling a card never sends a write.
    connect(active, &QCheckBox::clicked, this, [this, idOf, active] {
        const qint64 id = idOf();
        // The switch shows the stored state: it moves when the reload brings the change.
        if (const CalculationModel *c = calculation(id)) {
            // By now the press has already turned the box. With a formula stored as active, the
            // click unticks it, this ticks it again, and the refresh after the write unticks it
            // for good. The blocker keeps the turn back from being signalled as a toggle.
            const QSignalBlocker block(active);
            active->setChecked(c->isActive);
        }
        const std::optional<RecordId> usable = RecordId::of(id);
        if (!usable)
            return;
        QPointer<CalculationsView> self(this);
        // The lambda captures nothing and takes all it needs as parameters. Parameters are kept in
        // the coroutine's frame, while captures would live in the lambda object, which is gone
        // once this handler returns and the coroutine still waits for the answer.
        auto flip = [](QPointer<CalculationsView> view, CatalogDeskProvider *desk, RecordId formula) -> QCoro::Task<void> {
            const WriteOutcome outcome = co_await desk->flipCalculation(formula);
            // The view may have been closed while the request ran; then there is no page left to
            // show a message on.
            if (!view)
                co_return;
            // A switch done says nothing: the switch moves when the reload brings it.
            if (!outcome.done())
                WriteOutcomeBar::show(view, outcome, CatalogRules::switchWords());
        };
        auto task = flip(self, &m_desk, *usable);
    });
    return card;
}

// Used for a new card and again for one already shown, so each value is set anew and nothing may
// rely on the card being blank. An unknown id leaves the card as it was.
void CalculationsView::fillCard(QWidget *card, qint64 id)
{
    const CalculationModel *c = calculation(id);
    if (!c)
        return;
    // The click handlers and the next refresh() read the formula's id from here.
    card->setProperty("rowId", id);
    const QString name = GivenText::orDashes(c->name);
    card->setAccessibleName(name);
    card->findChild<QLabel *>(QStringLiteral("calculationTitle"))->setText(name);
    card->findChild<QLabel *>(QStringLiteral("calculationTarget"))->setText(QStringLiteral("Target: ") + GivenText::orDashes(c->targetTestName.value_or(QString())));
    auto *active = card->findChild<QCheckBox *>(QStringLiteral("calculationActive"));
    {
        const QSignalBlocker block(active);
        active->setChecked(c->isActive);
    }
    active->setAccessibleName(QStringLiteral("Active: %1").arg(c->name));
    // The readable formula is preferred; the raw expression stands in when there is none. With no
    // readable text and the expression "A+B", the strip reads "fx = A+B".
    const QString formula = c->formulaHuman.isEmpty() ? c->formulaExpression : c->formulaHuman;
    card->findChild<QLabel *>(QStringLiteral("calculationFormula"))->setText(QStringLiteral("fx = ") + formula);
    card->findChild<QLabel *>(QStringLiteral("calculationOperands"))
        ->setText(QStringLiteral("Operands: ") + CountText::of(c->operandTestIds.size(), QStringLiteral("required input"), QStringLiteral("required inputs")));
    for (QPushButton *b : card->findChildren<QPushButton *>()) {
        b->setAccessibleName(b->text());
        b->setAccessibleDescription(c->name);
    }
    // A formula the server sent without a usable id is shown, not changed: each write names
    // it by its id, and such formulas would all read as one.
    const bool hasId = RecordId::of(id).has_value();
    // Empty for a usable id, which also clears the tool tip left from an earlier fill. The button
    // that tests the formula is not in the loop below and stays enabled.
    const QString why = hasId ? QString() : RecordId::reason(QStringLiteral("formula"), QStringLiteral("switched, edited or deleted"));
    for (QWidget *w : {static_cast<QWidget *>(active), static_cast<QWidget *>(card->findChild<QPushButton *>(QStringLiteral("calculationEdit"))),
                       static_cast<QWidget *>(card->findChild<QPushButton *>(QStringLiteral("calculationDelete")))}) {
        w->setEnabled(hasId);
        w->setToolTip(why);
    }
}
