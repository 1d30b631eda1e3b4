#pragma once

#include "reports/DisenoImpreso.h"
#include "reports/ImpresoFormulario.h"

#include <QStringList>

#include <memory>
#include <span>

namespace pi {

// Which of the three operator forms a report is.
enum class FormularioOperador { I, VI, IX };

// The family of the operator forms ("ANEXO I", "ANEXO VI", "ANEXO IX"), filled at report start
// from the stored request.
class ImpresoOperador : public ImpresoFormulario {
  public:
    // The request code CI_SOLICITUD as text.
    void LetCodSoli(const QString& CodSol) { codigo_ = CodSol; }
    // The request type; kept, nothing reads it.
    void LetTipoSoli(const QString& TipoSol) { tipoSolicitud_ = TipoSol; }
    // The request's activity kind, "O" or "M".
    void LetTipoActividad(const QString& CodTipoActividad) { tipoActividad_ = CodTipoActividad; }
    FormularioOperador formulario() const { return formulario_; }

  protected:
    struct Forma {
        FormularioOperador formulario;
        QString nombre;
        report::Diseno diseno;
        QStringList limpiar;  // the clear list
        int altoPagina;       // twips of the band on each printed page
        int paginas;
    };
    explicit ImpresoOperador(Forma forma);

    void ReportStart() override;
    void LimpiarCampos();
    // False when no request of that code is stored: the form then states nothing of one.
    bool LeerSolicitud();
    // "ANEXO I": the crops and totals of the activity kind, after both totals are "-".
    virtual void LeerActividades() {}
    // "ANEXO VI": the declaration's ticks and texts.
    virtual void LeerDeclaracion() {}
    // What the rooms of the fields cannot hold at the smallest legible size goes on over further
    // sheets, each text under its caption after the one before it, and the room it leaves ends
    // with "(continúa en la hoja adicional n)"; each sheet carries the form's heading, its number
    // and the holder with his NIF, as read.
    void ContinuarTextos(std::span<const impreso::Continua> continuan,
                         const impreso::Cabecera& cabecera);
    const QString& codigoSolicitud() const { return codigo_; }
    const QString& tipoActividad() const { return tipoActividad_; }

  private:
    FormularioOperador formulario_;
    QStringList limpiar_;
    QString codigo_, tipoSolicitud_, tipoActividad_;
};

// "ANEXO IX": the declaration of cessation, one page.
class rptCeseOperador : public ImpresoOperador {
  public:
    rptCeseOperador();
};

// "ANEXO I" and "ANEXO VI": members and the shared fill; their layouts come with their pages.
class rptRegistroOperador : public ImpresoOperador {
  public:
    rptRegistroOperador();

  protected:
    void LeerActividades() override;
};
class rptModificacionOperador : public ImpresoOperador {
  public:
    rptModificacionOperador();

  protected:
    void LeerDeclaracion() override;
};

// The form of a designer name ("rptCeseOperador"...); null for a name it has none of.
std::unique_ptr<ImpresoOperador> crearImpresoOperador(const QString& disenador);

// The blank form of "ANEXO IX" as we draw it (no scanned page exists): headings, labels,
// frames, tick squares and the dotted lines the masks hide, never over a field's box.
report::Diseno PaginaBlancaCese();
// The two blank pages of "ANEXO I", each from its own top left corner.
report::Diseno PaginaBlancaRegistro1();
report::Diseno PaginaBlancaRegistro2();
// The two blank pages of "ANEXO VI", each from its own top left corner.
report::Diseno PaginaBlancaModificacion1();
report::Diseno PaginaBlancaModificacion2();

}  // namespace pi
