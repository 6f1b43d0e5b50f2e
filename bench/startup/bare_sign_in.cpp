// Started by bench_startup as the baseline of the same form: the client's sign-in screen as
// a plain Qt Widgets program would draw it, in a program of its own that links Qt alone. It
// draws the same picture in the same places (bench_startup checks the two first frames
// against each other): the same typeface files, colours and texts; the logo tile with its
// mark and shadow, the title, the subtitle and the "Checking server..." badge; the card with
// its shadow holding the labelled fields with their icons, the "Remember Me" box, the
// "Forgot Password?" button and the sign-in button with its gradient and shadow. The way is
// Qt's own: a style sheet, Fusion with a palette, QGraphicsDropShadowEffect and QSvgRenderer,
// reading the typefaces and pictures from the source tree. It is timed as the client is,
// through the first-paint hook loaded into it.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontDatabase>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStyleFactory>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace {

const QString resources = QStringLiteral(QUILLON_BENCH_RESOURCES);

const QColor ground(0xF9, 0xF9, 0xFE);
const QColor surface(0xFF, 0xFF, 0xFF);
const QColor ink(0x1E, 0x24, 0x32);
const QColor muted(0x63, 0x71, 0x85);
const QColor slate(0x47, 0x55, 0x69);
const QColor hint(0x60, 0x75, 0x90);
const QColor primary(0x67, 0x4A, 0xFF);

const char *const sheet = R"(
QLabel#title { color: #1E2432; font-size: 26px; font-weight: 700; }
QLabel#subtitle { color: #637185; font-size: 15px; }
QFrame#badge { background-color: #F1F5F9; border: 1px solid rgba(71, 85, 105, 51); border-radius: 12px; }
QLabel#badgeText { color: #475569; font-size: 11px; font-weight: 700; }
QFrame#card { background-color: #FFFFFF; border: 1px solid #EFF2F7; border-radius: 22px; }
QLabel#fieldLabel { color: #1E2432; font-size: 14px; font-weight: 600; }
QLineEdit {
    background-color: #FFFFFF; color: #1E2432; border: 1px solid #E2E8F0; border-radius: 16px;
    padding: 9px 14px; font-size: 14px; selection-background-color: #674AFF; selection-color: #FFFFFF;
}
QLineEdit:focus { border: 2px solid #674AFF; padding: 8px 13px; }
QPushButton#forgot { background-color: transparent; border: none; color: #674AFF; padding: 6px 8px; font-weight: 600; }
QPushButton#signIn {
    color: #FFFFFF; border: none; border-radius: 18px; font-size: 16px; font-weight: 600; padding: 0 2px 2px 0;
    background-color: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 1, stop: 0 #7858FF, stop: 1 #5433FF);
}
)";

// One of the bundled pictures, drawn in a colour at a size.
QPixmap tinted(const QString &name, const QColor &colour, int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QSvgRenderer(resources + QStringLiteral("/icons/") + name + QStringLiteral(".svg")).render(&painter);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(picture.rect(), colour);
    return picture;
}

// The laboratory's mark on a white tile with rounded corners.
QPixmap logo()
{
    QPixmap tile(84, 84);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, 84, 84), 24, 24);
    painter.fillPath(shape, surface);
    painter.setClipPath(shape);
    QSvgRenderer(resources + QStringLiteral("/images/app-mark.svg")).render(&painter, QRectF(8, 8, 68, 68));
    return tile;
}

QGraphicsDropShadowEffect *shadow(QColor colour, qreal alpha, QPointF offset, qreal blur, QObject *parent)
{
    auto *effect = new QGraphicsDropShadowEffect(parent);
    colour.setAlphaF(alpha);
    effect->setColor(colour);
    effect->setOffset(offset);
    effect->setBlurRadius(blur);
    return effect;
}

// The style sheet's text colour would also tint the placeholder; it keeps its own ink.
void placeholderInk(QLineEdit *field)
{
    field->ensurePolished();
    QPalette palette = field->palette();
    palette.setColor(QPalette::PlaceholderText, hint);
    field->setPalette(palette);
}

QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    auto *shown = new QLabel(text, parent);
    shown->setObjectName(QStringLiteral("fieldLabel"));
    return shown;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const char *weight : {"400Regular", "500Medium", "600SemiBold", "700Bold"})
        QFontDatabase::addApplicationFont(resources + QStringLiteral("/fonts/Outfit_") + QLatin1String(weight) + QStringLiteral(".ttf"));
    QFont font(QStringLiteral("Outfit"));
    font.setPixelSize(14);
    QApplication::setFont(font);
    QPalette palette;
    palette.setColor(QPalette::Window, ground);
    palette.setColor(QPalette::WindowText, ink);
    palette.setColor(QPalette::Base, surface);
    palette.setColor(QPalette::Text, ink);
    palette.setColor(QPalette::Button, surface);
    palette.setColor(QPalette::ButtonText, ink);
    palette.setColor(QPalette::PlaceholderText, hint);
    palette.setColor(QPalette::Highlight, primary);
    QApplication::setPalette(palette);
    app.setStyleSheet(QString::fromLatin1(sheet));

    QMainWindow window;
    auto *scroll = new QScrollArea(&window);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    window.setCentralWidget(scroll);
    auto *page = new QWidget(scroll->viewport());
    scroll->setWidget(page);
    auto *centred = new QHBoxLayout(page);
    centred->setContentsMargins(0, 12, 0, 12);
    auto *column = new QWidget(page);
    column->setMaximumWidth(396);
    centred->addWidget(column);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 28, 0, 28);
    layout->setSpacing(0);

    auto *mark = new QLabel(column);
    mark->setFixedSize(84, 84);
    mark->setPixmap(logo());
    mark->setGraphicsEffect(shadow(QColor(0x7B, 0x61, 0xFF), 40 / 255.0, QPointF(0, 6), 18, mark));
    layout->addWidget(mark, 0, Qt::AlignHCenter);
    layout->addSpacing(20);
    auto *title = new QLabel(QStringLiteral("Quillon Sign In"), column);
    title->setObjectName(QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addSpacing(6);
    auto *subtitle = new QLabel(QStringLiteral("Laboratory & Diagnostic Pathology Suite"), column);
    subtitle->setObjectName(QStringLiteral("subtitle"));
    subtitle->setAlignment(Qt::AlignCenter);
    layout->addWidget(subtitle);
    layout->addSpacing(16);

    auto *badge = new QFrame(column);
    badge->setObjectName(QStringLiteral("badge"));
    badge->setFixedHeight(24);
    auto *badgeRow = new QHBoxLayout(badge);
    badgeRow->setContentsMargins(9, 0, 8, 0);
    badgeRow->setSpacing(6);
    auto *hourglass = new QLabel(badge);
    hourglass->setFixedSize(13, 13);
    hourglass->setPixmap(tinted(QStringLiteral("hourglass_empty"), slate, 13));
    badgeRow->addWidget(hourglass);
    auto *badgeText = new QLabel(QStringLiteral("Checking server..."), badge);
    badgeText->setObjectName(QStringLiteral("badgeText"));
    badgeRow->addWidget(badgeText);
    layout->addWidget(badge, 0, Qt::AlignHCenter);
    layout->addSpacing(36);

    auto *card = new QFrame(column);
    card->setObjectName(QStringLiteral("card"));
    card->setGraphicsEffect(shadow(QColor(0x0F, 0x17, 0x2A), 0.06, QPointF(0, 4), 14, card));
    auto *cardRow = new QHBoxLayout();
    cardRow->setContentsMargins(8, 0, 8, 0);
    cardRow->addWidget(card);
    layout->addLayout(cardRow);
    layout->addStretch(1);

    auto *form = new QVBoxLayout(card);
    form->setContentsMargins(23, 23, 23, 23);
    form->setSpacing(8);
    auto *emailLabel = fieldLabel(QStringLiteral("Work Email or Username"), card);
    form->addWidget(emailLabel);
    auto *email = new QLineEdit(card);
    email->setPlaceholderText(QStringLiteral("admin@yourlab.com or staff username"));
    email->addAction(QIcon(tinted(QStringLiteral("mail"), muted, 16)), QLineEdit::LeadingPosition);
    email->setMinimumHeight(48);
    emailLabel->setBuddy(email);
    placeholderInk(email);
    form->addWidget(email);
    form->addSpacing(8);
    auto *passwordLabel = fieldLabel(QStringLiteral("Password"), card);
    form->addWidget(passwordLabel);
    auto *password = new QLineEdit(card);
    password->setPlaceholderText(QStringLiteral("\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022"));
    password->setEchoMode(QLineEdit::Password);
    password->setMinimumHeight(48);
    password->addAction(QIcon(tinted(QStringLiteral("lock"), muted, 16)), QLineEdit::LeadingPosition);
    password->addAction(QIcon(tinted(QStringLiteral("visibility_off"), muted, 16)), QLineEdit::TrailingPosition);
    passwordLabel->setBuddy(password);
    placeholderInk(password);
    form->addWidget(password);
    form->addSpacing(4);
    auto *row = new QHBoxLayout();
    auto *remember = new QCheckBox(QStringLiteral("Remember Me"), card);
    remember->setChecked(true);
    row->addWidget(remember);
    row->addStretch(1);
    auto *forgot = new QPushButton(QStringLiteral("Forgot Password?"), card);
    forgot->setObjectName(QStringLiteral("forgot"));
    forgot->setFlat(true);
    row->addWidget(forgot);
    form->addLayout(row);
    form->addSpacing(8);
    auto *signIn = new QPushButton(QStringLiteral("Sign In to Quillon"), card);
    signIn->setObjectName(QStringLiteral("signIn"));
    signIn->setMinimumHeight(54);
    signIn->setGraphicsEffect(shadow(primary, 0.30, QPointF(0, 6), 16, signIn));
    form->addWidget(signIn);

    window.resize(1400, 900);
    window.show();
    return QApplication::exec();
}
