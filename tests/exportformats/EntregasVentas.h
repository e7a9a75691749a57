#pragma once

#include "EntornoEscritores.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace test {

// One delivery of the sales window: the names it puts in the link folder and how it runs.
struct Entrega {
    const char* nombre;
    QStringList ficheros;
    // Fixed temporary names deliveries have used beside those files.
    QStringList temporales;
    std::function<void(TFormTraspasoContable&)> generar;
};

// Tevla5, Golden, Conta Plus, Gextor and Ls-Conta.
const std::vector<Entrega>& EntregasDeVentas();
const Entrega& EntregaDeVentas(const char* nombre);

// A window of kind `tipo` on the header `traspaso` (positioned in the header dataset of
// `datos`), with the link folder and the file name of the run; the description it is built
// from lives beside it.
struct VentanaEscritor {
    std::unique_ptr<DescripcionVentanaTraspaso> descripcion;
    std::unique_ptr<TFormTraspasoContable> ventana;
};
VentanaEscritor NuevaVentanaEscritor(TDatos& datos, TipoVentanaTraspaso tipo, int traspaso,
                                     const QString& enlace, const QString& fichero);

// The deliveries of the sales window into the link folder of the writers' company.
class EntregaVentas : public EntornoEscritores {
protected:
    // A transfer of one sales invoice: its customer line and its sales line.
    int traspasoNuevo();
    void generar(const Entrega& e, int traspaso);
    // Every entry of the link folder, hidden ones included.
    QStringList entradasEnlace() const;
    void vaciarEnlace();
};

} // namespace test
