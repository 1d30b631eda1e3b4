#pragma once

#include <QHash>
#include <QStringView>

#include <utility>
#include <vector>

namespace pi {

// Values by a text (a QString or a QStringView that outlives the table), each text kept with
// its hash and only compared when the hashes agree: a look-up reads one slot and hardly ever
// another text, and once reserved adding one allocates nothing. Texts are never removed.
// Its slots are read at random, so repeats among one text per row of a large file are
// better found with TextosRepetidos.
template <class Clave, class Valor>
class TablaTextos {
  public:
    TablaTextos() : TablaTextos(0) {}
    explicit TablaTextos(size_t previstos) {
        size_t n = 16;
        while (n < previstos * 2) n *= 2;
        huecos_.resize(n);
        entradas_.reserve(previstos);
    }

    size_t size() const { return entradas_.size(); }

    using Entrada = std::pair<Clave, Valor>;

    // The text equal to `texto` and its value, or null.
    Entrada* buscar(QStringView texto) {
        const Hueco& h = huecos_[posicion(texto, qHash(texto))];
        return h.entrada == kLibre ? nullptr : &entradas_[h.entrada];
    }

    // The value of the text equal to `clave`; when there is none, `nuevo()` becomes it and
    // the second is true.
    template <class Nuevo>
    std::pair<Valor&, bool> buscarOAnadir(const Clave& clave, Nuevo&& nuevo) {
        if ((entradas_.size() + 1) * 2 > huecos_.size()) crecer();
        const size_t hash = qHash(QStringView(clave));
        Hueco& h = huecos_[posicion(QStringView(clave), hash)];
        if (h.entrada != kLibre) return {entradas_[h.entrada].second, false};
        h = {hash, entradas_.size()};
        entradas_.emplace_back(clave, nuevo());
        return {entradas_.back().second, true};
    }

  private:
    static constexpr size_t kLibre = size_t(-1);
    struct Hueco {
        size_t hash = 0;
        size_t entrada = kLibre;  // in entradas_
    };

    // The slot of the text, or the free one where it would go.
    size_t posicion(QStringView texto, size_t hash) const {
        const size_t mascara = huecos_.size() - 1;
        for (size_t i = hash & mascara;; i = (i + 1) & mascara) {
            const Hueco& h = huecos_[i];
            if (h.entrada == kLibre ||
                (h.hash == hash && QStringView(entradas_[h.entrada].first) == texto))
                return i;
        }
    }

    void crecer() {
        std::vector<Hueco> huecos(huecos_.size() * 2);
        const size_t mascara = huecos.size() - 1;
        for (const Hueco& h : huecos_) {
            if (h.entrada == kLibre) continue;
            size_t i = h.hash & mascara;
            while (huecos[i].entrada != kLibre) i = (i + 1) & mascara;
            huecos[i] = h;
        }
        huecos_.swap(huecos);
    }

    std::vector<Hueco> huecos_;
    std::vector<Entrada> entradas_;
};

}  // namespace pi
