#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace pi {

// Which texts of a list repeat an earlier one, worked out once the list is whole by sorting
// their hashes. A look-up per text in a table of 100,000 reads memory at random, so each row
// cost more the more rows there were; gathering the texts and sorting them reads it in order.
class TextosRepetidos {
  public:
    void reservar(size_t textos);
    // Adds the next text with its tag (a line number, say).
    void anadir(const QString& texto, qint64 etiqueta);
    size_t size() const { return textos_.size(); }

    // Works out, for each text, the first equal one before it; true when a text from `desde`
    // on repeats an earlier one.
    bool resolver(size_t desde = 0);
    // After resolver: the tag of the first text equal to text i that came before it, or none.
    std::optional<qint64> primera(size_t i) const;

  private:
    static constexpr uint32_t kNinguna = UINT32_MAX;
    std::vector<QString> textos_;
    std::vector<qint64> etiquetas_;
    std::vector<uint32_t> hashes_;
    std::vector<uint32_t> primera_;  // index of the first equal text, or kNinguna
};

}  // namespace pi
