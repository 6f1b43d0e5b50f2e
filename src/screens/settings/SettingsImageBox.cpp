/*
 * Draws one picture slot and passes its two button presses on as signals. show() takes the whole
 * state each time: it sets the button words, the badge and the "filled" style, then decodes a
 * picked picture on the spot or starts a fetch for a stored one. A fetched picture comes back
 * through the finished handler of the constructor, which draws it or falls back to the
 * placeholder. m_shownKey remembers what was last drawn, so that repeating a state neither decodes
 * nor fetches again.
 */
#include "screens/settings/SettingsImageBox.h"

#include "config/ApiConfig.h"
#include "config/AppTheme.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"
#include "widgets/RemotePhoto.h"
#include "widgets/WrapLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

SettingsImageBox::SettingsImageBox(const QString &title, const QString &hint, const QString &icon, QWidget *parent)
    : QFrame(parent), m_title(title)
{
    setObjectName(QStringLiteral("settingsImageBox"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    auto *head = new QHBoxLayout();
    head->addWidget(Icons::label(icon, AppTheme::accent, 20, this));
    auto *titleLabel = new QLabel(title, this);
    AppStyle::setTextRole(titleLabel, AppTheme::TextRole::label);
    head->addWidget(titleLabel, 1);
    column->addLayout(head);
    auto *hintLabel = new WrapLabel(hint, this);
    hintLabel->setWordWrap(true);
    AppStyle::setTextRole(hintLabel, AppTheme::TextRole::caption);
    column->addWidget(hintLabel);

    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("settingsImagePreview"));
    m_preview->setFixedHeight(110);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setAccessibleName(title + QStringLiteral(" preview"));
    column->addWidget(m_preview);
    m_newBadge = new QLabel(QStringLiteral("New Selected File"), m_preview);
    m_newBadge->setObjectName(QStringLiteral("newFileBadge"));
    m_newBadge->move(6, 6);
    m_newBadge->hide();

    auto *buttons = new QHBoxLayout();
    m_upload = new QPushButton(Icons::icon(QStringLiteral("cloud_upload"), AppTheme::accent), QStringLiteral("Upload from Device"), this);
    m_upload->setObjectName(QStringLiteral("settingsImageUpload"));
    m_remove = new QPushButton(Icons::icon(QStringLiteral("delete"), AppTheme::danger), QStringLiteral("Remove"), this);
    m_remove->setObjectName(QStringLiteral("settingsImageRemove"));
    m_remove->setAccessibleName(QStringLiteral("Remove ") + title);
    buttons->addWidget(m_upload, 1);
    buttons->addWidget(m_remove);
    column->addLayout(buttons);
    connect(m_upload, &QPushButton::clicked, this, &SettingsImageBox::uploadRequested);
    connect(m_remove, &QPushButton::clicked, this, &SettingsImageBox::removeRequested);

    // Must exist before the show() call that ends the constructor, which already calls
    // m_photo->cancel().
    m_photo = new RemotePhoto(this);
    connect(m_photo, &RemotePhoto::finished, this, [this](const QPixmap &photo) {
        if (photo.isNull()) {
            showPlaceholder();
            return;
        }
        m_preview->setText(QString());
        m_preview->setPixmap(photo.scaled(QSize(m_preview->width() - 8, 102) * devicePixelRatioF(), Qt::KeepAspectRatio,
                                          Qt::SmoothTransformation));
    });
    show(std::nullopt, std::nullopt);
}

void SettingsImageBox::showPlaceholder()
{
    // QLabel holds one kind of content at a time: setting a pixmap clears the text, so the words
    // go in second.
    m_preview->setPixmap({});
    m_preview->setText(QStringLiteral("No Image Selected"));
}

void SettingsImageBox::show(const std::optional<QString> &pickedDataUrl, const std::optional<QString> &storedAddress)
{
    // An address that is present but empty counts as none: picked "" with stored "a.png" draws the
    // stored picture, without the badge.
    const bool picked = pickedDataUrl && !pickedDataUrl->isEmpty();
    const bool stored = storedAddress && !storedAddress->isEmpty();
    m_filled = picked || stored;
    m_upload->setText(m_filled ? QStringLiteral("Change Image") : QStringLiteral("Upload from Device"));
    m_upload->setAccessibleName(m_upload->text() + QStringLiteral(": ") + m_title);
    m_remove->setVisible(m_filled);
    m_newBadge->setVisible(picked);
    AppStyle::setStyleProperty(m_preview, "filled", m_filled);

    // The prefix keeps the two sources apart. With neither picture the key is empty and never
    // matches below, so the constructor's first call still draws the placeholder although
    // m_shownKey starts out empty too.
    const QString key = picked ? QStringLiteral("p:") + pickedDataUrl->left(64) + QString::number(pickedDataUrl->size())
                        : stored ? QStringLiteral("s:") + *storedAddress
                                 : QString();
    if (key == m_shownKey && !key.isEmpty())
        return;
    m_shownKey = key;
    // Stops an earlier fetch first, whose late result would otherwise be drawn over the new
    // content.
    m_photo->cancel();
    if (picked) {
        QPixmap picture;
        // Only what follows the comma is base64: "data:image/png;base64,iVBO" gives "iVBO".
        // Without a comma indexOf returns -1, so mid(0) hands over the whole string.
        picture.loadFromData(QByteArray::fromBase64(pickedDataUrl->mid(pickedDataUrl->indexOf(QLatin1Char(',')) + 1).toLatin1()));
        if (picture.isNull()) {
            showPlaceholder();
            return;
        }
        m_preview->setText(QString());
        // The box may be filled before a layout has given the preview its width, hence the floor
        // of 200.
        m_preview->setPixmap(picture.scaled(QSize(std::max(m_preview->width(), 200) - 8, 102) * devicePixelRatioF(),
                                            Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else if (stored) {
        showPlaceholder();
        // Set before the fetch starts, so that the result replaces it and not the reverse.
        m_preview->setText(QStringLiteral("Loading…"));
        m_photo->fetch(QUrl(ApiConfig::resolveMediaUrl(*storedAddress)));
    } else {
        showPlaceholder();
    }
}
