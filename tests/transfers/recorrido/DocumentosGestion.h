#pragma once

#include "EntregaLeida.h"

#include <QMap>

namespace fb {
class Database;
}

// The management documents a delivery came from, read straight from their tables: the party's
// account and tax id, the amount the party is charged or paid, and for invoices the VAT bases
// and due dates. This is what the walk compares a delivery with.
namespace recorrido {

struct BaseGestion {
    double porcentajeIva = 0;
    double base = 0;
    double iva = 0;
    double porcentajeRecargo = 0;
    double recargo = 0;
    // The rate and VAT the books take: the base's own, but a reverse-charge purchase base (VAT
    // class 5, no VAT of its own) is self-assessed at its VAT type's rate (21 % when the type
    // has none), in the VAT book and on its Conta Plus VAT lines.
    double porcentajeLibro = 0;
    double ivaLibro = 0;
};

struct DocumentoGestion {
    DocumentoRef ref;
    int numero = 0;
    QString cuenta;   // the party's account
    QString nif;
    double importe = 0;
    QList<BaseGestion> bases;
    QList<VencimientoLeido> vencimientos;
    bool factura() const { return ref.origen == QLatin1String("V") || ref.origen == QLatin1String("C"); }
};

// With `parte`, a collection document's amount is what that collection part collected of it.
QMap<DocumentoRef, DocumentoGestion> documentosGestion(fb::Database& gestion, const QList<DocumentoRef>& refs,
                                                       int parte = 0);

} // namespace recorrido
