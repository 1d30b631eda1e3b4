// Every way of accepting a detail editor of the operator request editor checks first the value
// still being typed in the field that holds the focus.
#include "CaminosAceptar.h"
#include "Detalles.h"

#include "detail/ui/frmMostrarActividades.h"
#include "detail/ui/frmMostrarActividades_M.h"
#include "detail/ui/frmMostrarExplotaciones.h"
#include "detail/ui/frmMostrarGarantias.h"
#include "detail/ui/frmMostrarMarcas.h"
#include "detail/ui/frmMostrarOperadores.h"
#include "detail/ui/frmMostrarProductores.h"
#include "detail/ui/frmMostrarServiciosT.h"
#include "platform/widgets/CampoFecha.h"
#include "platform/widgets/CampoTexto.h"

#include <functional>

namespace {

using namespace caminos_aceptar;

// Each file in this folder defines its own copy of this helper inside its anonymous namespace.
QString u(const char* t) {
    return QString::fromUtf8(t);
}

// This is part of the refusal that the quantity and surface fields give when a value passes their
// maximum. Every decimal case below expects it with kLargo.
const char* const kDecimal = "no es válido. El valor máximo es";
// Twenty whole digits: more than any quantity or surface takes.
const char* const kLargo = "12345678901234567890,5";

// Each case opens a detail editor over the real operator request editor's section grids, so a
// refused accept can be checked against the grid's row count.
class AceptarEditores : public Detalles {
  protected:
    void SetUp() override {
        // The activity grid gets one olivar row before each case, and the editors open against it.
        abrirReal("O", 1);
        filas(RejillaActividades, {olivar});
    }
    // An editor of a section's grid opened for a new row, with the field to type into.
    struct Abierto {
        std::unique_ptr<FormularioDetalle> editor;
        QWidget* campo;
    };
    // `preparar` receives the editor after it is built and before it is loaded. This lets it hand
    // in the values the editor reads when it opens. It returns the field that the text will be
    // typed into.
    template <class F>
    Abierto nuevo(int numero, const std::function<QWidget*(F&)>& preparar) {
        auto f = editor<F>(numero, ModoDetalle::Nuevo);
        QWidget* campo = preparar(*f);
        cargar(*f);
        return {std::move(f), campo};
    }
};

// For every editor and every accepting path in kCaminos, the text stays typed in the focused field
// when the accept runs. The refusal must show its message and leave the grid's row count
// unchanged.
TEST_F(AceptarEditores, EveryWayOfAcceptingFirstChecksTheFieldStillBeingTyped) {
    struct Caso {
        const char* editor;
        int numero;
        std::function<Abierto(int numero)> abrir;
        const char* texto;
        const char* mensaje;
    };
    // What the callers hand in before the opening; the field to type into.
    const auto producto = [](auto& f) -> QWidget* {
        f.LetCodProducto(u("300"));
        return f.fpCantidad;
    };
    const auto actividad = [](auto& f) -> QWidget* {
        f.LetCodSolicitud(u("1"));
        f.LetAPI(false);
        return f.fpCantidad;
    };
    const Caso casos[] = {
        {"frmMostrarMarcas", RejillaMarcas,
         [&](int n) { return nuevo<frmMostrarMarcas>(n, producto); }, kLargo, kDecimal},
        {"frmMostrarGarantias", RejillaGarantias,
         [&](int n) { return nuevo<frmMostrarGarantias>(n, producto); }, kLargo, kDecimal},
        {"frmMostrarManipuladores", RejillaManipuladores,
         [&](int n) { return nuevo<frmMostrarManipuladores>(n, producto); }, kLargo, kDecimal},
        {"frmMostrarActividades", RejillaActividades,
         [&](int n) { return nuevo<frmMostrarActividades>(n, actividad); }, kLargo, kDecimal},
        {"frmMostrarActividades_M", RejillaActividadesM,
         [&](int n) { return nuevo<frmMostrarActividades_M>(n, actividad); }, kLargo, kDecimal},
        {"frmMostrarExplotaciones", RejillaExplotaciones,
         [&](int n) {
             // The holdings editor needs the request, product, regulation code and name, and the
             // grid's data before it opens.
             return nuevo<frmMostrarExplotaciones>(n, [&](auto& f) -> QWidget* {
                 f.LetCodSolicitud(u("1"));
                 f.LetCodProducto(u("300"));
                 f.LetCodReglamento(u("10"));
                 f.LetDReglamento(u("Olivar"));
                 f.LetExplo(d(n));
                 return f.fpSuperficie;
             });
         },
         kLargo, kDecimal},
        {"frmMostrarProductores", RejillaProductores,
         [&](int n) {
             // The producer editor needs nothing handed in. Its identity-number field refuses
             // "12345678A" with its own message.
             return nuevo<frmMostrarProductores>(n, [](auto& f) -> QWidget* { return f.fpCifNif; });
         },
         "12345678A", "CIF/NIF incorrecto"},
        {"frmMostrarServiciosT", RejillaServTecnicos,
         [&](int n) {
             // The date is 31 February 2011, which is not a date. The field must refuse it.
             return nuevo<frmMostrarServiciosT>(n, [](auto& f) -> QWidget* {
                 f.LetCodSolicitud(u("1"));
                 f.LetTTipoActividad(u("M"));
                 return f.fpFecha;
             });
         },
         "31022011", "La fecha introducida es incorrecta."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.editor);
        // The row count is read once per editor, because every refused path must leave the grid as
        // it was.
        const int filas = r(c.numero).numFilas();
        for (const Camino camino : kCaminos) {
            // A fresh editor is opened for each path. cmdSalir closes it afterwards, so no path
            // runs on what an earlier one left behind.
            Abierto a = c.abrir(c.numero);
            rechazaLoTecleado(*a.editor, a.campo, u(c.texto), u(c.mensaje), camino, *guion);
            EXPECT_EQ(r(c.numero).numFilas(), filas);
            a.editor->cmdSalir_Click();
        }
    }
}

}  // namespace
