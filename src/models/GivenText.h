#pragma once
#include <QString>

// What a page writes in place of a text the server did not give: "---", never a made-up
// name or number.
namespace GivenText {

inline const QString kNotGiven = QStringLiteral("---");

inline QString orDashes(const QString &text) { return text.trimmed().isEmpty() ? kNotGiven : text; }

} // namespace GivenText
