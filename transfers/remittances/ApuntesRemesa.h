#pragma once

#include "DocumentosRemesa.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// How a run posts the chosen remittance or part: the options of the window and the company
// settings it reads.
struct AjustesRemesa {
    // "Según Norma SEPA": one bank line per document; otherwise "Un solo Apunte al Banco".
    // A collection part always has one bank line.
    bool SegunNormaSepa = true;
    // "Desglose en contabilidad de los cobros (pagos) agrupados": the party lines name the
    // invoice of each due date.
    bool Desglose = false;
    // Interest and commission amounts; unset when their edit is empty (no line).
    std::optional<double> Intereses;
    std::optional<double> Comisiones;
    QString CuentaBanco;       // "Cta Banco"
    QString PrefijoBancos;
    QString PrefijoTerceros;   // customers' or suppliers' prefix
    QString CuentaIntereses;
    QString CuentaComisiones;
    QString CodigoConcepto;
    QString NombreConcepto;
    QString NumeroDiario;      // "01" when empty
    QString ProgramaContable;
    // The preview's own rules: the single bank line keeps the stored total (the run evens it
    // with the party lines) and has no counterpart; every line gets its long text and the
    // number of its document's invoice. A remittance keeps the whole series code, its interest,
    // commission and expenses lines have no extension text, and each document gives one party
    // line whose concept is completed from "series/reference name", breakdown or not. A part's
    // bank concept takes its whole extension, and its document lines keep the concept as set.
    bool VistaPrevia = false;
};

enum class ClaseApunteRemesa { Banco, Intereses, Comisiones, Gastos, Tercero };

// One journal line of the run, with the columns it stores.
struct ApunteRemesa {
    ClaseApunteRemesa Clase = ClaseApunteRemesa::Tercero;
    int NumeroLinea = 0;
    int DebeHaber = 0;
    QString CuentaContable;
    QString NombreCuentaContable;
    QString Contrapartida;
    QString CodigoConcepto;
    QString NombreConcepto;
    QString Ampliacion;
    QString AmpliacionTotal;   // the preview's long text
    double ImporteApunte = 0.0;
    QString CodigoSerieFactura;
    QDate FechaFactura;
    int Documento = 0;
    qint64 NumeroFactura = 0;
    QString NumeroDiario;
    int MonedaFactura = 0;
    QString OrigenDatos;
    int IdDocumento = 0;
    QString FacturaVto;
    std::optional<int> CriterioCaja;
};

// The lines of one remittance or part, or why it is not transferred.
struct ApuntesRemesa {
    std::vector<ApunteRemesa> Lineas;
    QString Rechazo;   // empty when the entry can be stored
    bool Aceptado() const { return Rechazo.isEmpty(); }
};

// An entry checked without holding its lines (a remittance of many thousand documents): how
// many lines it has, why it is refused (empty when it can be stored) and, with one bank line,
// that line's amount.
struct ComprobacionRemesa {
    int Lineas = 0;
    QString Rechazo;
    std::optional<double> ImporteBanco;
    bool Aceptado() const { return Rechazo.isEmpty(); }
};

// Builds the journal entry of a remittance of collections (bank debited, customers credited),
// its mirror for payments, or a collection part, and checks it: every line with an amount has
// an account that fits its column, and debit equals credit. With one bank line, that line is
// the sum of the party lines.
ApuntesRemesa GenerarApuntesRemesa(const LadoRemesa& Lado, const RemesaElegida& Remesa,
                                   const std::vector<DocumentoRemesa>& Documentos,
                                   const AjustesRemesa& Ajustes);

// An interest or commission amount as typed: empty is no amount; anything else must be a
// number ("5,25"). Returns false for a text that is not one.
bool LeerImporteRemesa(const QString& Texto, std::optional<double>& Importe);

// The checks of GenerarApuntesRemesa, the lines built one at a time and let go.
ComprobacionRemesa ComprobarApuntesRemesa(const LadoRemesa& Lado, const RemesaElegida& Remesa,
                                          const std::vector<DocumentoRemesa>& Documentos,
                                          const AjustesRemesa& Ajustes);

// The lines of GenerarApuntesRemesa handed to `Destino` one at a time, in order; `Comprobada`
// is what ComprobarApuntesRemesa said of the same documents and settings.
void RecorrerApuntesRemesa(const LadoRemesa& Lado, const RemesaElegida& Remesa,
                           const std::vector<DocumentoRemesa>& Documentos,
                           const AjustesRemesa& Ajustes, const ComprobacionRemesa& Comprobada,
                           const std::function<void(const ApunteRemesa&)>& Destino);
