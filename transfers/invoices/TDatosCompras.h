#pragma once

#include <QObject>

// The data module of the purchases window's side tables: for the companion program of
// "A3 Conta", each purchase invoice of a run adds its VAT breakdown, its payment due dates and
// its supplier data, all pointing to the invoice's supplier line and to the run.
//
// One instance lives from start-up to the end of the program (the global DatosCompras); it
// writes through the side-table datasets of the data module Datos, which must exist.
class TDatosCompras : public QObject {
    Q_OBJECT
public:
    explicit TDatosCompras(QObject* parent = nullptr);
    ~TDatosCompras() override;

    // The three steps below in order, for the supplier line IdLineasTraspaso (the current row
    // of the purchase-side line dataset, which gives the run and the series-number text) of
    // the invoice IdFacturaCompra. Errors of the database propagate (fb::Error).
    void ProcesoGenerarTablasAdicionesCompras(int IdLineasTraspaso, int IdFacturaCompra);
    // One VAT row per VAT base of the invoice; an exempt rate gets "E1".
    void ProcesoGenerarTablaLineasIva(int IdLineasTraspaso, int IdFacturaCompra);
    // One due-date row per payment forecast.
    void ProcesoGenerarTablaVTOS(int IdLineasTraspaso, int IdFacturaCompra);
    // One party row for the invoice.
    void ProcesoGenerarTablaDatosAuxiliares(int IdLineasTraspaso, int IdFacturaCompra);
};

// The purchases data module (set by its constructor).
extern TDatosCompras* DatosCompras;
