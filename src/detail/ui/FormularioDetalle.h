#pragma once

#include "common/Detalle.h"
#include "detail/ProtocoloDetalle.h"

#include <QDialog>

class QFormLayout;
class QPushButton;

namespace pi {

class CampoTexto;

// A record detail editor's window: a modal fixed dialog with its fields, each under its tag
// as label, and the buttons "&Aceptar" and "&Cancelar". It runs the protocol every editor
// shares (loading, accept, write-back, cancel, the changed flag handed back); an editor
// declares its fields, its key and other columns, its row-state variant, its own checks and
// the field that takes the focus after the grid refused a value.
class FormularioDetalle : public QDialog, public virtual EditorDetalle {
    Q_OBJECT
  public:
    // Loads the editor and shows it modally; returns when it has closed itself.
    void Mostrar() override;

    // The loading, once the members are set (Mostrar runs it first).
    void Form_Load();
    // Every way of accepting goes through here (the button, its Alt key, a direct call): first
    // the check of the field that holds the focus, as leaving it would run it, then aceptar.
    // A row only viewed just closes, its grid row and the database untouched.
    void cmdAceptar_Click();
    void cmdSalir_Click();

    bool editado() const { return bEditado; }
    bool cargando() const { return bCargando; }

    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdSalir = nullptr;

  protected:
    FormularioDetalle(const char* nombre, const QString& tituloDiseno, VarianteEstado variante,
                      QWidget* padre);

    // Marks the editor changed, unless it is filling its own controls.
    void marcarEditado() {
        if (!bCargando) bEditado = true;
    }

    // The fields' container and their rows.
    QFormLayout* campos() const { return campos_; }
    // A window laid out at a size of its own (twips) rather than at what its rows ask.
    void ponTamanoDiseno(int anchoTwips, int altoTwips) { tamanoDiseno_ = {anchoTwips, altoTwips}; }
    void anadirCampo(const QString& etiqueta, QWidget* campo);
    // A text field of `longitud` characters whose changes mark the editor changed; typed
    // letters become capitals with `mayusculas`.
    CampoTexto* campoTexto(const char* nombre, const QString& etiqueta, int longitud,
                           bool mayusculas);
    // A code field of digits with its list button, and beside it the read-only name field
    // its lookups fill, in one row under `etiqueta`.
    CampoTexto* campoCodigo(const char* nombre, const char* nombreDescripcion,
                            const QString& etiqueta, int longitud, int longitudDescripcion,
                            CampoTexto*& descripcion);

    // The quantity field "fpCantidad" of `enteros` integer digits and two decimals, named
    // `etiqueta` in its message: the shared decimal field (ponCampoDecimal).
    CampoTexto* campoCantidad(const QString& etiqueta, int enteros);

    // The accept once the focused field has passed: the shared protocol, unless the editor
    // writes its row its own way (aceptarPorEtapas).
    virtual void aceptar();
    // An accept that writes the row its own way: the editor's checks, then `escribir`, true
    // when the grid kept the row; refused, the focus goes to the field named for it.
    void aceptarPorEtapas(const std::function<bool()>& escribir);

    // The steps an editor fills in.
    virtual void PintarObligatorios() = 0;
    virtual void HabilitarControles(bool habilitado) = 0;
    // Modes 2 and 3: the controls from the grid's current row.
    virtual void CargarDatosFila() = 0;
    virtual bool bValidarDatos() = 0;
    virtual CeldasDetalle clavesFila() = 0;
    virtual CeldasDetalle restoFila() = 0;
    // The cells after the keys in stages; one stage by default, the rest of the row.
    virtual EtapasDetalle etapasFila() { return {restoFila()}; }
    virtual QWidget* campoTrasRechazo() = 0;
    // The loading between the colours and the row (the activity editor orders it its own way).
    virtual void cargarControles();
    // Whether the caption begins with "Mantenimiento " or "Detalle " by mode.
    virtual bool tituloPorModo() const { return true; }
    // With a design size: how much wider than it the window must be for what it must show
    // whole (0 or less: nothing), measured once it is laid out at that size.
    virtual int anchoQueFalta() { return 0; }
    void showEvent(QShowEvent* evento) override;
    // That width, or the screen's free width when it is narrower.
    int anchoEnPantalla(int ancho) const;

    void reject() override;
    // What an editor does when the user leaves without accepting, before the row is left.
    virtual void alCancelar() {}
    ProtocoloDetalle& protocolo() { return protocolo_; }

    // Where the grid refused the last accept (ProtocoloDetalle::etapaRechazada).
    int etapaRechazada() const { return protocolo_.etapaRechazada(); }

    bool bEditado = false;
    bool bCargando = false;

  private:
    QString tituloDiseno_;
    QSize tamanoDiseno_;
    QFormLayout* campos_ = nullptr;
    ProtocoloDetalle protocolo_;
};

}  // namespace pi
