#pragma once

#include "platform/report/Informe.h"
#include "platform/report/Pagina.h"

#include <QHash>
#include <QString>

#include <exception>
#include <vector>

namespace pi {

class cClaseDatosDAO;

// A printed form: a layout of fields over its blank pages whose texts the report start
// fills from the stored request; the band is cut into pages of equal height. The caller sets
// the members, then the preview runs the report. A form only reads the database.
class ImpresoFormulario : public report::Informe {
  public:
    // The control code the barcodes show: the one the print brings (empty: no barcode).
    void LetDigitoControl(const QString& codigo) { digitoControl_ = codigo; }

    // The class name, also the error report's object.
    const QString& nombre() const { return nombre_; }
    // A field's text as it prints: the layout's until the report start changes it.
    QString texto(const QString& campo) const { return textos_.value(campo); }
    const report::Diseno& diseno() const { return diseno_; }

    // Whether the report start read everything it prints: after a failed read, reported, the
    // form is neither shown nor printed.
    bool completo() const { return completo_; }

    // The band's pages, then the further sheets.
    int paginas() const override { return paginas_ + static_cast<int>(hojas_.size()); }
    // Twips of the band on each printed page.
    int altoPagina() const { return altoPagina_; }
    // Sheets printed after the band's pages, each from its own top left corner: a free text
    // longer than its box goes on there.
    const std::vector<report::Diseno>& hojas() const { return hojas_; }
    void render(QPainter& p, int pagina) const override;

  protected:
    ImpresoFormulario(QString nombre, report::Diseno diseno, int altoPagina, int paginas);

    void ponTexto(const QString& campo, const QString& texto) { textos_[campo] = texto; }
    void ponHojas(std::vector<report::Diseno> hojas) { hojas_ = std::move(hojas); }
    // True on the form's first run only, which then reads the request: the fields hold what was
    // read until the form is released, and the preview's run of a form already filled reads
    // nothing again.
    bool primeraLectura();
    // Reports a failed read of `procedimiento`; the form is then incomplete.
    void noLeido(const std::exception& e, const QString& procedimiento);
    const QString& digitoControl() const { return digitoControl_; }

    // The fields of an address as a form names them.
    struct CamposDireccion {
        const char *domicilio, *municipio, *provincia, *cp, *telefono, *fax, *email;
    };
    // Fills them from the row of `tabla` already read (T_DOMICILIO, T_CODPOS, T_TELEFONO, T_FAX
    // and T_EMAIL with `sufijo`; C_PROVINCIA and C_MUNICIPIO looked up by bound codes). A Null
    // prints empty; a Null code or one missing from its table leaves its field as it is.
    void ponDireccion(cClaseDatosDAO& dao, const QString& tabla, const char* sufijo,
                      const CamposDireccion& campos);

  private:
    QString nombre_;
    report::Diseno diseno_;
    int altoPagina_;
    int paginas_;
    QHash<QString, QString> textos_;
    std::vector<report::Diseno> hojas_;
    QString digitoControl_;
    bool leido_ = false;
    bool completo_ = false;
};

}  // namespace pi
