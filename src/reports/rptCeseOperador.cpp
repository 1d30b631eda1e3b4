/*
 * Builds the one-page Anexo IX cessation form. kDiseno places the named fields over the page
 * image, and PaginaBlancaCese draws the fixed text, squares and rules beneath them. Both go to
 * ImpresoOperador with the names of the text fields, the band height and a page count. The blank
 * page takes txtFdo1's and Image1's rows from kDiseno so its signature block lines up with where
 * the fields print.
 */
#include "common/OrdenReguladora.h"
#include "reports/DisenoImpreso.h"
#include "reports/ImpresoOperador.h"

namespace pi {

using report::Alineacion;
using report::Diseno;
using report::Elemento;
using report::TipoElemento;
using namespace impreso;

namespace {

// The band, 11190 x 15735 twips, in drawing order.
const impreso::Fila kDiseno[] = {
    {"Image1", kImagen, 0, 0, 11055, 15600, 0, false},
    {"mFija1", kMarca, 1515, 2565, 285, 360, 10, false},
    {"txtNombreTit1", kTexto, 1110, 4380, 6495, 285, 8.5, false},
    {"txtNIF", kTexto, 8005, 4375, 1700, 284, 8.5, C},
    {"txtTelefono", kTexto, 1095, 5835, 1560, 285, 8.5, false},
    {"txtFax", kTexto, 2810, 5830, 1700, 284, 8.5, false},
    {"txtEmail", kTexto, 4695, 5835, 5280, 285, 8.5, false},
    {"txtDomicilio", kTexto, 1125, 4875, 8805, 285, 8.5, false},
    {"txtMunicipio", kTexto, 1110, 5355, 5385, 285, 8.5, false},
    {"txtProvincia", kTexto, 6560, 5360, 2000, 284, 8.5, false},
    {"txtCP", kTexto, 8675, 5360, 1000, 284, 8.5, false},
    {"txtNIFRep", kTexto, 7935, 6340, 1700, 284, 8.5, C},
    {"txtNombreRep", kTexto, 1095, 6345, 6705, 285, 8.5, false},
    {"txtFdo1", kTexto, 4200, 13740, 6150, 255, 8.5, false},
    {"Barcode2", kBarras, 8355, 14010, 2295, 570, 0, false},
    {"Barcode1", kBarras, 8355, 1005, 2295, 570, 0, false},
    {"mFija3", kMarca, 1515, 2985, 285, 285, 10, false},
    {"txtCargoRep", kTexto, 1125, 6825, 8805, 285, 8.5, false},
    {"txtTelefonoNot", kTexto, 1095, 8340, 1560, 285, 8.5, false},
    {"txtFaxNot", kTexto, 2810, 8335, 1700, 284, 8.5, false},
    {"txtEmailNot", kTexto, 4695, 8340, 5280, 285, 8.5, false},
    {"txtDomicilioNot", kTexto, 1125, 7350, 8805, 285, 8.5, false},
    {"txtMunicipioNot", kTexto, 1110, 7830, 5385, 285, 8.5, false},
    {"txtProvinciaNot", kTexto, 6560, 7835, 2000, 284, 8.5, false},
    {"txtCPNot", kTexto, 8675, 7835, 1000, 284, 8.5, false},
    {"Shape1", kMascara, 2985, 11910, 6675, 315, 0, false},
    {"txtFecha1", kTexto, 4305, 11850, 6660, 390, 11, false},
    {"mPF", kMarca, 3855, 3000, 283, 284, 10, false},
    {"mPJ", kMarca, 5760, 3000, 285, 285, 10, false},
    {"txtNRegistro", kTexto, 3870, 3420, 1700, 284, 8.5, false},
};

}  // namespace

// Draws the page's fixed text in the band's twips; since the band is a single page, its
// coordinates are the page's own.
Diseno PaginaBlancaCese() {
    // The citation appears twice: in parentheses under the title and at the end of the declaration
    // paragraph.
    const QString cita = u(kCitaOrdenReguladora);
    Diseno d;
    // The heading spans the image's full width, 11055, centred above everything else.
    d.push_back(etiqueta(0, 300, 11055, u("ANEXO IX"), 12, true, Alineacion::Centro, 300));
    d.push_back(etiqueta(900, 900, 7200,
                         u("DECLARACIÓN DEL CESE DE ACTIVIDAD COMO OPERADOR DE PRODUCCIÓN "
                           "INTEGRADA DE DUDOZAZERA VAROVODAZ"),
                         10, true, Alineacion::Izquierda, 560));
    d.push_back(etiqueta(900, 1650, 7200, QLatin1Char('(') + cita + QLatin1Char(')'), 6.5, false,
                         Alineacion::Izquierda, 400));
    d.push_back(etiqueta(900, 2250, 6000, u("TIPO DE OPERADOR"), 7.5, true));
    // Tick squares and what each tick says.
    for (const QRect& r : {QRect(1515, 2600, 285, 285), QRect(1515, 2985, 285, 285),
                           QRect(3855, 3000, 283, 284), QRect(5760, 3000, 285, 285)})
        d.push_back(marco(r));
    // Each caption starts about 90 to 100 twips right of its square. For the API square that is
    // 1515 + 285 = 1800 against a caption at 1900; for mPJ it is 5760 + 285 = 6045 against 6135.
    d.push_back(etiqueta(1900, 2650, 6000, u("API (Agrupación de Producción Integrada)"), 7.5));
    d.push_back(etiqueta(1900, 3050, 1850, u("Operador individual"), 7.5));
    d.push_back(etiqueta(4230, 3050, 1450, u("Persona física"), 7.5));
    d.push_back(etiqueta(6135, 3050, 1800, u("Persona jurídica"), 7.5));
    d.push_back(etiqueta(1900, 3470, 1900, u("Nº de Registro:"), 7.5));
    // The holder, the representative and the notification address in one frame.
    datosTitular(d, 0);
    // The underline for the registry number runs across txtNRegistro's box: 3870 plus its width
    // 1700 gives 5570.
    d.push_back(linea(3870, 3720, 5570));
    // The declaration; the room for the reasons stays empty.
    d.push_back(etiqueta(950, 8900, 3000, u("DECLARA:"), 8, true, Alineacion::Izquierda, 200));
    // The paragraph is 700 high so the wrapped sentence and the citation fit above "Motivos del
    // cese" at 10050.
    d.push_back(etiqueta(950, 9200, 9200,
                         u("Que cesa en su actividad como operador de producción integrada y "
                           "solicita la baja de su inscripción en el Registro de Operadores de "
                           "Producción Integrada de Dudozazera Varovodaz, conforme a la ") +
                             cita + QLatin1Char('.'),
                         8, false, Alineacion::Izquierda, 700));
    d.push_back(
        etiqueta(950, 10050, 3000, u("Motivos del cese:"), 8, false, Alineacion::Izquierda, 200));
    // Three rules from 950 to 10150 leave room to write the reasons by hand; no field in kDiseno
    // prints there.
    for (int y : {10550, 10900, 11250}) d.push_back(linea(950, y, 10150, true));
    // The place-and-date line, hidden by the mask where the date is printed.
    d.push_back(
        etiqueta(1100, 11960, 1800, u("Lugar y fecha:"), 8, false, Alineacion::Izquierda, 200));
    // At y 12150, between x 3000 and 9640, the rule lies inside Shape1's box, which spans 2985 to
    // 9660 across and 11910 to 12225 down.
    d.push_back(linea(3000, 12150, 9640, true));
    // The block gets txtFdo1's row, where the signer prints at top 13740, and Image1's row. It
    // starts at 12500, below the mask's bottom at 12225.
    firmaDeclarante(d, filaDe(kDiseno, "txtFdo1"), filaDe(kDiseno, "Image1"), 12500);
    // The addressee line runs from 950 with width 7200, so it ends at 8150, short of Barcode2's
    // left edge at 8355.
    d.push_back(etiqueta(950, 14900, 7200,
                         u("DIRECCIÓN GENERAL COMPETENTE EN MATERIA DE PRODUCCIÓN INTEGRADA"), 7,
                         true));
    return d;
}

// The form is registered as IX. The field list holds 22 texts and no ticks, barcodes, image or
// mask. The last two values, 15735 and 1, are the band height and one page, just as the
// modification form passes 16065 and 2 for its 32130-twip band.
rptCeseOperador::rptCeseOperador()
    : ImpresoOperador({FormularioOperador::IX,
                       QStringLiteral("rptCeseOperador"),
                       [] {
                           // The blank page is built once and shared as a const layout for
                           // disenoDeFilas to combine with kDiseno's rows.
                           const std::shared_ptr<const Diseno> blancas[] = {
                               std::make_shared<const Diseno>(PaginaBlancaCese())};
                           return impreso::disenoDeFilas(kDiseno, blancas);
                       }(),
                       {QStringLiteral("txtNRegistro"),    QStringLiteral("txtCP"),
                        QStringLiteral("txtDomicilio"),    QStringLiteral("txtEmail"),
                        QStringLiteral("txtFax"),          QStringLiteral("txtFecha1"),
                        QStringLiteral("txtCPNot"),        QStringLiteral("txtDomicilioNot"),
                        QStringLiteral("txtEmailNot"),     QStringLiteral("txtTelefonoNot"),
                        QStringLiteral("txtFaxNot"),       QStringLiteral("txtMunicipioNot"),
                        QStringLiteral("txtProvinciaNot"), QStringLiteral("txtMunicipio"),
                        QStringLiteral("txtNIF"),          QStringLiteral("txtNIFRep"),
                        QStringLiteral("txtNombreTit1"),   QStringLiteral("txtFdo1"),
                        QStringLiteral("txtNombreRep"),    QStringLiteral("txtCargoRep"),
                        QStringLiteral("txtProvincia"),    QStringLiteral("txtTelefono")},
                       15735,
                       1}) {}

}  // namespace pi
