/*
 * Edits a profile's name, prices and test master on top of a draft it was opened with. The openers
 * get that draft from the profile and the loaded masters, the constructor fills the fields from
 * it, and draft() lays the typed values back over it. primaryAction() lets the result check itself
 * and passes it to the desk to save. What the form does not show thus travels from the opening
 * draft to the save untouched.
 */
#include "screens/catalogue/ProfileForm.h"

#include "providers/CatalogDeskProvider.h"
#include "widgets/MessageBar.h"
#include "widgets/ModalOverlay.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

// `draft` is moved into m_start, so the body must read m_start and not the emptied parameter.
ProfileForm::ProfileForm(CatalogDeskProvider &desk, ProfileDraft draft, QWidget *page, QWidget *parent)
    : CatalogueForm(page, parent), m_desk(desk), m_start(std::move(draft))
{
    setObjectName(QStringLiteral("profileForm"));
    const bool editing = m_start.editing();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    m_name = lineField(QStringLiteral("profileName"),
                       editing ? QStringLiteral("Enter Profile Name") : QStringLiteral("Enter Profile Name (e.g. Lipid Profile, Liver Profile)"));
    m_name->setText(m_start.name);
    addField(column, QStringLiteral("Profile Name *"), m_name);

    auto *prices = new QHBoxLayout();
    prices->setSpacing(12);
    auto *priceColumn = new QVBoxLayout();
    auto *offerColumn = new QVBoxLayout();
    m_price = lineField(QStringLiteral("profilePrice"), QStringLiteral("e.g. 967.00"));
    // A hint for on-screen keyboards only: other text can still be typed, and the price stays
    // plain text until the draft is checked.
    m_price->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_price->setText(m_start.priceText);
    addField(priceColumn, QStringLiteral("Standard Price (₹) *"), m_price);
    m_offer = lineField(QStringLiteral("profileOffer"), QStringLiteral("e.g. 553.00 (Optional)"));
    m_offer->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_offer->setText(m_start.offerText);
    addField(offerColumn, QStringLiteral("Offer Price (₹)"), m_offer);
    // Equal stretch gives the two prices half of the row each.
    prices->addLayout(priceColumn, 1);
    prices->addLayout(offerColumn, 1);
    column->addLayout(prices);

    m_master = new QComboBox(this);
    m_master->setObjectName(QStringLiteral("profileMaster"));
    m_master->setPlaceholderText(QStringLiteral("-- Select Test Master --"));
    // True from the start when the draft names no master, so that no extra entry is added below.
    // With master 7 chosen, it turns true on meeting 7 among the loaded masters; if only 3 and 5
    // are loaded, it stays false and an entry for 7 is added.
    bool known = !m_start.masterId;
    for (const DepartmentModel &m : m_desk.masters().value()) {
        // A master without an id cannot be named in the profile's body.
        const std::optional<RecordId> id = m.recordId();
        if (!id)
            continue;
        m_master->addItem(m.name, id->value());
        // The order of the two sides matters: without a chosen master `known` is already true, and
        // the empty masterId is never read.
        known = known || *id == *m_start.masterId;
    }
    // The profile's own master stays chosen even when the loaded masters lack it.
    if (!known)
        m_master->addItem(QStringLiteral("Current test master (#%1)").arg(m_start.masterId->text()), m_start.masterId->value());
    // Runs after all the items are in, so a chosen master is found by its id, be it a loaded one
    // or the added entry. Without one, -1 selects nothing and the placeholder shows.
    m_master->setCurrentIndex(m_start.masterId ? m_master->findData(m_start.masterId->value()) : -1);
    addBusyControl(m_master);
    addField(column, QStringLiteral("Select Test Master *"), m_master);
    column->addWidget(errorBox());

    // Enter in any of the three text fields saves, like the dialog's main action.
    for (QLineEdit *field : {m_name, m_price, m_offer})
        connect(field, &QLineEdit::returnPressed, this, &ProfileForm::primaryAction);
    m_name->setFocus();
}

// Starts from a copy of m_start and replaces only the four values the form shows. The result is
// unchecked, so it may hold an empty name or a price that is no number.
ProfileDraft ProfileForm::draft() const
{
    ProfileDraft d = m_start;
    d.name = m_name->text();
    d.priceText = m_price->text();
    d.offerText = m_offer->text();
    // With nothing selected the data is an invalid QVariant, which becomes "no master" rather than
    // the id 0.
    const QVariant master = m_master->currentData();
    d.masterId = master.isValid() ? RecordId::of(master.toLongLong()) : std::nullopt;
    return d;
}

// Takes one snapshot of the fields and both checks and saves that, so what is sent is what was
// checked.
void ProfileForm::primaryAction()
{
    // Keeps a second Enter from sending the profile again while the first save is running.
    if (isBusy())
        return;
    const ProfileDraft d = draft();
    if (const auto problem = d.problem()) {
        setError(*problem);
        return;
    }
    // Takes away the message of an earlier failed attempt before the new save starts.
    setError(std::nullopt);
    const bool editing = d.editing();
    auto task = saveWith(m_desk.save(d),
                         editing ? QStringLiteral("Test Profile updated successfully!") : QStringLiteral("Test Profile created successfully!"),
                         editing ? QStringLiteral("Failed to update Test Profile") : QStringLiteral("Failed to create Test Profile"));
}

// The starting draft is made from the masters loaded at this moment; the form does not follow
// later changes to them.
ModalOverlay *ProfileForm::openAdd(QWidget *page, CatalogDeskProvider &desk)
{
    StandardDialog::Options options;
    options.title = QStringLiteral("Add Test Profile");
    options.icon = QStringLiteral("inventory_2");
    options.primaryActionText = QStringLiteral("Save Test Profile");
    options.secondaryActionText = QStringLiteral("Cancel");
    options.size = StandardDialogSize::medium;
    return openInDialog(page, new ProfileForm(desk, ProfileDraft::forAdd(desk.masters().value()), page), options);
}

// Returns null, with a message on the page, when no draft can be made from the profile. Callers
// must not count on getting an overlay.
ModalOverlay *ProfileForm::openEdit(QWidget *page, CatalogDeskProvider &desk, const TestPackageModel &profile)
{
    std::optional<ProfileDraft> draft = ProfileDraft::forEdit(profile, desk.masters().value());
    if (!draft) {
        MessageBar::show(page, RecordId::reason(QStringLiteral("test profile")), MessageBar::Kind::failure);
        return nullptr;
    }
    StandardDialog::Options options;
    options.title = QStringLiteral("Edit Test Profile");
    options.icon = QStringLiteral("tune");
    options.primaryActionText = QStringLiteral("Update Test Profile");
    options.secondaryActionText = QStringLiteral("Cancel");
    options.size = StandardDialogSize::medium;
    // The draft is moved into the form, so it is not to be read after this line.
    return openInDialog(page, new ProfileForm(desk, std::move(*draft), page), options);
}
