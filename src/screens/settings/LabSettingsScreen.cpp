/*
 * Shows the lab's settings in five tabs, keeps what the user edits in one form, and saves that
 * form as a whole. Data comes in through reload(): the provider's settings are turned into m_form,
 * and from there go to whichever editors and picture boxes exist. Edits run the other way, from
 * each widget's signal straight into m_form, so save() reads the form and no widgets. Sections are
 * built when first opened, so the editor, error and box arrays hold null until then and must be
 * tested before use. The provider's changed signal drives refresh(), which sets the page's face
 * and the save button. The coroutines check after each wait that the screen still exists.
 */
#include "screens/settings/LabSettingsScreen.h"

#include "config/AppTheme.h"
#include "providers/SettingsProvider.h"
#include "screens/messaging/WhatsAppSettingsTab.h"
#include "screens/settings/SettingsImageBox.h"
#include "services/FileDialogs.h"
#include "services/ImageUpload.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/ScrollGutter.h"
#include "widgets/StateView.h"
#include "widgets/TabStops.h"
#include "widgets/WrapLabel.h"
#include "widgets/WriteOutcomeBar.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int settingsMaxWidth = 1400;
// Measured against the width of m_pages, not of the window: at 639 px the fields stand in one
// column, at 640 px in two.
constexpr int pairFromWidth = 640;
using F = LabSettingsForm;

// The favicon is an icon, which may also be an ICO file; the other five are pictures.
ImageUpload::Use uploadUseOf(LabSettingsForm::Picture picture)
{
    return picture == F::favicon ? ImageUpload::Use::icon : ImageUpload::Use::picture;
}

// Writes only when the text differs. Setting the same text again would still move the cursor and
// clear the undo history. A real change fires textChanged, whose handler stores the text in
// m_form, so callers pass text that already comes from the form and the round trip changes
// nothing. A widget of another type is left alone.
void setTextOf(QWidget *editor, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        if (line->text() != text)
            line->setText(text);
    } else if (auto *box = qobject_cast<QPlainTextEdit *>(editor)) {
        if (box->toPlainText() != text)
            box->setPlainText(text);
    }
}

} // namespace

// The order of the steps matters. The tabs must exist before m_sections is sized from their count,
// m_pages and m_sectionColumn before the first section is built, and the footer and save button
// before refresh() runs, since it uses both. No load starts here; that waits for the first
// showEvent().
LabSettingsScreen::LabSettingsScreen(SettingsProvider &settings, WhatsAppSessionProvider &session, QWidget *parent)
    : QWidget(parent), m_settings(settings), m_session(session)
{
    setObjectName(QStringLiteral("labSettingsScreen"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("settingsScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    ScrollGutter::keep(scroll);
    outer->addWidget(scroll);
    auto *page = new QWidget(scroll);
    page->setObjectName(QStringLiteral("settingsPage"));
    scroll->setWidget(page);
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(16, 16, 16, 16);
    auto *content = new QWidget(page);
    content->setMaximumWidth(settingsMaxWidth);
    // The content has the only stretch factor, so it takes all the width until it reaches
    // settingsMaxWidth; beyond that the surplus goes to the two empty stretches and keeps it
    // centred.
    centre->addStretch(0);
    centre->addWidget(content, 1, Qt::AlignTop);
    centre->addStretch(0);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(buildHeader());

    auto *body = new QWidget();
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(14);
    m_state = new StateView(body, content);
    m_state->setObjectName(QStringLiteral("settingsState"));
    m_state->setKeptFailureText([](const QString &error) { return QStringLiteral("Could not refresh the settings: %1").arg(error); });
    // The task is let go as soon as the lambda returns. A QCoro task starts at once and runs on
    // without its handle, so the load still finishes; the same holds for the other places that
    // start reload() or save() from a signal.
    connect(m_state, &StateView::retry, this, [this] { auto load = reload(); });
    // The face is chosen while the body is still empty: a face shown lays itself out at
    // once, and the body, filled, would be laid out here at a size it never has on screen.
    m_state->setState(m_settings.labSettings());
    column->addWidget(m_state);
    column->addStretch(1);

    m_tabs = new QTabBar(body);
    m_tabs->setObjectName(QStringLiteral("settingsTabBar"));
    m_tabs->setAccessibleName(QStringLiteral("Settings sections"));
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setMinimumHeight(44);
    // The order here fixes the tab numbers used elsewhere: the cases of buildTab(), the test for 4
    // in section() and in the handler below, and the result of LabSettingsForm::tabOf(). Moving an
    // entry means changing all of them. A doubled ampersand shows as one, as a single one would
    // mark a shortcut letter.
    const std::pair<const char *, const char *> tabs[] = {{"Lab Profile && Branding", "apartment"},
                                                          {"Report Letterhead && Stamp", "description"},
                                                          {"Tax && Discount Rules", "currency_rupee"},
                                                          {"Notification Templates", "notifications"},
                                                          {"WhatsApp QR Connect", "chat"}};
    for (const auto &[label, icon] : tabs) {
        const int at = m_tabs->addTab(QString::fromLatin1(label));
        // The icon's name is kept with the tab so that showCurrentTab() can draw the icon again in
        // another colour whenever the selection moves.
        m_tabs->setTabData(at, QString::fromLatin1(icon));
    }
    bodyColumn->addWidget(m_tabs);

    auto *card = new QFrame(body);
    card->setObjectName(QStringLiteral("settingsCard"));
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(20, 18, 20, 20);
    m_pages = new QWidget(card);
    m_pages->setObjectName(QStringLiteral("settingsPages"));
    m_sectionColumn = new QVBoxLayout(m_pages);
    m_sectionColumn->setContentsMargins(0, 0, 0, 0);
    // The sections take their columns from their own width, which they get only when the
    // state view first shows them (after the spinner of the first load).
    m_pages->installEventFilter(this);
    cardLayout->addWidget(m_pages);
    // A section is built when its tab is first opened: most visits see the first tab only.
    m_sections = QList<QWidget *>(m_tabs->count(), nullptr);
    bodyColumn->addWidget(card);
    // Connected after the tabs are added, because adding the first one already emits
    // currentChanged, at a time when m_sections is still empty. Within the handler
    // showCurrentTab() has to come first: on the first visit to tab 4 it is what creates
    // m_whatsApp, and activate() would otherwise be called on null.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        showCurrentTab();
        if (index == 4)
            m_whatsApp->activate();
    });
    // Does by hand what the missed first signal would have done, and so builds section 0.
    // m_columns is still 0 at this point, so its paired fields stay out of their grids until
    // arrange() first runs.
    showCurrentTab();

    // The save stays in view below the scrolling sections, whatever tab is open and however
    // far it is scrolled.
    m_footer = new QFrame(this);
    m_footer->setObjectName(QStringLiteral("settingsFooter"));
    auto *footerCentre = new QHBoxLayout(m_footer);
    footerCentre->setContentsMargins(16, 10, 16, 10);
    // The save ends where the sections end, beside the scroll bar's room.
    ScrollGutter::follow(scroll, footerCentre);
    auto *footerContent = new QWidget(m_footer);
    footerContent->setMaximumWidth(settingsMaxWidth);
    footerCentre->addWidget(footerContent);
    auto *saveRow = new QHBoxLayout(footerContent);
    saveRow->setContentsMargins(0, 0, 0, 0);
    saveRow->addStretch(1);
    m_saveButton = new QPushButton(Icons::icon(QStringLiteral("check_circle"), AppTheme::surface), QStringLiteral("Save All Lab Settings"),
                                   footerContent);
    m_saveButton->setObjectName(QStringLiteral("saveSettingsButton"));
    m_saveButton->setMinimumHeight(44);
    m_saveButton->setAccessibleName(m_saveButton->text());
    connect(m_saveButton, &QPushButton::clicked, this, [this] { auto run = save(); });
    saveRow->addWidget(m_saveButton);
    outer->addWidget(m_footer);

    // The context limits F5 to times when the focus is on this screen or a widget inside it, so
    // other pages of the same window can use the key themselves.
    auto *refreshKey = new QShortcut(QKeySequence(Qt::Key_F5), this);
    refreshKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(refreshKey, &QShortcut::activated, this, [this] { auto load = reload(); });
    connect(&m_settings, &SettingsProvider::changed, this, &LabSettingsScreen::refresh);
    // Picks up whatever the provider holds already: if its settings were loaded earlier, the form
    // is filled here, before the screen's own load.
    refresh();
}

LabSettingsScreen::~LabSettingsScreen() = default;

// The header sits above the state view, not within its body, so the Reload button stays in reach
// whichever face the state view shows.
QWidget *LabSettingsScreen::buildHeader()
{
    auto *header = new QWidget();
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(Icons::label(QStringLiteral("tune"), AppTheme::accent, 28, header));
    auto *titles = new QVBoxLayout();
    titles->setSpacing(2);
    // A narrow window wraps the title rather than cutting it.
    auto *title = new WrapLabel(QStringLiteral("Lab Settings & Configuration"), header);
    title->setWordWrap(true);
    AppStyle::setTextRole(title, AppTheme::TextRole::heading);
    titles->addWidget(title);
    auto *line = new WrapLabel(QStringLiteral("Configure lab profile, branding, letterhead PDF, taxes & templates"), header);
    line->setWordWrap(true);
    AppStyle::setTextRole(line, AppTheme::TextRole::caption);
    titles->addWidget(line);
    row->addLayout(titles, 1);
    // This local name hides the member refresh() for the rest of the method; the button starts
    // reload(), which fetches, while refresh() only redraws from what is held.
    auto *refresh = new QPushButton(Icons::icon(QStringLiteral("refresh"), AppTheme::accent), QStringLiteral("Reload"), header);
    refresh->setObjectName(QStringLiteral("settingsReload"));
    refresh->setToolTip(QStringLiteral("Load the saved settings again (F5); unsaved changes are dropped"));
    refresh->setAccessibleName(QStringLiteral("Reload settings"));
    connect(refresh, &QPushButton::clicked, this, [this] { auto load = reload(); });
    row->addWidget(refresh, 0, Qt::AlignVCenter);
    return header;
}

QLabel *LabSettingsScreen::note(QWidget *parent, const QString &text, const char *kind)
{
    auto *label = new WrapLabel(text, parent);
    label->setWordWrap(true);
    label->setObjectName(QStringLiteral("settingsNote"));
    // All notes share one object name; the kind is stored as a dynamic property, which is what
    // tells an "info" note from a plain "note".
    label->setProperty("kind", QString::fromLatin1(kind));
    AppStyle::setTextRole(label, AppTheme::TextRole::caption);
    return label;
}

// Builds the label, editor and hidden error line of one field and enters the editor and error
// under the field's number. The editor starts empty: section() fills it from the form once the
// whole tab is built. A spec with more than one line gets a multi-line box, and one that leaves
// lines out gets the default of 1 and a line edit.
QWidget *LabSettingsScreen::fieldWidget(QWidget *parent, const FieldSpec &spec)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    auto *label = new WrapLabel(spec.label, box);
    AppStyle::setTextRole(label, AppTheme::TextRole::label);
    column->addWidget(label);
    QWidget *editor = nullptr;
    if (spec.lines > 1) {
        auto *text = new QPlainTextEdit(box);
        text->setPlaceholderText(spec.hint);
        // Tab moves on to the next field, as in the line edits, instead of typing a tab character
        // into the text.
        text->setTabChangesFocus(true);
        // One line's height of 22 px for each line asked for, plus 22 more: 2 lines give 66 px, 3
        // lines give 88 px.
        text->setFixedHeight(22 * spec.lines + 22);
        // This signal carries no text, unlike the line edit's, so the handler asks the box for it.
        // The field is copied into the lambda because spec is gone by the time the user types.
        connect(text, &QPlainTextEdit::textChanged, this, [this, text, field = spec.field] { m_form.texts[field] = text->toPlainText(); });
        editor = text;
    } else {
        auto *line = new QLineEdit(box);
        line->setPlaceholderText(spec.hint);
        connect(line, &QLineEdit::textChanged, this, [this, field = spec.field](const QString &t) {
            m_form.texts[field] = t;
            // After a failed save the messages follow the typing, so a problem goes away as soon
            // as it is put right. Before the first attempt m_checked is false and nothing is
            // marked while the user is still filling in the form.
            if (m_checked)
                showProblems();
        });
        editor = line;
    }
    editor->setObjectName(QStringLiteral("setting_") + LabSettingsForm::key(spec.field));
    editor->setAccessibleName(spec.label);
    label->setBuddy(editor);
    column->addWidget(editor);
    auto *error = new QLabel(box);
    error->setObjectName(QStringLiteral("settingError"));
    AppStyle::setTextRole(error, AppTheme::TextRole::error);
    error->hide();
    column->addWidget(error);
    // Both arrays are set together, so a non-null editor means that the error label exists too;
    // showProblem() tests just the editor and relies on this.
    m_editors[spec.field] = editor;
    m_errors[spec.field] = error;
    return box;
}

// Builds one picture box and ties its two requests to the form. Both change m_form first and then
// redraw through refreshPictures(); the box is never updated directly, so it cannot show something
// other than what save() will use.
SettingsImageBox *LabSettingsScreen::imageBox(QWidget *parent, LabSettingsForm::Picture picture, const QString &title,
                                              const QString &hint, const QString &icon)
{
    auto *box = new SettingsImageBox(title, hint, icon, parent);
    m_boxes[picture] = box;
    connect(box, &SettingsImageBox::removeRequested, this, [this, picture] {
        m_form.remove(picture);
        refreshPictures();
    });
    connect(box, &SettingsImageBox::uploadRequested, this, [this, picture, title] {
        QPointer<LabSettingsScreen> self(this);
        // The coroutine takes its values as parameters, not captures. Parameters are copied into
        // the coroutine's own frame, while captures live in the lambda object, which is destroyed
        // when this slot returns, with the dialog still open.
        auto pick = [](QPointer<LabSettingsScreen> self, LabSettingsForm::Picture picture, QString title) -> QCoro::Task<void> {
            // The dialog offers only what the pick then accepts.
            const std::optional<QString> path = co_await FileDialogs::instance().openFile(
                QStringLiteral("Upload Image from Device: ") + title, ImageUpload::extensions(uploadUseOf(picture)));
            // The screen may have been destroyed while the dialog was open, and without a chosen
            // file there is no path; either way nothing is changed.
            if (self && path)
                self->pickPicture(picture, *path);
        };
        auto run = pick(self, picture, title);
    });
    return box;
}

// Builds the section for tabs 0 to 3. Widgets that may pair up are collected with add() and closed
// off as a group by addFlow(); all others go straight into the column at full width. A flow's
// widgets are not yet in the grid when this returns: section() or arrange() places them once the
// column count is known.
QWidget *LabSettingsScreen::buildTab(int tab)
{
    auto *page = new QWidget(m_pages);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    auto heading = [&](const QString &text) {
        auto *label = new WrapLabel(text, page);
        label->setWordWrap(true);
        AppStyle::setTextRole(label, AppTheme::TextRole::title);
        column->addWidget(label);
    };
    Flow flow{new QGridLayout(), {}};
    flow.grid->setHorizontalSpacing(16);
    flow.grid->setVerticalSpacing(12);
    auto add = [&](QWidget *w, bool wide = false) { flow.items.append({w, wide}); };
    // Puts the grid at the current place in the column and starts an empty one for the next group.
    // The copy kept in m_flows points to the same grid, so placeFlow() can rearrange it later.
    auto addFlow = [&] {
        column->addLayout(flow.grid);
        m_flows.append(flow);
        flow = Flow{new QGridLayout(), {}};
        flow.grid->setHorizontalSpacing(16);
        flow.grid->setVerticalSpacing(12);
    };
    auto divider = [&] {
        auto *line = new QFrame(page);
        line->setObjectName(QStringLiteral("settingsDivider"));
        line->setFrameShape(QFrame::HLine);
        column->addWidget(line);
    };

    switch (tab) {
    case 0:
        heading(QStringLiteral("General Lab Details & Contact Information"));
        // With two columns the six single fields fill rows 0 to 2, the wide address takes row 3
        // and the wide state row 4. With one column the same eight fields take eight rows.
        add(fieldWidget(page, {F::name, QStringLiteral("Lab Name *"), QStringLiteral("e.g. City Care Diagnostics")}));
        add(fieldWidget(page, {F::ownerName, QStringLiteral("Owner / In-Charge Name"), QStringLiteral("e.g. Dr. Meera Iyer, MD (Pathology)")}));
        add(fieldWidget(page, {F::technicianName, QStringLiteral("Default Lab Technician Name"), QStringLiteral("e.g. Arjun Das (DMLT)")}));
        add(fieldWidget(page, {F::email, QStringLiteral("Contact Email *"), QStringLiteral("lab@example.com")}));
        add(fieldWidget(page, {F::phone, QStringLiteral("Phone Number *"), QStringLiteral("+91 98765 43210")}));
        add(fieldWidget(page, {F::city, QStringLiteral("City"), QStringLiteral("e.g. Mumbai")}));
        add(fieldWidget(page, {F::address, QStringLiteral("Complete Lab Address"), QStringLiteral("e.g. 12, MG Road, Andheri East"), 2}), true);
        add(fieldWidget(page, {F::state, QStringLiteral("State"), QStringLiteral("e.g. Maharashtra")}), true);
        addFlow();
        divider();
        add(imageBox(page, F::logo, QStringLiteral("Lab Brand Logo"),
                     QStringLiteral("Square or round logo format (PNG/JPEG). Recommended: 500 × 500 px with transparent background."),
                     QStringLiteral("verified")));
        add(imageBox(page, F::favicon, QStringLiteral("Lab Favicon & App Icon"),
                     QStringLiteral("Small square icon (PNG/ICO). Recommended: 64 × 64 px."), QStringLiteral("grid_view")));
        addFlow();
        break;
    case 1:
        column->addWidget(note(page,
                               QStringLiteral("How it works: Upload pre-designed letterhead Header and Footer banners from your device. Those banners "
                                              "will appear on every PDF test report page. Otherwise, the system auto-generates the letterhead from "
                                              "your text details below."),
                               "info"));
        // The banner goes into the column directly, so it keeps the full width at either column
        // count; the height field and its note below form a flow and share a row when there is
        // room.
        column->addWidget(imageBox(page, F::headerBanner, QStringLiteral("Pre-Designed Report Header Banner"),
                                   QStringLiteral("Full-width top header banner. Recommended: 2480 × 350 px (A4 width). PNG or JPG."),
                                   QStringLiteral("description")));
        add(fieldWidget(page, {F::headerHeight, QStringLiteral("Header Display Height on PDF (px)"), QStringLiteral("100")}));
        add(note(page, QStringLiteral("Standard display height: 80 - 140 px on PDF exports.")));
        addFlow();
        divider();
        column->addWidget(imageBox(page, F::footerBanner, QStringLiteral("Pre-Designed Report Footer Banner"),
                                   QStringLiteral("Full-width bottom footer banner. Recommended: 2480 × 300 px (A4 width). PNG or JPG."),
                                   QStringLiteral("description")));
        add(fieldWidget(page, {F::footerHeight, QStringLiteral("Footer Display Height on PDF (px)"), QStringLiteral("75")}));
        add(note(page, QStringLiteral("Standard display height: 60 - 100 px on PDF exports.")));
        addFlow();
        divider();
        {
            auto *spacing = new QFrame(page);
            spacing->setObjectName(QStringLiteral("settingsSpacingBox"));
            auto *spacingColumn = new QVBoxLayout(spacing);
            spacingColumn->setContentsMargins(14, 12, 14, 12);
            auto *title = new WrapLabel(QStringLiteral("Pre-Printed Letterhead Spacing (Print Without Header & Footer)"), spacing);
            title->setWordWrap(true);
            AppStyle::setTextRole(title, AppTheme::TextRole::success);
            spacingColumn->addWidget(title);
            spacingColumn->addWidget(note(spacing, QStringLiteral("When printing on physical stationery, adjust these blank spaces so report data "
                                                                  "leaves room for your pre-printed top banner and bottom footer.")));
            // This flow lies inside the framed box, not in the page's column, so addFlow() cannot
            // be used. It must be added to m_flows by hand, or its two fields would never be
            // placed in the grid.
            Flow inner{new QGridLayout(), {}};
            inner.grid->setHorizontalSpacing(16);
            inner.items.append({fieldWidget(spacing, {F::topMargin, QStringLiteral("Header Top Blank Space (px)"), QStringLiteral("100")}), false});
            inner.items.append({fieldWidget(spacing, {F::bottomMargin, QStringLiteral("Footer Bottom Blank Space (px)"), QStringLiteral("60")}), false});
            spacingColumn->addLayout(inner.grid);
            m_flows.append(inner);
            spacingColumn->addWidget(note(spacing, QStringLiteral("Recommended: Top space 80 - 150 px, Bottom space 40 - 100 px.")));
            column->addWidget(spacing);
        }
        divider();
        heading(QStringLiteral("Auto-Generated Letterhead Text (Used when no banner image is uploaded)"));
        column->addWidget(fieldWidget(page, {F::headerText, QStringLiteral("Letterhead Header Text"),
                                             QStringLiteral("e.g. City Care Diagnostics — NABL Accredited"), 2}));
        column->addWidget(fieldWidget(page, {F::footerText, QStringLiteral("Letterhead Footer Text"),
                                             QStringLiteral("e.g. Diagnostic results are subject to clinical correlation."), 2}));
        divider();
        add(imageBox(page, F::signatureStamp, QStringLiteral("Pathologist Digital Signature & Stamp"),
                     QStringLiteral("Official stamp and signature overlay printed at the bottom of diagnostic test reports."),
                     QStringLiteral("verified")));
        add(imageBox(page, F::technicianSignature, QStringLiteral("Lab Technician Digital Signature Stamp"),
                     QStringLiteral("Official signature or stamp of the laboratory technician printed on reports."), QStringLiteral("verified")));
        addFlow();
        break;
    case 2:
        heading(QStringLiteral("Invoice Billing, Tax & Discount Governance"));
        add(fieldWidget(page, {F::tax, QStringLiteral("Default Invoice GST/Tax Rate (%)"), QStringLiteral("0")}));
        add(fieldWidget(page, {F::discount, QStringLiteral("Maximum Allowed Staff Discount (%)"), QStringLiteral("20")}));
        addFlow();
        column->addWidget(note(page, QStringLiteral("Tax rate is automatically applied to billings. Staff cannot grant discounts higher than the max "
                                                    "percentage threshold without admin authorization.")));
        break;
    // Reached for tab 3 alone, since section() handles tab 4 itself and does not call this method
    // for it.
    default:
        heading(QStringLiteral("Automated SMS & WhatsApp Notification Templates"));
        column->addWidget(fieldWidget(page, {F::reportReadyTemplate, QStringLiteral("Report Ready Notification Template"),
                                             QStringLiteral("Dear {patient_name}, your diagnostic report for booking {booking_no} is now ready."), 3}));
        column->addWidget(note(page, QStringLiteral("Available Placeholders: {patient_name}, {booking_no}, {lab_name}")));
        column->addWidget(fieldWidget(page, {F::paymentReceiptTemplate, QStringLiteral("Payment Receipt Notification Template"),
                                             QStringLiteral("Dear {patient_name}, payment of INR {amount} received against Invoice {invoice_no}."), 3}));
        column->addWidget(note(page, QStringLiteral("Available Placeholders: {patient_name}, {amount}, {invoice_no}, {lab_name}")));
        break;
    }
    // The last grid was never put into a layout, so nothing else would free it. This needs each
    // case to end its group with addFlow(): widgets still waiting in the flow here would stay on
    // the page without a layout.
    delete flow.grid;
    column->addStretch(1);
    return page;
}

// Returns the tab's section, building it at most once. A new one has to catch up with everything
// that happened before it existed: its place in the column, the tab order, the current column
// count, and the texts, problems and pictures held by the form.
QWidget *LabSettingsScreen::section(int tab)
{
    if (QWidget *built = m_sections.value(tab))
        return built;
    // Remembers where the new section's flows begin, so that the ones already arranged are not
    // laid out again below.
    const qsizetype flowsBefore = m_flows.size();
    QWidget *made = nullptr;
    if (tab == 4) {
        m_whatsApp = new WhatsAppSettingsTab(m_session, m_pages);
        made = m_whatsApp;
    } else {
        made = buildTab(tab);
    }
    // Stored before followInTabOrder() is called, because that method reads the section from the
    // list.
    m_sections[tab] = made;
    // Counts the built sections with a lower number, as the column holds just the built ones. If 0
    // and 3 exist and 2 is opened, the count is 1 and the new section goes between them.
    int at = 0;
    for (int before = 0; before < tab; ++before)
        at += m_sections[before] ? 1 : 0;
    m_sectionColumn->insertWidget(at, made);
    followInTabOrder(tab);
    // The page may already be laid out two to a row.
    if (m_columns != 0) {
        // arrange() acts only when the column count changes, so without this step a section opened
        // later would stay unplaced until the window crossed the width limit.
        for (qsizetype f = flowsBefore; f < m_flows.size(); ++f)
            placeFlow(m_flows[f], m_columns);
    }
    // What the form already holds (loaded, edited or picked before the tab was opened).
    for (int f = 0; f < F::fieldCount; ++f) {
        if (m_editors[f] && LabSettingsForm::tabOf(F::Field(f)) == tab) {
            setTextOf(m_editors[f], m_form.texts[f]);
            showProblem(F::Field(f));
        }
    }
    refreshPictures();
    return made;
}

// Searches backwards for the nearest built section that has a tab stop and continues from its last
// one; if there is none, the section follows the tab bar. When tab 3 is opened and just 0 was
// built, its fields come after the last stop of section 0.
void LabSettingsScreen::followInTabOrder(int tab)
{
    // A widget made late joins the end of the window's tab order; the section's fields take
    // their place after the tab bar and the sections before them, as if built with the page.
    QWidget *previous = m_tabs;
    for (int before = tab - 1; before >= 0; --before) {
        if (!m_sections[before])
            continue;
        const QList<QWidget *> earlier = tabStopsWithin(m_sections[before]);
        if (!earlier.isEmpty()) {
            previous = earlier.last();
            break;
        }
    }
    placeTabStopsAfter(previous, m_sections[tab]);
}

void LabSettingsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

bool LabSettingsScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Watches the pages widget itself, since its width can change without a resize of the screen,
    // for example when the state view first lays out the body. The event is only observed and
    // still reaches the widget.
    if (watched == m_pages && event->type() == QEvent::Resize)
        arrange();
    return QWidget::eventFilter(watched, event);
}

// Picks one or two columns from the current width and lays out all flows built so far. m_columns
// starts at 0, which neither result equals, so the first call always places the widgets; after
// that a resize on the same side of the limit costs nothing.
void LabSettingsScreen::arrange()
{
    const int columns = m_pages->width() >= pairFromWidth ? 2 : 1;
    if (columns == m_columns)
        return;
    m_columns = columns;
    for (Flow &flow : m_flows)
        placeFlow(flow, columns);
}

// Takes the flow's widgets out of the grid and puts them back in order for the given column count.
// Removing a widget from a layout neither deletes nor hides it. With two columns, singles A, B, C,
// a wide D and a single E land at A (0,0), B (0,1), C (1,0), D across row 2 and E (3,0).
void LabSettingsScreen::placeFlow(Flow &flow, int columns)
{
    for (const auto &item : std::as_const(flow.items))
        flow.grid->removeWidget(item.first);
    int row = 0;
    int col = 0;
    for (const auto &[widget, wide] : std::as_const(flow.items)) {
        if (wide || columns == 1) {
            // A wide widget cannot share a half-filled row, so it moves to the next one and leaves
            // the second cell empty. With one column col stays 0 and this step is never taken.
            if (col != 0) {
                ++row;
                col = 0;
            }
            flow.grid->addWidget(widget, row++, 0, 1, columns, Qt::AlignTop);
            continue;
        }
        flow.grid->addWidget(widget, row, col, Qt::AlignTop);
        if (++col == columns) {
            col = 0;
            ++row;
        }
    }
    // Both columns are set each time: on the way from two columns to one, the second would
    // otherwise keep its stretch and hold half of the width empty.
    for (int c = 0; c < 2; ++c)
        flow.grid->setColumnStretch(c, c < columns ? 1 : 0);
}

// Recolours the tab icons, then leaves one section open, building it if needed. It runs for each
// change of tab and once from the constructor.
void LabSettingsScreen::showCurrentTab()
{
    const int current = m_tabs->currentIndex();
    for (int tab = 0; tab < m_tabs->count(); ++tab) {
        // The selected tab is filled with the accent, so its icon takes the selected ink.
        m_tabs->setTabIcon(tab, Icons::icon(m_tabs->tabData(tab).toString(), tab == current ? AppTheme::surface : AppTheme::inkSecondary));
    }
    // One section shows at a time and the card is as tall as it: the hidden ones take no
    // room (a stacked widget would take the tallest section's height for every tab).
    // A section never hidden shows with the page: shown on its own, it would lay itself
    // out at once, before the page has its size. One made while the page is shown is
    // shown at once.
    const bool made = m_sections.value(current) != nullptr;
    // May build the section, which is why the line above has to look into m_sections first;
    // afterwards the entry would always be set.
    QWidget *open = current >= 0 ? section(current) : nullptr;
    for (QWidget *other : std::as_const(m_sections)) {
        if (other && other != open)
            other->hide();
    }
    // The attribute is set once show() or hide() was called on a widget. If tab 1 is chosen before
    // the page is ever shown, section 0 gets hidden and carries the mark, so going back to 0 shows
    // it again, while a section 1 just made is left to appear together with the page.
    if (open && (open->testAttribute(Qt::WA_WState_ExplicitShowHide) || (!made && m_pages->isVisible())))
        open->show();
}

int LabSettingsScreen::currentTab() const { return m_tabs->currentIndex(); }

// Goes through the tab bar, so its signal builds and shows the section before this call returns.
// Choosing the open tab again emits nothing, and a number out of range is ignored by the bar.
void LabSettingsScreen::setCurrentTab(int tab) { m_tabs->setCurrentIndex(tab); }

// Loads the settings the first time the screen is shown and not again on later visits, so edits
// not yet saved survive a switch to another page and back.
void LabSettingsScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    arrange();
    if (m_firstShown)
        return;
    m_firstShown = true;
    QPointer<LabSettingsScreen> self(this);
    // The load starts from the event loop, after this show event has been dealt with, and not in
    // the middle of it.
    QTimer::singleShot(0, this, [self] {
        if (self)
            auto load = self->reload();
    });
}

// The result of the fetch is not examined here: whatever settings the provider holds afterwards
// refill the form, and with none held the form stays as it was. In both cases refresh() passes the
// provider's state on to the state view.
QCoro::Task<void> LabSettingsScreen::reload()
{
    QPointer<LabSettingsScreen> self(this);
    co_await m_settings.fetchSettings();
    if (!self)
        co_return;
    if (m_settings.settings())
        fillForm();
    refresh();
}

// Needs settings to be present, as it dereferences them unchecked; both callers test first. The
// form is replaced before the editors, which read from it, and m_checked is cleared before their
// signals fire, so the new texts do not bring up problems halfway through. The showProblems() call
// then clears messages left from an earlier save.
void LabSettingsScreen::fillForm()
{
    m_form = LabSettingsForm::from(*m_settings.settings());
    m_populated = true;
    m_checked = false;
    for (int f = 0; f < F::fieldCount; ++f) {
        if (m_editors[f])
            setTextOf(m_editors[f], m_form.texts[f]);
    }
    showProblems();
    refreshPictures();
}

void LabSettingsScreen::refreshPictures()
{
    for (int p = 0; p < F::pictureCount; ++p) {
        if (!m_boxes[p])
            continue;
        const LabSettingsForm::PictureState &picture = m_form.pictures[p];
        // A removed picture passes no stored image, so the box stops showing it even though the
        // form still has the stored value.
        m_boxes[p]->show(picture.picked, picture.removed ? std::nullopt : picture.stored);
    }
}

// Brings the page in line with the provider without fetching anything. The form is filled here
// just once, until m_populated is set; later change signals, such as those around a save, must not
// overwrite what the user is typing. Only reload() replaces a filled form.
void LabSettingsScreen::refresh()
{
    const bool held = m_settings.settings().has_value();
    if (held && !m_populated)
        fillForm();
    m_state->setState(m_settings.labSettings());
    // The save row shows together with the content, so it is not offered beneath a spinner or an
    // error.
    m_footer->setVisible(m_state->face() == StateView::Face::content);
    // Nothing is saved before the settings have loaded: a save of the empty form would
    // blank what the server holds.
    const bool saving = m_settings.isSaving();
    m_saveButton->setEnabled(m_populated && !saving);
    m_saveButton->setText(saving ? QStringLiteral("Saving Settings...") : QStringLiteral("Save All Lab Settings"));
}

void LabSettingsScreen::showProblems()
{
    for (int f = 0; f < F::fieldCount; ++f)
        showProblem(F::Field(f));
}

void LabSettingsScreen::showProblem(LabSettingsForm::Field field)
{
    // Skips a field whose tab is not built yet. Its problem is not lost: section() calls this
    // method again for each of its fields after building them.
    if (!m_editors[field])
        return;
    // Until a save was tried every field counts as free of problems, which also hides the message
    // and clears the mark on the editor.
    const auto problem = m_checked ? m_form.problem(field) : std::nullopt;
    m_errors[field]->setText(problem.value_or(QString()));
    m_errors[field]->setVisible(problem.has_value());
    AppStyle::setStyleProperty(m_editors[field], "invalid", problem.has_value());
}

// The file is read and checked before the form is touched, so a rejected one leaves the earlier
// picture in place.
bool LabSettingsScreen::pickPicture(LabSettingsForm::Picture picture, const QString &path)
{
    const ImageUpload upload = ImageUpload::fromFile(path, uploadUseOf(picture));
    if (!upload.ok()) {
        MessageBar::show(this, upload.error, MessageBar::Kind::failure);
        return false;
    }
    m_form.pick(picture, upload.dataUrl);
    refreshPictures();
    return true;
}

// Checks the whole form, then sends it. The first test is needed besides the disabled button,
// since the method is public and can be called directly, before a load or during another save.
QCoro::Task<void> LabSettingsScreen::save()
{
    if (!m_populated || m_settings.isSaving())
        co_return;
    // Every tab is checked, not only the one on display, so a save from one tab cannot
    // send another tab's required fields blank.
    m_checked = true;
    showProblems();
    if (const auto field = m_form.firstProblem()) {
        // The order matters: the editor may not exist until its tab is opened. If the first
        // problem lies in headerHeight and tab 1 was never opened, this call builds section 1 at
        // once, which sets the entry in m_editors and, with m_checked already true, shows the
        // message. Only then can the focus be set. It relies on tabOf() naming the tab whose
        // section builds the field.
        setCurrentTab(LabSettingsForm::tabOf(*field));
        m_editors[*field]->setFocus(Qt::OtherFocusReason);
        co_return;
    }
    QPointer<LabSettingsScreen> self(this);
    // The draft is taken from m_form, which also holds the fields of tabs never opened, so their
    // loaded values go along. Nothing here refills the form afterwards; the user's texts stay as
    // they are whether or not the save succeeded.
    const WriteOutcome outcome = co_await m_settings.saveSettings(m_form.toDraft());
    if (!self)
        co_return;
    // The page stays alive while another is shown: the outcome waits to be seen there.
    WriteOutcomeBar::show(this, outcome,
                          {QStringLiteral("Lab settings and branding saved successfully!"),
                           QStringLiteral("Failed to save settings"), SettingsProvider::kSaveNotKnown});
}
