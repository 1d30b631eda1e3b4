/*
 * Tests LimpiaForm on an Editor widget built to carry the named controls the function clears. The
 * constructor fills every control with a visible value, then LimpiaForm(tipo, &e) runs. The tests
 * check which controls end empty, unchecked, dated today or given a new code. The fixture opens a
 * test database and installs a script, which a test arms with esperaError before a call expected
 * to report a failure.
 */
#include "common/ui/LimpiaForm.h"
#include "common/ui/Validacion.h"
#include "platform/widgets/CampoEntero.h"
#include "platform/widgets/CampoFecha.h"
#include "platform/widgets/CampoTexto.h"
#include "support/BaseAbierta.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace pi;

namespace {

// The header of a request editor of the tests' own, with the controls the editors name.
class Editor : public QWidget {
  public:
    // Type 1 builds the operator editor with extra fields, dates, an option group, check boxes and
    // plain text boxes; any other type builds the request editor with a crop code and its own
    // boxes. Text fields start as "dato", dates at a fixed past date and buttons checked, so a
    // cleared control differs from its start.
    explicit Editor(int tipo) {
        setObjectName(tipo == 1 ? QStringLiteral("frmRegistroOperador")
                                : QStringLiteral("frmSolicitudes"));
        new QVBoxLayout(this);
        for (const char* n :
             {"fpCifNif",     "fpCodPrv_Pre",    "fpProvincia_Pre", "fpApell1",
              "fpApell2",     "fpNombre",        "fpDomicilio",     "fpCodPrv",
              "fpProvincia",  "fpCodMun",        "fpMunicipio",     "fpCP",
              "fpTfno",       "fpFAX",           "fpEMail",         "fpAp1Rep",
              "fpAp2Rep",     "fpNombreRep",     "fpCifRep",        "fpDomicilio_Not",
              "fpCodPrv_Not", "fpProvincia_Not", "fpCodMun_Not",    "fpMunicipio_Not",
              "fpCP_Not",     "fpTfno_Not",      "fpFAX_Not",       "fpEMail_Not",
              "fpEntCert_NC", "fpDesEntCer"})
            texto(n);
        fecha("fpFecha");
        fecha("dtpFecha");
        auto* codigo = new CampoEntero(this, QStringLiteral("fpCodigo"));
        // Starting at 3 means the 6 the tests expect can only come from LimpiaForm.
        codigo->setText(QStringLiteral("3"));
        if (tipo == 1) {
            for (const char* n : {"fpCampanya", "fpAnyoSIGPAC", "fpCargoRep", "fpNRegistro",
                                  "fpCodProv", "fpResto"})
                texto(n);
            for (const char* n : {"fpAuditoria", "dtpAuditoria", "fpFechaRes", "dtpFechaRes"})
                fecha(n);
            auto* grupo = new QButtonGroup(this);
            for (const char* n : {"Option1", "Option2"}) grupo->addButton(opcion(n));
            for (const char* n :
                 {"SSCheckESTATUTOS", "SSCheckCONSEJO", "SSCheckREPRESENTANTE", "SSCheckSOCIALES",
                  "SSCheckPRODUCTORES", "SSCheckPARCELAS", "SSCheckSSTT", "SSCheckENTIDAD",
                  "SSCheckCULTIVOS", "SSCheckOTRAS", "SSDOCESTATUTOS", "SSDOCCONSEJO",
                  "SSDOCREPRESENTANTE", "SSDOCCONTRATO", "SSDOCZERVAMOVIL", "SSDOCAUDITORIA",
                  "SSDOCSSTT", "SSDOCOTRAS"})
                casilla(n);
            for (const char* n : {"txtOtras", "txtModificaciones", "txtOtras2"}) {
                auto* t = new QPlainTextEdit(QStringLiteral("texto libre"), this);
                t->setObjectName(QString::fromUtf8(n));
            }
        } else {
            texto("fpCultivo_NC");
            texto("fpDesCultivo");
            // Created checked, then unchecked, so a checked result after LimpiaForm comes from the
            // call.
            opcion("optPerJuridica")->setChecked(false);
            for (const char* n : {"chkAPIConcentra", "chkAPIRepresenta", "chkUnionExcede"})
                casilla(n);
            // Must run after texto has created the field, because codigoConBusqueda finds it by
            // name and uses the pointer unchecked.
            codigoConBusqueda("fpCultivo_NC",
                              "Cultivo:|PRODUCTOS||C_PRODUCTO|D_PRODUCTO|fpDesCultivo", "Cultivo");
        }
        codigoConBusqueda("fpEntCert_NC",
                          "Entidad de certificación:|ENTIDADES_CERT||C_ENTIDAD_CERT|"
                          "D_ENTIDAD_CERT|fpDesEntCer",
                          "Entidad de certificación");
    }

    // findChild searches all descendants and returns null when no child of type T has the name.
    template <class T = QWidget>
    T* hijo(const QString& nombre) {
        return findChild<T*>(nombre);
    }
    // The date of a typed field or of a picker.
    QVariant fechaDe(const char* n) {
        const QString nombre = QString::fromUtf8(n);
        if (auto* s = hijo<SelectorFecha>(nombre)) return s->valor();
        return hijo<CampoFecha>(nombre)->valor();
    }

  private:
    void texto(const char* n) {
        auto* c = new CampoTexto(this, QString::fromUtf8(n));
        c->setText(QStringLiteral("dato"));
        layout()->addWidget(c);
    }
    // Names starting with dtp get a SelectorFecha and the others a CampoFecha; both start at the
    // same fixed date.
    void fecha(const char* n) {
        const QString nombre = QString::fromUtf8(n);
        if (nombre.startsWith(QLatin1String("dtp")))
            (new SelectorFecha(this, nombre))->ponValor(QDate(2001, 2, 3));
        else
            (new CampoFecha(this, nombre))->ponValor(QDate(2001, 2, 3));
    }
    QRadioButton* opcion(const char* n) {
        auto* o = new QRadioButton(this);
        o->setObjectName(QString::fromUtf8(n));
        o->setChecked(true);
        return o;
    }
    void casilla(const char* n) {
        auto* c = new QCheckBox(this);
        c->setObjectName(QString::fromUtf8(n));
        c->setChecked(true);
    }
    // A code field whose Validate handler looks its code up, as the editors' handlers do.
    void codigoConBusqueda(const char* n, const char* etiqueta, const char* titulo) {
        auto* c = hijo<CampoTexto>(QString::fromUtf8(n));
        c->ponEtiqueta(QString::fromUtf8(etiqueta));
        // Sets cancelar whenever CompruebaCodigo returns false for the field's code.
        c->alValidar() = [this, c, titulo](bool& cancelar) {
            cancelar = !CompruebaCodigo(this, c, false, true, QString::fromUtf8(titulo));
        };
    }
};

class LimpiarFormulario : public ::testing::Test {
  protected:
    test::BaseAbierta base;
    test::GuionInstalado guion;
    const QString hoy = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));

    // An ASSERT failure here returns from this helper only. Line edits and plain text boxes must
    // be empty and buttons unchecked; controls of other kinds only need to exist.
    static void vacios(Editor& e, const QStringList& nombres) {
        for (const QString& n : nombres) {
            auto* c = e.hijo(n);
            ASSERT_TRUE(c) << n.toStdString();
            if (auto* t = qobject_cast<QLineEdit*>(c)) {
                EXPECT_EQ(t->text(), QString()) << n.toStdString();
            } else if (auto* t = qobject_cast<QPlainTextEdit*>(c)) {
                EXPECT_EQ(t->toPlainText(), QString()) << n.toStdString();
            } else if (auto* b = qobject_cast<QAbstractButton*>(c)) {
                EXPECT_FALSE(b->isChecked()) << n.toStdString();
            }
        }
    }
};

TEST_F(LimpiarFormulario, EditorDeOperador) {
    // Qt refuses setChecked(false) on the checked button of an exclusive group or of
    // auto-exclusive sibling radio buttons, so clearing is tried both with the QButtonGroup and,
    // after deleting it, with siblings only.
    for (bool enGrupo : {true, false}) {
        SCOPED_TRACE(enGrupo);
        Editor e(1);
        if (!enGrupo) {  // the option buttons exclusive by being siblings only
            delete e.findChild<QButtonGroup*>();
            e.hijo<QRadioButton>(QStringLiteral("Option1"))->setChecked(true);
        }
        LimpiaForm(1, &e);
        EXPECT_EQ(e.hijo<CampoEntero>(QStringLiteral("fpCodigo"))->text(), QStringLiteral("6"));
        // These dates are expected to be today, while fpFechaRes and dtpFechaRes are expected
        // empty, as an invalid QVariant.
        for (const char* n : {"fpFecha", "dtpFecha", "fpAuditoria", "dtpAuditoria"})
            EXPECT_EQ(e.fechaDe(n), QVariant(QDate::currentDate())) << n;
        for (const char* n : {"fpFechaRes", "dtpFechaRes"})
            EXPECT_FALSE(e.fechaDe(n).isValid()) << n;
        QStringList nombres;
        // Only direct children are listed; qobject_cast<QWidget*> leaves out the layout and the
        // QButtonGroup, and the date controls and fpCodigo are checked above.
        for (QObject* o : e.children())
            if (!qobject_cast<CampoFecha*>(o) && !qobject_cast<SelectorFecha*>(o) &&
                o->objectName() != QLatin1String("fpCodigo") && qobject_cast<QWidget*>(o))
                nombres << o->objectName();
        vacios(e, nombres);  // every text, option and check box, the descriptions included
    }
}

TEST_F(LimpiarFormulario, EditorDeReconocimiento) {
    // Types 2 and 3 build the same request editor and differ only in the results checked here.
    for (int tipo : {2, 3}) {
        SCOPED_TRACE(tipo);
        Editor e(tipo);
        LimpiaForm(tipo, &e);
        EXPECT_EQ(e.hijo<CampoEntero>(QStringLiteral("fpCodigo"))->text(), QStringLiteral("6"));
        EXPECT_EQ(e.fechaDe("dtpFecha"), QVariant(QDate::currentDate()));
        vacios(e, {"fpCifNif", "fpNombre", "fpCP_Not", "fpCultivo_NC", "fpDesCultivo"});
        // Only type 2 is expected to end with optPerJuridica checked, although the constructor
        // left it unchecked, and with the three check boxes still checked.
        EXPECT_EQ(e.hijo<QAbstractButton>(QStringLiteral("optPerJuridica"))->isChecked(),
                  tipo == 2);
        for (const char* n : {"chkAPIConcentra", "chkAPIRepresenta", "chkUnionExcede"})
            EXPECT_EQ(e.hijo<QCheckBox>(QString::fromUtf8(n))->isChecked(), tipo == 2) << n;
        // Type 3 does not touch the certification body.
        EXPECT_EQ(e.hijo<CampoTexto>(QStringLiteral("fpDesEntCer"))->text(),
                  tipo == 2 ? QString() : QStringLiteral("dato"));
    }
}

TEST_F(LimpiarFormulario, UnControlQueFaltaSeInformaYLoHechoSeQueda) {
    Editor e(1);
    // With fpNRegistro missing, LimpiaForm reports the error. fpCodigo and fpCargoRep are expected
    // cleared and fpCodProv untouched, so work done before the failure is kept and the rest is
    // left as it was.
    delete e.hijo(QStringLiteral("fpNRegistro"));
    guion->esperaError(QStringLiteral("LimpiaForm 730"));
    LimpiaForm(1, &e);
    EXPECT_EQ(e.hijo<CampoEntero>(QStringLiteral("fpCodigo"))->text(), QStringLiteral("6"));
    EXPECT_EQ(e.hijo<CampoTexto>(QStringLiteral("fpCargoRep"))->text(), QString());
    EXPECT_EQ(e.hijo<CampoTexto>(QStringLiteral("fpCodProv"))->text(), QStringLiteral("dato"));

    // Dropping SOLICITUDES makes the second call report an error; only that report is expected.
    base.bd().exec(QStringLiteral("DROP TABLE SOLICITUDES"));
    guion->esperaError(QStringLiteral("LimpiaForm"));
    LimpiaForm(1, &e);
}

}  // namespace
