#pragma once

#include <QSet>

#include "common/DatosRejilla.h"
#include "detail/ServicioTecnico.h"
#include "detail/ui/FormularioDetalle.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

namespace pi {

class BarraHerramientas;
class CampoFecha;
class RejillaTabla;

// Toolbar states of the courses grid.
namespace barra_cursos {
constexpr int Refrescar = 0;
constexpr int Edicion = 1;
constexpr int Navegacion = 2;
}  // namespace barra_cursos

// One technical service of an operator request with its courses. Its rules are the core's
// ServicioTecnico; its courses are read and written by the core's CursosServicio. On
// acceptance the row is written back and the services section, the new courses and the
// deletion of the courses' backup are stored in one transaction through the caller's store.
class frmMostrarServiciosT : public FormularioDetalle, public EditorServiciosTecnicos {
    Q_OBJECT
  public:
    explicit frmMostrarServiciosT(QWidget* padre = nullptr);
    ~frmMostrarServiciosT() override;

    void LetCodSolicitud(const QVariant& valor) override { sCodSolicitud_ = valor.toString(); }
    // The holder's API mark: kept, never read.
    void LetAPI(const QVariant& valor) override { sAPI_ = valor.toString(); }
    void LetProvisional(qint64 provisional) override { provisional_ = provisional; }
    qint64 GetProvisional() const override { return provisional_; }
    void LetFilas(int filas) override { cursos_.lNumFilas = filas; }
    int GetFilas() const override { return cursos_.lNumFilas; }
    // The caller's rows are replaced by the stored ones before the window shows.
    void LetMatrizCursos(const MatrizRejilla& cursos) override { cursos_.matriz = cursos; }
    MatrizRejilla GetMatrizCursos() const override { return cursos_.matriz; }
    void LetTTipoActividad(const QString& tipo) override { tipoActividad_ = tipo; }
    void LetCIF(const QString& v) override { titular_.cif = v; }
    void LetNombre(const QString& v) override { titular_.nombre = v; }
    void LetApe1(const QString& v) override { titular_.apellido1 = v; }
    void LetApe2(const QString& v) override { titular_.apellido2 = v; }
    void LetGuardado(GuardadoServicios guardado) override { guardado_ = std::move(guardado); }

    const ServicioTecnico* servicio() const { return servicio_.get(); }
    const DatosRejilla& cursos() const { return cursos_; }
    bool bCambioCursos = false;
    bool bAltaCursos = false;

    // The courses toolbar's commands, by key.
    void tlbCursos_Click(const QString& clave);
    // Fills the value list of one grid column from a statement (nothing calls it).
    void CargarLista(RejillaTabla& jgrRejilla, const QString& sSelect, const QString& sColumna,
                     const QString& sCampo);

    QComboBox* cboTipo = nullptr;
    QComboBox* cboTitulacion = nullptr;
    CampoTexto* fpTitulacion = nullptr;
    QLabel* lblFecha = nullptr;
    CampoFecha* fpFecha = nullptr;
    QCheckBox* chkFormacion = nullptr;
    QLabel* lblFechaPG = nullptr;
    CampoFecha* fpFechaPG = nullptr;
    QCheckBox* chkFormacionOrden = nullptr;
    QCheckBox* chkDirector = nullptr;
    CampoTexto* fpCifNif = nullptr;
    CampoTexto* fpNombre = nullptr;
    CampoTexto* fpApell1 = nullptr;
    CampoTexto* fpApell2 = nullptr;
    CampoTexto* fpCifEmp = nullptr;
    CampoTexto* fpNombreEmp = nullptr;
    QGroupBox* fraCursos = nullptr;
    BarraHerramientas* tlbCursos = nullptr;
    RejillaTabla* jgrCursos = nullptr;

  protected:
    void PintarObligatorios() override {}
    void HabilitarControles(bool habilitado) override;
    void CargarDatosFila() override;
    bool bValidarDatos() override;
    CeldasDetalle clavesFila() override { return servicio_->Claves(); }
    CeldasDetalle restoFila() override { return {}; }
    QWidget* campoTrasRechazo() override;
    void cargarControles() override;
    bool tituloPorModo() const override { return false; }
    int anchoQueFalta() override;
    // The write-back, the store and the new courses (escribirYGuardar), after the checks.
    void aceptar() override;
    void alCancelar() override;

  private:
    // The controls as the rules hold them.
    void mostrar();
    void conectar();
    void disponer();
    QComboBox* lista(const char* nombre);
    CampoTexto* texto(const char* nombre, int longitud);
    CampoFecha* campoFecha(const char* nombre, QLabel*& etiqueta, const QString& titulo);
    QCheckBox* casilla(const char* nombre);
    // The write-back, then the store with the new courses; false leaves the editor open.
    bool escribirYGuardar();

    // The courses (frmMostrarServiciosTCursos.cpp).
    void crearCursos();
    void ConfigurarRejillaCursos();
    void CargajgrRejilla();
    void PonerEstadoRejillaCursos(int modoBarra);
    void Borrar();
    void QuitarFilaCursos();
    void Deshacer();
    void AsignarServicioACursos(const QVariant& servicio);
    void CambioCurso();
    // A course cell's button (or double click): the course or the centre picker.
    void BotonCurso(const QString& clave);
    // Whether the user may change the cell of that column (by key) of the course at `fila`: any
    // of a course added in the grid; of a stored one, which is not changed in place, only the
    // centre it lacks (none stored, or one the tables dropped) until it is given.
    bool celdaCursoCambiable(int fila, const QString& clave) const;
    void BuscarCurso();
    void BuscarCentro();
    qint64 codigo() const;

    std::unique_ptr<ServicioTecnico> servicio_;
    DatosRejilla cursos_;
    QString sCodSolicitud_;
    QString sAPI_;
    QString tipoActividad_;
    TitularSolicitud titular_;
    qint64 provisional_ = 0;
    // The service key the courses are loaded and added under.
    qint64 servicioCursos_ = 0;
    GuardadoServicios guardado_;
    int vFilaCursos_ = 0;
    bool enCambioCurso_ = false;
    // The stored handling courses that were loaded without a centre (none, or one the tables
    // dropped), by course and date: only there can the user give one.
    QSet<QString> cursosSinCentro_;
    QString claveCurso(int fila) const;
    bool enDespuesActualizar_ = false;
    bool mostrando_ = false;
};

}  // namespace pi
