#pragma once

#include "run/DocumentoTraspaso.h"

#include <QObject>

class ConsultasPreparadas;

// The data module of the purchases window's side tables: for the companion program of
// "A3 Conta", each purchase invoice of a run adds its VAT breakdown, its payment due dates and
// its supplier data, all owned by the invoice's supplier line (and so by the run); the run
// stores them with the invoice's lines, in the same commit.
//
// One instance lives from start-up to the end of the program (the global DatosCompras); it
// reads the management database of the data module Datos, which must exist.
class TDatosCompras : public QObject {
    Q_OBJECT
public:
    explicit TDatosCompras(QObject* parent = nullptr);
    ~TDatosCompras() override;

    // The three steps below in order, for the line Linea (index in the document: the supplier
    // line, whose account and series-number text the rows copy) of the invoice
    // IdFacturaCompra, read with the queries of Consultas (the run's, kept prepared from one
    // invoice to the next). Errors of the database propagate (fb::Error).
    void ProcesoGenerarTablasAdicionesCompras(ConsultasPreparadas& Consultas,
                                              DocumentoTraspaso& Documento, int Linea,
                                              int IdFacturaCompra) const;
    // One VAT row per VAT base of the invoice; an exempt rate gets "E1".
    void ProcesoGenerarTablaLineasIva(ConsultasPreparadas& Consultas,
                                      DocumentoTraspaso& Documento, int Linea,
                                      int IdFacturaCompra) const;
    // One due-date row per payment forecast.
    void ProcesoGenerarTablaVTOS(ConsultasPreparadas& Consultas,
                                 DocumentoTraspaso& Documento, int Linea,
                                 int IdFacturaCompra) const;
    // One party row for the invoice.
    void ProcesoGenerarTablaDatosAuxiliares(ConsultasPreparadas& Consultas,
                                            DocumentoTraspaso& Documento, int Linea,
                                            int IdFacturaCompra) const;

    // The three side tables.
    static const TablaLateral LineasIva;
    static const TablaLateral Vencimientos;
    static const TablaLateral DatosAuxiliares;
};

// The purchases data module (set by its constructor).
extern TDatosCompras* DatosCompras;
