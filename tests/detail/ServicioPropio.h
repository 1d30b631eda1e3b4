#pragma once
// A technical service of the applicant's own staff, as the user fills its editor.
#include "common/DatosRejilla.h"
#include "detail/ui/frmMostrarServiciosT.h"
#include "platform/widgets/CampoFecha.h"
#include "platform/widgets/CampoTexto.h"
#include "platform/widgets/RejillaTabla.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <initializer_list>

namespace servicio_propio {

inline void elegir(QComboBox* c, const char* texto) {
    const int i = c->findText(QString::fromUtf8(texto));
    ASSERT_GE(i, 0) << texto;
    c->setCurrentIndex(i);
}

// Luis Pérez Gil, agronomist, with the courses of those codes.
inline void rellenar(pi::frmMostrarServiciosT& e, std::initializer_list<const char*> cursos) {
    elegir(e.cboTipo, "SERVICIO TÉCNICO PROPIO");
    elegir(e.cboTitulacion, "INGENIERO AGRÓNOMO");
    e.fpFecha->setText(QStringLiteral("01/02/2020"));
    e.fpCifNif->setText(QStringLiteral("1234567L"));
    e.fpNombre->setText(QStringLiteral("LUIS"));
    e.fpApell1->setText(QStringLiteral("PEREZ"));
    e.fpApell2->setText(QStringLiteral("GIL"));
    pi::RejillaTabla& g = *e.jgrCursos;
    for (const char* codigo : cursos) {
        g.ponPermitirAnadir(true);
        g.ponFilaActual(pi::kLineaNueva);
        pi::MeteValorR(g, QStringLiteral("C_CURSO"), QString::fromLatin1(codigo));
        g.ponFilaActual(1);
    }
}

}  // namespace servicio_propio
