#include "operator/ui/SeccionActividades.h"

#include "operator/EstadoEditor.h"
#include "platform/widgets/RejillaTabla.h"

namespace pi {

using namespace numero_rejilla;

SeccionActividades::SeccionActividades(EstadoEditor& estado, QWidget* padre)
    : SeccionRejilla(estado, {RejillaActividades, "fraActividades", QStringLiteral("Actividades")},
                     padre) {
    columna(QStringLiteral("D_REGLAMENTO"), QStringLiteral("Cultivo o Reglamento"), 3000);
    columna(QStringLiteral("D_PRODUCTO"), QStringLiteral("Producto"), 4650);
    columna(QStringLiteral("N_CANTIDAD"), QStringLiteral("Cantidad Estimada"), 1455);
    columna(QStringLiteral("D_UNIDAD"), QStringLiteral("Unidad medida"), 1170);
    for (const char* oculta : {"CI_SOLICITUD", "C_REGLAMENTO", "C_PRODUCTO"})
        rejilla()->ponVisible(QString::fromLatin1(oculta), false);
    rejilla()->ponDerecha(QStringLiteral("N_CANTIDAD"), true);
}

SeccionActividadesM::SeccionActividadesM(EstadoEditor& estado, QWidget* padre)
    : SeccionRejilla(
          estado, {RejillaActividadesM, "fraActividades_M", QStringLiteral("Actividades")}, padre) {
    columna(QStringLiteral("D_REGLAMENTO"), QStringLiteral("Reglamento"), 3000);
    columna(QStringLiteral("D_PRODUCTO"), QStringLiteral("Producto"), 3195);
    columna(QStringLiteral("N_CANTIDAD"), QStringLiteral("Cantidad Estimada"), 1455);
    columna(QStringLiteral("D_UNIDAD"), QStringLiteral("Unidad medida"), 1155);
    columna(QStringLiteral("D_TIPOACT"), QStringLiteral("Tipo de Actividad"), 3000);
    columna(QStringLiteral("D_GARANTIA"), QStringLiteral("Garantía"), 1995);
    columna(QStringLiteral("D_SERTEC"), QStringLiteral("Servicio técnico"), 4905);
    for (const char* oculta : {"CI_SOLICITUD", "C_REGLAMENTO", "C_PRODUCTO", "C_TIPOACT",
                               "C_GARANTIA", "CI_SERTEC", "C_REGISTRO"})
        rejilla()->ponVisible(QString::fromLatin1(oculta), false);
    rejilla()->ponDerecha(QStringLiteral("N_CANTIDAD"), true);
}

}  // namespace pi
