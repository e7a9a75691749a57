/*
 * Copies the dataset's current row into a FilaCobro through field references resolved when the
 * reader was built, so each call reads whichever row the dataset is on.
 */
#include "FilaCobro.h"

FilaCobro LectorFilasCobros::Leer() const
{
    FilaCobro f;
    f.Serie = m_serie.AsString();
    f.Numero = m_numero.AsString();
    f.Documento = m_documento.AsInteger();
    f.NombreCliente = m_nombreCliente.AsString();
    f.CodigoCliente = m_codigoCliente.AsString();
    f.CuentaCliente = m_cuentaCliente.AsString();
    f.Importe = m_importe.AsFloat();
    f.TotalImporte = m_totalImporte.AsFloat();
    f.AnticipoExceso = m_anticipoExceso.AsFloat();
    f.Procedencia = m_procedencia.AsInteger();
    f.IdDocumento = m_idDocumento.AsInteger();
    // A value that does not convert to a timestamp leaves the default fb::Timestamp.
    f.FechaVtoReal = fb::Timestamp::from(m_fechaVtoReal.Value()).value_or(fb::Timestamp());
    f.CodigoBanco = m_codigoBanco.AsString();
    f.NombreBanco = m_nombreBanco.AsString();
    f.CuentaBanco = m_cuentaBanco.AsString();
    f.CuentaContadoVentas = m_contado.AsString();
    f.NombreCartera = m_nombreCartera.AsString();
    f.CuentaCartera = m_cuentaCartera.AsString();
    f.Divisa = m_divisa.AsInteger();
    // Anticipo is a text column; only the exact word "Anticipo" makes it true.
    f.Anticipo = m_anticipo.AsString() == QLatin1String("Anticipo");
    f.Estado = m_estado.AsString();
    f.SeriePedido = m_seriePedido.AsString();
    f.NumeroPedido = m_numeroPedido.AsInteger();
    f.SerieAlbaran = m_serieAlbaran.AsString();
    f.NumeroAlbaran = m_numeroAlbaran.AsInteger();
    // A null column leaves RegimenCriterioCaja unset rather than 0.
    if (!m_caja.IsNull())
        f.RegimenCriterioCaja = m_caja.AsInteger();
    return f;
}
