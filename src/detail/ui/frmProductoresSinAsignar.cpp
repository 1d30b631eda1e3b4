/*
 * Builds the fixed-size modal list of producers with no parcel and its count. The constructor lays
 * out the table and footer. showEvent centres the window and starts a 300 ms timer. Timer1_Timer
 * stops that timer, then fills the table row by row from matrizProductoresSinAsignar while the
 * count label climbs. btnGuardar_Click reads the table back as string rows and saves them to a
 * file. MostrarProductoresSinAsignar is the entry point: it sets the snapshot and then runs the
 * dialog.
 */
#include "detail/ui/frmProductoresSinAsignar.h"

#include "app/Errores.h"
#include "app/Mensajes.h"
#include "detail/ProductoresSinAsignar.h"
#include "platform/core/Contexto.h"
#include "platform/widgets/Estilo.h"
#include "templates/ResultadoDescarga.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pi {

frmProductoresSinAsignar::frmProductoresSinAsignar(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("frmProductoresSinAsignar"));
    setWindowTitle(
        QStringLiteral("Listado de productores que no tienen asignada ninguna parcela."));
    // Fixed border, no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    estilo::pintarFondo(this);

    auto* marco = new QGroupBox(QStringLiteral("Productores no asignados"), this);
    // The table starts with no rows and four columns; Timer1_Timer adds the rows.
    gridProductoresSinAsignar = new QTableWidget(0, 4, marco);
    gridProductoresSinAsignar->setObjectName(QStringLiteral("gridProductoresSinAsignar"));
    gridProductoresSinAsignar->setHorizontalHeaderLabels(titulosProductoresSinAsignar());
    // The cells are read-only, and a click selects the whole row.
    gridProductoresSinAsignar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridProductoresSinAsignar->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridProductoresSinAsignar->verticalHeader()->hide();
    // One Tab stop, as the section grids: Tab goes on to the buttons, the arrows move inside.
    gridProductoresSinAsignar->setTabKeyNavigation(false);
    // Every heading whole in this screen's font, also drawn bold under a selected row.
    QHeaderView* cabecera = gridProductoresSinAsignar->horizontalHeader();
    // The last column stretches into any spare width. Every column is first grown to at least its
    // header's size hint so no heading is cut.
    cabecera->setStretchLastSection(true);
    for (int c = 0; c < cabecera->count(); ++c)
        cabecera->resizeSection(c,
                                std::max(cabecera->sectionSize(c), cabecera->sectionSizeHint(c)));
    auto* enMarco = new QVBoxLayout(marco);
    enMarco->addWidget(gridProductoresSinAsignar);

    auto* titulo = new QLabel(QStringLiteral("Nº de productores:"), this);
    lblNumeroProductores = new QLabel(this);
    lblNumeroProductores->setObjectName(QStringLiteral("lblNumeroProductores"));
    btnGuardar = new QToolButton(this);
    btnGuardar->setObjectName(QStringLiteral("btnGuardar"));
    btnGuardar->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    btnGuardar->setToolTip(
        QStringLiteral("Guardar el resultado en un archivo para su posterior revisión."));
    btnSalir = new QToolButton(this);
    btnSalir->setObjectName(QStringLiteral("btnSalir"));
    btnSalir->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    btnSalir->setToolTip(QStringLiteral("Cerrar la ventana de exploración"));

    auto* pie = new QHBoxLayout;
    pie->addWidget(titulo);
    pie->addWidget(lblNumeroProductores);
    pie->addStretch();
    pie->addWidget(btnGuardar);
    pie->addWidget(btnSalir);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(marco);
    todo->addLayout(pie);
    resize(estilo::twips(9000), estilo::twips(6000));
    // The size is given in twips and then frozen, so the user cannot resize the window.
    setFixedSize(size());

    Timer1 = new QTimer(this);
    // Started by showEvent and stopped on its first timeout, so it fires once per show.
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &frmProductoresSinAsignar::Timer1_Timer);
    // An exception thrown while saving is caught here and reported through MostrarError, so it
    // does not leave the slot.
    connect(btnGuardar, &QToolButton::clicked, this, [this] {
        try {
            btnGuardar_Click();
        } catch (const std::exception& e) {
            MostrarError(e, QStringLiteral("frmProductoresSinAsignar"),
                         QStringLiteral("btnGuardar_Click"));
        }
    });
    // Closing through the exit button accepts the dialog; nothing is returned to the caller.
    connect(btnSalir, &QToolButton::clicked, this, &QDialog::accept);
}

void frmProductoresSinAsignar::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    estilo::centrarEnPantalla(this);
    // Each show restarts the timer, so the list is filled again every time the window appears.
    Timer1->start();
}

void frmProductoresSinAsignar::Timer1_Timer() {
    // The timer is stopped first so the fill runs once. The rows are cleared so a later show does
    // not append duplicates.
    Timer1->stop();
    gridProductoresSinAsignar->setRowCount(0);
    lblNumeroProductores->setText(QStringLiteral("0"));
    int n = 0;
    // filasProductoresSinAsignar turns the snapshot into one string list per producer, in the
    // order they are shown.
    for (const QStringList& fila : filasProductoresSinAsignar(matrizProductoresSinAsignar)) {
        gridProductoresSinAsignar->insertRow(n);
        for (int c = 0; c < fila.size(); ++c)
            gridProductoresSinAsignar->setItem(n, c, new QTableWidgetItem(fila[c]));
        // Only the first estilo::kFilasMedidas rows are measured for column width, so a long list
        // does not measure every row.
        if (n < estilo::kFilasMedidas) ensanchar(fila);
        lblNumeroProductores->setText(QString::number(++n));
        // The count grows visibly while the list fills.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // The table took the focus while empty: its first row becomes current, so the focus shows
    // and the first arrow moves from there.
    if (n > 0 && !gridProductoresSinAsignar->currentIndex().isValid())
        gridProductoresSinAsignar->setCurrentCell(0, 0);
}

void frmProductoresSinAsignar::ensanchar(const QStringList& fila) {
    // Each value whole, as the section grids show theirs, a long text aside.
    QTableWidget* g = gridProductoresSinAsignar;
    // tope is the width cap that stops one long text from widening its column without limit.
    const int tope = estilo::anchoTexto(g, estilo::kTwipsTextoLargo);
    for (int c = 0; c < fila.size(); ++c)
        g->setColumnWidth(c, std::max(g->columnWidth(c), estilo::anchoCelda(g, fila[c], tope)));
}

void frmProductoresSinAsignar::keyPressEvent(QKeyEvent* evento) {
    // Ctrl+Tab, which the table leaves alone, goes on from it as Tab does.
    const Qt::KeyboardModifiers teclas = evento->modifiers() & ~Qt::ShiftModifier;
    const bool atras =
        evento->key() == Qt::Key_Backtab || (evento->modifiers() & Qt::ShiftModifier);
    if ((evento->key() == Qt::Key_Tab || evento->key() == Qt::Key_Backtab) &&
        teclas == Qt::ControlModifier) {
        focusNextPrevChild(!atras);
        return;
    }
    // Every other key gets the dialog's default handling.
    QDialog::keyPressEvent(evento);
}

void frmProductoresSinAsignar::btnGuardar_Click() {
    std::vector<QStringList> filas;
    for (int r = 0; r < gridProductoresSinAsignar->rowCount(); ++r) {
        QStringList fila;
        for (int c = 0; c < gridProductoresSinAsignar->columnCount(); ++c) {
            const QTableWidgetItem* celda = gridProductoresSinAsignar->item(r, c);
            // An empty cell yields an empty string, so each saved row has exactly columnCount
            // values.
            fila << (celda ? celda->text() : QString());
        }
        filas.push_back(fila);
    }
    const QString ruta = rutaProductoresSinAsignar();
    // The save outcome is shown with a success message that names the path.
    MostrarResultadoDescarga(GuardarProductoresSinAsignar(filas, ruta),
                             QStringLiteral("Guardado con éxito en ") + rutaParaMostrar(ruta));
}

void MostrarProductoresSinAsignar(QWidget* padre, const Instantanea& productores) {
    // The dialog lives on the stack; exec blocks until it is closed, and the dialog is then
    // destroyed.
    frmProductoresSinAsignar lista(padre);
    // Must be set before exec: the timer started on show reads it to fill the table.
    lista.matrizProductoresSinAsignar = productores;
    lista.exec();
}

}  // namespace pi
