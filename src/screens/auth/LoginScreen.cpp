#include "screens/auth/LoginScreen.h"

#include "config/AppTheme.h"
#include "providers/AuthProvider.h"
#include "providers/SettingsProvider.h"
#include "providers/StateRegistry.h"
#include "screens/auth/PasswordRecoverySheet.h"
#include "widgets/AdaptiveContainer.h"
#include "widgets/AfterFirstPaint.h"
#include "widgets/AppStyle.h"
#include "widgets/CustomButton.h"
#include "widgets/CustomCard.h"
#include "widgets/DynamicAppLogo.h"
#include "widgets/Icons.h"
#include "widgets/SyncStatusBadge.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Around the sign-in button: its shadow spreads 16 and falls 6 (CustomButton).
const QMargins buttonShadowRoom(16, 0, 16, 22);
// Around the card's box: its shadow spreads 6 at the sides and reaches 10 below.
const QMargins cardShadowRoom(8, 0, 8, 12);

} // namespace

QString LoginScreen::titleFor(const PlatformBrandingModel &branding)
{
    return branding.loginPageTitle.isEmpty() ? QStringLiteral("Quillon Sign In") : branding.loginPageTitle;
}

QString LoginScreen::subtitleFor(const PlatformBrandingModel &branding)
{
    return branding.loginPageSubtitle.isEmpty() ? QStringLiteral("Laboratory & Diagnostic Pathology Suite")
                                                : branding.loginPageSubtitle;
}

QString LoginScreen::buttonLabelFor(const PlatformBrandingModel &branding)
{
    const QString own = branding.loginButtonText.value_or(QString()).trimmed();
    if (!own.isEmpty())
        return own;
    const QString name = branding.appName.isEmpty() ? QStringLiteral("Quillon") : branding.appName;
    return QStringLiteral("Sign In to ") + name;
}

QString LoginScreen::signInAgainHint(AuthProvider::SignInReason reason)
{
    const QString kept = QStringLiteral(" Bookings waiting on this computer are kept and will be sent once you sign in.");
    if (reason == AuthProvider::SignInReason::sessionRefused)
        return QStringLiteral("The server no longer accepts this session.") + kept;
    return QStringLiteral("The session could not be restored on this computer.") + kept;
}

QString LoginScreen::expiryHeadline(qint64 sessionHours)
{
    return QString::number(sessionHours) + QStringLiteral("-Hour Session Expired");
}

LoginScreen::LoginScreen(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("loginScreen"));
    setAccessibleName(tr("Sign in"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppTheme::background);
    setPalette(pal);

    // Built from the outside in, each container in place before it is filled, so that the
    // style sheet meets every widget once.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("loginScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);
    auto *container = new AdaptiveContainer(nullptr, 460, std::nullopt, scroll->viewport());
    container->setObjectName(QStringLiteral("loginContainer"));
    container->setAutoFillBackground(false);
    scroll->setWidget(container);

    auto *column = new QWidget(container);
    column->setObjectName(QStringLiteral("loginColumn"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 28, 0, 28);
    layout->setSpacing(0);

    auto *logo = new DynamicAppLogo(84, 24, AppTheme::surface,
                                    DynamicAppLogo::Shadow{AppTheme::primaryShadow, QPointF(0, 6), 18},
                                    QMargins(8, 8, 8, 8), column);
    logo->setObjectName(QStringLiteral("loginLogo"));
    logo->setAccessibleName(tr("Application logo"));
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addSpacing(20);

    m_title = AppStyle::label(QString(), AppTheme::TextRole::display, column, LabelLook(26, QFont::Bold).named(QStringLiteral("loginTitle")));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    layout->addWidget(m_title);
    layout->addSpacing(6);
    m_subtitle = AppStyle::label(QString(), AppTheme::TextRole::caption, column, LabelLook(14.5).named(QStringLiteral("loginSubtitle")));
    m_subtitle->setAlignment(Qt::AlignCenter);
    m_subtitle->setWordWrap(true);
    layout->addWidget(m_subtitle);
    layout->addSpacing(16);

    auto *badge = new SyncStatusBadge(false, column);
    badge->setObjectName(QStringLiteral("loginSyncBadge"));
    layout->addWidget(badge, 0, Qt::AlignHCenter);
    layout->addSpacing(20);

    // Amber notice of an ended session.
    m_expiryNotice = new QFrame(column);
    m_expiryNotice->setObjectName(QStringLiteral("sessionExpiredNotice"));
    {
        auto *row = new QHBoxLayout(m_expiryNotice);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(12);
        row->addWidget(Icons::labelDrawnWhenShown(QStringLiteral("schedule"), AppTheme::warningIcon, 24, m_expiryNotice), 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout();
        texts->setSpacing(2);
        m_expiryHeadline = AppStyle::label(QString(), AppTheme::TextRole::warningTitle, m_expiryNotice, LabelLook(14.5, QFont::Bold).named(QStringLiteral("sessionExpiredHeadline")));
        texts->addWidget(m_expiryHeadline);
        m_expiryHint = AppStyle::label(QString(), AppTheme::TextRole::warning, m_expiryNotice, LabelLook(13).named(QStringLiteral("sessionExpiredHint")));
        m_expiryHint->setWordWrap(true);
        texts->addWidget(m_expiryHint);
        row->addLayout(texts, 1);
    }
    // In line with the card's box, which stands inside the room left for its shadow.
    auto *noticeRow = new QHBoxLayout();
    noticeRow->setContentsMargins(cardShadowRoom.left(), 0, cardShadowRoom.right(), 0);
    noticeRow->addWidget(m_expiryNotice);
    layout->addLayout(noticeRow);
    layout->addSpacing(16);

    // The card paints its shadow inside its own bounds, and the sign-in button's shadow is
    // clipped by the form that holds it: both get room to fade out. The form's margins
    // come out of the card's padding, so the fields keep their place.
    auto *card = new CustomCard(nullptr, QMargins(24, 24, 24, 24) - buttonShadowRoom, column);
    card->setObjectName(QStringLiteral("loginCard"));
    card->setCardMargin(cardShadowRoom);
    card->setChild(buildForm(card));
    layout->addWidget(card);
    layout->addStretch(1);
    container->setChild(column);

    connect(&StateRegistry::instance().auth(), &AuthProvider::changed, this, &LoginScreen::render);
    connect(&StateRegistry::instance().settings(), &SettingsProvider::changed, this, &LoginScreen::render);
    render();
}

QWidget *LoginScreen::buildForm(QWidget *parent)
{
    auto *form = new QWidget(parent);
    form->setObjectName(QStringLiteral("loginForm"));
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(buttonShadowRoom);
    layout->setSpacing(8);

    auto *emailLabel = AppStyle::label(QString(), AppTheme::TextRole::label, form, LabelLook(14, QFont::DemiBold).named(QStringLiteral("emailLabel")));
    emailLabel->setText(QStringLiteral("Work Email or Username"));
    layout->addWidget(emailLabel);
    m_email = new QLineEdit(form);
    m_email->setObjectName(QStringLiteral("emailField"));
    m_email->setAccessibleName(QStringLiteral("Work Email or Username"));
    m_email->setPlaceholderText(QStringLiteral("admin@yourlab.com or staff username"));
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_email->addAction(Icons::icon(QStringLiteral("mail"), AppTheme::muted), QLineEdit::LeadingPosition);
    m_email->setMinimumHeight(48);
    emailLabel->setBuddy(m_email);
    layout->addWidget(m_email);
    layout->addSpacing(8);

    auto *passwordLabel = AppStyle::label(QString(), AppTheme::TextRole::label, form, LabelLook(14, QFont::DemiBold).named(QStringLiteral("passwordLabel")));
    passwordLabel->setText(QStringLiteral("Password"));
    layout->addWidget(passwordLabel);
    m_password = new QLineEdit(form);
    m_password->setObjectName(QStringLiteral("passwordField"));
    m_password->setAccessibleName(QStringLiteral("Password"));
    m_password->setPlaceholderText(QStringLiteral("••••••••"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMinimumHeight(48);
    m_password->addAction(Icons::icon(QStringLiteral("lock"), AppTheme::muted), QLineEdit::LeadingPosition);
    m_eye = m_password->addAction(QIcon(), QLineEdit::TrailingPosition);
    m_eye->setObjectName(QStringLiteral("passwordVisibilityToggle"));
    connect(m_eye, &QAction::triggered, this, &LoginScreen::togglePasswordHidden);
    passwordLabel->setBuddy(m_password);
    layout->addWidget(m_password);
    layout->addSpacing(4);

    auto *row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    m_remember = new QCheckBox(QStringLiteral("Remember Me"), form);
    m_remember->setObjectName(QStringLiteral("rememberMe"));
    m_remember->setAccessibleName(QStringLiteral("Remember Me"));
    m_remember->setChecked(m_rememberMe);
    // The flag is only the box's own state: it keeps nothing beyond this screen.
    connect(m_remember, &QCheckBox::toggled, this, [this](bool on) { m_rememberMe = on; });
    row->addWidget(m_remember);
    row->addStretch(1);
    m_forgot = new QPushButton(QStringLiteral("Forgot Password?"), form);
    m_forgot->setObjectName(QStringLiteral("forgotPasswordButton"));
    m_forgot->setAccessibleName(QStringLiteral("Forgot Password?"));
    m_forgot->setFlat(true);
    m_forgot->setCursor(Qt::PointingHandCursor);
    connect(m_forgot, &QPushButton::clicked, this, &LoginScreen::showForgotPasswordSheet);
    row->addWidget(m_forgot);
    layout->addLayout(row);

    m_errorBox = new QFrame(form);
    m_errorBox->setObjectName(QStringLiteral("loginErrorBox"));
    {
        auto *errorRow = new QHBoxLayout(m_errorBox);
        errorRow->setContentsMargins(12, 10, 12, 10);
        errorRow->setSpacing(10);
        errorRow->addWidget(Icons::labelDrawnWhenShown(QStringLiteral("error"), AppTheme::error, 20, m_errorBox), 0, Qt::AlignTop);
        m_errorText = AppStyle::label(QString(), AppTheme::TextRole::error, m_errorBox, LabelLook(13.5, QFont::Medium).named(QStringLiteral("loginErrorText")));
        m_errorText->setWordWrap(true);
        m_errorText->setTextInteractionFlags(Qt::TextSelectableByMouse);
        errorRow->addWidget(m_errorText, 1);
    }
    layout->addWidget(m_errorBox);
    layout->addSpacing(8);

    m_signIn = new CustomButton(QString(), form);
    m_signIn->setObjectName(QStringLiteral("signInButton"));
    m_signIn->setButtonHeight(54);
    connect(m_signIn, &CustomButton::clicked, this, [this] { auto run = signIn(); });
    connect(m_password, &QLineEdit::returnPressed, m_signIn, [this] { auto run = signIn(); });
    connect(m_email, &QLineEdit::returnPressed, m_password, qOverload<>(&QWidget::setFocus));
    layout->addWidget(m_signIn);
    return form;
}

void LoginScreen::render()
{
    const AuthProvider &auth = StateRegistry::instance().auth();
    const PlatformBrandingModel &branding = StateRegistry::instance().settings().branding();

    m_title->setText(titleFor(branding));
    m_subtitle->setText(subtitleFor(branding));

    const bool signInAgain = !auth.isSessionExpired() && auth.signInReason() != AuthProvider::SignInReason::none;
    m_expiryNotice->setVisible(auth.isSessionExpired() || signInAgain);
    m_expiryHeadline->setText(signInAgain ? signInAgainHeadline() : expiryHeadline(auth.sessionTimeoutHours()));
    m_expiryHint->setText(signInAgain ? signInAgainHint(auth.signInReason())
                                      : QStringLiteral("For lab security, please sign in with internet connection."));
    m_expiryNotice->setAccessibleName(m_expiryHeadline->text());
    m_expiryNotice->setAccessibleDescription(m_expiryHint->text());

    const QString error = auth.errorMessage().value_or(QString());
    m_errorBox->setVisible(auth.errorMessage().has_value());
    m_errorText->setText(error);
    m_errorBox->setAccessibleName(error);

    const QString label = buttonLabelFor(branding);
    m_signIn->setText(label);
    m_signIn->setAccessibleName(label);
    m_signIn->setLoading(auth.isLoading());

    m_password->setEchoMode(m_passwordHidden ? QLineEdit::Password : QLineEdit::Normal);
    m_eye->setIcon(Icons::icon(m_passwordHidden ? QStringLiteral("visibility_off") : QStringLiteral("visibility"), AppTheme::muted));
    const QString eyeText = m_passwordHidden ? tr("Show password") : tr("Hide password");
    m_eye->setText(eyeText);
    m_eye->setToolTip(eyeText);
}

void LoginScreen::togglePasswordHidden()
{
    m_passwordHidden = !m_passwordHidden;
    render();
}

void LoginScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_brandingAsked)
        return;
    m_brandingAsked = true;
    // Asked once the window has drawn the screen with what is stored, so that the request
    // (and the network stack it starts) does not delay that frame. The screen's own area
    // is covered by its children, so the window's pass is what is watched.
    afterFirstPaint(window(), [self = QPointer<LoginScreen>(this)] {
        if (self && self->isVisible())
            auto fetch = StateRegistry::instance().settings().fetchPublicBranding();
    });
}

QCoro::Task<bool> LoginScreen::signIn()
{
    AuthProvider &auth = StateRegistry::instance().auth();
    if (auth.isLoading())
        co_return false;
    QPointer<LoginScreen> self(this);
    const QString email = m_email->text().trimmed();
    const QString password = m_password->text();
    const bool ok = co_await auth.login(email, password);
    if (!ok || !self)
        co_return false;
    Q_EMIT sessionStarted();
    co_return true;
}

void LoginScreen::showForgotPasswordSheet()
{
    PasswordRecoverySheet::open(this, m_email, m_password);
}
