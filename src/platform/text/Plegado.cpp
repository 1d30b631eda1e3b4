/*
 * Folds letters for comparison and builds the "ES" ordering and LIKE matching on that folding.
 * plegarLetra maps each character on its own, so plegar, compararEs and pareceDesde agree on which
 * texts are one. peso turns a folded character into a number that places ñ between n and o.
 */
#include "platform/text/Plegado.h"

namespace pi::text {

namespace {

// ñ is kept as its own letter; everything else loses case and vowel accents.
QChar plegarLetra(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80) {
        // Only A to Z are lowered here; other ASCII, such as digits and punctuation, stays as it
        // is.
        return (u >= 'A' && u <= 'Z') ? QChar(u + 32) : c;
    }
    switch (u) {
        case u'á':
        case u'à':
        case u'ä':
        case u'â':
        case u'Á':
        case u'À':
        case u'Ä':
        case u'Â':
            return QChar(u'a');
        case u'é':
        case u'è':
        case u'ë':
        case u'ê':
        case u'É':
        case u'È':
        case u'Ë':
        case u'Ê':
            return QChar(u'e');
        case u'í':
        case u'ì':
        case u'ï':
        case u'î':
        case u'Í':
        case u'Ì':
        case u'Ï':
        case u'Î':
            return QChar(u'i');
        case u'ó':
        case u'ò':
        case u'ö':
        case u'ô':
        case u'Ó':
        case u'Ò':
        case u'Ö':
        case u'Ô':
            return QChar(u'o');
        case u'ú':
        case u'ù':
        case u'ü':
        case u'û':
        case u'Ú':
        case u'Ù':
        case u'Ü':
        case u'Û':
            return QChar(u'u');
        case u'Ñ':
            return QChar(u'ñ');
        case u'Ç':
            return QChar(u'ç');
        default:
            return c.toLower();
    }
}

// Sort weight: ñ goes right after n.
int peso(QChar c) {
    const char16_t u = c.unicode();
    // ASCII weights are doubled to leave odd gaps: n is 220, o is 222 and ñ takes 221. Any other
    // non-ASCII character sorts after all ASCII.
    if (u == u'ñ') return ('n' << 1) | 1;
    if (u < 0x80) return u << 1;
    return 0x10000 + u;
}

bool pareceDesde(QStringView p, qsizetype i, QStringView t, qsizetype j, QChar esc) {
    while (i < p.size()) {
        QChar c = p[i];
        // An escape that is the last character of the pattern is matched as an ordinary character.
        if (!esc.isNull() && c == esc && i + 1 < p.size()) {
            if (j >= t.size() || plegarLetra(p[i + 1]) != plegarLetra(t[j])) return false;
            i += 2;
            ++j;
            continue;
        }
        if (c == u'%') {
            while (i < p.size() && p[i] == u'%') ++i;
            if (i == p.size()) return true;
            // Tries the rest of the pattern at every later position, the end of the text included,
            // so "%" may match nothing.
            for (qsizetype k = j; k <= t.size(); ++k) {
                if (pareceDesde(p, i, t, k, esc)) return true;
            }
            return false;
        }
        if (j >= t.size()) return false;
        if (c != u'_' && plegarLetra(c) != plegarLetra(t[j])) return false;
        ++i;
        ++j;
    }
    return j == t.size();
}

}  // namespace

QString plegar(QStringView texto) {
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto) r.append(plegarLetra(c));
    return r;
}

int compararEs(QStringView a, QStringView b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int pa = peso(plegarLetra(a[i]));
        const int pb = peso(plegarLetra(b[i]));
        if (pa != pb) return pa < pb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    // On an equal prefix the shorter text comes first: "ab" before "abc".
    return a.size() < b.size() ? -1 : 1;
}

bool pareceEs(QStringView patron, QStringView texto, QChar escape) {
    return pareceDesde(patron, 0, texto, 0, escape);
}

}  // namespace pi::text
