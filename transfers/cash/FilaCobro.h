/*
 * Declares the in-memory form of one collections selection row and the reader that fills it.
 * LectorFilasCobros looks up every column by name once, when it is constructed, and Leer then
 * copies the current row's values into a FilaCobro. The reader keeps references to the dataset and
 * its fields, so the dataset must outlive it.
 */
#pragma once

#include "db/DataSet.h"
#include "fb/Timestamp.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A row of the collections selection table (SeleccionCobros), read once.
struct FilaCobro {
    QString Serie;
    QString Numero;
    int Documento = 0;
    QString NombreCliente;
    QString CodigoCliente;
    QString CuentaCliente;
    double Importe = 0.0;
    double TotalImporte = 0.0;
    double AnticipoExceso = 0.0;
    int Procedencia = 0;
    int IdDocumento = 0;
    fb::Timestamp FechaVtoReal; // as stored
    QString CodigoBanco;
    QString NombreBanco;
    QString CuentaBanco;
    QString CuentaContadoVentas;
    QString NombreCartera;
    QString CuentaCartera;
    int Divisa = 0;
    // True only when the row's Anticipo column reads "Anticipo".
    bool Anticipo = false;
    QString Estado;
    QString SeriePedido;
    int NumeroPedido = 0;
    QString SerieAlbaran;
    int NumeroAlbaran = 0;
    // Unset when the row's column is null.
    std::optional<int> RegimenCriterioCaja;
};

// Reads the rows of the selection table, its fields found by name once.
class LectorFilasCobros {
public:
    explicit LectorFilasCobros(const db::DataSet& S) : m_s(S) {}

    FilaCobro Leer() const;

private:
    // Used only by the member initialisers below, one lookup per column for the reader's whole
    // life.
    const db::Field& campo(const char* Nombre) const { return m_s.FieldByName(QLatin1String(Nombre)); }

    // m_s must stay declared before the field references: members initialise in declaration order,
    // and each reference looks itself up through m_s.
    const db::DataSet& m_s;
    // Column and member names differ in places, e.g. CodigoSerieFactura feeds Serie and
    // CuentaContableCliente feeds CuentaCliente.
    const db::Field& m_serie = campo("CodigoSerieFactura");
    const db::Field& m_numero = campo("Numero");
    const db::Field& m_documento = campo("Documento");
    const db::Field& m_nombreCliente = campo("NombreCliente");
    const db::Field& m_codigoCliente = campo("CodigoCliente");
    const db::Field& m_cuentaCliente = campo("CuentaContableCliente");
    const db::Field& m_importe = campo("Importe");
    const db::Field& m_totalImporte = campo("TotalImporte");
    const db::Field& m_anticipoExceso = campo("AnticipoExceso");
    const db::Field& m_procedencia = campo("Procedencia");
    const db::Field& m_idDocumento = campo("IdDocumento");
    const db::Field& m_fechaVtoReal = campo("FechaVtoReal");
    const db::Field& m_codigoBanco = campo("CodigoBanco");
    const db::Field& m_nombreBanco = campo("NombreBanco");
    const db::Field& m_cuentaBanco = campo("CuentaContableBanco");
    const db::Field& m_contado = campo("CuentaContadoVentas");
    const db::Field& m_nombreCartera = campo("NombreCartera");
    const db::Field& m_cuentaCartera = campo("CuentaContableCartera");
    const db::Field& m_divisa = campo("Divisa");
    const db::Field& m_anticipo = campo("Anticipo");
    const db::Field& m_estado = campo("Estado");
    const db::Field& m_seriePedido = campo("SeriePedido");
    const db::Field& m_numeroPedido = campo("NumeroPedido");
    const db::Field& m_serieAlbaran = campo("SerieAlbaran");
    const db::Field& m_numeroAlbaran = campo("NumeroAlbaran");
    const db::Field& m_caja = campo("RegimenCriterioCaja");
};
