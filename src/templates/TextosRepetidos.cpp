/*
 * Finds, for each text added with its tag, the earliest earlier text equal to it. anadir stores
 * the text, its tag and its 32-bit hash in three parallel vectors. resolver packs each hash with
 * its index and radix-sorts them so that equal hashes lie together in index order. It then
 * compares whole texts only inside each run of one hash. primera reads the result and needs
 * resolver first; texts added after the last resolver report none.
 */
#include "templates/TextosRepetidos.h"

#include <QHash>

#include <array>
#include <utility>

namespace pi {

namespace {

// Sorts (hash << 32 | index) by the hash, three passes of 11 bits, keeping the order of the
// indexes within a hash: linear, and each pass reads and writes in order.
void ordenarPorHash(std::vector<uint64_t>& claves) {
    // Scratch buffer of the same size; each pass writes into it and swaps, so after three swaps
    // the sorted keys are back in claves.
    std::vector<uint64_t> otro(claves.size());
    for (int paso = 0; paso < 3; ++paso) {
        // Passes read hash bits 32–42, 43–53 and 54–64; the 33 bits cover the whole 32-bit hash,
        // least significant digit first.
        const int desplazamiento = 32 + 11 * paso;
        std::array<size_t, 2048> inicio{};
        for (const uint64_t c : claves) ++inicio[(c >> desplazamiento) & 0x7FF];
        size_t suma = 0;
        // Turns counts into start offsets: counts {2, 0, 3} become {0, 2, 2}.
        for (size_t& n : inicio) suma += std::exchange(n, suma);
        // Equal digits keep their earlier order, which makes the sort stable across passes.
        for (const uint64_t c : claves) otro[inicio[(c >> desplazamiento) & 0x7FF]++] = c;
        claves.swap(otro);
    }
}

}  // namespace

void TextosRepetidos::reservar(size_t textos) {
    textos_.reserve(textos);
    etiquetas_.reserve(textos);
    hashes_.reserve(textos);
}

void TextosRepetidos::anadir(const QString& texto, qint64 etiqueta) {
    textos_.push_back(texto);
    etiquetas_.push_back(etiqueta);
    // The hash is kept beside the text so resolver needs no second pass over the strings to sort.
    hashes_.push_back(uint32_t(qHash(QStringView(texto))));
}

bool TextosRepetidos::resolver(size_t desde) {
    const size_t n = textos_.size();
    // Resets every result, so resolver can run again after more texts are added.
    primera_.assign(n, kNinguna);
    std::vector<uint64_t> claves(n);
    // Hash in the high half, index in the low half: sorting by the high bits alone still leaves
    // the indexes of one hash ascending.
    for (size_t i = 0; i < n; ++i) claves[i] = uint64_t(hashes_[i]) << 32 | i;
    ordenarPorHash(claves);

    bool hay = false;
    // Within one hash, the distinct texts met so far, each by its first index.
    std::vector<uint32_t> distintos;
    for (size_t a = 0; a < n;) {
        size_t b = a + 1;
        while (b < n && claves[b] >> 32 == claves[a] >> 32) ++b;
        // A hash met only once cannot repeat, so its text is never compared.
        if (b - a > 1) {
            distintos.clear();
            for (size_t k = a; k < b; ++k) {
                const uint32_t i = uint32_t(claves[k]);
                uint32_t igual = kNinguna;
                // Indexes arrive ascending, so the first equal entry in distintos is the earliest
                // equal text; different texts sharing a hash each get their own entry.
                for (const uint32_t d : distintos)
                    if (textos_[d] == textos_[i]) {
                        igual = d;
                        break;
                    }
                if (igual == kNinguna) {
                    distintos.push_back(i);
                } else {
                    primera_[i] = igual;
                    // Repeats before desde are still recorded but do not make the result true.
                    hay |= i >= desde;
                }
            }
        }
        a = b;
    }
    return hay;
}

std::optional<qint64> TextosRepetidos::primera(size_t i) const {
    // Also none for an index beyond the last resolver.
    if (i >= primera_.size() || primera_[i] == kNinguna) return std::nullopt;
    return etiquetas_[primera_[i]];
}

}  // namespace pi
