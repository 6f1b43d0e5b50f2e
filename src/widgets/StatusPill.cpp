/*
 * Maps a tone to the name and colours the theme gives it, using the tone's number as an index into
 * the theme's lists. A number outside a list falls back to its first entry, so the tones and the
 * lists must keep one order. setPill changes the word and the tone together.
 */
#include "widgets/StatusPill.h"

#include "config/AppTheme.h"
#include "widgets/AppStyle.h"

StatusPill::StatusPill(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setProperty("statusPill", true);
    setProperty("tone", toneName(m_tone));
}

void StatusPill::setPill(const QString &word, Tone tone)
{
    setText(word);
    setAccessibleName(word);
    m_tone = tone;
    AppStyle::setStyleProperty(this, "tone", toneName(tone));
}

// The list must not be empty: first() is the fallback. With five entries, tone 7 gives entry 0.
AppTheme::ChipColours StatusPill::colours(Tone tone, const QList<AppTheme::ChipColours> &list)
{
    const int i = int(tone);
    return i >= 0 && i < list.size() ? list[i] : list.first();
}

QString StatusPill::toneName(Tone tone)
{
    const auto colours = AppTheme::toneColours();
    const int i = int(tone);
    return QLatin1String(i >= 0 && i < colours.size() ? colours[i].name : colours.first().name);
}

QColor StatusPill::ground(Tone tone)
{
    const auto colours = AppTheme::toneColours();
    const int i = int(tone);
    return (i >= 0 && i < colours.size() ? colours[i] : colours.first()).ground;
}

// Tones returned in the switch have a text colour of their own; the rest break out to the theme's
// list.
QColor StatusPill::text(Tone tone)
{
    switch (tone) {
    case Tone::accent: return AppTheme::accent;
    case Tone::link: return AppTheme::link;
    case Tone::gain: return AppTheme::success;
    case Tone::loss: return AppTheme::danger;
    case Tone::quiet: return AppTheme::inkQuiet;
    case Tone::brand: return AppTheme::primary;
    case Tone::muted: return AppTheme::muted;
    case Tone::neutral:
    case Tone::success:
    case Tone::warning:
    case Tone::danger:
    case Tone::info: break;
    }
    const auto colours = AppTheme::toneColours();
    const int i = int(tone);
    return (i >= 0 && i < colours.size() ? colours[i] : colours.first()).text;
}
