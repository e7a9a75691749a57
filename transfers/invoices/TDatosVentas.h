#pragma once

#include "run/DocumentoTraspaso.h"

#include <QObject>

#include <memory>
#include <vector>

class LateralesVentas;
namespace consulta {
class Fila;
}
namespace db {
class IdBlock;
}

// The data module of the sales window's side tables: for the companion programs of
// "A3 Conta", "Conta Plus" and "Zorun", the customer line of each sales invoice of a run gets
// its VAT breakdown, its due dates and its client's collection data (LateralesVentas), stored
// with the invoice's lines.
//
// One instance lives from start-up to the end of the program (the global DatosVentas); its
// queries run on the management connection of Datos, which must exist when it is used.
class TDatosVentas : public QObject {
    Q_OBJECT
public:
    explicit TDatosVentas(QObject* parent = nullptr);
    ~TDatosVentas() override;

    // Adds to Documento the side rows of invoice IdFactura owned by its line Linea.
    // RazonSocialComoNombre: EMPRESAS.T5_RAZONSOCIALCOMONOMBRESN = 1.
    void ProcesoGenerarTablasAdicionesVentas(DocumentoTraspaso& Documento, int Linea,
                                             int IdFactura, bool RazonSocialComoNombre);
    // The same from rows the line builder read for a block of invoices: the due dates of the
    // block are read first with LeerBloqueVentas (see LateralesVentas).
    void LeerBloqueVentas(const db::IdBlock& Facturas, bool RazonSocialComoNombre);
    void ProcesoGenerarTablasAdicionesVentas(DocumentoTraspaso& Documento, int Linea,
                                             int IdFactura, bool RazonSocialComoNombre,
                                             const std::vector<consulta::Fila>& Bases,
                                             const std::vector<consulta::Fila>& Cliente);

private:
    LateralesVentas& laterales(bool RazonSocialComoNombre);

    std::unique_ptr<LateralesVentas> m_laterales[2];
};

// The sales data module (set by its constructor).
extern TDatosVentas* DatosVentas;
