#pragma once

#include "DocumentosGestion.h"
#include "EntregaLeida.h"

namespace fb {
class Database;
}

// The walk's checks of one delivery against the management documents it came from. Each fault
// found is one `Fallo` named by its check, so that a known fault can be excused by name.
namespace recorrido {

struct Fallo {
    QString comprobacion;   // "formato", "registros", "cuadre", "entregados", "importe", "numero", "nif",
                            // "iva", "facturas", "vencimientos", "duplicados", "libroiva",
                            // "cartera", "marcas", "avisos"
    QString detalle;
};

struct Contexto {
    QList<DocumentoRef> lineas;     // the document of each stored line, in line order
    int lineasConImporte = 0;       // lines the posting writes (an amount and an account)
    bool diario = false;            // read from the accounting journal, not from a file
    std::optional<QList<DocumentoRef>> marcados;   // the documents the run marked (none: not checked)
    QMap<DocumentoRef, DocumentoGestion> documentos;
    bool basesEnApuntes = false;           // some record of an invoice carries its bases
    bool facturasPorDocumento = false;     // one invoice record at least per invoice delivered
    // Invoice and due-date records stand on the party's account, for the invoice's total (sales:
    // they come from the customer line).
    bool facturasEnCuentaDelTercero = false;
    // Conta Plus 2007 and 2008: the surcharge line carries no VAT data.
    bool recargoSinDatosIva = false;
};

// The documents the delivery names: the journal's own, or those of the stored lines matched
// record by record (only when the counts agree).
QList<DocumentoRef> documentosEntregados(EntregaLeida& e, const Contexto& c);

QList<Fallo> comprobarEntrega(EntregaLeida e, const Contexto& c);

// The direct posting's books: each document posted once (no journal row of it up to
// `desdeApunte`, the journal's last row before the run), one VAT-book record per invoice with its
// bases, the invoices' maturities in the portfolio, and the maturities the collections and
// payments settled.
QList<Fallo> comprobarContabilidad(fb::Database& ejercicio, fb::Database& gestion, const Contexto& c,
                                   const QList<DocumentoRef>& entregados, int desdeApunte);

} // namespace recorrido
