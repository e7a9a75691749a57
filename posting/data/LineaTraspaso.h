#pragma once

#include <QDate>
#include <QString>

#include <vector>

namespace Asentra {

class TDatos;

// One line of a stored transfer (LINEASTRASPASOCONTABLE with its header's file name), as the
// posting reads it.
struct LineaTraspaso {
    int IdLinea = 0;
    int NumeroLinea = 0;
    QString Documento;
    int IdDocumento = 0;           // 0: none
    QString OrigenDatos;
    QString Serie;                 // CODIGOSERIEFACTURA
    QString NumeroFactura;
    QString NumeroFacturaIva;
    QDate Fecha;                   // FECHAFACTURA, date only
    QString NumeroDiario;
    bool Haber = false;            // DEBEHABER 1
    QString Cuenta;                // as stored in the transfer
    QString NombreCuenta;
    QString CodigoConcepto;
    QString NombreConcepto;
    QString Ampliacion;
    QString AmpliacionTotal;
    double Importe = 0.0;
    QString Contrapartida;
    QString SoportadoRepercutido;  // "S", "R" or empty
    QString CobrosPagos;           // "C", "P" or empty
    int RegimenCriterioCaja = 0;   // null is 0
    QString TipoCartera;           // portfolio type code of an invoice's party line
    QString CuentaBanco;           // CUENTACONTABLEBANCO: bank that collects or pays it
    QString NombreFichero;
    bool UltimaLineaApunte = false;  // ULTIMA_LINEA_APUNTE "S": the window's entry ends here

    int numeroDocumento() const { return Documento.trimmed().toInt(); }
    // A line without amount or account gets no journal row.
    bool tieneApunte() const { return Importe != 0.0 && !Cuenta.isEmpty(); }
    bool llevaIva() const { return SoportadoRepercutido == u"S" || SoportadoRepercutido == u"R"; }
};

// The document of a line as its window names it: series and number.
QString EtiquetaDocumento(const LineaTraspaso& linea);
// A source document as the window that made the transfer lists it. The lines of a remittance, a
// collection part or a payment remittance carry its number for all of its documents, so a
// collection or payment document of theirs is named by its own series and number, read from
// management.
QString NombreDocumento(TDatos& datos, const LineaTraspaso& origen);

// The lines of transfer `idTraspaso`, in NUMEROLINEA order.
std::vector<LineaTraspaso> LeerLineasTraspaso(TDatos& datos, int idTraspaso);

} // namespace Asentra
