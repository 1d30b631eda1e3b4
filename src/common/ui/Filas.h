#pragma once
// Helpers the request editors' forms lay their header fields out with.
#include "platform/widgets/CampoFecha.h"
#include "platform/widgets/CampoTexto.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

namespace pi::diseno {

// Builds rows of "label: field [field …]" in a grid, two label/field groups to a row. Tab
// takes the fields in the order the rows are read, whatever order they were made in.
class Filas {
  public:
    explicit Filas(QWidget* padre) : padre_(padre), rejilla_(new QGridLayout(padre)) {
        rejilla_->setContentsMargins(6, 6, 6, 6);
        rejilla_->setHorizontalSpacing(6);
        rejilla_->setVerticalSpacing(3);
    }
    QLabel* etiqueta(const char* nombre, const QString& texto) {
        auto* l = new QLabel(texto, padre_);
        if (nombre) l->setObjectName(QString::fromLatin1(nombre));
        return l;
    }
    // A field of `ancho` characters (0: stretches).
    CampoTexto* campo(const char* nombre, int ancho = 0, bool boton = false) {
        auto* c = new CampoTexto(padre_, QString::fromLatin1(nombre));
        if (ancho > 0)
            c->setMaximumWidth(c->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (ancho + 2) +
                               (boton ? 40 : 12));
        if (boton) c->ponBoton(true);
        return c;
    }
    // Label at column 0 or 2, the widgets in a row beside it.
    void fila(const QString& texto, std::initializer_list<QWidget*> campos,
              const char* nombre = nullptr, bool segunda = false) {
        auto* caja = new QHBoxLayout;
        caja->setSpacing(4);
        for (QWidget* w : campos)
            caja->addWidget(
                w, qobject_cast<CampoTexto*>(w) && w->maximumWidth() == QWIDGETSIZE_MAX ? 1 : 0);
        caja->addStretch(0);
        for (QWidget* w : campos) seguirTabulacion(w);
        const int c = segunda ? 2 : 0;
        rejilla_->addWidget(etiqueta(nombre, texto), fila_, c);
        rejilla_->addLayout(caja, fila_, c + 1);
        if (segunda || !doble_) ++fila_;
    }
    void dosColumnas(bool doble) { doble_ = doble; }
    void saltar() { ++fila_; }
    void ancho(QWidget* w, int filas = 1) {
        seguirTabulacion(w);
        rejilla_->addWidget(w, fila_, 0, filas, 4);
        fila_ += filas;
    }
    QGridLayout* rejilla() const { return rejilla_; }

  private:
    // `w` (or, for a box of several controls, each of them) comes next after the last one.
    void seguirTabulacion(QWidget* w) {
        QList<QWidget*> paradas;
        if (w->focusPolicy() & Qt::TabFocus)
            paradas << w;
        else
            for (QWidget* hijo : w->findChildren<QWidget*>())
                if (hijo->focusPolicy() & Qt::TabFocus) paradas << hijo;
        for (QWidget* p : paradas) {
            if (ultimo_) QWidget::setTabOrder(ultimo_, p);
            ultimo_ = p;
        }
    }

    QWidget* padre_;
    QGridLayout* rejilla_;
    int fila_ = 0;
    bool doble_ = false;
    QWidget* ultimo_ = nullptr;
};

// A date pair: the field the date is typed into, with its calendar (button and F4), and the
// picker that holds the date the field last held whole; the picker is never shown.
inline CampoFecha* fechaDe(QWidget* padre, const char* campo, const char* selector) {
    auto* c = new CampoFecha(padre, QString::fromLatin1(campo));
    c->setMaximumWidth(c->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12 + 40);
    (new SelectorFecha(padre, QString::fromLatin1(selector)))->hide();
    return c;
}

inline QRadioButton* opcion(QWidget* padre, const char* nombre, const QString& texto) {
    auto* o = new QRadioButton(texto, padre);
    o->setObjectName(QString::fromLatin1(nombre));
    return o;
}

inline QCheckBox* casilla(QWidget* padre, const char* nombre, const QString& texto) {
    auto* c = new QCheckBox(texto, padre);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

inline QGroupBox* marco(QWidget* padre, const char* nombre, const QString& titulo) {
    auto* g = new QGroupBox(titulo, padre);
    g->setObjectName(QString::fromLatin1(nombre));
    return g;
}

}  // namespace pi::diseno
