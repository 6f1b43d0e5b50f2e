#pragma once
#include "config/AppTheme.h"
#include "models/ListRoles.h"

#include <QColor>
#include <QLabel>

// A status in a small rounded box: its word in the colours of its tone, which the style
// sheet gives (QLabel[statusPill][tone]). Cards and detail pages show a status this way;
// the tables draw the same colours with PillDelegate.
class StatusPill : public QLabel {
    Q_OBJECT
public:
    explicit StatusPill(QWidget *parent = nullptr);

    void setPill(const QString &word, Tone tone);
    Tone tone() const { return m_tone; }

    // "success" …, as the style sheet names the tone.
    static QString toneName(Tone tone);
    // The ground and the text of a tone, for what is painted rather than styled. A tone
    // that is not a status's has a text colour of its own and the neutral ground.
    static QColor ground(Tone tone);
    static QColor text(Tone tone);
    // A tone's entry in one of the theme's lists in Tone's order (AppTheme::toneColours,
    // strongToneColours, receiptToneColours).
    static AppTheme::ChipColours colours(Tone tone, const QList<AppTheme::ChipColours> &list);

private:
    Tone m_tone = Tone::neutral;
};
