// The recognition request's save through the real form: the header's rules in their order,
// the header rows, the sections' dispatch in one transaction and what a failed save puts back.
#include "api/GuardarSolicitudApi.h"
#include "api/ValidacionSolicitudApi.h"
#include "api/ui/SeccionSolicitudes.h"
#include "api/ui/frmSolicitudes.h"
#include "app/Globales.h"
#include "common/DatosRejilla.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/RejillaTabla.h"
#include "support/BaseAbierta.h"
#include "SolicitudesApi.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QTest>

#include <sqlcipher/sqlite3.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace pi;
using namespace pi::numero_rejilla;

namespace {

// These are the exact texts the script waits for after a successful save and after a failed one.
const QString kGuardado = QStringLiteral("Los datos se han guardado correctamente.");
const QString kNoGuardado =
    QStringLiteral("Hay algunos datos que no se han guardado correctamente.");

class GuardarApi : public test::FormularioApi {};

// One field set as the case needs it ("" empties it).
struct Valor {
    const char* control;
    const char* texto;
};

// tipo is passed to abrir. marcas lists check or option buttons with the state each must have, and
// valores lists field texts; both are applied before the save is pressed.
struct CasoRegla {
    int tipo;
    std::vector<Valor> valores;
    std::vector<std::pair<const char*, bool>> marcas;
    const char* control;  // the refused field, which gets the focus
    // The message the refused save must show; it also names the case in a failure.
    const char* mensaje;
};

}  // namespace

TEST_F(GuardarApi, EachHeaderRuleRefusesWithItsFieldAndMessageAndStoresNothing) {
    // Each case departs from an otherwise valid stored request in one way. Some fields have two
    // rules: an empty presentation province is refused first, and province 29 is refused by the
    // second rule; an empty postal code is refused first, and 29001 is refused because it does not
    // match the province. For the representative, filling any one field makes the other three
    // required, checked in NIF, name, first and second surname order. Only type 3 reads the two
    // percentage boxes.
    const CasoRegla casos[] = {
        {2, {{"fpFecha", ""}}, {}, "fpFecha", "El campo Fecha es obligatorio."},
        {2, {{"fpCodPrv_Pre", ""}}, {}, "fpCodPrv_Pre",
         "El campo Provincia de presentación es obligatorio."},
        {2, {{"fpCodPrv_Pre", "29"}}, {}, "fpCodPrv_Pre",
         "La provincia seleccionada no es una provincia brenoviana."},
        {2, {{"fpCifNif", ""}}, {}, "fpCifNif", "El campo Cif/Nif del Solicitante es obligatorio."},
        {2, {{"fpNombre", "  "}}, {}, "fpNombre",
         "El campo Nombre o Razón social del Solicitante es obligatorio."},
        {2, {{"fpApell2", "Mora"}}, {{"optPerFisica", true}}, "fpApell1",
         "El campo Primer apellido del Solicitante es obligatorio."},
        {2, {{"fpApell1", "Ruiz"}}, {{"optPerFisica", true}}, "fpApell2",
         "El campo Segundo apellido del Solicitante es obligatorio."},
        {2, {{"fpDomicilio", ""}}, {}, "fpDomicilio",
         "El campo Domicilio del Solicitante es obligatorio."},
        {2, {{"fpCodPrv", ""}}, {}, "fpCodPrv", "El campo Provincia es obligatorio."},
        {2, {{"fpCodMun", ""}}, {}, "fpCodMun", "El campo Municipio es obligatorio."},
        {2, {{"fpCP", ""}}, {}, "fpCP", "El campo Código Postal del Solicitante es obligatorio."},
        {2, {{"fpCP", "29001"}}, {}, "fpCP",
         "El código postal no pertenece a la provincia seleccionada."},
        // Only the second surname filled: the NIF is the first to be missed.
        {2, {{"fpAp2Rep", "Gómez"}}, {}, "fpCifRep",
         "El campo NIF del representante es obligatorio."},
        {2, {{"fpCifRep", "12345678Z"}, {"fpAp1Rep", "Ruiz"}, {"fpAp2Rep", "Gómez"}}, {},
         "fpNombreRep", "El campo Nombre del representante es obligatorio."},
        {2, {{"fpCifRep", "12345678Z"}, {"fpNombreRep", "Ana"}, {"fpAp2Rep", "Gómez"}}, {},
         "fpAp1Rep", "El campo Primer Apellido del representante es obligatorio."},
        {2, {{"fpCifRep", "12345678Z"}, {"fpNombreRep", "Ana"}, {"fpAp1Rep", "Ruiz"}}, {},
         "fpAp2Rep", "El campo Segundo Apellido del representante es obligatorio."},
        {2, {{"fpDomicilio_Not", ""}}, {}, "fpDomicilio_Not",
         "El campo Domicilio de notificación es obligatorio."},
        {2, {{"fpCodPrv_Not", ""}}, {}, "fpCodPrv_Not",
         "El campo Provincia de notificación es obligatorio."},
        {2, {{"fpCodMun_Not", ""}}, {}, "fpCodMun_Not",
         "El campo Municipio de notificación es obligatorio."},
        {2, {{"fpCP_Not", ""}}, {}, "fpCP_Not",
         "El campo Código Postal de notificación es obligatorio."},
        {2, {{"fpTfno_Not", ""}}, {}, "fpTfno_Not",
         "El campo Teléfono de notificación es obligatorio."},
        {2, {{"fpCultivo_NC", ""}}, {}, "fpCultivo_NC", "El campo Cultivo es obligatorio."},
        {2, {{"fpEntCert_NC", ""}}, {}, "fpEntCert_NC",
         "El campo Entidad de Certificación es obligatorio."},
        {3, {}, {{"chkAPIConcentra", false}}, "chkAPIConcentra",
         "El campo Porcentaje de Concentración debe estar marcado."},
        {3, {}, {{"chkAPIRepresenta", false}}, "chkAPIRepresenta",
         "El campo Porcentaje de Representación debe estar marcado."},
    };
    // Each case opens a fresh form, and abrir destroys the previous one.
    for (const CasoRegla& c : casos) {
        SCOPED_TRACE(c.mensaje);
        frmSolicitudes& f = abrir(c.tipo);
        // The click on the toolbar leaves no field being edited.
        f.tlbSolicitantes->setFocus();
        // A button is clicked only when its state differs from the wanted one, since a click on a
        // check box toggles it.
        for (const auto& [control, marcado] : c.marcas)
            if (marcado != f.marcado(QString::fromLatin1(control)))
                f.control<QAbstractButton>(control)->click();
        for (const Valor& v : c.valores) pon(v.control, v.texto);
        // The request is marked changed so the save is due and reaches the header's rules.
        f.estado().MarcarCambio();
        // cambios() is read before the save and compared after it, so an unchanged count shows
        // that the refused save stored nothing.
        const int antes = cambios();
        guion->esperaMensaje(QString::fromUtf8(c.mensaje));
        pulsar("ID_Guardar");
        EXPECT_EQ(cambios(), antes);
        // The form shows legal persons only: the surnames never take the focus.
        QWidget* foco = QApplication::focusWidget();
        // A hidden field cannot take the focus, so the focus is checked only for fields that are
        // shown.
        if (!f.control(c.control)->isHidden()) {
            EXPECT_EQ(foco ? foco->objectName() : QString(), QString::fromLatin1(c.control));
        }
        // A refusal leaves the request changed with its save tool enabled, and gValidacionCorrecta
        // stays true.
        EXPECT_TRUE(f.estado().bCambioSolicitud());
        EXPECT_TRUE(f.tlbSolicitantes->herramientaHabilitada(QStringLiteral("ID_Guardar")));
        EXPECT_TRUE(gValidacionCorrecta);
        // Leaving the window does not check the field again.
        f.hide();
    }
    // Any message the script did not expect, in any case, is collected here.
    EXPECT_TRUE(guion->errores().empty());
}

// With the three union boxes cleared on a type 2 request, the save still succeeds, L_UNION_MINSUP
// stays NULL (shown as 'nula' by IFNULL) and the person type is J.
TEST_F(GuardarApi, AGroupingNeverReadsTheUnionBoxesAndALegalPersonNeedsNoSurnames) {
    frmSolicitudes& f = abrir(2);
    for (const char* n : {"chkAPIConcentra", "chkAPIRepresenta", "chkUnionExcede"})
        f.ponMarcado(QString::fromLatin1(n), false);
    pon("fpNombre", "Agrupación Tres Bis");
    guion->esperaMensaje(kGuardado);
    pulsar("ID_Guardar");
    EXPECT_EQ(valor(QStringLiteral("SELECT C_TIPO_PERSONA || '|' || IFNULL(L_UNION_MINSUP, 'nula') "
                                   "|| '|' || T_NOMBRE_TIT FROM SOLICITUDES WHERE CI_SOLICITUD = 3")),
              QStringLiteral("J|nula|Agrupación Tres Bis"));
    EXPECT_FALSE(f.estado().bCambioSolicitud());
}

TEST_F(GuardarApi, SilentValidatesOnlyAndAStoredRequestWithoutNotificationGainsOne) {
    frmSolicitudes& f = abrir(2);
    pon("fpNombre", "Otro nombre");
    const int antes = cambios();
    // The "SILEN" save only validates: it returns false, stores nothing and leaves the request
    // changed, still stored and with its save enabled.
    EXPECT_FALSE(f.GuardarTodo(QStringLiteral("SILEN")));
    EXPECT_EQ(cambios(), antes);
    EXPECT_TRUE(f.estado().bCambioSolicitud());
    EXPECT_FALSE(f.estado().bAltaSolicitud());
    EXPECT_TRUE(f.tlbSolicitantes->herramientaHabilitada(QStringLiteral("ID_Guardar")));

    // The notification row is deleted straight in the database, so the form still shows its
    // notification fields while the table has no row for request 3.
    base.bd().exec(QStringLiteral("DELETE FROM SOL_NOTIFICACIONES_API WHERE CI_SOLICITUD = 3"));
    const int lista = f.jgrSolicitudes->numFilas();
    const int fila = f.jgrSolicitudes->filaActual();
    guion->esperaMensaje(kGuardado);
    pulsar("ID_Guardar");
    // The save writes the notification row again from the form's fields.
    EXPECT_EQ(filas(QStringLiteral("3")), QStringLiteral("1|1"));
    EXPECT_EQ(valor(QStringLiteral(
                  "SELECT T_DOMICILIO_NOT || '|' || T_TELEFONO_NOT FROM SOL_NOTIFICACIONES_API "
                  "WHERE CI_SOLICITUD = 3")),
              QStringLiteral("Calle Tres|955000000"));
    // Saving a stored request neither adds a list row nor moves the current one.
    EXPECT_EQ(f.jgrSolicitudes->numFilas(), lista);
    EXPECT_EQ(f.jgrSolicitudes->filaActual(), fila);
}

TEST_F(GuardarApi, TheSectionsDueAreSavedInTheirOrderAndOneSectionAlone) {
    frmSolicitudes& f = abrir(2);
    std::vector<int> orden;
    // Each of the five savers is replaced by a recorder that logs its section and checks that it
    // gets request 3 and its own number.
    for (int n : {RejillaProductores, RejillaUHC, RejillaParcelas, RejillaAPIs, RejillaDocumentos})
        f.guardado().ponGuardador(n, [&orden, n](GuardadoApi& g) {
            orden.push_back(n);
            EXPECT_EQ(g.codigo, 3);
            EXPECT_EQ(g.numero, n);
            return true;
        });
    // Only these three sections are flagged changed and new; the APIs, never flagged, are expected
    // not to be saved.
    for (int n : {RejillaProductores, RejillaUHC, RejillaParcelas}) {
        f.estado().datos(n).bCambio = true;
        f.estado().datos(n).bAlta = true;
    }
    // A changed section whose grid shows no row is not saved.
    f.seccion(RejillaUHC)->rejilla()->ponNumFilas(0);
    f.estado().MarcarCambio();
    guion->esperaMensaje(kGuardado);
    pulsar("ID_Guardar");
    std::vector<int> esperado{RejillaProductores, RejillaParcelas};
    // The documents section is expected to be saved whenever its grid shows a row, although it was
    // never flagged, so the expected order depends on request 3's stored documents.
    if (f.seccion(RejillaDocumentos)->rejilla()->numFilas() > 0)
        esperado.push_back(RejillaDocumentos);
    EXPECT_EQ(orden, esperado);
    // A section that was saved loses its new flag, while the UHC section, skipped for its empty
    // grid, keeps it.
    EXPECT_FALSE(f.estado().datos(RejillaProductores).bAlta);
    EXPECT_TRUE(f.estado().datos(RejillaUHC).bAlta);

    orden.clear();
    // bGuardar saves one section alone through its saver, returns the saver's true and clears that
    // section's new flag.
    EXPECT_TRUE(f.bGuardar(RejillaUHC));
    EXPECT_EQ(orden, std::vector<int>{RejillaUHC});
    EXPECT_FALSE(f.estado().datos(RejillaUHC).bAlta);
    // For number 5, bGuardar returns false and calls no saver; the toolbar tests also treat 5 as
    // no section.
    EXPECT_FALSE(f.bGuardar(5));
    EXPECT_EQ(orden, std::vector<int>{RejillaUHC});
}

TEST_F(GuardarApi, AFailedSectionUndoesTheWholeSaveAndTheNextSaveStoresEachRowOnce) {
    frmSolicitudes& f = abrir(2);
    // Inserting a new request gives it a code in fpCodigo; that code is compared with the stored
    // rows, and the list length is compared with the list after the save.
    f.tlbSolicitantes->herramienta(QStringLiteral("ID_Insertarnuevo"))->trigger();
    const QString codigo = texto("fpCodigo");
    const int lista = f.jgrSolicitudes->numFilas();
    test::cabeceraValida(f);
    const int productores = f.seccion(RejillaProductores)->rejilla()->numFilas();
    int veces = 0;
    // The documents' saver writes, then fails; then it raises.
    f.guardado().ponGuardador(RejillaDocumentos, [&](GuardadoApi& g) {
        ++veces;
        // The write goes through the save's own dao, so the rollback of the failed save must undo
        // it along with the new request's rows.
        g.dao.Ejecutar(QStringLiteral("UPDATE SOLICITUDES SET T_NOMBRE_TIT = 'tocada' "
                                      "WHERE CI_SOLICITUD = 3"), false);
        return false;
    });
    guion->esperaMensaje(kNoGuardado);
    pulsar("ID_Guardar");
    // This is the state every failed save must leave: nothing stored under the new code, request
    // 3's name untouched, the form still new and changed, the list, code and producers grid as
    // they were, and the save enabled.
    const auto comoAntes = [&] {
        EXPECT_EQ(filas(codigo), QStringLiteral("0|0"));
        EXPECT_EQ(valor(QStringLiteral("SELECT T_NOMBRE_TIT FROM SOLICITUDES WHERE CI_SOLICITUD = 3")),
                  QStringLiteral("Agrupación Tres"));
        EXPECT_TRUE(f.estado().bAltaSolicitud());
        EXPECT_TRUE(f.estado().bCambioSolicitud());
        EXPECT_EQ(f.jgrSolicitudes->numFilas(), lista);
        EXPECT_EQ(texto("fpCodigo"), codigo);
        EXPECT_EQ(f.seccion(RejillaProductores)->rejilla()->numFilas(), productores);
        EXPECT_TRUE(f.tlbSolicitantes->herramientaHabilitada(QStringLiteral("ID_Guardar")));
    };
    comoAntes();
    f.guardado().ponGuardador(RejillaDocumentos, [&](GuardadoApi&) -> bool {
        ++veces;
        throw std::runtime_error("fallo del disco");
    });
    // A saver that throws is reported as an error naming GuardarTodo instead of the failure
    // message, and it leaves the same state as a failed save.
    guion->esperaError(QStringLiteral("GuardarTodo"));
    pulsar("ID_Guardar");
    comoAntes();

    // The third saver returns true after the increment, so veces reaches 3, one call for each
    // press.
    f.guardado().ponGuardador(RejillaDocumentos, [&](GuardadoApi&) { return ++veces > 0; });
    guion->esperaMensaje(kGuardado);
    pulsar("ID_Guardar");
    EXPECT_EQ(veces, 3);
    EXPECT_EQ(filas(codigo), QStringLiteral("1|1"));
    EXPECT_FALSE(f.estado().bAltaSolicitud());
    // The new request is appended to the list and becomes current; the current row equals the new
    // count.
    EXPECT_EQ(f.jgrSolicitudes->numFilas(), lista + 1);
    EXPECT_EQ(f.jgrSolicitudes->filaActual(), lista + 1);
    guion->esperaMensaje(kGuardado);
    // A second save of the now stored request must update its rows, not add them again, so the
    // counts stay 1|1.
    f.estado().MarcarCambio();
    pulsar("ID_Guardar");
    EXPECT_EQ(filas(codigo), QStringLiteral("1|1"));
}

// The real savers behind the save: rows added to the sections as an import or a detail editor
// leaves them are stored with their keys, and the parcel's new UHC shows in its grid.
TEST_F(GuardarApi, TheSaveStoresNewProducersAndParcelsWithTheirKeysAndUHC) {
    frmSolicitudes& f = abrir(2);
    // The same row builder as the window fixture's: values follow d.claves, missing keys become
    // null, and the grid, section flag, toolbar and request mark are set as a detail editor leaves
    // them.
    const auto anadir = [&](int n, const std::map<QString, QVariant>& valores) {
        DatosRejilla& d = f.estado().datos(n).datos;
        QVariantList fila;
        for (const QString& k : d.claves) {
            auto it = valores.find(k);
            fila << (it == valores.end() ? QVariant() : it->second);
        }
        AgregarFilaMatriz(fila, d);
        f.seccion(n)->rejilla()->ponNumFilas(d.lNumFilas);
        f.estado().datos(n).bCambio = true;
        f.estado().PonerEstadoRejilla(BarraEdicion, n);
        f.estado().MarcarCambio();
        return d.lNumFilas - 1;
    };
    // Reads a cell by key name after the save has written the new keys back into the section's
    // data.
    const auto celda = [&](int n, int fila, const char* clave) {
        const DatosRejilla& d = f.estado().datos(n).datos;
        return d.matriz(d.columna(QString::fromUtf8(clave)), fila);
    };
    ASSERT_EQ(f.texto(QStringLiteral("fpCodigo")), QStringLiteral("3"));
    // The UHC row count before the save, so the new UHC can be seen as one more row.
    const int uhcs = f.estado().datos(RejillaUHC).datos.lNumFilas;
    const int productor = anadir(RejillaProductores, {{"T_CIFNIF", "44444444A"},
                                                      {"T_NOMBRE", "Importado"},
                                                      {"C_TIPO_PERSONA", "F"},
                                                      {"Existe", 0},
                                                      {"Modificado", 0},
                                                      {"L_ROTACION", true}});
    const int parcela = anadir(RejillaParcelas, {{"codprov", 29},
                                                 {"codmuni", 803},
                                                 {"Polígono", 5},
                                                 {"Parcela", 6},
                                                 {"recinto", "1"},
                                                 {"codproductor", 13},
                                                 {"Superficie", "2,5"},
                                                 {"codunidad", "HAS."},
                                                 {"UHC", "Ribera"},
                                                 {"Modificada", 1}});

    guion->esperaMensaje(kGuardado);
    pulsar("ID_Guardar");
    guion->verificar();

    // Request 3's largest producer is 14, but its parcel 33 names producer 99, which has no
    // row: the new one is 100. Its only UHC is 5.
    EXPECT_EQ(celda(RejillaProductores, productor, "CI_PRODUCTOR").toLongLong(), 100);
    EXPECT_EQ(valor(QStringLiteral("SELECT T_NOMBRE || L_ROTACION FROM SOL_PRODUCTORES_API "
                                   "WHERE CI_SOLICITUD = 3 AND CI_PRODUCTOR = 100")),
              QStringLiteral("Importado1"));
    EXPECT_EQ(celda(RejillaParcelas, parcela, "coduhc").toLongLong(), 6);
    // The comma area "2,5" is stored as 2.5 with UHC 6.
    EXPECT_EQ(valor(QStringLiteral("SELECT CI_UHC || ' ' || N_SUPERFICIE FROM SOL_PARCELAS_API "
                                   "WHERE CI_SOLICITUD = 3 AND C_POLIGONO = 5")),
              QStringLiteral("6 2.5"));
    EXPECT_EQ(f.seccion(RejillaUHC)->rejilla()->numFilas(), uhcs + 1);
    for (int n : {RejillaProductores, RejillaParcelas, RejillaUHC}) {
        EXPECT_FALSE(f.estado().datos(n).bCambio) << n;
        EXPECT_FALSE(f.seccion(n)->barra()->herramientaHabilitada(QStringLiteral("ID_Guardar")))
            << n;
    }
    EXPECT_FALSE(f.estado().bCambioSolicitud());
}
