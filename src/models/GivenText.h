#pragma once
#include <QString>
#include <QStringList>

// What a page writes in place of a text the server did not give: "---", never a made-up
// name or number.
namespace GivenText {

inline const QString kNotGiven = QStringLiteral("---");

inline QString orDashes(const QString &text) { return text.trimmed().isEmpty() ? kNotGiven : text; }

// How many a list holds, or "---" while it is not known (never loaded, or its load failed):
// a "0" would say the laboratory has none.
inline QString countOr(bool known, qsizetype count) { return known ? QString::number(count) : kNotGiven; }

// A booking or invoice that names no doctor is a walk-in's: that is what the server means by it.
inline QString doctorOrWalkIn(const QString &doctorName)
{
    return doctorName.trimmed().isEmpty() ? QStringLiteral("Self / Walk-in") : doctorName;
}

// The line a card writes for the referring doctor: "Dr: " and the name, the walk-in's words
// where none is named. A name stored with its title ("Dr. Mehta", "dr Mehta") stands as it
// is, since "Dr: Dr. Mehta" reads as a slip; "Drishti Rao" carries none.
inline QString doctorLine(const QString &doctorName)
{
    const QString name = doctorName.trimmed();
    const bool titled = name.startsWith(QLatin1String("dr."), Qt::CaseInsensitive)
                        || name.startsWith(QLatin1String("dr "), Qt::CaseInsensitive);
    return titled ? name : QStringLiteral("Dr: ") + doctorOrWalkIn(name);
}

// A document's file name, "Invoice_BK-7_a4_with_header_footer.pdf": the parts joined by
// "_" and the extension after. A part not known (empty) is left out, never made up from an
// id nor written "---"; the save call makes what is left safe for the disk.
inline QString fileName(const QStringList &parts, const QString &extension)
{
    QStringList known;
    for (const QString &part : parts)
        if (!part.trimmed().isEmpty())
            known << part.trimmed();
    return known.join(QLatin1Char('_')) + QLatin1Char('.') + extension;
}

} // namespace GivenText
