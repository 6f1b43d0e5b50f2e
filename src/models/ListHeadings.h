#pragma once
#include <QStringList>
#include <QVariant>

// The headings of a list's table, the same way on every list: the words, "#" read aloud
// as "Row" (a lone sign tells a screen-reader user nothing), and centred or left aligned.
namespace ListHeadings {

QVariant data(const QStringList &headings, int section, int role, bool centred, int positionColumn = 0);

} // namespace ListHeadings
