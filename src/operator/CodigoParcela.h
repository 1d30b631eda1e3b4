#pragma once

#include "app/Trabajando.h"
#include "common/Superficie.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace pi {

namespace db {
class Connection;
class Statement;
}  // namespace db
class cClaseDatosDAO;

// The agricultural parcel codes (C_PARCELAAG) of an operator request, computed from its stored
// enclosures before each export, and the check that no code of a grouping of producers is
// used by two producers.

// One stored enclosure (a row of SOL_EXPLOTACIONES_AGRARIAS) with the values the pass uses.
struct RecintoParcela {
    qint64 id = 0;                      // the row's Id
    std::optional<qint64> explotacion;  // CI_EXPLOTACION
    std::optional<qint64> productor;    // CI_PRODUCTOR
    QVariant orden;                     // C_NORDENCE
    QVariant provincia, municipio, poligono, parcela, recinto, subrecinto;
    QVariant superficie, unidad;   // N_SUPERFICIE, C_UNIDAD
    QVariant idParcela, variedad;  // C_IDPARCELA, C_VARIEDAD: only listed
    QVariant codigo;               // C_PARCELAAG: as stored, then as computed
};

// The code an enclosure's SIGPAC reference gives: province 2, municipality 3, polygon 3,
// parcel 5, enclosure 5 and sub-enclosure 2 characters, each value trimmed and filled with
// "0" on the left; a missing value gives zeros only and a longer one is kept whole.
QString sCodParcelaAgricola(const RecintoParcela& r);

// The surface compared between enclosures, in hectares: N_SUPERFICIE in its unit
// (esHectareas), exact. None without a surface.
std::optional<Superficie> superficieHectareas(const RecintoParcela& r);

// The error-file row of an enclosure: CR LF, then its twelve values separated by TAB.
QString sLineaErrorCodParcela(const RecintoParcela& r);

// The rows of the enclosures whose code another producer also uses: for each distinct pair
// of producer and code, every enclosure of the other producers with that code, in the order
// of `recintos`. The pairs follow the producers in the order they first appear, and each
// producer's codes in the order they first appear (as read: by order number). An enclosure is thus
// listed once for each other producer of its code. Empty when no code is shared. `avance` (pair k
// of m) is called after each pair.
QString sErroresCodParcela(const std::vector<RecintoParcela>& recintos,
                           const std::function<void(qsizetype k, qsizetype m)>& avance = {});

// What the pass needs of the operator request editor: it is disabled while a phase runs.
class EditorCodParcela {
  public:
    virtual ~EditorCodParcela() = default;
    virtual void habilitar(bool habilitado) = 0;
};

// The parcel-code step of the validation before exporting a request of activity kind "O".
class CodigosParcela {
  public:
    // `codSolicitud` is the request in the editor; `api` whether it is a grouping of producers;
    // `fabrica` makes the progress window of each phase (none: progress without a window).
    CodigosParcela(db::Connection& bd, cClaseDatosDAO& dao, qint64 codSolicitud, bool api,
                   EditorCodParcela& editor, FabricaTrabajando fabrica = nullptr);

    // Computes and stores the code of every enclosure of the request, then, for a grouping,
    // checks that no code is used by two producers; the offending enclosures are reported and
    // may be written to the error file. True when the export may go on. The enclosures are
    // read once and all codes written in one transaction; a database failure writes no code,
    // leaves the editor enabled and the progress window closed, and reaches the caller.
    bool bCalcularCodParcela();

    // The enclosures as the last pass left them, in the order read.
    const std::vector<RecintoParcela>& recintos() const { return recintos_; }

  private:
    struct Grupo {
        std::optional<qint64> productor;
        QString orden;
        std::vector<size_t> miembros;
    };

    void leerRecintos();
    void agrupar();
    void calcularYGuardar();
    // The code of one agricultural parcel: in a grouping, one producer's order number.
    void CalcularCodParcelaProductor(qint64 productor, const QString& orden);
    void CalcularCodParcelaOrden(const QString& orden);
    void calcularGrupo(const Grupo& grupo);
    void guardar(RecintoParcela& r, const QString& codigo);
    bool bValidarCodParcela();
    QString cifNifTitular();

    db::Connection& bd_;
    cClaseDatosDAO& dao_;
    qint64 codSolicitud_;
    bool api_;
    EditorCodParcela& editor_;
    FabricaTrabajando fabrica_;
    std::vector<RecintoParcela> recintos_;
    std::vector<Grupo> grupos_;
    QHash<QString, size_t> grupoPorClave_;
    std::vector<size_t> sinParcela_;
    db::Statement* actualizar_ = nullptr;
};

}  // namespace pi
