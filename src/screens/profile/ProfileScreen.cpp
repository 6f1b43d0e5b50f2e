/*
 * Builds the account page and keeps it in step with two sources: the signed-in user held by
 * AuthProvider and the loads and writes run by ProfileState. The constructor makes the widgets,
 * fills the form from the user, connects both change signals and then starts the first load. From
 * there a change signal leads to refresh(), which sets labels, buttons and history rows again from
 * the current state. The avatar goes its own way: refreshAvatar() chooses between a picked file,
 * embedded data and a web address, and showAvatar() draws the result. The photo pick and the two
 * writes are coroutines, which must check that the screen still exists after waiting before they
 * touch it.
 */
#include "screens/profile/ProfileScreen.h"

#include "config/AppTheme.h"
#include "models/GivenText.h"
#include "models/KeyText.h"
#include "models/LoginHistoryTableModel.h"
#include "models/UserModel.h"
#include "providers/AuthProvider.h"
#include "providers/ProfileState.h"
#include "services/FileDialogs.h"
#include "services/ImageUpload.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/RemotePhoto.h"
#include "widgets/ScrollGutter.h"
#include "widgets/WriteOutcomeBar.h"
#include "widgets/list/PlainToneDelegate.h"
#include "widgets/list/ListPage.h"
#include "widgets/list/RecordTableView.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// The width of the screen, in logical pixels, from which the details and password cards stand side
// by side: at 1049 they are stacked, at 1050 they share a row.
constexpr int desktopWidth = 1050;
// The diameter of the drawn photo in logical pixels. The avatar's box, label and camera button are
// placed relative to it, so they move along when it changes.
constexpr int avatarSize = 88;

// Holds one opener for the whole program, made on the first call. It is returned by reference so
// that the setter can replace it, and it is empty until then, so callers test it before calling.
std::function<void(QWidget *)> &signInOpener()
{
    static std::function<void(QWidget *)> opener;
    return opener;
}

// The cards share one object name, so a single style rule can match them, and the "panel" property
// tells them apart.
QFrame *card(QWidget *parent, const QString &name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("profilePanel"));
    frame->setProperty("panel", name);
    return frame;
}

// Returns a row without a parent; the caller must add it to a layout, which then owns it. The icon
// is item 0, the title item 1 and the chip, if there is one, item 2. An empty chip text adds no
// label, and the history card relies on this to put its own count label at that place.
QHBoxLayout *titleRow(QWidget *card, const QString &icon, const QColor &tint, const QString &title, const QString &chip)
{
    auto *row = new QHBoxLayout();
    row->setSpacing(8);
    row->addWidget(Icons::label(icon, tint, 20, card));
    // A narrow card wraps its title rather than standing wider than the window.
    row->addWidget(AppStyle::label(title, AppTheme::TextRole::title, card, LabelLook().wrapping()), 1);
    if (!chip.isEmpty()) {
        auto *chipLabel = new QLabel(chip, card);
        chipLabel->setObjectName(QStringLiteral("profileChip"));
        row->addWidget(chipLabel);
    }
    return row;
}

// A password field's eye: shows the text while pressed on, hides it again when pressed off.
void addEye(QLineEdit *field)
{
    field->setEchoMode(QLineEdit::Password);
    auto *eye = field->addAction(Icons::icon(QStringLiteral("visibility"), AppTheme::muted), QLineEdit::TrailingPosition);
    eye->setText(QStringLiteral("Show password"));
    eye->setObjectName(QStringLiteral("passwordEye"));
    // The mode is read before it is flipped, so "hidden" means hidden until this press. The icon
    // and text set below therefore describe the state after it: a press on a masked field shows
    // the text, "visibility_off" and "Hide password". With the field as context, the connection
    // ends when the field is destroyed.
    QObject::connect(eye, &QAction::triggered, field, [field, eye] {
        const bool hidden = field->echoMode() == QLineEdit::Password;
        field->setEchoMode(hidden ? QLineEdit::Normal : QLineEdit::Password);
        eye->setIcon(Icons::icon(hidden ? QStringLiteral("visibility_off") : QStringLiteral("visibility"), AppTheme::muted));
        eye->setText(hidden ? QStringLiteral("Hide password") : QStringLiteral("Show password"));
    });
}

// Draws the picture inside a circle on a transparent square. The caller passes a picture that is
// not null; showAvatar() handles the null case itself.
QPixmap roundedAvatar(const QPixmap &source, int size, qreal ratio)
{
    // The pixmap is allocated in device pixels while the painter works in logical ones: a size of
    // 88 at a ratio of 2 gives 176 by 176 pixels, still painted as 0 to 88. Without the ratio set
    // on the next line the drawing would fill just a quarter of it.
    QPixmap out(QSize(size, size) * ratio);
    out.setDevicePixelRatio(ratio);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addEllipse(QRectF(0, 0, size, size));
    // The clip must be set before the picture is drawn; what lies outside the circle keeps the
    // transparent fill.
    painter.setClipPath(clip);
    painter.drawPixmap(QRect(0, 0, size, size), source.scaled(QSize(size, size) * ratio, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    return out;
}
} // namespace

// Sets the opener for all profile screens, existing ones included, since they read the shared
// function at the moment of the click. An empty function makes "Switch Account / Re-login" do
// nothing.
void ProfileScreen::setSignInOpener(std::function<void(QWidget *)> opener) { signInOpener() = std::move(opener); }

// Decides by precedence, without reading a file or the network. A picked path wins over the stored
// photo, so the user sees the new choice before it is saved. A missing or empty stored value gives
// none.
ProfileScreen::PhotoSource ProfileScreen::photoSourceFor(const std::optional<QString> &picked, const std::optional<QString> &stored)
{
    if (picked && !picked->isEmpty())
        return PhotoSource::picked;
    if (!stored || stored->isEmpty())
        return PhotoSource::none;
    if (stored->startsWith(QLatin1String("data:")))
        return PhotoSource::data;
    const QUrl url(*stored);
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        return PhotoSource::web;
    return PhotoSource::none;
}

// The screen takes over the state object but only borrows the AuthProvider, which must outlive it.
// The state is used at once, so it must not be null.
ProfileScreen::ProfileScreen(AuthProvider &auth, ProfileState *state, QWidget *parent)
    : QWidget(parent), m_auth(auth), m_state(state)
{
    setObjectName(QStringLiteral("profileScreen"));
    // Qt's parent ownership now deletes the state together with the screen, so the caller must not
    // delete it as well.
    m_state->setParent(this);
    m_remotePhoto = new RemotePhoto(this);
    // A web photo arrives later through this signal, whereas picked and embedded photos are shown
    // directly by refreshAvatar().
    connect(m_remotePhoto, &RemotePhoto::finished, this, [this](const QPixmap &photo) { showAvatar(photo); });

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("profileScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    ScrollGutter::keep(scroll);
    outer->addWidget(scroll);
    auto *page = new QWidget(scroll);
    page->setObjectName(QStringLiteral("profilePage"));
    scroll->setWidget(page);
    // The page's margins follow the window (arrange); the column keeps to its widest, centred.
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(16, 20, 16, 20);
    auto *columnWidget = new QWidget(page);
    columnWidget->setObjectName(QStringLiteral("profileColumn"));
    columnWidget->setMaximumWidth(maxContentWidth);
    centre->addWidget(columnWidget);
    auto *column = new QVBoxLayout(columnWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // Each part is made in the widget that shows it: one moved in afterwards is styled again.
    column->addWidget(buildHeader(columnWidget));
    auto *cards = new QWidget(columnWidget);
    m_cards = new QGridLayout(cards);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(16);
    // The two cards are made here but not yet put into the grid; arrange() does that, as their
    // cells depend on the window's width.
    m_detailsCard = buildDetailsCard(cards);
    m_passwordCard = buildPasswordCard(cards);
    column->addWidget(cards);
    column->addWidget(buildHistoryCard(columnWidget));
    column->addWidget(buildAccountActions(columnWidget));
    column->addStretch(1);

    // The form starts from the signed-in user; later changes of the user do not overwrite
    // what is being typed.
    if (const auto &user = m_auth.user()) {
        // Filled before the first load, so that fillFromProfile() finds these fields taken and
        // leaves them as they are.
        m_name->setText(user->name);
        m_email->setText(user->email);
        m_phone->setText(user->phone);
    }
    // A change of the user touches the avatar and what refresh() shows, but not the text fields.
    connect(&m_auth, &AuthProvider::changed, this, [this] {
        refreshAvatar();
        refresh();
    });
    connect(m_state, &ProfileState::changed, this, [this] {
        fillFromProfile();
        refresh();
    });
    arrange();
    refreshAvatar();
    refresh();
    // Started last: the signals are connected and the widgets placed, so whatever the load reports
    // finds a complete page.
    auto load = m_state->load();
}

ProfileScreen::~ProfileScreen() = default;

QWidget *ProfileScreen::buildHeader(QWidget *parent)
{
    auto *header = new QWidget(parent);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *icon = Icons::label(QStringLiteral("person"), AppTheme::primary, 26, header);
    icon->setObjectName(QStringLiteral("profileHeaderIcon"));
    icon->setFixedSize(48, 48);
    icon->setAlignment(Qt::AlignCenter);
    row->addWidget(icon);
    auto *titles = new QVBoxLayout();
    titles->setSpacing(2);
    titles->addWidget(AppStyle::label(QStringLiteral("My Account Profile"), AppTheme::TextRole::heading, header));
    auto *line = AppStyle::label(QStringLiteral("Manage personal credentials, security password, and view real-time login audit trails."), AppTheme::TextRole::caption, header);
    line->setWordWrap(true);
    titles->addWidget(line);
    row->addLayout(titles, 1);
    // Made without text; refresh() writes the role into it, and does so again when the user
    // changes.
    m_roleChip = new QLabel(header);
    m_roleChip->setObjectName(QStringLiteral("profileRoleChip"));
    row->addWidget(m_roleChip, 0, Qt::AlignVCenter);
    return header;
}

// Adds a caption and its field to the column and returns the field, which the card owns. The
// caption is shown in capitals, but the accessible name keeps the label's own spelling, and the
// buddy link ties the two together.
QLineEdit *ProfileScreen::addField(QWidget *card, QVBoxLayout *column, const QString &label, const QString &hint, const QString &objectName)
{
    auto *caption = AppStyle::label(label.toUpper(), AppTheme::TextRole::label, card);
    auto *field = new QLineEdit(card);
    field->setObjectName(objectName);
    field->setPlaceholderText(hint);
    field->setAccessibleName(label);
    caption->setBuddy(field);
    column->addWidget(caption);
    column->addWidget(field);
    return field;
}

QWidget *ProfileScreen::buildDetailsCard(QWidget *parent)
{
    QFrame *box = card(parent, QStringLiteral("details"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(20, 18, 20, 20);
    column->setSpacing(8);
    column->addLayout(titleRow(box, QStringLiteral("manage_accounts"), AppTheme::primary, QStringLiteral("Profile Details"),
                               QStringLiteral("Personal Info")));

    auto *avatarRow = new QHBoxLayout();
    avatarRow->addStretch(1);
    auto *avatarBox = new QWidget(box);
    // The avatar is placed by fixed geometry, not by a layout. With a size of 88 the box is 100
    // wide; the label runs from 2 to 98 and the 88 pixel photo is centred in its 96, leaving 4 on
    // each side. The camera button starts at 68 and is 30 wide, so it ends at 98 too, at the
    // label's lower right corner.
    avatarBox->setFixedSize(avatarSize + 12, avatarSize + 12);
    m_avatar = new QLabel(avatarBox);
    m_avatar->setObjectName(QStringLiteral("profileAvatar"));
    m_avatar->setGeometry(2, 2, avatarSize + 8, avatarSize + 8);
    m_avatar->setAlignment(Qt::AlignCenter);
    m_avatar->setAccessibleName(QStringLiteral("Profile photo"));
    // Created after the label in the same parent, so it is stacked above the photo it overlaps.
    auto *camera = new QToolButton(avatarBox);
    camera->setObjectName(QStringLiteral("profilePhotoButton"));
    camera->setIcon(Icons::icon(QStringLiteral("person_add"), AppTheme::surface));
    camera->setAccessibleName(QStringLiteral("Change photo"));
    camera->setToolTip(QStringLiteral("Change photo"));
    camera->setGeometry(avatarSize - 20, avatarSize - 20, 30, 30);
    // The coroutine starts with the call and goes on by itself after the local task is gone;
    // holding the result here does not wait for it. The other buttons start their work in the same
    // way.
    connect(camera, &QToolButton::clicked, this, [this] { auto pick = pickPhoto(); });
    avatarRow->addWidget(avatarBox);
    avatarRow->addStretch(1);
    column->addLayout(avatarRow);
    auto *allowed = AppStyle::label(QStringLiteral("Allowed JPG, PNG or WEBP (Max 2MB)"), AppTheme::TextRole::caption, box);
    allowed->setAlignment(Qt::AlignCenter);
    column->addWidget(allowed);

    m_name = addField(box, column, QStringLiteral("Full Name *"), QStringLiteral("Enter your full name"), QStringLiteral("profileName"));
    m_email = addField(box, column, QStringLiteral("Email Address (Read-only)"), QStringLiteral("Email Address"),
                       QStringLiteral("profileEmail"));
    // The address can be read and copied but not typed over; updateProfile() still puts it into
    // the draft along with the other fields.
    m_email->setReadOnly(true);
    column->addWidget(AppStyle::label(QStringLiteral("Primary account email used for sign-in."), AppTheme::TextRole::caption, box));
    m_phone = addField(box, column, QStringLiteral("Mobile / Phone Number"), QStringLiteral("e.g. +91 98765 43210"),
                       QStringLiteral("profilePhone"));
    column->addSpacing(6);
    m_updateButton = new QPushButton(QStringLiteral("Update Profile Details"), box);
    m_updateButton->setObjectName(QStringLiteral("profileUpdateButton"));
    m_updateButton->setMinimumHeight(44);
    m_updateButton->setAccessibleName(m_updateButton->text());
    connect(m_updateButton, &QPushButton::clicked, this, [this] { auto run = updateProfile(); });
    column->addWidget(m_updateButton);
    column->addStretch(1);
    return box;
}

QWidget *ProfileScreen::buildPasswordCard(QWidget *parent)
{
    QFrame *box = card(parent, QStringLiteral("password"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(20, 18, 20, 20);
    column->setSpacing(8);
    column->addLayout(titleRow(box, QStringLiteral("lock"), AppTheme::warningIcon, QStringLiteral("Change Account Password"),
                               QStringLiteral("Security")));
    m_current = addField(box, column, QStringLiteral("Current Password *"), QStringLiteral("Enter current password"),
                         QStringLiteral("currentPassword"));
    m_new = addField(box, column, QStringLiteral("New Password *"), QStringLiteral("Minimum 6 characters"), QStringLiteral("newPassword"));
    m_confirm = addField(box, column, QStringLiteral("Confirm New Password *"), QStringLiteral("Repeat new password"),
                         QStringLiteral("confirmPassword"));
    for (QLineEdit *field : {m_current, m_new, m_confirm})
        addEye(field);
    auto *info = AppStyle::label(QStringLiteral("Make sure your new password is at least 6 characters and includes numbers/symbols for stronger security."), AppTheme::TextRole::paragraph, box);
    info->setObjectName(QStringLiteral("passwordAdvice"));
    info->setWordWrap(true);
    column->addSpacing(4);
    column->addWidget(info);
    column->addSpacing(6);
    m_passwordButton = new QPushButton(QStringLiteral("Change Password"), box);
    m_passwordButton->setObjectName(QStringLiteral("changePasswordButton"));
    m_passwordButton->setMinimumHeight(44);
    m_passwordButton->setAccessibleName(m_passwordButton->text());
    connect(m_passwordButton, &QPushButton::clicked, this, [this] { auto run = changePassword(); });
    column->addWidget(m_passwordButton);
    column->addStretch(1);
    return box;
}

QWidget *ProfileScreen::buildHistoryCard(QWidget *parent)
{
    QFrame *box = card(parent, QStringLiteral("history"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(20, 18, 20, 20);
    column->setSpacing(12);
    auto *head = titleRow(box, QStringLiteral("schedule"), AppTheme::primary, QStringLiteral("My Personal Login History"), QString());
    m_recordCount = new QLabel(box);
    m_recordCount->setObjectName(QStringLiteral("profileChip"));
    // The row was made without a chip, so it holds the icon at 0 and the title at 1. The count
    // goes to 2, and the refresh button appended below comes after it.
    head->insertWidget(2, m_recordCount);
    m_refreshHistory = new QPushButton(QStringLiteral("Refresh History"), box);
    m_refreshHistory->setObjectName(QStringLiteral("refreshHistoryButton"));
    m_refreshHistory->setIcon(Icons::icon(QStringLiteral("refresh"), AppTheme::primary));
    m_refreshHistory->setAccessibleName(m_refreshHistory->text());
    // The same load as the one in the constructor. refresh() disables the button while the history
    // is loading, so a second click cannot start another.
    connect(m_refreshHistory, &QPushButton::clicked, this, [this] { auto load = m_state->load(); });
    head->addWidget(m_refreshHistory);
    column->addLayout(head);

    // The card's title row is the list's heading and "Refresh History" its refresh; the
    // page loads the account and its history together.
    m_history = new ListPage(box);
    m_history->setObjectName(QStringLiteral("loginHistory"));
    m_history->setSearchRowVisible(false);
    m_history->setCountRowVisible(false);
    m_history->setPaged(false);
    m_history->setGrowsWithRows(true);
    m_historyModel = new LoginHistoryTableModel(m_history);
    m_history->setModel(m_historyModel, 0);
    m_history->setLoader([this] { auto load = m_state->load(); }, [] {});
    m_history->setEmptyText(QStringLiteral("No sign-ins are recorded yet."));
    // A history that cannot be had is a failure with "Retry", never an empty list.
    m_history->stateView()->setFailedText(
        [](const QString &error) { return QStringLiteral("The login history is unavailable right now: %1").arg(error); });
    m_history->setFailureText([](const QString &error) { return QStringLiteral("Could not refresh the login history: %1").arg(error); });
    RecordTableView *table = m_history->table();
    table->setObjectName(QStringLiteral("loginHistoryTable"));
    table->setAccessibleName(QStringLiteral("My Personal Login History"));
    table->setHeaderLook(AppTheme::font(12.5, QFont::Bold), AppTheme::tableHeadingStrong);
    table->verticalHeader()->setDefaultSectionSize(54);
    // The row's number and action in the inks the model gives; the address in a fixed font
    // so its groups line up.
    table->setItemDelegate(new PlainToneDelegate(table));
    // Columns 0 and 3 have their own delegates, which take precedence over the general one. A view
    // does not own its delegates, so the table is given as their parent to have them freed.
    table->setItemDelegateForColumn(0, new PlainToneDelegate(AppTheme::font(13, QFont::Bold), table));
    table->setItemDelegateForColumn(3, new PlainToneDelegate(QFontDatabase::systemFont(QFontDatabase::FixedFont), table));
    // The number keeps to a narrow column of its own at any width: a share of a wide table
    // would stand it far from the table's edge.
    table->setColumnWidthRule([](qreal available) {
        constexpr qreal numberWidth = 52;
        // The widths are worked out for at least 640, so a narrower table gets columns wider than
        // its space. The three shares add up to 1: with 1052 available the rest is 1000, giving
        // 52, 340, 360 and 300. With 500 available the rest is 588 and the columns still take 640
        // together.
        const qreal rest = std::max<qreal>(available, 640) - numberWidth;
        return QList<qreal>{numberWidth, rest * 0.34, rest * 0.36, rest * 0.30};
    });
    column->addWidget(m_history);
    return box;
}

QWidget *ProfileScreen::buildAccountActions(QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto *switchAccount = new QPushButton(Icons::icon(QStringLiteral("group"), AppTheme::primary), QStringLiteral("Switch Account / Re-login"), row);
    switchAccount->setObjectName(QStringLiteral("switchAccountButton"));
    switchAccount->setAccessibleName(switchAccount->text());
    switchAccount->setMinimumHeight(44);
    // The opener is looked up at the click, not when the button is made, so it may be set after
    // this screen exists. Nothing is signed out here.
    connect(switchAccount, &QPushButton::clicked, this, [this] {
        if (signInOpener())
            signInOpener()(this);
    });
    auto *signOut = new QPushButton(Icons::icon(QStringLiteral("logout"), AppTheme::onError), QStringLiteral("Sign Out"), row);
    signOut->setObjectName(QStringLiteral("profileSignOutButton"));
    signOut->setAccessibleName(signOut->text());
    signOut->setMinimumHeight(44);
    // The frame answers the end of the session by going back to the sign-in screen.
    connect(signOut, &QPushButton::clicked, this, [this] { auto run = m_auth.logout(); });
    layout->addWidget(switchAccount, 1);
    layout->addWidget(signOut, 1);
    return row;
}

// Covers later changes of width; the constructor calls arrange() once for the first placement.
void ProfileScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

// Moves the two cards between one row and one column. It is called on each resize, so it returns
// early unless the width has crossed desktopWidth, and the layout is not rebuilt while a window is
// being dragged.
void ProfileScreen::arrange()
{
    const int side = width() >= desktopWidth ? 1 : 0;
    if (side == m_sideBySide)
        return;
    m_sideBySide = side;
    // Removing a card from the grid neither deletes it nor changes its parent, so what is typed in
    // its fields survives the move. A card that is not in the grid yet is simply passed over.
    m_cards->removeWidget(m_detailsCard);
    m_cards->removeWidget(m_passwordCard);
    m_cards->addWidget(m_detailsCard, 0, 0, Qt::AlignTop);
    // Side by side the password card is at row 0, column 1; stacked it is at row 1, column 0. The
    // top alignment lets the cards keep their own heights when they share a row.
    m_cards->addWidget(m_passwordCard, side ? 0 : 1, side ? 1 : 0, Qt::AlignTop);
    m_cards->setColumnStretch(0, 1);
    // The second column must lose its stretch when the cards are stacked, or it would go on
    // claiming half the width while empty.
    m_cards->setColumnStretch(1, side ? 1 : 0);
    // The page is found by the object name given in the constructor, so the two names must stay
    // equal. Its side margins are 28 when the cards share a row and 16 when they are stacked.
    if (auto *page = findChild<QWidget *>(QStringLiteral("profilePage")))
        page->layout()->setContentsMargins(side ? 28 : 16, 20, side ? 28 : 16, 20);
}

// Called on each change of the state, not just after a load, so it has to be harmless when
// repeated. It returns at once while no profile has been loaded.
void ProfileScreen::fillFromProfile()
{
    // A load fills only what is still empty: it never overwrites what the user typed.
    if (!m_state->profile().hasValue())
        return;
    const ProfileSnapshot &snapshot = m_state->profile().value();
    // Pairs each field with a pointer to its optional value in the snapshot, which avoids copying
    // and lets one loop apply the same rule to the three of them.
    const std::pair<QLineEdit *, const std::optional<QString> *> fields[] = {
        {m_name, &snapshot.name}, {m_email, &snapshot.email}, {m_phone, &snapshot.phone}};
    // Two conditions must hold: the field is empty and the profile has a value. With a typed name
    // and an empty phone, just the phone is filled.
    for (const auto &[field, value] : fields)
        if (field->text().isEmpty() && *value)
            field->setText(**value);
}

// Derives what it shows from the current user and state and keeps nothing of its own, so it can
// run after a change of either one, in any order.
void ProfileScreen::refresh()
{
    const auto &user = m_auth.user();
    const QString role = user ? user->role : QStringLiteral("Pathology Admin");
    m_roleChip->setText(QStringLiteral("Role: ") + GivenText::orDashes(KeyText::role(role)));
    m_roleChip->setAccessibleName(m_roleChip->text());

    // The disabled button goes with the check at the top of updateProfile(): the button shows that
    // a save is running, the check stops a second one however it is started. The password button
    // and changePassword() work as the same pair.
    const bool updating = m_state->isUpdatingProfile();
    m_updateButton->setEnabled(!updating);
    m_updateButton->setText(updating ? QStringLiteral("Saving Changes...") : QStringLiteral("Update Profile Details"));
    const bool changing = m_state->isChangingPassword();
    m_passwordButton->setEnabled(!changing);
    m_passwordButton->setText(changing ? QStringLiteral("Changing...") : QStringLiteral("Change Password"));

    // Rows kept through a failed reload stay, under the list's failure bar.
    const Loadable<QList<LoginHistoryRow>> &history = m_state->historyLoad();
    m_historyModel->setRows(history.value());
    // The count is passed with whether a history has been loaded at all, so a history not yet
    // known can be told from one with no rows.
    m_recordCount->setText(QStringLiteral("Total Records: %1").arg(GivenText::countOr(history.hasValue(), history.value().size())));
    m_refreshHistory->setEnabled(!history.isLoading());
    m_history->setState(history);
}

// The common end of every photo source. A null picture means there is no photo, it is still on its
// way or it could not be decoded, and the person icon is drawn instead.
void ProfileScreen::showAvatar(const QPixmap &picture)
{
    // Read at each drawing, so that the picture is rendered for the screen the window is on at
    // that moment.
    const qreal ratio = devicePixelRatioF();
    if (picture.isNull()) {
        m_avatar->setPixmap(Icons::pixmap(QStringLiteral("person"), AppTheme::primary, 44, ratio));
        m_avatar->setProperty("hasPhoto", false);
    } else {
        m_avatar->setPixmap(roundedAvatar(picture, avatarSize, ratio));
        m_avatar->setProperty("hasPhoto", true);
    }
}

// Runs on each change of the user as well as after a pick, and does the costly decoding or
// download just when the photo itself is another one.
void ProfileScreen::refreshAvatar()
{
    const auto &user = m_auth.user();
    const std::optional<QString> stored = user ? user->resolvedProfilePhoto() : std::nullopt;
    const PhotoSource source = photoSourceFor(m_pickedPath, stored);
    // The key is the picked path or else the stored text, whole. An equal key means the same photo
    // is already shown or being fetched. An empty key does not take the early return, so the first
    // call with no photo still draws the person icon.
    const QString key = source == PhotoSource::picked ? *m_pickedPath : stored.value_or(QString());
    if (key == m_shownPhotoKey && !key.isEmpty())
        return;
    m_shownPhotoKey = key;
    // Must come before the new source is shown: a download still running for the earlier photo
    // could otherwise finish later and replace it.
    m_remotePhoto->cancel();
    switch (source) {
    case PhotoSource::picked:
        showAvatar(QPixmap(*m_pickedPath));
        break;
    case PhotoSource::data: {
        // The picture's bytes follow the first comma: in "data:image/png;base64,AAAA" the part
        // decoded is "AAAA". If the bytes are no readable image the pixmap stays null and
        // showAvatar() falls back to the person icon.
        const qsizetype comma = stored->indexOf(QLatin1Char(','));
        QPixmap picture;
        picture.loadFromData(QByteArray::fromBase64(stored->mid(comma + 1).toLatin1()));
        showAvatar(picture);
        break;
    }
    case PhotoSource::web:
        // Replaces the earlier photo at once, so it is not left standing while the new one
        // downloads; the finished signal then brings the picture.
        showAvatar({});
        m_remotePhoto->fetch(QUrl(*stored));
        break;
    case PhotoSource::none:
        showAvatar({});
        break;
    }
}

// Checks the file before taking it, so a refused one leaves the earlier pick and the shown avatar
// as they were. An accepted photo is only previewed here; it is sent when updateProfile() runs.
bool ProfileScreen::usePickedPhoto(const QString &path)
{
    const ImageUpload upload = ImageUpload::fromFile(path);
    if (!upload.ok()) {
        MessageBar::show(this, upload.error, MessageBar::Kind::failure);
        return false;
    }
    m_pickedPath = path;
    refreshAvatar();
    return true;
}

QCoro::Task<void> ProfileScreen::pickPhoto()
{
    QPointer<ProfileScreen> self(this);
    // The dialog offers only what the pick then accepts.
    const std::optional<QString> path = co_await FileDialogs::instance().openFile(QStringLiteral("Choose a profile photo"),
                                                                                  ImageUpload::extensions(ImageUpload::Use::picture));
    // The screen may have been destroyed while the dialog was open, so self is tested before a
    // member is used. No path means that nothing was chosen, and the pick ends without a message.
    if (!self || !path)
        co_return;
    usePickedPhoto(*path);
}

// Checks, reads the photo again, sends and reports, in that order; a problem found before the
// sending ends the run with a message and leaves the form as it is.
QCoro::Task<void> ProfileScreen::updateProfile()
{
    if (m_state->isUpdatingProfile())
        co_return;
    // The texts are copied before the wait, so typing during the save does not alter what is sent.
    // The last value is the photo: it stays unset unless a picked file is read below.
    ProfileUpdateDraft draft{m_name->text(), m_email->text(), m_phone->text(), std::nullopt};
    if (const auto problem = draft.problem()) {
        MessageBar::show(this, *problem);
        co_return;
    }
    // The picked file is read again: a file removed since is left out, a file grown past
    // the limit is refused before anything is sent.
    if (m_pickedPath && QFile::exists(*m_pickedPath)) {
        const ImageUpload upload = ImageUpload::fromFile(*m_pickedPath);
        if (!upload.ok()) {
            MessageBar::show(this, upload.error, MessageBar::Kind::failure);
            co_return;
        }
        draft.photoDataUrl = upload.dataUrl;
    }
    // Taken before the wait because the screen can be destroyed during it; the pointer then
    // becomes null, and the coroutine ends without touching members or showing a bar.
    QPointer<ProfileScreen> self(this);
    const WriteOutcome outcome = co_await m_state->updateProfile(std::move(draft));
    if (!self)
        co_return;
    // The page stays alive while another is shown: the outcome waits to be seen there.
    WriteOutcomeBar::show(this, outcome,
                          {outcome.message.isEmpty() ? QStringLiteral("Profile updated successfully!") : outcome.message,
                           QStringLiteral("Failed to update profile"),
                           QStringLiteral("The server did not confirm the update. It may have been saved: refresh to check.")});
}

// Follows the same path as updateProfile(): one run at a time, the draft checked before it is
// sent, and the screen tested after the wait.
QCoro::Task<void> ProfileScreen::changePassword()
{
    if (m_state->isChangingPassword())
        co_return;
    PasswordChangeDraft draft{m_current->text(), m_new->text(), m_confirm->text()};
    if (const auto problem = draft.problem()) {
        MessageBar::show(this, *problem);
        co_return;
    }
    QPointer<ProfileScreen> self(this);
    // The draft is moved into the call and must not be used after it. The three fields keep their
    // text during the wait and are cleared below if the change is done; with another outcome they
    // stay as typed, so the user can correct them and try again.
    const WriteOutcome outcome = co_await m_state->changePassword(std::move(draft));
    if (!self)
        co_return;
    // Also while another page is shown: the old password no longer works, so the fields
    // must not offer it again, and the outcome waits to be seen on this page.
    if (outcome.done()) {
        m_current->clear();
        m_new->clear();
        m_confirm->clear();
    }
    WriteOutcomeBar::show(this, outcome,
                          {outcome.message.isEmpty() ? QStringLiteral("Password changed successfully!") : outcome.message,
                           QStringLiteral("Failed to change password"),
                           QStringLiteral("The server did not confirm the change. Your password may have been changed: try "
                                          "the new one when you next sign in.")});
}
