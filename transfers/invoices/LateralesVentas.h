#pragma once

#include "run/DocumentoTraspaso.h"

#include <memory>

class ConsultaFilas;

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

    // Adds the side rows of invoice IdFactura owned by Documento.Lineas[Linea].
    void Agregar(DocumentoTraspaso& Documento, int Linea, int IdFactura);

private:
    bool m_razonSocial;
    std::unique_ptr<ConsultaFilas> m_iva;
    std::unique_ptr<ConsultaFilas> m_vencimientos;
    std::unique_ptr<ConsultaFilas> m_cliente;
};
