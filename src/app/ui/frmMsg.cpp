#include "app/ui/frmMsg.h"
#include "platform/core/Contexto.h"

#include "app/Mensajes.h"
#include "platform/widgets/Estilo.h"
#include "platform/widgets/FocoVisible.h"
#include "platform/widgets/GrupoOpciones.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace pi {

using estilo::rectTwips;
using estilo::twips;

namespace {

// The toolkit wraps a label only between words: a word wider than the label (a folder name
// without blanks) would lose its end at the right edge. A zero-width space after each of its
// characters lets it break where the line ends.
QString partirPalabrasAnchas(const QString& texto, const QFontMetrics& medidas, int ancho) {
    static const QRegularExpression palabra(QStringLiteral("\\S+"));
    QString salida;
    qsizetype hecho = 0;
    for (auto it = palabra.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        salida += texto.mid(hecho, m.capturedStart() - hecho);
        const QString p = m.captured();
        if (medidas.horizontalAdvance(p) <= ancho) {
            salida += p;
        } else {
            for (const QChar c : p) {
                salida += c;
                if (!c.isHighSurrogate()) salida += QChar(0x200B);
            }
        }
        hecho = m.capturedEnd();
    }
    return salida + texto.mid(hecho);
}

QRadioButton* opcion(QFrame* marco, const char* nombre, const QString& texto, int arriba) {
    auto* o = new QRadioButton(texto, marco);
    o->setObjectName(QString::fromUtf8(nombre));
    o->setGeometry(rectTwips(1800, arriba, 3000, 300));
    estilo::pintarTitulo(o);
    return o;
}

QFrame* marcoOpciones(QWidget* padre, const char* nombre) {
    auto* f = new QFrame(padre);
    f->setObjectName(QString::fromLatin1(nombre));
    f->setFrameShape(QFrame::NoFrame);
    f->setGeometry(rectTwips(1080, 720, 5175, 735));
    return f;
}

QPushButton* boton(QWidget* padre, const char* nombre, int izquierda) {
    auto* b = new QPushButton(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setGeometry(rectTwips(izquierda, 1875, 1170, 345));
    // Neither is the window's default or cancel button.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

}  // namespace

frmMsg::frmMsg(QWidget* parent) : QDialog(parent, estilo::kVentanaFija) {
    estilo::prepararVentana(this, "frmMsg", 6630, 2325);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(rectTwips(30, 120, 750, 720));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));

    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setGeometry(rectTwips(870, 150, 5400, 1665));
    lblMsg->setWordWrap(true);
    lblMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblMsg->setTextFormat(Qt::PlainText);
    lblMsg->setFont(estilo::fuente(QStringLiteral("Tahoma"), 8.25, true));
    estilo::pintarTitulo(lblMsg);

    frInsMod = marcoOpciones(this, "frInsMod");
    oInscripcion = opcion(frInsMod, "oInscripcion", QStringLiteral("Inscripción"), 0);
    oModificacion = opcion(frInsMod, "oModificación", QStringLiteral("Modificación"), 360);
    frObtMan = marcoOpciones(this, "frObtMan");
    oObtentor = opcion(frObtMan, "oObtentor", QStringLiteral("Obtentor"), 0);
    oManipulador = opcion(frObtMan, "oManipulador", QStringLiteral("Manipulador"), 360);
    oInscripcion->setChecked(true);
    oObtentor->setChecked(true);
    agruparOpciones({oInscripcion, oModificacion});
    agruparOpciones({oObtentor, oManipulador});

    cmdIzqda = boton(this, "cmdIzqda", 3810);
    cmdDcha = boton(this, "cmdDcha", 5145);
    connect(cmdIzqda, &QPushButton::clicked, this, &frmMsg::cmdIzqda_Click);
    connect(cmdDcha, &QPushButton::clicked, this, &frmMsg::cmdDcha_Click);

    setTabOrder(cmdDcha, cmdIzqda);
    setTabOrder(cmdIzqda, oObtentor);
    setTabOrder(oObtentor, oManipulador);
    setTabOrder(oManipulador, oModificacion);
    setTabOrder(oModificacion, oInscripcion);
}

void frmMsg::Form_Load() {
    setWindowTitle(Titulo);
    for (QFrame* f : {frInsMod, frObtMan}) {
        f->setEnabled(false);
        f->hide();
    }
    cmdDcha->hide();
    cmdIzqda->setText(QStringLiteral("Aceptar"));
    if (Tipo == QLatin1String("M")) {
        cmdIzqda->move(twips(2730), cmdIzqda->y());
    } else if (Tipo == QLatin1String("P")) {
        cmdIzqda->setText(QStringLiteral("Sí"));
        cmdDcha->setText(QStringLiteral("No"));
        cmdDcha->show();
    } else if (Tipo == QLatin1String("OM")) {
        frObtMan->setEnabled(true);
        frObtMan->show();
        cmdIzqda->move(twips(5145), cmdIzqda->y());
    } else if (Tipo == QLatin1String("IM")) {
        frInsMod->setEnabled(true);
        frInsMod->show();
        cmdIzqda->move(twips(2900), cmdIzqda->y());
    }
    lblMsg->setText(partirPalabrasAnchas(Mensaje, lblMsg->fontMetrics(), lblMsg->width()));
    if (lblMsg->text() != Mensaje) lblMsg->setAccessibleName(Mensaje);
    // A message longer than its place (a list of documents, a long folder name) makes the box
    // taller rather than losing its last lines; the options' boxes stand under a short one.
    const int falta = lblMsg->heightForWidth(lblMsg->width()) - lblMsg->height();
    if (falta > 0 && !frInsMod->isVisibleTo(this) && !frObtMan->isVisibleTo(this)) {
        lblMsg->resize(lblMsg->width(), lblMsg->height() + falta);
        for (QPushButton* b : {cmdIzqda, cmdDcha}) b->move(b->x(), b->y() + falta);
        setFixedSize(width(), height() + falta);
    }
    // The options answer the message: a screen reader names their group by it.
    for (QFrame* f : {frInsMod, frObtMan}) f->setAccessibleName(Mensaje);
    // The first control of the tab order that can take it: "No" in a question.
    (cmdDcha->isVisibleTo(this) ? cmdDcha : cmdIzqda)->setFocus();
    estilo::centrarEnPantalla(this);
}

void frmMsg::showEvent(QShowEvent* e) {
    if (!cargado_) {
        cargado_ = true;
        Form_Load();
    }
    QDialog::showEvent(e);
}

void frmMsg::cmdIzqda_Click() {
    if (Tipo == QLatin1String("P"))
        Respuesta = QStringLiteral("S");
    else if (Tipo == QLatin1String("OM"))
        Respuesta = oObtentor->isChecked() ? QStringLiteral("1") : QStringLiteral("3");
    else if (Tipo == QLatin1String("IM"))
        Respuesta = oInscripcion->isChecked() ? QStringLiteral("I") : QStringLiteral("M");
    lblMsg->clear();
    close();
}

void frmMsg::cmdDcha_Click() {
    Respuesta = QStringLiteral("N");
    lblMsg->clear();
    close();
}

void frmMsg::closeEvent(QCloseEvent* e) {
    // Only the operator's activity has an answer without a button.
    if (Tipo == QLatin1String("OM"))
        Respuesta = oObtentor->isChecked() ? QStringLiteral("1") : QStringLiteral("3");
    QDialog::closeEvent(e);
}

void frmMsg::keyPressEvent(QKeyEvent* e) {
    // No cancel button: Esc does not close the box. No default one either: Enter presses only
    // a focused button (InstalarTeclaIntro).
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

QString MostrarFrmMsg(const QString& texto, const QString& tipo) {
    frmMsg f(ventanaAlFrente());
    f.Tipo = tipo;
    f.Titulo = QString::fromUtf8(kTituloVentanas);
    f.Mensaje = texto;
    f.exec();
    return f.Respuesta;
}

}  // namespace pi
