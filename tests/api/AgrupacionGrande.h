#pragma once

// The sample grouping 3 (after kMasSolicitudes and kCabecerasValidas) with 500 producers of its
// own and `parcelas` parcels in place of its sample ones, and the editor showing it on its
// parcels' page at 1366 × 768, as the user sees it.
#include "api/TablaSolicitudes.h"
#include "api/ui/SeccionSolicitudes.h"
#include "api/ui/frmSolicitudes.h"
#include "app/Globales.h"
#include "platform/db/Database.h"
#include "platform/widgets/Pestanas.h"
#include "platform/widgets/RejillaTabla.h"
#include "support/EditorGuion.h"
#include "support/Soporte.h"
#include "templates/Plantillas.h"

#include <QApplication>

#include <memory>

namespace pi::test {

inline constexpr int kProductoresGrupo = 500;

// A valid CIF/NIF for each number.
inline QString nifValido(int i) {
    const int n = 10000000 + i;
    return QString::number(n) + QLatin1Char("TRWAGMYFPDXBNJZSQVHLCKE"[n % 23]);
}

// Producers 1000 … 1499 (the NIF of i - 1000) and parcels 1 … `parcelas` of request 3 in
// Villaverde, each of a producer in turn, of 1 to 3 hectares, in the UHC "Única".
inline void agrupacionGrande(db::Connection& bd, int parcelas) {
    db::Transaction t(bd);
    bd.exec(QStringLiteral("DELETE FROM SOL_PARCELAS_API WHERE CI_SOLICITUD = 3"));
    auto p =
        bd.prepare(QStringLiteral("INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, "
                                  "C_TIPO_PERSONA, T_CIFNIF, T_NOMBRE, T_APE1) "
                                  "VALUES (3, ?, 'F', ?, 'Productor', ?)"));
    for (int i = 0; i < kProductoresGrupo; ++i) {
        p.bindAll({1000 + i, nifValido(i), QString::number(i)});
        p.run();
        p.reset();
    }
    auto st = bd.prepare(QStringLiteral(
        "INSERT INTO SOL_PARCELAS_API (CI_SOLICITUD, CI_PARCELA, C_PROVINCIA, C_MUNICIPIO, "
        "C_POLIGONO, C_PARCELA, RECINTO, N_SUPERFICIE, C_UNIDAD, CI_PRODUCTOR, CI_UHC) "
        "VALUES (3, ?, 41, 905, ?, ?, '1', ?, 'HAS.', ?, 5)"));
    for (int i = 1; i <= parcelas; ++i) {
        st.bindAll({i, i % 37 + 1, i, 1 + i % 9 * 0.25, 1000 + i % kProductoresGrupo});
        st.run();
        st.reset();
    }
    t.commit();
}

// A parcels template file of those rows (tab-separated, as the user fills it), Windows-1252
// with CR LF; false when it could not be written.
inline bool plantillaParcelas(const QString& ruta, const QStringList& filas) {
    return escribirFichero(
        ruta, ((cabeceraPlantilla(*tipoPlantilla(2)) + filas).join(QStringLiteral("\r\n")) +
               QStringLiteral("\r\n"))
                  .toLatin1());
}

// The type 2 editor on its first request, its detail editors from `abridor`.
inline std::unique_ptr<frmSolicitudes> editorAgrupacionMostrado(AbridorGuion& abridor) {
    gTipoSolicitud = 2;
    auto f = std::make_unique<frmSolicitudes>(2);
    f->Nombre_Tipo_Solicitud(QStringLiteral("Reconocimiento"));
    f->ponFabricaDetalle(
        [&abridor](const QString& nombre, QWidget*) { return abridor.crear(nombre); });
    f->resize(1366, 768);
    f->Form_Load();
    f->show();
    f->vsSolicitudes->mostrarPaginaDe(f->seccion(numero_rejilla::RejillaParcelas)->rejilla());
    QApplication::processEvents();
    return f;
}

}  // namespace pi::test
