#pragma once

#include "Exportacion.h"
#include "Fila.h"

#include <QDate>
#include <QString>

#include <map>
#include <vector>

class ProveedorFilas;

// The fixed-width records of the Ls-Conta import (sales): a header IP, per journal line an LA
// entry record preceded, on the client line of an invoice (account "430…"), by its CR invoice
// record and one LR record per VAT base; then a PC record per due date (when the company
// transfers the portfolio) and an IC record per client. Every record keeps its full width:
// the regime code is "6" until the first client line, the journal code "01" when empty.
class FicheroLsConta {
public:
    FicheroLsConta(ProveedorFilas& Proveedor, bool CarteraActiva);

    QString RegistroIP(const QDate& Hoy, const QString& CodigoEmpresa, const QString& Ejercicio) const;
    // The records of one journal line, in order (CR and LR first on a client line).
    QStringList Registros(const Fila& Linea);
    // After the last line: the PC and IC records.
    QStringList RegistrosFinales() const;

private:
    struct Factura {
        QString Regimen;
        QString Cuenta;
        Fila Datos;                    // invoice, client, regime columns
        std::vector<Fila> Vencimientos;
    };
    Factura& factura(int id, const QString& cuentaCliente);
    QString registroCR(const Fila& l, const Factura& f);
    QString registroPC(const Factura& f, const Fila& v) const;
    QString registroIC(const Factura& f) const;

    ProveedorFilas& m_proveedor;
    bool m_carteraActiva;
    QString m_regimen = QStringLiteral("6");
    QString m_nombreCliente;
    QString m_cuentaCliente;
    std::map<int, Factura> m_facturas;   // by invoice id
    std::vector<int> m_orden;            // invoices in the order of the file
};

namespace Exportacion {

// Ls-Conta (sales, "Otros"): the file link folder + Ajustes.FicheroLsConta + ".TXT", every line
// of the run.
void GenerarFicheroLsConta(AnfitrionTraspaso& Anfitrion, const AjustesExportacion& Ajustes);

} // namespace Exportacion
