#pragma once

#include "reports/ImpresoFormulario.h"

namespace pi {

class cClaseDatosDAO;

// The request for the recognition of a grouping of producers (type 2) or of a union of
// groupings (type 3): one page filled at its first report start from the stored request. A
// failed read is reported and leaves it incomplete (`completo()`); the documents' read goes on
// with the rest.
class rptReconocimAPIsUniones : public ImpresoFormulario {
  public:
    rptReconocimAPIsUniones();

    // The request code CI_SOLICITUD as text.
    void sCodSolicitud_Asignar(const QString& sCodSolicitudOrigen) { codigo_ = sCodSolicitudOrigen; }
    // 2 or 3: the column of the document ticks and the skeleton that numbers them.
    void eTipoSoli(int eTipoSol) { tipo_ = eTipoSol; }
    // 1 the directorate-general; anything else the delegation of `sLugarConsej`.
    void eDestinoSolic(int eDestinoSol) { destino_ = eDestinoSol; }
    // The name of the province where the request is delivered.
    void sLugarConsej(const QString& sLugarCon) { lugar_ = sLugarCon; }

  protected:
    void ReportStart() override;

  private:
    // Fills everything the stored request gives; false when there is no such request.
    bool LeerSolicitud(cClaseDatosDAO& dao, qint64 codigo);
    // Ticks the presented documents by their order number in the type's skeleton; reports its
    // own failure.
    void LeerDocumentos(cClaseDatosDAO& dao, qint64 codigo);

    QString codigo_, lugar_;
    int tipo_ = 0, destino_ = 0;
};

// The blank recognition form as we draw it (no scanned page exists): headings, labels, tick
// squares and the dotted lines to write on, never over a field's box.
report::Diseno PaginaBlancaReconocimiento();

}  // namespace pi
