#include "app/ui/frmError.h"

#include "platform/widgets/Estilo.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace pi {

using estilo::rectTwips;

namespace {

QLabel* rotulo(QWidget* padre, const char* nombre, const QString& texto, int izquierda, int arriba,
               int ancho = 1800) {
    return estilo::etiqueta(padre, nombre, texto, rectTwips(izquierda, arriba, ancho, 300),
                            estilo::fuente(QStringLiteral("Tahoma"), 8.25, true));
}

QLabel* caja(QWidget* padre, const char* nombre, const QString& texto, const QRect& sitio) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setGeometry(sitio);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(estilo::fuente(QStringLiteral("Tahoma"), 8.25));
    estilo::pintarCajaValor(l);
    return l;
}

}  // namespace

frmError::frmError(const InformeError& informe, QWidget* parent)
    : QDialog(parent, estilo::kVentanaFija) {
    estilo::prepararVentana(this, "frmError", 5640, 4290);
    setWindowTitle(QStringLiteral("Sucesos"));

    rotulo(this, "Label1", QStringLiteral("Ocurrió un error durante la ejecución del programa."),
           960, 120, 4500);

    auto* Frame1 = new QGroupBox(QStringLiteral("Información del suceso:"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(rectTwips(915, 480, 4590, 3270));
    Frame1->setFont(estilo::fuente(QStringLiteral("Tahoma"), 8.25, true));
    estilo::pintarTitulo(Frame1);

    rotulo(Frame1, "Label2", QStringLiteral("Formulario o módulo:"), 135, 330);
    caja(Frame1, "lblForm", informe.objeto, rectTwips(1995, 315, 2400, 300));
    rotulo(Frame1, "Label3", QStringLiteral("Procedimiento o función:"), 135, 720);
    caja(Frame1, "lblProc", informe.procedimiento, rectTwips(1995, 735, 2400, 300));
    rotulo(Frame1, "Label4", QStringLiteral("Número de error:"), 135, 1155);
    caja(Frame1, "lblNumErr", QString::number(informe.numero), rectTwips(1995, 1155, 1185, 300));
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

    estilo::centrarEnPantalla(this);
}

void MostrarFrmError(const InformeError& informe) {
    if (informe.modal) {
        frmError f(informe, QApplication::activeWindow());
        f.exec();
        return;
    }
    // The caller's window stays usable behind it; each report is a window of its own.
    auto* f = new frmError(informe, QApplication::activeWindow());
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
}

}  // namespace pi
