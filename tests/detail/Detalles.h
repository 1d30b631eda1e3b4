#pragma once
// The section grids of the operator editor with the real detail editors behind their tools:
// the fixture the detail editor tests share.
#include "detail/ui/EditoresDetalle.h"
#include "detail/ui/FormularioDetalle.h"
#include "operator/Secciones.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace {

// Makes the program's editors, as the request editor does.
class AbridorReal : public AbridorDetalle {
  public:
    std::unique_ptr<EditorDetalle> crear(const QString& formulario) override {
        abiertos << formulario;
        return CrearEditorDetalle(formulario, nullptr);
    }
    QStringList abiertos;
};

class Detalles : public Secciones {
  protected:
    // The sections of request `codigo`, whose toolbars open the real editors.
    void abrirReal(const char* tipo = "O", qint64 codigo = 900) {
        abrir(tipo, codigo);
        sec.reset();
        sec = std::make_unique<SeccionesEditor>(e, v, guardado, real);
        for (int n : kNumeros)
            if (n != RejillaDocumentos) sec->conectarEventos(n);
    }

    // An editor of that form on a section's grid, loaded and shown (not modally), as
    // VerDetalle leaves it once shown.
    template <class F>
    std::unique_ptr<F> editor(int numero, int modo, bool cambio = false) {
        auto f = std::make_unique<F>();
        f->LetRejilla(&r(numero));
        f->LetModo(modo);
        f->LetCambio(cambio);
        return f;
    }
    template <class F>
    static void cargar(F& f) {
        f.Form_Load();
        f.show();
        QApplication::setActiveWindow(&f);
    }
    static void elegirTexto(QComboBox* combo, const char* texto) {
        const int i = combo->findText(QString::fromUtf8(texto));
        ASSERT_GE(i, 0) << texto;
        combo->setCurrentIndex(i);
    }
    static void teclear(QWidget* campo, const QString& texto) {
        campo->setFocus();
        QTest::keyClicks(campo, texto);
    }

    AbridorReal real;
};

}  // namespace
