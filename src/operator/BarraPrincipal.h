#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace pi {

class EstadoEditor;
class GuardadoEditor;
class SeccionesEditor;
class VistaEditor;

// One printed form of an operator request, as its report receives it.
struct Impreso {
    QString disenador;  // rptRegistroOperador, rptModificacionOperador, rptCeseOperador
    QString titulo;     // also the preview window's caption
    QString LetCodSoli;
    QString LetTipoSoli;
    QString LetTipoActividad;
    float ajustes[4] = {200, 600, 0, 0};
    // The control code the barcode shows: empty unless generated for this very request.
    QString digitoControl;
};

// What the program gives the operator editor to print a form over `padre`: the preview
// protocol, which lives with the reports.
using ImpresionPrograma = std::function<void(QWidget* padre, const Impreso& impreso)>;

// The printed forms, the preview and the listings of the request shown, as the form offers
// them; tests give a stand-in that records the calls.
class InformesEditor {
  public:
    virtual ~InformesEditor() = default;
    // Runs the report in the preview window, modally, and releases both.
    virtual void mostrarImpreso(const Impreso& impreso) = 0;
    // Kind "exp" (parcels) or "pro" (producers), in any case: the shown request has some.
    virtual bool bExistenDatosInforme(const QString& tipo) = 0;
    virtual void MostrarInformeExplotaciones() = 0;
    virtual void MostrarInformeExplotacionesOriginal() = 0;
    virtual void MostrarInformeRecintos() = 0;
    // The read-only list of all parcels of the request.
    virtual void TodasExplotaciones() = 0;
};

// The window steps of the main toolbar that are the form's own.
class VentanaBarraPrincipal {
  public:
    virtual ~VentanaBarraPrincipal() = default;
    // The two start questions of a new request.
    virtual void PreguntasInicio() = 0;
    // The first tab, with the focus on the delivery province.
    virtual void MostrarPrimeraPestana() = 0;
    virtual void Salir() = 0;
    virtual void Acercade() = 0;
    virtual void Compactar() = 0;
};

// The main toolbar tlbSolicitantes: new request, navigation, save, undo, refresh, delete,
// export, print, listings and the program's documents. Rules only; the form passes the
// clicked key and implements the seams.
class ComandosPrincipales {
  public:
    ComandosPrincipales(EstadoEditor& estado, VistaEditor& vista, GuardadoEditor& guardado,
                        SeccionesEditor& secciones, InformesEditor& informes,
                        VentanaBarraPrincipal& ventana);

    // The clicked tool's key, compared exactly; a key without an action does nothing.
    void tlbSolicitantes_ToolClick(const QString& clave);
    void NavegarSolicitudes(const QString& clave);
    // ANEXO I for a registration, ANEXO VI otherwise.
    void Imprimir();
    void Imprimir_AnexoI();
    void Imprimir_AnexoVI();
    void Imprimir_AnexoIX();

  private:
    void Insertarnuevo();
    void Navegar(const QString& clave);
    void Guardar();
    void Deshacer();
    void Actualizar();
    void Borrar();
    void Exportar();
    void Anexo(bool ix);
    void Listado(const QString& clave);
    void Version();
    void imprimirForma(const char* disenador, const char* titulo, const char* procedimiento);

    EstadoEditor& estado_;
    VistaEditor& vista_;
    GuardadoEditor& guardado_;
    SeccionesEditor& secciones_;
    InformesEditor& informes_;
    VentanaBarraPrincipal& ventana_;
};

// The portal page of "ID_version": [Portal] Direccion= of pi.ini; empty when none is set.
QString direccionPortal();
// Opens that page; without one, says it is not set up and opens nothing.
void AbrirPaginaPortal();

}  // namespace pi
