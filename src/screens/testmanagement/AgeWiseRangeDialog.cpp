/*
 * Edits a list of range rules in a grid that is drawn anew from that list whenever a row is added
 * or removed. The list is the single source of truth: each control writes the person's change
 * straight into its row, so a redraw loses nothing typed. The asking coroutine opens the editor in
 * a dialog, waits for it to close and returns the filtered rows, or nothing when it was cancelled.
 */
#include "screens/testmanagement/AgeWiseRangeDialog.h"

#include "config/AppTheme.h"
#include "models/AgeWiseRangeRules.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"
#include "widgets/ModalOverlay.h"
#include "widgets/StandardDialog.h"
#include "widgets/WrapLabel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// These words are both shown and stored in the row, and they are matched exactly, including case.
const QStringList kGenders{QStringLiteral("Both"), QStringLiteral("Male"), QStringLiteral("Female")};
const QStringList kUnits{QStringLiteral("Year"), QStringLiteral("Month"), QStringLiteral("Day")};
} // namespace

AgeWiseRangeDialog::AgeWiseRangeDialog(const QList<AgeWiseRangeModel> &rules, const QString &normalRange, QWidget *parent)
    : QWidget(parent)
    , m_rows(AgeWiseRangeRules::startingRows(rules, normalRange))
{
    setObjectName(QStringLiteral("ageWiseRangeDialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *info = new WrapLabel(QStringLiteral("Choose Gender and Age range in each row, then enter the Normal Range for it. "
                                           "'Both' gender means the same range applies to both Male/Female."),
                            this);
    info->setWordWrap(true);
    AppStyle::setTextRole(info, AppTheme::TextRole::paragraph);
    column->addWidget(info);
    m_table = new QWidget(this);
    // The fixed columns take 464, the remove button 32 and the eight gaps 64, together 560, which
    // leaves about 180 of the 740 for the Normal Range.
    m_table->setMinimumWidth(740);
    m_grid = new QGridLayout(m_table);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(8);
    column->addWidget(m_table);
    auto *add = new QPushButton(QStringLiteral("+ Add Age Range Row"), this);
    add->setObjectName(QStringLiteral("addAgeRangeRow"));
    add->setProperty("tm", QStringLiteral("link"));
    add->setAccessibleName(add->text());
    connect(add, &QPushButton::clicked, this, &AgeWiseRangeDialog::addRow);
    column->addWidget(add, 0, Qt::AlignLeft);
    // Comes last because it fills the grid created above.
    rebuild();
}

void AgeWiseRangeDialog::addRow()
{
    m_rows.append(AgeWiseRangeRules::freshRow());
    rebuild();
}

// An index outside the list is ignored. Removing the last remaining row puts a fresh one in its
// place, so the table always has a row to type in. After row 1 of 0 to 2 goes, the old row 2
// becomes row 1, and the rebuild gives its controls the new index.
void AgeWiseRangeDialog::removeRow(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    m_rows.removeAt(index);
    if (m_rows.isEmpty())
        m_rows.append(AgeWiseRangeRules::freshRow());
    rebuild();
}

// Replaces all the controls instead of patching the grid, because their handlers capture the row's
// index, which shifts when an earlier row is removed.
void AgeWiseRangeDialog::rebuild()
{
    // Taking an item out of a layout frees neither the item nor its widget, so both are released
    // here. The widget goes by deleteLater because this can run inside the clicked signal of a
    // remove button that is itself in the grid.
    while (QLayoutItem *item = m_grid->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    const QStringList headings{QStringLiteral("Gender"), QStringLiteral("From"), QStringLiteral("Unit"), QStringLiteral("To"),
                               QStringLiteral("Unit"), QStringLiteral("Normal Range"), QStringLiteral("Min"), QStringLiteral("Max")};
    // A width of 0 leaves the column free to grow; that is column 5, the Normal Range, which also
    // gets the stretch.
    const int widths[] = {92, 54, 78, 54, 78, 0, 54, 54};
    for (int c = 0; c < headings.size(); ++c) {
        auto *h = new QLabel(headings[c], m_table);
        AppStyle::setTextRole(h, AppTheme::TextRole::label);
        m_grid->addWidget(h, 0, c);
    }
    m_grid->setColumnStretch(5, 1);
    for (int r = 0; r < m_rows.size(); ++r) {
        const int line = r + 1;
        const QString which = QStringLiteral(" (row %1)").arg(line);
        const auto fixed = [&](QWidget *w, int c) {
            if (widths[c])
                w->setFixedWidth(widths[c]);
            m_grid->addWidget(w, line, c);
        };
        auto *gender = new QComboBox(m_table);
        gender->addItems(kGenders);
        gender->setAccessibleName(QStringLiteral("Gender") + which);
        // A gender outside the list gives -1, which selects nothing, and the stored word is shown
        // as the placeholder. The row keeps that word until the person picks another.
        const qsizetype g = kGenders.indexOf(m_rows[r].gender);
        if (g < 0)
            gender->setPlaceholderText(m_rows[r].gender);
        gender->setCurrentIndex(int(g));
        // The activated signal comes from the person's choice and not from setCurrentIndex. The
        // index and the combo are captured by value, as both loop variables end with the pass.
        connect(gender, &QComboBox::activated, this, [this, r, gender] { m_rows[r].gender = gender->currentText(); });
        fixed(gender, 0);

        auto *from = new QLineEdit(AgeWiseRangeRules::ageText(m_rows[r].ageFrom), m_table);
        from->setAlignment(Qt::AlignCenter);
        from->setAccessibleName(QStringLiteral("From") + which);
        // The text is read into the row at each keystroke, and the field itself is not rewritten
        // while the person types.
        connect(from, &QLineEdit::textEdited, this, [this, r](const QString &t) { m_rows[r].ageFrom = AgeWiseRangeRules::readAgeFrom(t); });
        fixed(from, 1);

        auto *fromUnit = new QComboBox(m_table);
        fromUnit->addItems(kUnits);
        fromUnit->setAccessibleName(QStringLiteral("From unit") + which);
        // A unit outside the list gives -1, raised to 0 here, so the box shows "Year"; this sets
        // only what is shown.
        fromUnit->setCurrentIndex(std::max(0, int(kUnits.indexOf(m_rows[r].fromUnit))));
        fixed(fromUnit, 2);

        auto *to = new QLineEdit(AgeWiseRangeRules::ageText(m_rows[r].ageTo), m_table);
        to->setAlignment(Qt::AlignCenter);
        to->setAccessibleName(QStringLiteral("To") + which);
        connect(to, &QLineEdit::textEdited, this, [this, r](const QString &t) { m_rows[r].ageTo = AgeWiseRangeRules::readAgeTo(t); });
        fixed(to, 3);

        auto *toUnit = new QComboBox(m_table);
        toUnit->addItems(kUnits);
        toUnit->setAccessibleName(QStringLiteral("To unit") + which);
        toUnit->setCurrentIndex(std::max(0, int(kUnits.indexOf(m_rows[r].toUnit))));
        connect(toUnit, &QComboBox::activated, this, [this, r, toUnit] { m_rows[r].toUnit = toUnit->currentText(); });
        // Connected only now because it needs the To unit's box. Choosing a From unit sets both
        // units, while choosing a To unit changes that one alone: picking Month here makes both
        // Month, after which To can still be set to Year. The row is written directly, since
        // setCurrentIndex does not set off the other box's handler.
        connect(fromUnit, &QComboBox::activated, this, [this, r, fromUnit, toUnit] {
            m_rows[r].fromUnit = m_rows[r].toUnit = fromUnit->currentText();
            toUnit->setCurrentIndex(fromUnit->currentIndex());
        });
        fixed(toUnit, 4);

        auto *range = new QLineEdit(m_rows[r].normalRange, m_table);
        range->setPlaceholderText(QStringLiteral("e.g. 13.0 - 16.0"));
        range->setAccessibleName(QStringLiteral("Normal Range") + which);
        connect(range, &QLineEdit::textEdited, this, [this, r](const QString &t) { m_rows[r].normalRange = t; });
        fixed(range, 5);

        // An absent minimum shows as an empty field. Once edited the row holds the text, so a
        // field cleared again holds an empty string and not an absent value; the maximum works the
        // same way.
        auto *min = new QLineEdit(m_rows[r].min.value_or(QString()), m_table);
        min->setPlaceholderText(QStringLiteral("Min"));
        min->setAlignment(Qt::AlignCenter);
        min->setAccessibleName(QStringLiteral("Min") + which);
        connect(min, &QLineEdit::textEdited, this, [this, r](const QString &t) { m_rows[r].min = t; });
        fixed(min, 6);

        auto *max = new QLineEdit(m_rows[r].max.value_or(QString()), m_table);
        max->setPlaceholderText(QStringLiteral("Max"));
        max->setAlignment(Qt::AlignCenter);
        max->setAccessibleName(QStringLiteral("Max") + which);
        connect(max, &QLineEdit::textEdited, this, [this, r](const QString &t) { m_rows[r].max = t; });
        fixed(max, 7);

        auto *remove = new QToolButton(m_table);
        remove->setProperty("tm", QStringLiteral("icon"));
        remove->setIcon(Icons::icon(QStringLiteral("delete"), AppTheme::danger));
        remove->setToolTip(QStringLiteral("Remove row"));
        remove->setAccessibleName(QStringLiteral("Remove row") + which);
        remove->setFixedWidth(32);
        connect(remove, &QToolButton::clicked, this, [this, r] { removeRow(r); });
        // Added directly, as the width table ends at column 7 and this is column 8.
        m_grid->addWidget(remove, line, 8);
    }
}

// The rules and the range are taken by value because a coroutine may outlive its caller's
// arguments; the context is used only before the wait.
QCoro::Task<std::optional<QList<AgeWiseRangeModel>>> AgeWiseRangeDialog::ask(QWidget *context, QList<AgeWiseRangeModel> rules,
                                                                            QString normalRange)
{
    auto *dialog = new AgeWiseRangeDialog(rules, normalRange);
    StandardDialog::Options options;
    options.title = QStringLiteral("Age Wise Normal Range Settings");
    options.icon = QStringLiteral("tune");
    options.iconColor = AppTheme::accent;
    options.iconBackground = AppTheme::accentSoft;
    options.body = dialog;
    options.size = StandardDialogSize{860};
    options.primaryActionText = QStringLiteral("Save Rules");
    options.onPrimaryAction = [dialog] {
        // The rows are read when the button is pressed, so the answer holds the latest edits.
        StandardDialog::closeWith(dialog, QVariant::fromValue(AgeWiseRangeRules::keptRows(dialog->rows())));
    };
    options.secondaryActionText = QStringLiteral("Cancel");
    ModalOverlay *overlay = StandardDialog::open(context, std::move(options));
    overlay->setDismissOnBackdrop(false);
    const std::optional<QVariant> answer = co_await ModalOverlay::outcome(overlay);
    // Closing without an answer gives nullopt, whereas saving with no row filled in gives an empty
    // list; callers must keep the two apart, since only the second is a saved result.
    if (!answer || !answer->canConvert<QList<AgeWiseRangeModel>>())
        co_return std::nullopt;
    co_return answer->value<QList<AgeWiseRangeModel>>();
}
