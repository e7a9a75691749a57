#pragma once

#include "ApunteCaja.h"
#include "AsientosCaja.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace db {
class DataSet;
}

// The settings of a collections run that shape its journal lines.
struct OpcionesApuntesCobros {
    QString ProgramaContable;
    QString CodigoConceptoCobros;
    QString NombreConceptoCobros;
    QString CodigoConceptoAnticipos;
    QString NombreConceptoAnticipos;
    // TRATARANTICIPOFACTURADO: rows without series take the collections concept.
    bool TratarAnticipoFacturado = false;
    QString ContrapartidaFija;              // empty: none
    std::optional<QDateTime> FechaFija;     // unset: each row's due date
    // "Generar un solo Asiento " or " Generar un Apunte por Banco ": one debit line per bank
    // account and day.
    bool AgruparPorBanco = false;
    bool Desglose = false;                  // "Desglose en contabilidad de los cobros agrupados"
    QString PrefijoClientes;
    QString PrefijoAnticipos;
    QString PrefijoBancos;
    int MonedaEmpresa = 0;
    // The preview's lines: no series code or origin columns, the extension as
    // "series/number client" uncut (the series' last two characters for Golden and Tevla5,
    // whole for the others), names not cut, credit lines without counterpart and the advance
    // line under the concept of its row. Accounts, amounts and sides are the run's.
    bool VistaPrevia = false;
};

// The journal lines of the collections window from its selection table (SeleccionCobros): a
// debit on the bank, cash or counterpart account, a credit on the client and, when the client
// paid more than the document, a credit for the advance. The debit side is grouped in one of
// four ways: per document, per bank account and day, one fixed counterpart for the whole
// transfer, or per document with a credit per invoice maturity (breakdown). Every debit line
// equals the credits of its entry; a document whose lines would not balance, or whose account
// is empty or too wide, is left out with a notice. The entries are built one at a time as the
// run stores them (AsientosCaja); a bank line's or the fixed counterpart's entry gives its lines
// one at a time. Opciones are copied.
std::unique_ptr<AsientosCaja> AsientosCobros(db::DataSet& Seleccion, const OpcionesApuntesCobros& Opciones);

// Every line at once, as the preview lists them.
ApuntesTraspaso GenerarApuntesCobros(db::DataSet& Seleccion, const OpcionesApuntesCobros& Opciones);
