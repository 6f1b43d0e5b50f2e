/*
 * Builds one small form for two kinds of entry and saves what was typed through the desk. The
 * static openers turn a model into a draft, or start from an empty one, and put the form into a
 * dialog. On saving, primaryAction() builds a fresh draft from the fields, lets it check itself,
 * and only then sends it. The kind decides which fields exist, and whether an id is held decides
 * between adding and renaming.
 */
#include "screens/catalogue/NamedEntryForm.h"

#include "providers/CatalogDeskProvider.h"
#include "widgets/MessageBar.h"
#include "widgets/ModalOverlay.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

// For a master no guide field is made: m_guide stays null and the `guide` argument is not used.
NamedEntryForm::NamedEntryForm(CatalogDeskProvider &desk, Kind kind, std::optional<RecordId> id, const QString &name,
                               const QString &guide, QWidget *page, QWidget *parent)
    : CatalogueForm(page, parent), m_desk(desk), m_kind(kind), m_id(id)
{
    setObjectName(kind == Kind::Master ? QStringLiteral("masterForm") : QStringLiteral("sampleTypeForm"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (kind == Kind::Master) {
        m_name = lineField(QStringLiteral("masterName"), QStringLiteral("e.g. Biochemistry, Hematology"));
        addField(column, QStringLiteral("Test Master Name *"), m_name);
    } else {
        // `id` was copied into m_id, not moved, so it can still tell a rename from a new entry
        // here.
        m_name = lineField(QStringLiteral("sampleTypeName"),
                           id ? QStringLiteral("e.g. Synovial Fluid") : QStringLiteral("e.g. Synovial Fluid, EDTA Blood..."));
        addField(column, QStringLiteral("Sample Type Name *"), m_name);
        m_guide = new QPlainTextEdit(this);
        m_guide->setObjectName(QStringLiteral("sampleTypeGuide"));
        m_guide->setPlaceholderText(id ? QStringLiteral("e.g. EDTA K2/K3 Tube (Lavender Top), SST Gel Tube (Gold Top)...")
                                       : QStringLiteral("e.g. EDTA K2/K3 Tube (Lavender Top), Sterile Container, SST Gel Tube..."));
        // Tab would otherwise be typed into the text, and the keyboard could not leave the field
        // that way.
        m_guide->setTabChangesFocus(true);
        m_guide->setFixedHeight(72);
        m_guide->setPlainText(guide);
        // Registered by hand, as this field is made here and not by lineField().
        addBusyControl(m_guide);
        addField(column, QStringLiteral("Collection Container Guide"), m_guide);
    }
    // Both branches have set m_name by now, so the steps from here on serve either kind.
    m_name->setText(name);
    // Enter in the name field saves at once; in the guide it starts a new line.
    connect(m_name, &QLineEdit::returnPressed, this, &NamedEntryForm::primaryAction);
    column->addWidget(errorBox());
    if (kind == Kind::Master)
        m_name->setFocus();
}

// Checks the typed values and starts the save; a problem found by the draft is shown in the form
// and nothing is sent.
void NamedEntryForm::primaryAction()
{
    // Enter can still call this while a save is running; without the check the same entry could be
    // sent twice.
    if (isBusy())
        return;
    // Picks the wording of the messages; the draft itself carries the id to the desk.
    const bool editing = m_id.has_value();
    if (m_kind == Kind::Master) {
        const MasterDraft draft{m_id, m_name->text()};
        if (const auto problem = draft.problem()) {
            setError(*problem);
            return;
        }
        auto task = saveWith(m_desk.save(draft),
                             editing ? QStringLiteral("Test Master updated successfully!") : QStringLiteral("Test Master added successfully!"),
                             editing ? QStringLiteral("Failed to update Test Master") : QStringLiteral("Failed to add Test Master"));
        // Must not fall through: the code below reads m_guide, which is null in the master form.
        return;
    }
    // Only the sample type form gets here, so m_guide is set.
    const SampleTypeDraft draft{m_id, m_name->text(), m_guide->toPlainText()};
    if (const auto problem = draft.problem()) {
        setError(*problem);
        return;
    }
    auto task = saveWith(m_desk.save(draft),
                         editing ? QStringLiteral("Sample Type updated successfully!") : QStringLiteral("Sample Type created successfully!"),
                         editing ? QStringLiteral("Failed to update Sample Type") : QStringLiteral("Failed to create Sample Type"));
}

// A null `master` means a new entry. Returns null when no dialog was opened, which a caller using
// the overlay has to allow for.
ModalOverlay *NamedEntryForm::openMaster(QWidget *page, CatalogDeskProvider &desk, const DepartmentModel *master)
{
    // Empty in two cases, a new entry and a master that cannot be edited; the next check tells
    // them apart by looking at `master` as well.
    const std::optional<MasterDraft> edited = master ? MasterDraft::forEdit(*master) : std::nullopt;
    if (master && !edited) {
        MessageBar::show(page, RecordId::reason(QStringLiteral("test master")), MessageBar::Kind::failure);
        return nullptr;
    }
    StandardDialog::Options options;
    options.title = master ? QStringLiteral("Edit Test Master") : QStringLiteral("Add Test Master");
    options.icon = master ? QStringLiteral("tune") : QStringLiteral("add_circle");
    options.primaryActionText = master ? QStringLiteral("Update") : QStringLiteral("Save");
    options.secondaryActionText = QStringLiteral("Cancel");
    // For a new master this is a default draft, so both cases fill the form in the same way.
    const MasterDraft draft = edited.value_or(MasterDraft{});
    auto *form = new NamedEntryForm(desk, Kind::Master, draft.id, draft.name, QString(), page);
    return openInDialog(page, form, options);
}

// Follows the same steps as openMaster(), with the container guide carried along as a third value.
ModalOverlay *NamedEntryForm::openSampleType(QWidget *page, CatalogDeskProvider &desk, const SampleTypeModel *type)
{
    const std::optional<SampleTypeDraft> edited = type ? SampleTypeDraft::forEdit(*type) : std::nullopt;
    // A type was given but no draft came of it: the page shows the reason instead of a form that
    // could not be saved.
    if (type && !edited) {
        MessageBar::show(page, RecordId::reason(QStringLiteral("sample type")), MessageBar::Kind::failure);
        return nullptr;
    }
    StandardDialog::Options options;
    options.title = type ? QStringLiteral("Edit Specimen Sample Type") : QStringLiteral("Add Specimen Sample Type");
    options.icon = type ? QStringLiteral("tune") : QStringLiteral("colorize");
    options.primaryActionText = type ? QStringLiteral("Update Sample Type") : QStringLiteral("Save Sample Type");
    options.secondaryActionText = QStringLiteral("Cancel");
    const SampleTypeDraft draft = edited.value_or(SampleTypeDraft{});
    // The form is made with `page` for its messages and no parent widget; openInDialog() takes it
    // from there.
    auto *form = new NamedEntryForm(desk, Kind::SampleType, draft.id, draft.name, draft.guide, page);
    return openInDialog(page, form, options);
}
