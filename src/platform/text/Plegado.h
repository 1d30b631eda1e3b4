#pragma once

#include <QString>
#include <QStringView>

namespace pi::text {

// Folds text the way the program compares codes and names: without regard to letter case or
// to the accents of vowels (á, à, ä, â become a; ü becomes u), while ñ stays a letter of its
// own that sorts after n. "Ñandú" and "ñandu" fold to the same text.
QString plegar(QStringView texto);

// Orders two texts by their folded form (<0, 0, >0), ñ after n and before o.
int compararEs(QStringView a, QStringView b);

// SQL LIKE on folded text: '%' any run, '_' one character; escape is optional.
bool pareceEs(QStringView patron, QStringView texto, QChar escape = QChar());

}  // namespace pi::text
