#pragma once
// Requests whose rows every detail editor accepts unchanged, and keys sent as a typist or a
// typing tool sends them: the fixture of the tests that accept detail editors by keys.
#include "Programa.h"
#include "support/Teclear.h"

#include <functional>

namespace {

// Keys as a typist or a typing tool sends them, through the window system (test::tecla): each
// to the control with the focus when it comes, with nothing between them but the events they
// cause. When the window with the keyboard closes, the window manager hands it to the window
// left on top (the modal one, else the request editor); a key that comes while none has it is
// lost.
class Mecanografo {
  public:
    explicit Mecanografo(std::function<QWidget*()> arriba) : arriba_(std::move(arriba)) {}
    void pulsar(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        aFoco([&] { pi::test::tecla(k, m); });
    }
    void teclear(const QString& texto) {
        for (QChar c : texto) aFoco([&] { pi::test::teclearTexto(QString(c)); });
    }
    // An Alt letter held down: its press, `repeticiones` repeats, its release.
    void mantenerAlt(Qt::Key letra, int repeticiones) {
        aFoco([&] {
            pi::test::mantenerTecla(letra, repeticiones, pi::test::Repeticion::Marcada,
                                    Qt::AltModifier);
        });
    }

  private:
    void aFoco(const std::function<void()>& enviar) {
        if (!QApplication::activeWindow())
            if (QWidget* w = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                               : arriba_())
                QApplication::setActiveWindow(w);
        if (QApplication::focusWidget()) enviar();
        QApplication::processEvents();
    }

    std::function<QWidget*()> arriba_;
};

// The request rows every detail editor shows first made such that it accepts them unchanged:
// the greenhouse activity's product one the activity editor lists, with a product of its own for
// the greenhouse cycles of its parcels; complete technical services and producers; handlers,
// suppliers, member groupings and grouping parcels in a province of the region; one handling
// activity of each regulation and product, which its grid allows no second of.
const char* const kFilasAceptables = R"(
DELETE FROM SOL_OPER_MANIPULADORES_M WHERE CI_SOLICITUD_PARA = 2 AND C_GARANTIA = 6;
DELETE FROM SOL_ACTIVIDADES_M WHERE CI_SOLICITUD = 2 AND C_GARANTIA = 6;
UPDATE PRODUCTOS SET L_PERTENECE_HORTICOLA = 0;
INSERT INTO PRODUCTOS VALUES (3, '121', 'Pimiento', 'Kg', 23, 'A', 1, 0);
INSERT INTO VARIEDADES VALUES ('121', 23, 8, 'Italiano');
UPDATE SOL_EXPLOTACIONES_AGRARIAS SET C_VARIEDAD = 7, C_CICLO1 = 121, C_VARCICLO1 = 8
    WHERE C_VARIEDAD = 99;
UPDATE SOL_SERVICIOS_TECNICOS SET C_TITULACION = '01', T_TITULACION = NULL,
    F_TITULACION = coalesce(F_TITULACION, '2001-05-10'),
    T_APELLIDO2_ST = coalesce(T_APELLIDO2_ST, 'Gil') WHERE T_TIPO <> 'E';
UPDATE SOL_PRODUCTORES_API SET T_APE2 = 'Gil', T_DOMICILIO = 'C/ Alta 3', L_ROTACION = 0,
    T_CODPOS = C_PROVINCIA || '003';
UPDATE SOL_PRODUCTORES_API SET T_CIFNIF = 'B33333337' WHERE T_CIFNIF = 'B33333333';
UPDATE SOL_PARCELAS_API SET C_PROVINCIA = 41, C_MUNICIPIO = 905, CI_PRODUCTOR = 14;
)";

class TecladoAceptando : public Programa {
  protected:
    TecladoAceptando()
        : Programa(true, [this](const QString&) {
              auto bd = carpeta.abrir();
              bd->exec(QString::fromUtf8(kFilasAceptables));
              // The province within a register number.
              for (const auto& [tabla, registro] :
                   {std::pair{"SOL_OPER_MANIPULADORES", "C_REGISTRO"},
                    {"SOL_OPER_MANIPULADORES_M", "C_REGISTRO"},
                    {"SOL_OPER_PROVEEDORES", "C_REGISTRO"},
                    {"SOL_APIS_UNION", "C_REGISTRO_API"}})
                  bd->exec(QString::fromUtf8(
                               "UPDATE %1 SET %2 = substr(%2, 1, 2) || '41' || substr(%2, 5)")
                               .arg(QString::fromUtf8(tabla), QString::fromUtf8(registro)));
          }) {}
    Mecanografo mecanografo{[this] { return visible(); }};
};

}  // namespace
