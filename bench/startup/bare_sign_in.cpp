// Started by bench_startup as the baseline of the same form: the sign-in screen written with
// plain Qt Widgets and nothing else, in a program of its own that links Qt alone. It shows
// what the client's first screen shows, in the same places: a logo, a title and a subtitle, a
// status line, and a card holding the labelled e-mail and password fields with their icons, a
// "Remember Me" box, a "Forgot Password?" button and the sign-in button, centred in a column
// at most 460 px wide inside a scroll area. It is timed as the client is, through the
// first-paint hook loaded into it.
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QIcon>
#include <QPen>
#include <QVBoxLayout>

namespace {

QLabel *label(const QString &text, qreal points, QFont::Weight weight, QWidget *parent)
{
    auto *shown = new QLabel(text, parent);
    QFont font = shown->font();
    font.setPointSizeF(points);
    font.setWeight(weight);
    shown->setFont(font);
    return shown;
}

// The laboratory's mark: a rounded tile with its initial, 84 px square.
QPixmap logo()
{
    QPixmap tile(84, 84);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x1f, 0x6f, 0xeb));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(0, 0, 84, 84), 24, 24);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPointSize(30);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(0, 0, 84, 84), Qt::AlignCenter, QStringLiteral("L"));
    return tile;
}

// A field's icon, drawn here: a plain program has no icons of its own, and the style's
// stock ones would send it looking through the desktop's icon themes.
QIcon glyph(const QColor &colour, bool round)
{
    QPixmap icon(20, 20);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2));
    if (round)
        painter.drawEllipse(QRectF(3, 3, 14, 14));
    else
        painter.drawRoundedRect(QRectF(2, 4, 16, 12), 2, 2);
    return QIcon(icon);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto *scroll = new QScrollArea(&window);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    window.setCentralWidget(scroll);
    auto *page = new QWidget(scroll->viewport());
    scroll->setWidget(page);
    auto *centred = new QHBoxLayout(page);
    auto *column = new QWidget(page);
    column->setMaximumWidth(460);
    centred->addWidget(column);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 28, 0, 28);
    layout->setSpacing(0);

    auto *mark = new QLabel(column);
    mark->setPixmap(logo());
    layout->addWidget(mark, 0, Qt::AlignHCenter);
    layout->addSpacing(20);
    auto *title = label(QStringLiteral("Welcome back"), 20, QFont::Bold, column);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addSpacing(6);
    auto *subtitle = label(QStringLiteral("Sign in to your laboratory"), 11, QFont::Normal, column);
    subtitle->setAlignment(Qt::AlignCenter);
    layout->addWidget(subtitle);
    layout->addSpacing(16);
    layout->addWidget(label(QStringLiteral("Online"), 9, QFont::DemiBold, column), 0, Qt::AlignHCenter);
    layout->addSpacing(20);

    auto *card = new QFrame(column);
    card->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(card);
    layout->addStretch(1);
    auto *form = new QVBoxLayout(card);
    form->setContentsMargins(24, 24, 24, 24);
    form->setSpacing(8);
    const QColor muted(0x6b, 0x72, 0x80);
    auto *emailLabel = label(QStringLiteral("Work Email or Username"), 10.5, QFont::DemiBold, card);
    form->addWidget(emailLabel);
    auto *email = new QLineEdit(card);
    email->setPlaceholderText(QStringLiteral("admin@yourlab.com or staff username"));
    email->addAction(glyph(muted, false), QLineEdit::LeadingPosition);
    email->setMinimumHeight(48);
    emailLabel->setBuddy(email);
    form->addWidget(email);
    form->addSpacing(8);
    auto *passwordLabel = label(QStringLiteral("Password"), 10.5, QFont::DemiBold, card);
    form->addWidget(passwordLabel);
    auto *password = new QLineEdit(card);
    password->setPlaceholderText(QStringLiteral("\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022"));
    password->setEchoMode(QLineEdit::Password);
    password->setMinimumHeight(48);
    password->addAction(glyph(muted, false), QLineEdit::LeadingPosition);
    password->addAction(glyph(muted, true), QLineEdit::TrailingPosition);
    passwordLabel->setBuddy(password);
    form->addWidget(password);
    form->addSpacing(4);
    auto *row = new QHBoxLayout();
    row->addWidget(new QCheckBox(QStringLiteral("Remember Me"), card));
    row->addStretch(1);
    auto *forgot = new QPushButton(QStringLiteral("Forgot Password?"), card);
    forgot->setFlat(true);
    row->addWidget(forgot);
    form->addLayout(row);
    form->addSpacing(8);
    auto *signIn = new QPushButton(QStringLiteral("Sign In"), card);
    signIn->setMinimumHeight(54);
    signIn->setDefault(true);
    form->addWidget(signIn);

    window.resize(1400, 900);
    window.show();
    return QApplication::exec();
}
