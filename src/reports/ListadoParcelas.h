#pragma once

#include "platform/report/Informe.h"
#include "platform/report/Pagina.h"
#include "reports/DatosListados.h"

#include <QDate>
#include <vector>

namespace pi {

// The label every listing heading carries.
inline constexpr const char* kVersionListados = "ZERVA REDIR V2.0.1";
// The caption of a grouping's listing: the description of the API editor's tool.
inline constexpr const char* kTituloListadoProductoresApi =
    "Informe total de parcelas por productor en todas las solicitudes.";

// The three parcel listings of a request, laid out in bands on A4 pages with 1440-twip margins.
class ListadoParcelas : public report::Informe {
  public:
    enum class Formato {
        Recintos,             // rptRecintos: every plot of the request
        PorProductor,         // rptExplotacionesXProductor: one producer per page
        PorProductorSeguido,  // rptParcelasXProductor: producers one after another
        PorProductorApi       // rptParcelasXProductor on a grouping's parcels (Productores)
    };

    // Data read beforehand (reports::LeerRecintos / LeerProductoresExplo); `fecha` prints in
    // the page footer.
    ListadoParcelas(reports::DatosRecintos datos, QDate fecha);
    ListadoParcelas(Formato formato, reports::DatosProductoresExplo datos, QDate fecha);
    // A grouping's parcels by producer (reports::LeerProductores), laid out as the continuous
    // listing without the holder and the agricultural parcels.
    ListadoParcelas(reports::DatosProductores datos, QDate fecha);

    // A producer listing without any producer that has a plot: nothing to show.
    bool sinDatos() const;

    int paginas() const override { return static_cast<int>(paginas_.size()); }
    void render(QPainter& p, int pagina) const override;

  private:
    void disponerColumnas();
    void paginar();
    // A band at the cursor; on a new page when it does not fit, or when the next `conSiguiente`
    // twips, which must stand with it, would not.
    void banda(report::Diseno diseno, int alto, int conSiguiente = 0);
    void filas(const std::vector<reports::FilaRecinto>& filas, int alto);
    void saltoPagina();
    void cerrarPaginas();
    bool continuo() const;

    Formato formato_;
    reports::DatosRecintos recintos_;
    reports::DatosProductoresExplo productores_;
    QDate fecha_;
    std::vector<QRect> columnas_;  // each column's box in a detail row, in the table's order
    std::vector<report::Diseno> paginas_;
    int cursor_ = 0;
};

}  // namespace pi
