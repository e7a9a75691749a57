#pragma once

#include "run/DocumentoTraspaso.h"

#include <memory>
#include <vector>

class ConsultaBloque;
namespace db {
class IdBlock;
}
namespace consulta {
class Fila;
}

// The side rows of a sales invoice's customer line, read by the companion programs of
// "A3 Conta", "Conta Plus" and "Zorun": one per VAT base (LINEASIVA_TRASPASOCONTABLE, in the
// order the bases were stored), one per due date (VTOS_TRASPASOCONTABLE) and one per collection
// address of the client, or one without bank when it has none (DATOSAUXILIARES_TRASPASOCONTA).
// They are stored with the invoice's lines, in the same commit.
class LateralesVentas {
public:
    // RazonSocialComoNombre: EMPRESAS.T5_RAZONSOCIALCOMONOMBRESN = 1 (the party data are named
    // by the client's company name instead of the invoice's client name).
    explicit LateralesVentas(bool RazonSocialComoNombre);
    ~LateralesVentas();

    // Adds the side rows of invoice IdFactura owned by Documento.Lineas[Linea], reading them.
    void Agregar(DocumentoTraspaso& Documento, int Linea, int IdFactura);

    // Reads the due dates of a block of invoices (those Agregar takes next).
    void LeerBloque(const db::IdBlock& Facturas);

    // Adds the side rows of invoice IdFactura owned by Documento.Lineas[Linea], its due dates
    // from the block read (or read now when the invoice is not in it). Bases: the invoice's VAT bases joined to their VAT type, by id.
    // Cliente: the invoice with its client's data, once per collection address of the client
    // (once, without bank, when it has none), by address id.
    void Agregar(DocumentoTraspaso& Documento, int Linea, int IdFactura,
                 const std::vector<consulta::Fila>& Bases,
                 const std::vector<consulta::Fila>& Cliente);

private:
    bool m_razonSocial;
    std::unique_ptr<ConsultaBloque> m_vencimientos;
    // Only for the invoice read alone.
    std::unique_ptr<ConsultaBloque> m_bases;
    std::unique_ptr<ConsultaBloque> m_cliente;
};
