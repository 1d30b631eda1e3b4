#include "app/Errores.h"

#include "app/Mensajes.h"
#include "app/Puntero.h"
#include "platform/core/Contexto.h"
#include "platform/core/Interaccion.h"
#include "platform/core/Fallo.h"
#include "platform/core/NumerosError.h"
#include "platform/core/ProcedimientoEnCurso.h"
#include "platform/db/Database.h"
#include "platform/text/Ansi.h"

#include <QDateTime>
#include <QtDebug>

namespace pi {

namespace {

QString textoTrasUltimoCorchete(const QString& texto) {
    const qsizetype corchete = texto.lastIndexOf(QLatin1Char(']'));
    return corchete < 0 ? texto : texto.mid(corchete + 1);
}

// The log's date: the Spanish general date, whatever the machine's locale.
QString fechaGeneral(const QDateTime& momento) {
    return momento.toString(QStringLiteral("dd/MM/yyyy H:mm:ss"));
}

// Appends the report to the log, and says what to tell the user about it ("" for nothing). A
// log that cannot be written (read-only folder, full disk) must not turn one error into two;
// one that is no file of its own (a link another account put there, a pipe) is left as it is,
// and the user, whose report it is, hears where it did not go.
QString escribirLog(const InformeError& informe) {
    const QStringList lineas{
        QStringLiteral("Fecha: ") + fechaGeneral(QDateTime::currentDateTime()),
        QStringLiteral("Número: ") + QString::number(informe.numero),
        informe.descripcion,
        QStringLiteral("Formulario o módulo: ") + informe.objeto,
        QStringLiteral("Procedimiento o función: ") + informe.procedimiento,
        QString(68, QLatin1Char('-')),
    };
    // Appending never touches what the file already holds.
    const QString ruta = rutaEnPrograma(QString::fromLatin1(kFicheroErrores));
    QString motivo;
    bool otraCosa = false;
    if (text::anadirLineasAnsi(ruta, lineas, &motivo, &otraCosa)) return {};
    qWarning() << "Errores.log:" << motivo;
    if (!otraCosa) return {};
    return QStringLiteral(
               "Este error no se ha anotado en «%1»: %2. Si no lo ha puesto usted ahí, bórrelo "
               "de la carpeta del programa.")
        .arg(rutaParaMostrar(ruta), motivo);
}

// The report as the dialog and the log give it. The report variables are emptied before it
// is shown, so a report raised while this one is on screen starts clean and this one keeps
// what it was given.
InformeError prepararInforme(const DatosFallo& fallo, bool modal, bool llano, bool* mensajeLlano) {
    QString texto = gErrorTexto;
    *mensajeLlano = true;
    if (llano)
        texto = fallo.descripcion;
    else if (fallo.numero == errores::ClaveDuplicada)
        texto = QStringLiteral("Ese registro ya existe");
    else if (fallo.numero == errores::ClavePrimariaDuplicada)
        texto = QStringLiteral(
            "No se puede cambiar la clave primaria de una tabla porque existirían filas "
            "duplicadas");
    else
        *mensajeLlano = false;
    if (texto.isEmpty()) texto = fallo.descripcion;

    const InformeError informe{gErrorObjeto, gErrorProcedimiento, fallo.numero,
                               textoTrasUltimoCorchete(texto), modal};
    gErrorObjeto.clear();
    gErrorProcedimiento.clear();
    gErrorTexto.clear();
    return informe;
}

}  // namespace

void MostrarError(const std::exception& fallo, const QString& objeto, const QString& procedimiento,
                  const QString& texto, Aviso aviso) {
    gErrorObjeto = objeto;
    gErrorProcedimiento = procedimiento;
    gErrorTexto = texto;
    bool mensajeLlano = false;
    // A file of another account the database cannot do without is no fault of the program's:
    // its own words say which file and what to do, wherever the engine met it.
    const bool llano = dynamic_cast<const db::FicheroAjeno*>(&fallo) != nullptr;
    const InformeError informe =
        prepararInforme(datosFallo(fallo), aviso == Aviso::Modal, llano, &mensajeLlano);
    const QString sinAnotar = escribirLog(informe);
    if (aviso == Aviso::SoloRegistro) return;
    // Counted also when not shown again: the step that met it must know.
    ++gFallosAvisados;
    // What one action met again (a file each of its steps meets) is told once.
    if (yaMostradoEnLaAccion((mensajeLlano ? QStringLiteral("M ") : QStringLiteral("E ")) +
                             informe.descripcion))
        return;
    interaccion().pitido();
    PunteroNormal();
    if (mensajeLlano)
        sMostrarMensaje(informe.descripcion, QStringLiteral("M"));
    else
        interaccion().informeError(informe);
    // After the report, which it is about; a report the caller goes on behind is not held up.
    if (!sinAnotar.isEmpty() && (mensajeLlano || aviso == Aviso::Modal))
        sMostrarMensaje(sinAnotar, QStringLiteral("M"));
}

}  // namespace pi
