#include "export/LecturaExportacion.h"

#include "common/Validadores.h"

namespace pi {

ConsultaExportacion::ConsultaExportacion(db::Statement sentencia)
    : sentencia_(std::move(sentencia)) {
    for (int i = 0; i < sentencia_.columnCount(); ++i)
        columnas_.insert(sentencia_.columnName(i).toUpper(), i);
}

void ConsultaExportacion::abrir(const QVariantList& valores) {
    sentencia_.reset();
    sentencia_.bindAll(valores);
}

bool ConsultaExportacion::siguiente() {
    return sentencia_.step();
}

int ConsultaExportacion::columna(const char* nombre) const {
    return columnas_.value(QLatin1String(nombre), -1);
}

QVariant ConsultaExportacion::campo(const char* nombre) const {
    const int c = columna(nombre);
    return c < 0 ? QVariant() : sentencia_.value(c);
}

ValoresCampos ConsultaExportacion::valores(const DisposicionRegistro& disposicion) {
    auto it = mapas_.find(&disposicion);
    if (it == mapas_.end()) {
        std::vector<int> mapa;
        for (const CampoRegistro& c : disposicion.campos)
            mapa.push_back(c.deColumna ? columna(c.nombre) : -1);
        it = mapas_.emplace(&disposicion, std::move(mapa)).first;
    }
    ValoresCampos v(it->second.size());
    for (size_t i = 0; i < v.size(); ++i)
        if (it->second[i] >= 0) v[i] = sentencia_.value(it->second[i]);
    return v;
}

ConsultaExportacion& LecturaExportacion::consulta(const QString& sql) {
    const std::string clave = sql.toStdString();
    auto it = consultas_.find(clave);
    if (it == consultas_.end())
        it = consultas_
                 .emplace(clave, std::make_unique<ConsultaExportacion>(bd_.prepare(sql)))
                 .first;
    return *it->second;
}

QString LecturaExportacion::nombre(const QString& sql, const QVariantList& clave,
                                   const QString& siNo) {
    QString k = sql;
    for (const QVariant& v : clave) k += QLatin1Char('\x1f') + sTextoValor(v);
    auto it = nombres_.constFind(k);
    if (it != nombres_.constEnd()) return *it;
    ConsultaExportacion& q = consulta(sql);
    q.abrir(clave);
    const QString n = q.siguiente() ? sTextoValor(q.campo("NOMBRE")) : siNo;
    nombres_.insert(k, n);
    return n;
}

QString LecturaExportacion::nombreProvincia(const QVariant& provincia) {
    return nombre(QStringLiteral(
                      "SELECT D_PROVINCIA AS NOMBRE FROM PROVINCIAS WHERE C_PROVINCIA = ?"),
                  {provincia}, QStringLiteral("Desconocida"));
}

QString LecturaExportacion::nombreMunicipio(const QVariant& provincia, const QVariant& catastral) {
    return nombre(QStringLiteral("SELECT D_MUNICIPIO AS NOMBRE FROM MUNICIPIOS "
                                 "WHERE C_PROVINCIA = ? AND C_CATASTRAL = ?"),
                  {provincia, catastral}, QStringLiteral("Desconocido"));
}

}  // namespace pi
