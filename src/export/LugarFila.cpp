/*
 * Builds the Spanish phrase that tells the user where a written row sits in the editors, chosen by
 * the layout's tipo code. Fila wraps the row's column accessor with trimming and joining, and
 * fetches code-table names through LecturaExportacion, which prepares each query once and caches
 * names by key. Small helpers render a service, an activity, a parcel, an identity or a named
 * code, and lugarFila assembles them into "En «section», …" with the row's own description last.
 */
#include "export/LugarFila.h"

#include "common/Validadores.h"
#include "export/Disposiciones.h"
#include "export/LecturaExportacion.h"

#include <QStringList>

namespace pi {

namespace {

QString l(const char* t) {
    // Converts from UTF-8 so that literals with accented letters such as "técnico" come out right.
    return QString::fromUtf8(t);
}

// The texts of a row: a column trimmed, and several joined by blanks without the empty ones.
class Fila {
  public:
    Fila(const CampoFila& campo, LecturaExportacion& lectura) : campo_(campo), lectura_(lectura) {}

    QVariant valor(const char* columna) const { return campo_(columna); }
    QString texto(const char* columna) const { return sTextoValor(campo_(columna)).trimmed(); }
    // Example: T_NOMBRE "Ana", T_APE1 "  ", T_APE2 "Díaz" give "Ana Díaz", since the blank one
    // trims to nothing and is left out.
    QString textos(std::initializer_list<const char*> columnas) const {
        QStringList partes;
        for (const char* c : columnas)
            if (const QString t = texto(c); !t.isEmpty()) partes << t;
        return partes.join(QLatin1Char(' '));
    }
    // The name a code table gives the row's values, "" when it gives none.
    QString nombre(const char* sql, const QVariantList& clave) const {
        // Trimmed, so a name of blanks counts as none.
        return lectura_.nombre(l(sql), clave).trimmed();
    }

  private:
    // Both are held by reference, so a Fila must not outlive the accessor and reader it was built
    // with.
    const CampoFila& campo_;
    LecturaExportacion& lectura_;
};

// " con CIF/NIF 11111111H (Ana Díaz)": the code under its label and the name, whichever the
// row has.
QString identidad(const QString& etiqueta, const QString& codigo, const QString& nombre) {
    // Examples: ("CIF", "", "") gives " sin CIF ni nombre"; ("CIF", "", "Ana") gives " Ana";
    // ("CIF", "B1", "") gives " con CIF B1".
    if (codigo.isEmpty() && nombre.isEmpty()) return l(" sin ") + etiqueta + l(" ni nombre");
    if (codigo.isEmpty()) return QLatin1Char(' ') + nombre;
    QString t = l(" con ") + etiqueta + QLatin1Char(' ') + codigo;
    if (!nombre.isEmpty()) t += l(" (") + nombre + QLatin1Char(')');
    return t;
}

// "«name»" when the code table names the code, otherwise the code.
QString nombrado(const QString& nombre, const QString& codigo) {
    // Example: name "Seguro" and code "G1" give "«Seguro»"; with no name, "G1".
    return nombre.isEmpty() ? codigo : QStringLiteral("«%1»").arg(nombre);
}

// A technical service as its grid shows it: the technician's CIF/NIF and name or, for a firm,
// its CIF and name.
QString servicio(const Fila& f) {
    const QString nif = f.texto("T_DNINIF_ST");
    const QString nombre = f.textos({"T_NOMBRE_ST", "T_APELLIDO1_ST", "T_APELLIDO2_ST"});
    // The technician's fields win when any is filled; only when all are blank do the firm's CIF
    // and business name describe it.
    if (!nif.isEmpty() || !nombre.isEmpty())
        return l("servicio técnico") + identidad(l("CIF/NIF"), nif, nombre);
    return l("servicio técnico") +
           identidad(l("CIF"), f.texto("T_CIFNIF"), f.texto("T_RAZONSOCIAL"));
}

// The technical service numbered in the row's CI_SERTEC, as its grid shows it; by its number
// when the request has none of that number.
QString servicioNombrado(const Fila& f, LecturaExportacion& lectura, qint64 codigo) {
    ConsultaExportacion& s = lectura.consulta(
        l("SELECT * FROM SOL_SERVICIOS_TECNICOS WHERE CI_SOLICITUD = ? AND CI_SERTEC = ?"));
    // The statement is shared for the run, so its row is read at once by servicio below, before
    // any other lookup reuses it.
    s.abrir({codigo, f.valor("CI_SERTEC")});
    const CampoFila deServicio = [&](const char* c) { return s.campo(c); };
    // With no row the number stands alone: "servicio técnico 7".
    return s.siguiente() ? servicio(Fila(deServicio, lectura))
                         : l("servicio técnico ") + f.texto("CI_SERTEC");
}

QString garantia(const Fila& f) {
    return nombrado(f.nombre("SELECT D_GARANTIA AS NOMBRE FROM IDENTIFICACION_GARANTIAS "
                             "WHERE C_GARANTIA = ?",
                             {f.valor("C_GARANTIA")}),
                    f.texto("C_GARANTIA"));
}

// An activity as its grid shows it: its product and regulation (and, for a handling one, its
// type), each by its name. `completa` adds the rest of a handling activity's key, its guarantee
// and service, for a row whose activity no grid shows.
QString actividad(const Fila& f, bool completa = false, LecturaExportacion* lectura = nullptr,
                  qint64 codigo = 0) {
    const QVariant reglamento = f.valor("C_REGLAMENTO");
    const QString producto = f.texto("C_PRODUCTO");
    QString t = l("la actividad");
    const QVariant tipo = f.valor("C_TIPOACT");
    // A non-blank C_TIPOACT marks a handling activity; it decides the wording below and whether
    // completa adds anything.
    const bool conTipo = !sTextoValor(tipo).trimmed().isEmpty();
    if (conTipo) {
        const QString nombreTipo = f.nombre(
            "SELECT D_TIPOACT AS NOMBRE FROM TIPO_ACTIVIDADES_M WHERE C_TIPOACT = ?", {tipo});
        t += nombreTipo.isEmpty() ? l(" de tipo ") + f.texto("C_TIPOACT")
                                  : QStringLiteral(" «%1»").arg(nombreTipo);
    }
    const QString nombreProducto = f.nombre(
        "SELECT D_PRODUCTO AS NOMBRE FROM PRODUCTOS WHERE C_PRODUCTO = ? AND "
        "C_REGLAMENTO = ?",
        {producto, reglamento});
    // An unnamed product shows its code: " del producto 12".
    if (nombreProducto.isEmpty())
        t += l(" del producto ") + producto;
    else
        t += (conTipo ? l(" de «") : l(" «")) + nombreProducto + QLatin1Char(u'»');
    const QString nombreReglamento = f.nombre(
        "SELECT D_REGLAMENTO AS NOMBRE FROM REGLAMENTOS WHERE C_REGLAMENTO = ?", {reglamento});
    if (!nombreReglamento.isEmpty()) t += l(" (") + nombreReglamento + QLatin1Char(')');
    // Needs lectura, which deActividad always passes; the null default is only reached with
    // completa false.
    if (completa && conTipo)
        t += l(" con la garantía ") + garantia(f) + l(" y el ") +
             servicioNombrado(f, *lectura, codigo);
    // With type and product named: "la actividad «Envasado» de «Aceite» (<regulation>)"; without a
    // type: "la actividad «Aceite» (<regulation>)".
    return t;
}

QString parcela(const Fila& f) {
    const QVariant provincia = f.valor("C_PROVINCIA");
    const QVariant municipio = f.valor("C_MUNICIPIO");
    const QString nombre = f.nombre(
        "SELECT D_MUNICIPIO AS NOMBRE FROM MUNICIPIOS WHERE C_PROVINCIA = ? AND "
        "C_CATASTRAL = ?",
        {provincia, municipio});
    // The municipality's name comes from the code table; parcelaComoEnRejilla falls back to the
    // code when it is blank.
    return l("la parcela ") + parcelaComoEnRejilla(nombre, municipio, f.valor("C_POLIGONO"),
                                                   f.valor("C_PARCELA"), f.valor("RECINTO"));
}

// An operator's register number as the operators' grids show it.
QString registroOperador(const Fila& f) {
    QString registro = f.texto("C_REGISTRO");
    // An empty number stays empty so identidad treats it as missing.
    return registro.isEmpty() ? registro : sFormateoRegistro(registro, 2);
}

QString en(const char* seccion) {
    return QStringLiteral("En «%1»").arg(l(seccion));
}

// A row that hangs from an activity: its grid, which shows the selected activity's rows.
QString deActividad(const char* seccion, const Fila& f, bool completa, LecturaExportacion& lectura,
                    qint64 codigo) {
    // Ends with ", " so that the caller appends the row's own description.
    return en(seccion) + l(" de ") + actividad(f, completa, &lectura, codigo) + l(", ");
}

}  // namespace

QString parcelaComoEnRejilla(const QString& municipio, const QVariant& codigoMunicipio,
                             const QVariant& poligono, const QVariant& parcela,
                             const QVariant& recinto) {
    const auto t = [](const QVariant& v) { return sTextoValor(v).trimmed(); };
    // Example: "Alcolar", 6, 17, 3 give "de Alcolar (polígono 6, parcela 17, recinto 3)"; a blank
    // name gives "del municipio <code> (…)".
    QString texto = (municipio.trimmed().isEmpty() ? l("del municipio ") + t(codigoMunicipio)
                                                   : l("de ") + municipio.trimmed()) +
                    QStringLiteral(" (polígono %1, parcela %2").arg(t(poligono), t(parcela));
    if (!t(recinto).isEmpty()) texto += l(", recinto ") + t(recinto);
    // The closing parenthesis is always last, which the EXP case relies on to insert a
    // subenclosure inside it.
    return texto + QLatin1Char(')');
}

QString lugarFila(const DisposicionRegistro& disposicion, const CampoFila& campo,
                  LecturaExportacion& lectura, qint64 codigo, bool claveCompleta) {
    const Fila f(campo, lectura);
    const QString t = QLatin1String(disposicion.tipo);
    // The layout's tipo picks the phrase; both request layouts read the same.
    if (t == QLatin1String("SOL") || t == QLatin1String("SOO"))
        return l("En los datos de la solicitud");
    if (t == QLatin1String("NOT")) return l("En el domicilio a efectos de notificación");
    if (t == QLatin1String("SER")) return en("Servicios técnicos") + l(", el ") + servicio(f);
    // The course's service is looked up by its number among the request's services.
    if (t == QLatin1String("CUR"))
        return en("Servicios técnicos") + l(", el curso ") + f.texto("C_CURSO") + l(" del ") +
               servicioNombrado(f, lectura, codigo);
    if (t == QLatin1String("UHC")) {
        // A blank description reads "la UHC sin descripción" rather than empty quotes.
        const QString d = f.texto("D_UHC");
        return en("Unidades homogéneas de cultivo") +
               (d.isEmpty() ? l(", la UHC sin descripción")
                            : QStringLiteral(", la UHC «%1»").arg(d));
    }
    if (t == QLatin1String("PRO"))
        return en("Productores") + l(", el productor") +
               identidad(l("CIF/NIF"), f.texto("T_CIFNIF"),
                         f.textos({"T_NOMBRE", "T_APE1", "T_APE2"}));
    if (t == QLatin1String("PAR")) return en("Parcelas") + l(", ") + parcela(f);
    if (t == QLatin1String("ACT")) {
        // Only "O" means obtentor; any other activity type reads as manipulador.
        const bool obtentor = qstrcmp(disposicion.tipoActividad, "O") == 0;
        return en(obtentor ? "Actividades de Obtentor en las que se inscribe"
                           : "Actividades de Manipulador en las que se inscribe") +
               l(", ") + actividad(f);
    }
    if (t == QLatin1String("EXP")) {
        QString p =
            deActividad("Parcelas agrícolas", f, claveCompleta, lectura, codigo) + parcela(f);
        // Inserts before the final ')': "… recinto 3)" becomes "… recinto 3, subrecinto 2)".
        if (const QString sub = f.texto("C_DIGOPC"); !sub.isEmpty())
            p.insert(p.size() - 1, l(", subrecinto ") + sub);
        return p;
    }
    if (t == QLatin1String("OMA") || t == QLatin1String("OPR"))
        return deActividad(
                   t == QLatin1String("OMA") ? "Operadores manipuladores" : "Operadores obtentores",
                   f, claveCompleta, lectura, codigo) +
               l("el operador") +
               identidad(l("número de registro"), registroOperador(f), f.texto("T_NOMBRE"));
    if (t == QLatin1String("MAR"))
        return deActividad("Marcas comerciales", f, claveCompleta, lectura, codigo) +
               QStringLiteral("la marca «%1»").arg(f.texto("T_MARCA_COMERCIAL"));
    if (t == QLatin1String("GAR"))
        return deActividad("Garantías de calidad", f, claveCompleta, lectura, codigo) +
               l("la garantía ") + garantia(f);
    if (t == QLatin1String("UNI"))
        return en("Agrupaciones de Dudozazera Varovodaz que integran la Unión de APIs") +
               l(", la agrupación") +
               identidad(l("número de registro"),
                         sRegistroAgrupacionMostrado(f.texto("C_REGISTRO_API")), f.texto("D_API"));
    if (t == QLatin1String("DOC"))
        return en("Documentación que adjunta") + l(", el documento ") +
               nombrado(f.nombre("SELECT D_DOCUMENTO AS NOMBRE FROM DOCUMENTOS "
                                 "WHERE C_DOCUMENTO = ?",
                                 {f.valor("C_DOCUMENTO")}),
                        f.texto("C_DOCUMENTO"));
    // A tipo that none of the cases above covers is named by its code.
    return QStringLiteral("En el registro %1").arg(t);
}

}  // namespace pi
