#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <memory>

namespace pi {

class FicheroEntero;

// The letters A-Z and digits of a CIF/NIF, upper-cased: a file name made from it always
// stays in the chosen folder, whatever was typed.
QString sCifNifParaFichero(const QString& cifNif);

// A Windows-1252 file of the template subsystem while it is written. The text goes to a file
// beside the target, which replaces the target only once all of it is written: a failure never
// leaves half a file, nor loses the earlier one, and a link at the target is replaced, never
// written through.
class EscrituraFichero {
  public:
    EscrituraFichero();
    ~EscrituraFichero();
    EscrituraFichero(const EscrituraFichero&) = delete;
    EscrituraFichero& operator=(const EscrituraFichero&) = delete;

    // 0 when a file `nombre` can take its name in `carpeta`; errores::RutaInexistente when the
    // folder is gone, errores::PermisoDenegado when something keeps the file from its name (a
    // file or folder write-protected for the user, a folder at the name: impedimentoParaNombre).
    static long impedimento(const QString& carpeta, const QString& nombre);
    // 0 when the file is open; otherwise impedimento's result, or errores::PermisoDenegado when
    // the folder refuses the file.
    long abrir(const QString& carpeta, const QString& nombre);
    // The text as it stands; linea() adds CR LF.
    void escribir(QStringView texto);
    void linea(QStringView texto);
    // 0 when the file is in its place; errores::DiscoLleno when the disk had no room for it,
    // errores::EntradaSalida when writing or closing failed otherwise. Not in place, the file
    // being written is removed and an earlier one stays as it was.
    long cerrar();
    // Opens the written file with the desktop's program; when it cannot, the user is told
    // where the file is.
    void abrirConPrograma() const;
    const QString& ruta() const { return ruta_; }

  private:
    void vaciar();

    std::unique_ptr<FicheroEntero> fichero_;
    QByteArray pendiente_;
    QString ruta_;
    bool fallo_ = false;
    bool sinEspacio_ = false;
};

}  // namespace pi
