#pragma once

#include <QString>
#include <QStringView>

namespace pi::text {

// Folds text the way the program compares codes and names: without regard to letter case or
// to the accents of vowels (á, à, ä, â become a; ü becomes u), while ñ stays a letter of its
// own that sorts after n. "Ñandú" and "ñandu" fold to the same text.
QString plegar(QStringView texto);

// Orders two texts by their folded form (<0, 0, >0), ñ after n and before o. This is the "ES"
// collation of the database: every text key and name column compares this way.
int compararEs(QStringView a, QStringView b);

// Whether two texts are one under the "ES" collation ("CAFE" and "Café"): the one comparison
// for every rule that must agree with the tables (a duplicate a unique key would refuse, a
// look-up by name). Two texts are one exactly when they fold to the same text.
inline bool mismoTextoEs(QStringView a, QStringView b) {
    return compararEs(a, b) == 0;
}

// SQL LIKE on folded text: '%' any run, '_' one character; escape is optional.
bool pareceEs(QStringView patron, QStringView texto, QChar escape = QChar());

}  // namespace pi::text
