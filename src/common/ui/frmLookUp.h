#pragma once

#include "common/ListaBusqueda.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace pi {

// Whether any of the three pickers is loaded.
bool BuscadorCargado();

// The search pickers: a modal window over a saved query (sTabla, its parameter values in
// sWhere) whose rows the user chooses by the initials of the first column ("&Alfabético") or
// by a text it contains ("Avan&zado"). Column 0 is the description, column 1 the code,
// columns 2 to 6 further values; choosing writes the code, the description and the further
// values to the caller's targets.
//
// Enter in the search box searches; Enter on a row of either list, or a double click, chooses
// it; Enter anywhere else chooses nothing. Each picker is a single instance, reached through
// instancia(). Choosing a row or Esc closes it, which discards it, unless "Mantener cargada la
// lista" is ticked: then it is only hidden, and the next show for the same query and values finds
// it as it was left (for another query or other values it reads its list again), standing on the
// new caller's code. The close box always closes it.
class frmBusqueda : public QDialog, public std::enable_shared_from_this<frmBusqueda> {
    Q_OBJECT
  public:
    ~frmBusqueda() override;

    QString sTabla;
    QString sWhere;

    // Shows the picker modally and returns when it is closed or hidden.
    void Mostrar();

  protected:
    enum class Variante { LookUp, Rejilla, RejillaAncha };
    frmBusqueda(Variante variante, const char* nombre);

    // The chosen row's texts, by column (as many as the list has fields).
    virtual void EscribirFila(const QStringList& valores) = 0;
    // The code the caller holds now (what choosing would replace in column 1).
    virtual QString codigoActual() const = 0;
    // Gives up the single instance (the picker is discarded once its last user lets go).
    virtual void Descargado() = 0;
    // The layout a picker gives its list grid each time the grid is filled.
    virtual void DisposicionLista() {}
    // Layout of the list grid's columns; a column the list lacks is passed over.
    void AnchoColumnaLista(int columna, int anchoTwips);
    void OcultarColumnaLista(int columna);
    // The column takes the list's room that the others leave, whatever the window's width.
    void EstirarColumnaLista(int columna);
    void TituloColumnaLista(int columna, const QString& titulo);

    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void reject() override;

    QTableView* grdLook;
    QTableView* grdBuscar;

  private:
    class Modelo;

    void Form_Load();
    // Fills a grid; its columns as wide as the list read at loading needs (its headings and
    // every value whole), and no narrower than their design but for the room the description
    // gave up at the first show.
    void RellenarRejilla(QTableView* rejilla);
    // At the first show of a list, every column in the list's view: the description gives up
    // the room it does not need, then the window grows as far as its screen allows.
    void AjustarAnchoALista();
    // Every show opens on the first tab with the focus in its list, on the caller's code or
    // else on the first row, so that typing finds a row and Enter chooses it.
    void SituarEnLista();
    // The list grid on the caller's code, or else on its first row (a row Enter chooses after
    // a letter too); on none when it has no rows.
    void SituarEnCodigo();
    static int FilaDelCodigo(const Modelo& modelo, const QString& codigo);
    void cmdBuscar_Click(int indice);
    void cmdBuscarAhora_Click();
    void SeleccionarFila(QTableView* rejilla);
    void chkMantener_Click(int indice);
    void Salir();
    // Letter buttons and search: failures end the step (reported by the text pickers).
    template <class F>
    void paso(const char* procedimiento, F&& accion);

    const Variante variante_;
    ListaBusqueda lista_;
    bool cargado_ = false;
    QString tablaCargada_;
    QString whereCargado_;
    bool descargar_ = false;
    bool enterPulsado_ = false;    // only an Enter pressed here chooses on its release
    std::vector<int> anchos_;      // the list's column widths, set when it is read
    std::vector<int> necesarios_;  // what each column needs: its heading and values whole
    bool ajustarAlMostrar_ = false;

    QTabWidget* vseTab;
    std::array<QPushButton*, 11> cmdBuscar{};
    std::array<QCheckBox*, 2> chkMantener{};
    QLineEdit* txtBuscar;
    QPushButton* cmdBuscarAhora;
    Modelo* modeloLook;
    Modelo* modeloBuscar;
};

// Writes the chosen row straight into the caller's controls (through each control's default
// property: the text of an edit field). Targets left unset are skipped.
class frmLookUp : public frmBusqueda {
    Q_OBJECT
  public:
    static std::shared_ptr<frmLookUp> instancia();
    // Discards the instance, shown or hidden (the program's end and tests).
    static void Descargar();

    QPointer<QWidget> oControl1;  // column 1, the code
    QPointer<QWidget> oControl2;  // column 0, the description
    QPointer<QWidget> oControl3;  // columns 2 to 6
    QPointer<QWidget> oControl4;
    QPointer<QWidget> oControl5;
    QPointer<QWidget> oControl6;
    QPointer<QWidget> oControl7;

  protected:
    frmLookUp();
    void EscribirFila(const QStringList& valores) override;
    QString codigoActual() const override;
    void Descargado() override;
};

// Shows the code picker over the saved query `tabla` (filtered by `where`): the chosen row's
// code goes into `codigo`, its name into `nombre` and, where given, its third column (the
// province of a municipality) into `tercero`.
void BuscarCodigo(QWidget* codigo, QWidget* nombre, const QString& tabla, const QString& where = {},
                  QWidget* tercero = nullptr);

// Returns the chosen row as texts: Texto1 the code (column 1), Texto2 the description
// (column 0), Texto3 to Texto7 columns 2 to 6. The caller pre-fills them, so cancelling
// returns what it gave.
class frmLookupRejilla : public frmBusqueda {
    Q_OBJECT
  public:
    static std::shared_ptr<frmLookupRejilla> instancia();
    static void Descargar();

    void LetTexto1(const QString& cadena) { textos_[0] = cadena; }
    void LetTexto2(const QString& cadena) { textos_[1] = cadena; }
    void LetTexto3(const QString& cadena) { textos_[2] = cadena; }
    void LetTexto4(const QString& cadena) { textos_[3] = cadena; }
    void LetTexto5(const QString& cadena) { textos_[4] = cadena; }
    void LetTexto6(const QString& cadena) { textos_[5] = cadena; }
    void LetTexto7(const QString& cadena) { textos_[6] = cadena; }
    const QString& GetTexto1() const { return textos_[0]; }
    const QString& GetTexto2() const { return textos_[1]; }
    const QString& GetTexto3() const { return textos_[2]; }
    const QString& GetTexto4() const { return textos_[3]; }
    const QString& GetTexto5() const { return textos_[4]; }
    const QString& GetTexto6() const { return textos_[5]; }
    const QString& GetTexto7() const { return textos_[6]; }
    // Non-zero: a narrower list grid (description 3400, code 700).
    void LetPropietario(short valor) { propietario_ = valor; }

  protected:
    frmLookupRejilla(Variante variante, const char* nombre);
    void EscribirFila(const QStringList& valores) override;
    QString codigoActual() const override { return textos_[0]; }
    void Descargado() override;
    void DisposicionLista() override;
    frmLookupRejilla();

    std::array<QString, 7> textos_;
    short propietario_ = 0;
};

// The wide text picker of the course lists, laid out by the request's activity kind: "O"
// shows the code and the centre ("Centro"), "M" hides the code and shows the observations
// ("Observaciones"), each in sight beside the description. LetPropietario is kept and has no
// effect here.
class frmLookupRejillaWidth : public frmLookupRejilla {
    Q_OBJECT
  public:
    static std::shared_ptr<frmLookupRejillaWidth> instancia();
    static void Descargar();

    void LetTipoActividad(const QString& cadena) { tipoActividad_ = cadena; }

  protected:
    frmLookupRejillaWidth();
    void Descargado() override;
    void DisposicionLista() override;

  private:
    QString tipoActividad_;
};

}  // namespace pi
