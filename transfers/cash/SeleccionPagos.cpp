#include "SeleccionPagos.h"

#include "CondicionesSeleccion.h"
#include "SeleccionTerceros.h"

#include "db/IBQuery.h"
#include "db/MemoryData.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>

namespace SeleccionPagos {

namespace {

// The first invoice a document pays (by series and number): its number, the supplier's number
// and its cash-basis regime.
QString PrimeraFactura(const QString& Columna, const QString& Alias)
{
    return QStringLiteral("  (SELECT FIRST 1 F2.%1 FROM PREVISIONESPAGO P2\n"
                          "   JOIN FACTURASCOMPRA F2 ON F2.IDFACTURASCOMPRA = P2.FACTURA\n"
                          "   WHERE P2.DOCUMENTOPAGO = D.IDDOCUMENTOSPAGO\n"
                          "   ORDER BY F2.SERIEFACTURA, F2.NUMERO) AS %2")
        .arg(Columna, Alias);
}

void Texto(db::DataSet& Destino, const QString& Campo, const db::DataSet& Origen,
           const QString& Columna)
{
    Destino.FieldByName(Campo).SetValue(Origen.FieldByName(Columna).Value());
}

QString CuentaOPrefijo(const QString& Cuenta, const QString& Prefijo, const QString& Codigo)
{
    return Cuenta.isEmpty() ? Prefijo + Codigo : Cuenta;
}

bool EsFila(const db::DataSet& Consulta, const QString& Serie, const QString& Numero)
{
    return Consulta.FieldByName(QStringLiteral("CODIGO")).AsString() == Serie
           && Consulta.FieldByName(QStringLiteral("NUMERODOCUMENTO")).AsString() == Numero;
}

// Appends the maturities of the current document; false when it has none (then it is loaded
// whole).
bool CargarDesgloseVtos(db::MemoryData& S, db::IBQuery& Consulta, db::IBQuery& Vtos,
                        const CriteriosPagos& C, double& Suma)
{
    Vtos.Close();
    Vtos.ParamByName(QStringLiteral("IdDocumento"))
        .SetAsInteger(Consulta.FieldByName(QStringLiteral("IDDOCUMENTOSPAGO")).AsInteger());
    Vtos.Open();
    if (Vtos.IsEmpty() || Vtos.FieldByName(QStringLiteral("IDFACTURASCOMPRA")).IsNull())
        return false;
    for (; !Vtos.Eof(); Vtos.Next()) {
        S.Append();
        Texto(S, QStringLiteral("Codigo"), Vtos, QStringLiteral("SERIE"));
        Texto(S, QStringLiteral("Numero"), Vtos, QStringLiteral("NUMERODOCUMENTO"));
        Texto(S, QStringLiteral("NumeroFactura"), Vtos, QStringLiteral("NUMEROFACTURA"));
        Texto(S, QStringLiteral("NumeroFacturaProveedor"), Vtos,
              QStringLiteral("NUMEROFACTURAPROVEEDOR"));
        Texto(S, QStringLiteral("IdDocumentosPago"), Vtos, QStringLiteral("IDDOCUMENTOSPAGO"));
        Texto(S, QStringLiteral("Fecha"), Vtos, QStringLiteral("FECHAPAGO"));
        Texto(S, QStringLiteral("ImporteDocumento"), Vtos, QStringLiteral("IMPORTEVENCIMIENTO"));
        Texto(S, QStringLiteral("TotalImporte"), Vtos, QStringLiteral("IMPORTEDOCUMENTO"));
        Texto(S, QStringLiteral("CodigoProveedor"), Vtos, QStringLiteral("CODIGOPROVEEDOR"));
        Texto(S, QStringLiteral("NombreProveedor"), Vtos, QStringLiteral("NOMBREPROVEEDOR"));
        S.FieldByName(QStringLiteral("Ampliacion"))
            .SetAsString(Vtos.FieldByName(QStringLiteral("NUMEROFACTURAPROVEEDOR")).AsString().left(20));
        Texto(S, QStringLiteral("CodigoCartera"), Vtos, QStringLiteral("CODIGOCARTERA"));
        Texto(S, QStringLiteral("NombreCartera"), Vtos, QStringLiteral("NOMBRECARTERA"));
        Texto(S, QStringLiteral("CodigoBanco"), Vtos, QStringLiteral("CODIGOBANCO"));
        Texto(S, QStringLiteral("NombreBanco"), Vtos, QStringLiteral("NOMBREBANCO"));
        Texto(S, QStringLiteral("CuentaContableBanco"), Vtos, QStringLiteral("CUENTACONTABLE"));
        Texto(S, QStringLiteral("Contabilizado"), Vtos, QStringLiteral("CONTABILIZADO"));
        S.FieldByName(QStringLiteral("CuentaContableProveedor"))
            .SetAsString(CuentaOPrefijo(
                Consulta.FieldByName(QStringLiteral("CUENTACONTABLEPROVEEDOR")).AsString(),
                C.PrefijoProveedores,
                Vtos.FieldByName(QStringLiteral("CODIGOPROVEEDOR")).AsString()));
        Texto(S, QStringLiteral("NifProveedor"), Consulta, QStringLiteral("NIFPROVEEDOR"));
        for (const char* c : {"DomicilioProveedor", "LocalidadProveedor", "ProvinciaProveedor",
                              "CodigoPostalProveedor", "Divisa", "Observaciones"})
            Texto(S, QLatin1String(c), Vtos, QString::fromLatin1(c).toUpper());
        Texto(S, QStringLiteral("RegimenCriterioCaja"), Vtos,
              QStringLiteral("REGIMENCRITERIOCAJA_SN"));
        S.Post();
        Suma += Vtos.FieldByName(QStringLiteral("IMPORTEVENCIMIENTO")).AsFloat();
    }
    return true;
}

void CargarDocumento(db::MemoryData& S, db::IBQuery& Q, const CriteriosPagos& C, double& Suma)
{
    S.Append();
    Texto(S, QStringLiteral("Codigo"), Q, QStringLiteral("CODIGO"));
    Texto(S, QStringLiteral("Numero"), Q, QStringLiteral("NUMERODOCUMENTO"));
    S.FieldByName(QStringLiteral("NumeroFactura"))
        .SetAsInteger(Q.FieldByName(QStringLiteral("PRIMERAFACTURA")).AsInteger());
    Texto(S, QStringLiteral("NumeroFacturaProveedor"), Q, QStringLiteral("PRIMERAFACTURAPROVEEDOR"));
    Texto(S, QStringLiteral("RegimenCriterioCaja"), Q, QStringLiteral("PRIMERAFACTURACAJA"));
    Texto(S, QStringLiteral("IdDocumentosPago"), Q, QStringLiteral("IDDOCUMENTOSPAGO"));
    Texto(S, QStringLiteral("Fecha"), Q, QStringLiteral("FECHA"));
    Texto(S, QStringLiteral("ImporteDocumento"), Q, QStringLiteral("IMPORTEDOCUMENTO"));
    Texto(S, QStringLiteral("TotalImporte"), Q, QStringLiteral("IMPORTEDOCUMENTO"));
    for (const char* c : {"CodigoProveedor", "NombreProveedor", "CodigoCartera", "NombreCartera",
                          "CodigoBanco", "NombreBanco", "Contabilizado", "NifProveedor",
                          "DomicilioProveedor", "LocalidadProveedor", "ProvinciaProveedor",
                          "CodigoPostalProveedor", "Divisa", "Observaciones"})
        Texto(S, QLatin1String(c), Q, QString::fromLatin1(c).toUpper());
    S.FieldByName(QStringLiteral("CuentaContableBanco"))
        .SetAsString(CuentaOPrefijo(Q.FieldByName(QStringLiteral("CUENTACONTABLE")).AsString(),
                                    C.PrefijoBancos,
                                    Q.FieldByName(QStringLiteral("CODIGOBANCO")).AsString()));
    S.FieldByName(QStringLiteral("CuentaContableProveedor"))
        .SetAsString(CuentaOPrefijo(
            Q.FieldByName(QStringLiteral("CUENTACONTABLEPROVEEDOR")).AsString(),
            C.PrefijoProveedores, Q.FieldByName(QStringLiteral("CODIGOPROVEEDOR")).AsString()));
    S.Post();
    Suma += Q.FieldByName(QStringLiteral("IMPORTEDOCUMENTO")).AsFloat();
}

} // namespace

void DeclararSeleccion(db::MemoryData& S)
{
    using T = db::FieldType;
    S.AddField(QStringLiteral("Codigo"), T::String, 4).SetDisplayLabel(QStringLiteral("Código"));
    S.AddField(QStringLiteral("NumeroFactura"), T::Integer).SetDisplayLabel(QStringLiteral("Factura"));
    S.AddField(QStringLiteral("ImporteDocumento"), T::Float).SetDisplayLabel(QStringLiteral("Importe"));
    S.AddField(QStringLiteral("Fecha"), T::DateTime);
    S.AddField(QStringLiteral("Contabilizado"), T::SmallInt);
    S.AddField(QStringLiteral("Numero"), T::Integer).SetDisplayLabel(QStringLiteral("Documento"));
    S.AddField(QStringLiteral("Divisa"), T::Integer);
    S.AddField(QStringLiteral("Observaciones"), T::String, 20);
    S.AddField(QStringLiteral("Ampliacion"), T::String, 20);
    S.AddField(QStringLiteral("NumeroFacturaProveedor"), T::String, 20);
    S.AddField(QStringLiteral("TotalImporte"), T::Float);
    S.AddField(QStringLiteral("IdDocumentosPago"), T::Integer).SetVisible(false);
    for (const auto& [campo, ancho] : {std::pair{"CodigoBanco", 4}, std::pair{"NombreBanco", 35},
                                       std::pair{"CodigoCartera", 4}, std::pair{"NombreCartera", 35},
                                       std::pair{"CuentaContableBanco", 12},
                                       std::pair{"CodigoProveedor", 7}})
        S.AddField(QLatin1String(campo), T::String, ancho).SetVisible(false);
    S.AddField(QStringLiteral("RegimenCriterioCaja"), T::SmallInt).SetVisible(false);
    DeclararTercero(S, Tercero::Proveedor);
    // Wide enough for the supplier prefix and a seven-character code, so that an account the
    // line column cannot hold is refused rather than cut.
    S.FieldByName(QStringLiteral("CuentaContableProveedor")).SetSize(12);
    S.FieldByName(QStringLiteral("NombreProveedor")).SetDisplayLabel(QStringLiteral("Proveedor"));
    for (const char* oculto : {"CuentaContableProveedor", "NifProveedor", "DomicilioProveedor",
                               "LocalidadProveedor", "ProvinciaProveedor", "CodigoPostalProveedor"})
        S.FieldByName(QLatin1String(oculto)).SetVisible(false);
}

void PrepararConsulta(db::IBQuery& Q, const CriteriosPagos& C)
{
    QStringList sql = {
        QStringLiteral("SELECT DISTINCT D.IDDOCUMENTOSPAGO, S.CODIGO, D.NUMERODOCUMENTO, D.FECHA,"),
        QStringLiteral("  D.CONTABILIZADO, D.IMPORTEDOCUMENTO, D.OBSERVACIONES, D.FACTURAVTO,"),
        QStringLiteral("  F.PROVEEDOR AS IDPROVEEDOR, F.DIVISA, P.CODIGO AS CODIGOPROVEEDOR,"),
        QStringLiteral("  P.NOMBRE AS NOMBREPROVEEDOR, P.CUENTACONTABLE AS CUENTACONTABLEPROVEEDOR,"),
        QStringLiteral("  P.NIF AS NIFPROVEEDOR, P.DIRECCION AS DOMICILIOPROVEEDOR,"),
        QStringLiteral("  P.LOCALIDAD AS LOCALIDADPROVEEDOR, P.PROVINCIA AS PROVINCIAPROVEEDOR,"),
        QStringLiteral("  P.CODIGOPOSTAL AS CODIGOPOSTALPROVEEDOR, C.NOMBRE AS NOMBRECARTERA,"),
        QStringLiteral("  C.CODIGO AS CODIGOCARTERA, B.NOMBRE AS NOMBREBANCO, B.CODIGO AS CODIGOBANCO,"),
        QStringLiteral("  B.CUENTACONTABLE,"),
        PrimeraFactura(QStringLiteral("NUMERO"), QStringLiteral("PRIMERAFACTURA")) + QLatin1Char(','),
        PrimeraFactura(QStringLiteral("NUMEROFACTURAPROVEEDOR"),
                       QStringLiteral("PRIMERAFACTURAPROVEEDOR")) + QLatin1Char(','),
        PrimeraFactura(QStringLiteral("REGIMENCRITERIOCAJA_SN"), QStringLiteral("PRIMERAFACTURACAJA")),
        QStringLiteral("FROM DOCUMENTOSPAGO D"),
        QStringLiteral("  LEFT JOIN BANCOS B ON D.BANCO = B.IDBANCOS"),
        QStringLiteral("  LEFT JOIN CARTERAS C ON D.CARTERA = C.IDCARTERAS"),
        QStringLiteral("  LEFT JOIN SERIESFACTURAS S ON D.SERIE = S.IDSERIESFACTURAS"),
        QStringLiteral("  LEFT JOIN PREVISIONESPAGO PP ON D.IDDOCUMENTOSPAGO = PP.DOCUMENTOPAGO"),
        QStringLiteral("  LEFT JOIN FACTURASCOMPRA F ON PP.FACTURA = F.IDFACTURASCOMPRA"),
        QStringLiteral("  INNER JOIN PROVEEDORES P ON F.PROVEEDOR = P.IDPROVEEDORES"),
        QStringLiteral("WHERE D.ESTADO = :Estado AND F.EMPRESA = :Empresa")};
    CondicionesSeleccion condiciones(sql);
    condiciones.Rango(C.Series, QStringLiteral("S.CODIGO"), QStringLiteral("Serie"));
    condiciones.Rango(C.Carteras, QStringLiteral("C.CODIGO"), QStringLiteral("Cartera"));
    condiciones.Rango(C.Proveedores, QStringLiteral("P.CODIGO"), QStringLiteral("Proveedor"));
    if (C.Contabilizados != 2)
        condiciones.Agregar(QStringLiteral("  AND D.CONTABILIZADO = :Contabilizado"),
                            [c = C.Contabilizados](db::IBQuery& Q) {
                                Q.ParamByName(QStringLiteral("Contabilizado")).SetAsInteger(c);
                            });
    condiciones.Fechas(C.Fechas, QStringLiteral("D.FECHA"));
    sql << QStringLiteral("ORDER BY S.CODIGO, D.NUMERODOCUMENTO");

    Q.Close();
    Q.SQL().SetText(sql.join(QLatin1Char('\n')));
    Q.ParamByName(QStringLiteral("Estado")).SetAsString(QStringLiteral("C"));
    Q.ParamByName(QStringLiteral("Empresa")).SetAsInteger(C.IdEmpresa);
    condiciones.Aplicar(Q);
}

QString SqlVencimientos()
{
    return QStringLiteral(
        "SELECT S.CODIGO AS SERIE, F.IDFACTURASCOMPRA, F.NUMERO AS NUMEROFACTURA,\n"
        "  F.FECHAALTAFACTURA AS FECHAFACTURA, F.NUMEROFACTURAPROVEEDOR, PP.NUMEROVENCIMIENTO,\n"
        "  PP.FECHA AS FECHAVENCIMIENTO, PP.IMPORTEPREVISION AS IMPORTEVENCIMIENTO,\n"
        "  P.CODIGO AS CODIGOPROVEEDOR, P.NOMBRE AS NOMBREPROVEEDOR, D.IDDOCUMENTOSPAGO,\n"
        "  D.NUMERODOCUMENTO, D.CONTABILIZADO, D.IMPORTEDOCUMENTO, D.OBSERVACIONES,\n"
        "  D.FECHA AS FECHAPAGO, F.PROVEEDOR AS IDPROVEEDOR, F.DIVISA, F.REGIMENCRITERIOCAJA_SN,\n"
        "  P.DIRECCION AS DOMICILIOPROVEEDOR, P.LOCALIDAD AS LOCALIDADPROVEEDOR,\n"
        "  P.PROVINCIA AS PROVINCIAPROVEEDOR, P.CODIGOPOSTAL AS CODIGOPOSTALPROVEEDOR,\n"
        "  C.NOMBRE AS NOMBRECARTERA, C.CODIGO AS CODIGOCARTERA, B.NOMBRE AS NOMBREBANCO,\n"
        "  B.CODIGO AS CODIGOBANCO, B.CUENTACONTABLE\n"
        "FROM DOCUMENTOSPAGO D\n"
        "  INNER JOIN BANCOS B ON D.BANCO = B.IDBANCOS\n"
        "  LEFT JOIN CARTERAS C ON D.CARTERA = C.IDCARTERAS\n"
        "  LEFT JOIN SERIESFACTURAS S ON D.SERIE = S.IDSERIESFACTURAS\n"
        "  LEFT JOIN PREVISIONESPAGO PP ON PP.DOCUMENTOPAGO = D.IDDOCUMENTOSPAGO\n"
        "  LEFT JOIN FACTURASCOMPRA F ON PP.FACTURA = F.IDFACTURASCOMPRA\n"
        "  INNER JOIN PROVEEDORES P ON F.PROVEEDOR = P.IDPROVEEDORES\n"
        "WHERE PP.DOCUMENTOPAGO = :IdDocumento\n"
        "ORDER BY S.CODIGO, F.NUMERO, PP.NUMEROVENCIMIENTO");
}

double Cargar(db::MemoryData& S, db::IBQuery& Q, db::IBQuery& Vtos, const CriteriosPagos& C)
{
    S.Close();
    S.Open();
    double suma = 0.0;
    if (!Q.Active())
        Q.Open();
    Q.First();
    // The positional range: from the named first document (or the first row) to the named last
    // one (or the end).
    while (!Q.Eof() && !EsFila(Q, C.SerieDesde, C.NumeroDesde))
        Q.Next();
    if (Q.Eof())
        Q.First();
    // A document paying invoices of two suppliers comes twice: it is loaded once.
    QSet<int> cargados;
    for (; !Q.Eof(); Q.Next()) {
        const int id = Q.FieldByName(QStringLiteral("IDDOCUMENTOSPAGO")).AsInteger();
        if (!cargados.contains(id)) {
            cargados.insert(id);
            if (!C.Desglose || !CargarDesgloseVtos(S, Q, Vtos, C, suma))
                CargarDocumento(S, Q, C, suma);
        }
        if (EsFila(Q, C.SerieHasta, C.NumeroHasta))
            break;
    }
    S.SortOnFields(QStringLiteral("IdDocumentosPago;Fecha;Codigo;NumeroFactura"));
    S.First();
    return suma;
}

} // namespace SeleccionPagos
