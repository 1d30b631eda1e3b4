#include "reports/ImpresoOperador.h"

#include "app/Errores.h"
#include "app/Globales.h"
#include "app/LongitudesRegistro.h"
#include "platform/db/Nulos.h"
#include "platform/text/FormatoEs.h"
#include "reports/ReglasImpreso.h"

#include <QPainter>

namespace pi {

using report::TipoElemento;

ImpresoOperador::ImpresoOperador(Forma forma)
    : formulario_(forma.formulario),
      nombre_(std::move(forma.nombre)),
      diseno_(std::move(forma.diseno)),
      limpiar_(std::move(forma.limpiar)),
      altoPagina_(forma.altoPagina),
      paginas_(forma.paginas) {
    for (const report::Elemento& e : diseno_) textos_.insert(e.nombre, e.texto);
}

QString ImpresoOperador::texto(const QString& campo) const {
    return textos_.value(campo);
}

void ImpresoOperador::render(QPainter& p, int pagina) const {
    report::Diseno d = diseno_;
    for (report::Elemento& e : d)
        if (e.tipo == TipoElemento::Texto || e.tipo == TipoElemento::Marca ||
            e.tipo == TipoElemento::CodigoBarras)
            e.texto = textos_.value(e.nombre);
    report::pintarDiseno(p, d, pagina * altoPagina_, (pagina + 1) * altoPagina_);
}

void ImpresoOperador::ReportStart() {
    LimpiarCampos();
    LeerSolicitud();
    if (formulario_ == FormularioOperador::I) {
        ponTexto(QStringLiteral("txtTotalSuperficie"), QStringLiteral("-"));
        ponTexto(QStringLiteral("txtTotalProductores"), QStringLiteral("-"));
        if (tipoActividad_ == QLatin1String("O") || tipoActividad_ == QLatin1String("M"))
            LeerActividades();
    }
    CargarLongitudesRegistro(tipoActividad_);
    ponTexto(QStringLiteral("Barcode1"), digitoControl_);
    ponTexto(QStringLiteral("Barcode2"), digitoControl_);
}

void ImpresoOperador::LimpiarCampos() {
    for (const QString& c : limpiar_) ponTexto(c, {});
}

// A Null prints an empty field and a lookup by a Null code finds nothing, so no stored value
// leaves the form half filled; only a failed read ends the reading, reported.
void ImpresoOperador::LeerSolicitud() {
    try {
        cClaseDatosDAO& dao = accesoDatosAbierto();
        bool numero = false;
        const qint64 codigo = codigo_.trimmed().toLongLong(&numero);
        if (!numero) return;
        const QString sol = QStringLiteral("SOLICITUDES");
        if (!dao.LeerFila(sol, QStringLiteral("CI_SOLICITUD = ?"), {codigo})) return;
        const auto valor = [&](const QString& tabla, const char* columna) {
            return dao.campo(tabla, QString::fromLatin1(columna));
        };
        const auto textoDe = [&](const QString& tabla, const char* columna) {
            return vQuitarNulo(valor(tabla, columna)).toString();
        };
        const auto s = [&](const char* columna) { return textoDe(sol, columna); };
        const auto fijar = [&](const char* campo, const QString& t) {
            ponTexto(QString::fromLatin1(campo), t);
        };
        // A code-table row by its bound codes; false for a Null code or no row.
        const auto buscar = [&](const char* tabla, const QString& condicion,
                                const QVariantList& codigos) {
            for (const QVariant& c : codigos)
                if (c.isNull() || !c.isValid()) return false;
            return dao.LeerFila(QString::fromLatin1(tabla), condicion, codigos);
        };
        const QString mun = QStringLiteral("MUNICIPIOS");
        const QString prov = QStringLiteral("PROVINCIAS");
        const QString porMunicipio = QStringLiteral("C_PROVINCIA = ? AND C_MUNICIPIO = ?");
        const QString porProvincia = QStringLiteral("C_PROVINCIA = ?");

        fijar("txtDomicilio", s("T_DOMICILIO_TIT"));
        fijar("txtEmail", s("T_EMAIL_TIT"));
        fijar("txtFax", s("T_FAX_TIT"));
        fijar("txtCP", s("T_CODPOS_TIT"));
        fijar("txtTelefono", s("T_TELEFONO_TIT"));
        const QVariant provincia = valor(sol, "C_PROVINCIA");
        const QVariant municipio = valor(sol, "C_MUNICIPIO");
        const QString tApi = s("T_API");
        const QString fSolicitud = s("F_SOLICITUD");
        const QVariant entidad = valor(sol, "C_ENTIDAD_CERT");
        const QVariant auditoria = valor(sol, "F_AUDITORIA");
        const QString campanya = s("N_CAMPANYA");
        const QString registro = s("C_REGISTRO_API");
        const QString nombreTit =
            NombreTitular(s("T_APE1_TIT"), s("T_APE2_TIT"), s("T_NOMBRE_TIT"));
        const QString nifTit = s("T_CIFNIF_TIT");
        const QString nombreRep =
            NombreRepresentante(s("T_APE1_REP"), s("T_APE2_REP"), s("T_NOMBRE_REP"));
        const QString nifRep = s("T_CIFNIF_REP");
        const QString cargoRep = s("T_CARGO_REP");

        if (buscar("MUNICIPIOS", porMunicipio, {provincia, municipio}))
            fijar("txtMunicipio", textoDe(mun, "D_MUNICIPIO"));
        if (buscar("PROVINCIAS", porProvincia, {provincia})) {
            const QString nombre = textoDe(prov, "D_PROVINCIA");
            fijar("txtProvincia", nombre);
            if (!nombre.isEmpty()) fijar("txtFecha1", LugarImpreso(nombre));
        }
        if (formulario_ != FormularioOperador::I) fijar("txtNRegistro", registro);
        fijar("txtNIF", nifTit);
        fijar("txtNombreTit1", nombreTit);
        fijar("txtNIFRep", nifRep);
        fijar("txtNombreRep", nombreRep);
        fijar("txtCargoRep", cargoRep);
        if (formulario_ == FormularioOperador::I) fijar("txtCampanya", campanya);

        const QString noti = QStringLiteral("SOL_NOTIFICACIONES_API");
        if (dao.LeerFila(noti, QStringLiteral("CI_SOLICITUD = ?"), {codigo})) {
            const auto n = [&](const char* columna) { return textoDe(noti, columna); };
            const QVariant provinciaNot = valor(noti, "C_PROVINCIA");
            const QVariant municipioNot = valor(noti, "C_MUNICIPIO");
            const QString domicilio = n("T_DOMICILIO_NOT"), cp = n("T_CODPOS_NOT"),
                          telefono = n("T_TELEFONO_NOT"), fax = n("T_FAX_NOT"),
                          email = n("T_EMAIL_NOT");
            fijar("txtDomicilioNot", domicilio);
            if (buscar("MUNICIPIOS", porMunicipio, {provinciaNot, municipioNot}))
                fijar("txtMunicipioNot", textoDe(mun, "D_MUNICIPIO"));
            if (buscar("PROVINCIAS", porProvincia, {provinciaNot}))
                fijar("txtProvinciaNot", textoDe(prov, "D_PROVINCIA"));
            fijar("txtCPNot", cp);
            fijar("txtTelefonoNot", telefono);
            fijar("txtFaxNot", fax);
            fijar("txtEmailNot", email);
        }

        fijar("txtFdo1", nombreRep.isEmpty() ? nombreTit : nombreRep);
        const bool api = tApi == QLatin1String("S");
        const QString x = QStringLiteral("x");
        fijar("mFija1", api ? x : QString());
        fijar("mFija3", api ? QString() : x);
        fijar("mPF", api ? QString() : x);
        fijar("mPJ", api ? x : QString());
        if (formulario_ == FormularioOperador::VI) fijar("txtCampanya", campanya);

        if (formulario_ == FormularioOperador::I &&
            buscar("ENTIDADES_CERT", QStringLiteral("C_ENTIDAD_CERT = ?"), {entidad})) {
            fijar("txtEntCert", textoDe(QStringLiteral("ENTIDADES_CERT"), "D_ENTIDAD_CERT"));
            fijar("txtCodEntCert", textoDe(QStringLiteral("ENTIDADES_CERT"), "C_ENTIDAD_CERT"));
        }
        fijar("txtFecha1", texto(QStringLiteral("txtFecha1")) +
                               FechaImpreso(text::fechaDesdeAlmacen(QVariant(fSolicitud))));
        if (formulario_ == FormularioOperador::I)
        {
            // The zero date stands for "no audit date".
            const QDate f = text::fechaDesdeAlmacen(auditoria);
            fijar("txtFechaAuditoria",
                  f == QDate(1899, 12, 30) ? QString() : text::formatoFecha(f));
        }
        if (formulario_ == FormularioOperador::VI) LeerDeclaracion();
    } catch (const std::exception& e) {
        MostrarError(e, nombre_, QStringLiteral("LeerSolicitud"));
    }
}

std::unique_ptr<ImpresoOperador> crearImpresoOperador(const QString& disenador) {
    if (disenador == QLatin1String("rptCeseOperador")) return std::make_unique<rptCeseOperador>();
    if (disenador == QLatin1String("rptRegistroOperador"))
        return std::make_unique<rptRegistroOperador>();
    if (disenador == QLatin1String("rptModificacionOperador"))
        return std::make_unique<rptModificacionOperador>();
    return nullptr;
}

}  // namespace pi
