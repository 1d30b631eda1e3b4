/*
 * Builds the "Sucesos" error window from an InformeError. It has a bold caption, a group box in
 * which captions stand beside boxed values for the object, the procedure and the error number, a
 * word-wrapped description and a Continuar button. Every control is first laid out at its design
 * size. The constructor then measures the captions with the font actually in use and widens the
 * captions, the values' column, the frame and the window by whatever they lack. MostrarFrmError
 * either runs the window modally on the stack or leaves a modeless window that deletes itself.
 */
#include "app/ui/frmError.h"

#include "platform/widgets/Estilo.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace pi {

using estilo::rectTwips;

namespace {

// Every caption is one row of fixed height in bold Tahoma 8.25. Its width defaults to the design
// width of the captions' column.
QLabel* rotulo(QWidget* padre, const char* nombre, const QString& texto, int izquierda, int arriba,
               int ancho = 1800) {
    return estilo::etiqueta(padre, nombre, texto, rectTwips(izquierda, arriba, ancho, 300),
                            estilo::fuente(QStringLiteral("Tahoma"), 8.25, true));
}

QLabel* caja(QWidget* padre, const char* nombre, const QString& texto, const QRect& sitio) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setGeometry(sitio);
    // Plain text, so that a description or procedure name containing markup characters is shown as
    // it is written.
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(estilo::fuente(QStringLiteral("Tahoma"), 8.25));
    estilo::pintarCajaValor(l);
    return l;
}

// Pixels a label lacks to show its whole caption on one line.
int falta(const QLabel* l) {
    // Adds 4 pixels of margin to the text's advance. A caption 130 pixels wide in a 120 pixel
    // label lacks 14; a caption that already fits gives 0, never a negative value.
    return std::max(0, l->fontMetrics().horizontalAdvance(l->text()) + 4 - l->width());
}

void ensanchar(QWidget* w, int pixeles) {
    w->resize(w->width() + pixeles, w->height());
}

}  // namespace

frmError::frmError(const InformeError& informe, QWidget* parent)
    : QDialog(parent, estilo::kVentanaFija) {
    estilo::prepararVentana(this, "frmError", 5640, 4290);
    setWindowTitle(QStringLiteral("Sucesos"));

    QLabel* Label1 = rotulo(this, "Label1",
                            QStringLiteral("Ocurrió un error durante la ejecución del programa."),
                            960, 120, 4500);

    auto* Frame1 = new QGroupBox(QStringLiteral("Información del suceso:"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(rectTwips(915, 480, 4590, 3270));
    Frame1->setFont(estilo::fuente(QStringLiteral("Tahoma"), 8.25, true));
    estilo::pintarTitulo(Frame1);

    QLabel* rotulos[] = {
        rotulo(Frame1, "Label2", QStringLiteral("Formulario o módulo:"), 135, 330),
        rotulo(Frame1, "Label3", QStringLiteral("Procedimiento o función:"), 135, 720),
        rotulo(Frame1, "Label4", QStringLiteral("Número de error:"), 135, 1155)};
    QLabel* valores[] = {
        caja(Frame1, "lblForm", informe.objeto, rectTwips(1995, 315, 2400, 300)),
        caja(Frame1, "lblProc", informe.procedimiento, rectTwips(1995, 735, 2400, 300)),
        caja(Frame1, "lblNumErr", QString::number(informe.numero),
             rectTwips(1995, 1155, 1185, 300))};
    rotulo(Frame1, "Label7", QStringLiteral("Descripción:"), 150, 1530);
    QLabel* lblTexto =
        caja(Frame1, "lblTexto", informe.descripcion, rectTwips(150, 1785, 4260, 1365));
    lblTexto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTexto->setWordWrap(true);

    auto* cmdContinuar = new QPushButton(QStringLiteral("Continuar"), this);
    cmdContinuar->setObjectName(QStringLiteral("cmdContinuar"));
    cmdContinuar->setGeometry(rectTwips(2520, 3840, 1365, 360));
    cmdContinuar->setDefault(true);
    connect(cmdContinuar, &QPushButton::clicked, this, &QDialog::accept);

    // A font wider than the design's would cut the captions: the captions' column and the
    // window grow until each one is whole.
    int columna = 0;
    // The column grows by the largest shortfall among the three captions. All three are widened by
    // that same amount, so the value boxes, shifted right by it, stay aligned in one column. The
    // frame and the description box grow with them.
    for (const QLabel* r : rotulos) columna = std::max(columna, falta(r));
    for (QLabel* r : rotulos) ensanchar(r, columna);
    for (QLabel* v : valores) v->move(v->x() + columna, v->y());
    ensanchar(Frame1, columna);
    ensanchar(lblTexto, columna);
    // The top caption is measured on its own, and only it is widened by its own shortfall.
    const int titulo = falta(Label1);
    ensanchar(Label1, titulo);
    // The window grows by the larger of the two amounts: a column shortfall of 14 and a title
    // shortfall of 30 make it 30 pixels wider. When nothing lacks room (0), the design size and
    // the button's place are kept.
    const int crece = std::max(columna, titulo);
    if (crece > 0) {
        // setFixedSize keeps the new width as both the minimum and the maximum, and the button is
        // centred again in the wider window.
        setFixedSize(width() + crece, height());
        cmdContinuar->move((width() - cmdContinuar->width()) / 2, cmdContinuar->y());
    }

    estilo::centrarEnPantalla(this);
}

void MostrarFrmError(const InformeError& informe) {
    // A modal report blocks here until Continuar, Enter or closing ends it.
    if (informe.modal) {
        frmError f(informe, QApplication::activeWindow());
        f.exec();
        return;
    }
    // The caller's window stays usable behind it; each report is a window of its own.
    auto* f = new frmError(informe, QApplication::activeWindow());
    // Deletes the heap window when it is closed, since nothing else keeps it.
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
}

}  // namespace pi
