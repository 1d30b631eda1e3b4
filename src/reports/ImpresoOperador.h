#pragma once

#include "platform/report/Informe.h"
#include "platform/report/Pagina.h"

#include <QHash>
#include <QStringList>

#include <memory>

namespace pi {

// Which of the three operator forms a report is.
enum class FormularioOperador { I, VI, IX };

// The family of the operator forms ("ANEXO I", "ANEXO VI", "ANEXO IX"): a layout of fields over
// the blank form, filled at report start from the stored request. The caller sets the members,
// then the preview runs the report. The form only reads the database.
class ImpresoOperador : public report::Informe {
  public:
    // The request code CI_SOLICITUD as text.
    void LetCodSoli(const QString& CodSol) { codigo_ = CodSol; }
    // The request type; kept, nothing reads it.
    void LetTipoSoli(const QString& TipoSol) { tipoSolicitud_ = TipoSol; }
    // The request's activity kind, "O" or "M".
    void LetTipoActividad(const QString& CodTipoActividad) { tipoActividad_ = CodTipoActividad; }
    // The control code both barcodes show: the one the print brings (empty: no barcode).
    void LetDigitoControl(const QString& codigo) { digitoControl_ = codigo; }

    // The class name, also the error report's object.
    const QString& nombre() const { return nombre_; }
    FormularioOperador formulario() const { return formulario_; }
    // A field's text as it prints: the layout's until the report start changes it.
    QString texto(const QString& campo) const;
    const report::Diseno& diseno() const { return diseno_; }

    int paginas() const override { return paginas_; }
    // Twips of the band on each printed page.
    int altoPagina() const { return altoPagina_; }
    void render(QPainter& p, int pagina) const override;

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
    void LeerSolicitud();
    // "ANEXO I": the crops and totals of the activity kind, after both totals are "-".
    virtual void LeerActividades() {}
    // "ANEXO VI": the declaration's ticks and texts.
    virtual void LeerDeclaracion() {}
    void ponTexto(const QString& campo, const QString& texto) { textos_[campo] = texto; }
    const QString& codigoSolicitud() const { return codigo_; }
    const QString& tipoActividad() const { return tipoActividad_; }

  private:
    FormularioOperador formulario_;
    QString nombre_;
    report::Diseno diseno_;
    QStringList limpiar_;
    int altoPagina_;
    int paginas_;
    QHash<QString, QString> textos_;
    QString codigo_, tipoSolicitud_, tipoActividad_, digitoControl_;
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
