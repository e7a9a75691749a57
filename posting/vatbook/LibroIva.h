#pragma once

#include <QDate>
#include <QString>

namespace Asentra {

class TDatos;

struct LineaTraspaso;

// The VAT-book record of the journal row (Linea, Asiento) of invoice IdDocumento; leaves its id
// in TDatos::IdLibroIva and whether it is a credit note in TDatos::Abono_SN.
void InsertarIva(TDatos& datos, int Linea, int Asiento, int IdDocumento, const LineaTraspaso& linea);
// The next VAT-book number of the kind `tipo` ("S" or "R"), taken when `actualizar`.
int ObtenerNumeroLibroIva(TDatos& datos, const QString& tipo, bool actualizar);

// What the bases of a VAT-book record need of the record (its id, the journal row, the invoice
// flags and the withholding).
struct RegistroIva {
    int idLibroIva = 0;
    QString soporRepercutido;      // "S" or "R"
    double total = 0.0;            // the journal amount, rounded to cents
    QString contrapartida;         // CUENTACONTRAPARTIDA_DIA
    bool rectificativa = false;
    int criterioCaja = 0;
    bool sinIdentificacion = false;
    bool arrendamiento = false;    // leased property with a cadastral reference
    double baseRetencion = 0.0;
    double porcentajeRetencion = 0.0;
    double importeRetencion = 0.0;
    QString tipoRetencion;
    QString cuentaRetencion;
};

// The base rows of a sales ("V") or purchase ("C") record, each followed by the refresh of the
// record's sums and keys; sets TDatos::Abono_SN. Runs the intra-community procedure when
// intra-community or reverse-charge bases were written.
void InsertarBasesFactura(TDatos& datos, const RegistroIva& registro, int idFactura);
// Replaces the base rows of the existing record registro.idLibroIva with the invoice's bases
// read as above, then sets the record's sums and its total (registro.total) and nothing else
// of it. Returns the rows written; with none the record's sums are left as they were, and the
// caller, whose transaction holds the delete, rolls it back.
int ReescribirBasesFactura(TDatos& datos, const RegistroIva& registro, int idFactura, bool ventas);
// The base rows of an expense invoice of a shipment, one per cost category.
void InsertarBasesLibroIva(TDatos& datos, const RegistroIva& registro, int idFactura);

// Attempts at one write of the VAT book before its error is passed on.
constexpr int kIntentosLibroIva = 3;

} // namespace Asentra

namespace Asentra {

// The corrective-invoice rows of the record TDatos::IdLibroIva (origin "V" or "C"); a row that
// cannot be written is a notice and the next follows.
void InsertarRectificativas(TDatos& datos, const QString& origen, int idFactura);
// The withholding row of a sales or purchase record.
void InsertarRetencion(TDatos& datos, const RegistroIva& registro, int idDiario, int idCuenta,
                       const QString& cuenta, const QString& nombreCuenta, const QString& nif,
                       const QDate& fechaAsiento, int idFactura);

} // namespace Asentra
