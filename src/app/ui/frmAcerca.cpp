/*
 * Builds and shows the modal about box: a logo drawn at run time, captions with the program's
 * window title and name, a version caption built from versionPrograma(), and one Aceptar button
 * that accepts the dialog. MostrarFrmAcerca builds the dialog on the stack with the active window
 * as its parent and runs exec. The dialog is therefore destroyed as soon as it closes. The
 * constructor sets the help topic last, once every control exists.
 */
#include "app/ui/frmAcerca.h"

#include "app/Puntero.h"
#include "app/Shell.h"
#include "platform/widgets/Estilo.h"
#include "platform/core/Contexto.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace pi {

using estilo::etiqueta;
using estilo::rectTwips;

namespace {

// Paints the logo at the size it is given, so it fills its label exactly: a filled circle inset 4
// pixels on each side over the background colour, with white bold "PI" centred on it. For a
// 129×129 pixel label the circle's rectangle starts at (4,4) and is 121×121, leaving a 4 pixel
// margin on every side.
QPixmap logotipo(const QSize& tam) {
    QPixmap p(tam);
    p.fill(estilo::colorFondo());
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setBrush(estilo::colorTitulos());
    pintor.setPen(Qt::NoPen);
    pintor.drawEllipse(QRect(QPoint(4, 4), tam - QSize(8, 8)));
    pintor.setPen(Qt::white);
    pintor.setFont(estilo::fuente(QStringLiteral("Liberation Sans"), 28, true));
    pintor.drawText(p.rect(), Qt::AlignCenter, QStringLiteral("PI"));
    return p;
}

}  // namespace

frmAcerca::frmAcerca(QWidget* parent) : QDialog(parent, estilo::kVentanaFija) {
    estilo::prepararVentana(this, "frmAcerca", 6615, 2115);
    const QString titulo = QString::fromUtf8(kTituloAplicacion);
    setWindowTitle(QStringLiteral("Acerca de ") + titulo);

    auto* Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(rectTwips(120, 120, 1935, 1935));
    // The pixmap is drawn after setGeometry, so it takes the label's final pixel size rather than
    // its default one.
    Picture1->setPixmap(logotipo(Picture1->size()));

    const QString tahoma = QStringLiteral("Tahoma");
    etiqueta(this, "lblDescription", QString::fromUtf8(kTituloVentanas),
             rectTwips(2385, 135, 4080, 255), estilo::fuente(QStringLiteral("Arial"), 9, true))
        ->setAlignment(Qt::AlignCenter);
    etiqueta(this, "Label1", QStringLiteral("Gobierno de Brenovia"),
             rectTwips(2400, 420, 4080, 255), estilo::fuente(tahoma, 9, true))
        ->setAlignment(Qt::AlignCenter);
    etiqueta(this, "lblTitle", titulo, rectTwips(2385, 915, 2715, 345),
             estilo::fuente(tahoma, 9.75, true));
    etiqueta(this, "lblVersion",
             QStringLiteral("Versión ") + versionPrograma() +
                 QStringLiteral("\nFecha versión: 15/02/2016"),
             rectTwips(2400, 1200, 3735, 465), estilo::fuente(tahoma, 9));

    auto* cmdOK = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(rectTwips(4950, 1710, 1575, 345));
    cmdOK->setDefault(true);  // Enter; Esc closes any dialog
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    estilo::centrarEnPantalla(this);
    PunteroNormal();
    // Registers this dialog's help topic, so F1 opens the help file there (InstalarTeclaAyuda).
    AsignarContextoAyuda(*this);
}

void MostrarFrmAcerca() {
    // With no active window the dialog has no parent. exec blocks until it closes, and the stack
    // object then frees it.
    frmAcerca f(QApplication::activeWindow());
    f.exec();
}

}  // namespace pi
