#include "SeleccionCobros.h"

#include "CondicionesSeleccion.h"
#include "ReglasCaja.h"
#include "SeleccionTerceros.h"

#include "db/IBQuery.h"
#include "db/MemoryData.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>

namespace SeleccionCobros {

namespace {

const char* const ColumnasCliente =
    "  CL.CODIGO AS CODIGOCLIENTE, CL.NOMBRE AS NOMBRECLIENTE,\n"
    "  CL.CUENTACONTABLE AS CUENTACONTABLECLIENTE, CL.NIF AS NIFCLIENTE,\n"
    "  CL.DIRECCION AS DOMICILIOCLIENTE, CL.LOCALIDAD AS LOCALIDADCLIENTE,\n"
    "  CL.PROVINCIA AS PROVINCIACLIENTE, CL.CODIGOPOSTAL AS CODIGOPOSTALCLIENTE,\n";

void Copiar(db::DataSet& S, const QString& Campo, const db::DataSet& Q, const QString& Columna)
{
    S.FieldByName(Campo).SetValue(Q.FieldByName(Columna).Value());
}

void CopiarCliente(db::DataSet& S, const db::DataSet& Q)
{
    for (const char* c : {"CodigoCliente", "NombreCliente", "CuentaContableCliente", "NifCliente",
                          "DomicilioCliente", "LocalidadCliente", "ProvinciaCliente",
                          "CodigoPostalCliente"})
        Copiar(S, QLatin1String(c), Q, QString::fromLatin1(c).toUpper());
}

QString Texto(const db::DataSet& Q, const char* Columna)
{
    return Q.FieldByName(QLatin1String(Columna)).AsString();
}

// The collection sheet's number of the movements, when one is chosen.
void ParteCobro(CondicionesSeleccion& Condiciones, std::optional<int> Parte)
{
    if (Parte)
        Condiciones.Agregar(QStringLiteral("  AND M.HOJA_CAJA_NUMERO = :ParteCobro"),
                            [p = *Parte](db::IBQuery& Q) {
                                Q.ParamByName(QStringLiteral("ParteCobro")).SetAsInteger(p);
                            });
}

bool EsFila(const db::DataSet& Q, const QString& Serie, const QString& Numero)
{
    return Texto(Q, "CODIGO") == Serie && Texto(Q, "NUMERODOCUMENTO") == Numero;
}

ReglasCaja::LadoBanco Banco(const db::DataSet& Q, const char* Sufijo)
{
    const QString s = QLatin1String(Sufijo);
    return {Q.FieldByName(QStringLiteral("CODIGOBANCO") + s).AsString(),
            Q.FieldByName(QStringLiteral("NOMBREBANCO") + s).AsString(),
            Q.FieldByName(QStringLiteral("CUENTACONTABLEBANCO") + s).AsString()};
}

void PonerBanco(db::DataSet& S, const ReglasCaja::LadoBanco& b)
{
    S.FieldByName(QStringLiteral("CodigoBanco")).SetAsString(b.Codigo);
    S.FieldByName(QStringLiteral("NombreBanco")).SetAsString(b.Nombre);
    S.FieldByName(QStringLiteral("CuentaContableBanco")).SetAsString(b.Cuenta);
}

// Columns of a document row shared by the whole-document and the maturity rows.
void CopiarDocumento(db::DataSet& S, const db::DataSet& Q, const CriteriosCobros& C)
{
    Copiar(S, QStringLiteral("IdDocumento"), Q, QStringLiteral("IDDOCUMENTOSCOBRO"));
    Copiar(S, QStringLiteral("Documento"), Q, QStringLiteral("NUMERODOCUMENTO"));
    Copiar(S, QStringLiteral("FechaVtoReal"), Q, QStringLiteral("FECHAVTOREAL"));
    Copiar(S, QStringLiteral("AnticipoExceso"), Q, QStringLiteral("ANTICIPOEXCESO"));
    Copiar(S, QStringLiteral("TotalImporte"), Q, QStringLiteral("IMPORTEDOCUMENTO"));
    Copiar(S, QStringLiteral("FechaMovimiento"), Q, QStringLiteral("FECHAMOVIMIENTO"));
    Copiar(S, QStringLiteral("CuentaContadoVentas"), Q, QStringLiteral("CUENTACONTADOVENTAS"));
    Copiar(S, QStringLiteral("Remesa"), Q, QStringLiteral("REMESA"));
    Copiar(S, QStringLiteral("Contabilizado"), Q, QStringLiteral("CONTABILIZADO"));
    const int divisa = Q.FieldByName(QStringLiteral("DIVISA")).AsInteger();
    S.FieldByName(QStringLiteral("Divisa")).SetAsInteger(divisa != 0 ? divisa : C.MonedaEmpresa);
    S.FieldByName(QStringLiteral("Procedencia")).SetAsInteger(0);
    // The bank side of every row of a document follows the same rules, so no collection
    // debits a customer account.
    PonerBanco(S, ReglasCaja::LadoBancoCobro(Banco(Q, ""), Banco(Q, "MOVIMIENTO"),
                                             Texto(Q, "CUENTACONTABLECARTERA"),
                                             Texto(Q, "CUENTACONTADOVENTAS"), C.DigitosCuentas));
    Copiar(S, QStringLiteral("NumeroCuentaBanco"), Q, QStringLiteral("NUMEROCUENTA"));
}

void CargarDocumento(db::MemoryData& S, const db::IBQuery& Q, const CriteriosCobros& C)
{
    S.Append();
    CopiarDocumento(S, Q, C);
    Copiar(S, QStringLiteral("Importe"), Q, QStringLiteral("IMPORTEDOCUMENTO"));
    Copiar(S, QStringLiteral("Observaciones"), Q, QStringLiteral("OBSERVACIONES"));
    Copiar(S, QStringLiteral("CodigoSerieFactura"), Q, QStringLiteral("CODIGO"));
    S.FieldByName(QStringLiteral("Numero")).SetAsString(ReglasCaja::NumeroFacturaVto(Texto(Q, "FACTURAVTO")));
    for (const char* c : {"CodigoCartera", "NombreCartera", "CuentaContableCartera"})
        Copiar(S, QLatin1String(c), Q, QString::fromLatin1(c).toUpper());
    Copiar(S, QStringLiteral("RegimenCriterioCaja"), Q, QStringLiteral("REGIMENCAJA"));
    CopiarCliente(S, Q);
    S.Post();
}

// The maturity rows of a grouped document; false when it pays none.
bool CargarLineasGiro(db::MemoryData& S, const db::IBQuery& Q, db::IBQuery& G,
                      const CriteriosCobros& C)
{
    G.Close();
    G.ParamByName(QStringLiteral("ParDocumentoCobro"))
        .SetAsInteger(Q.FieldByName(QStringLiteral("IDDOCUMENTOSCOBRO")).AsInteger());
    G.Open();
    if (G.IsEmpty() || G.FieldByName(QStringLiteral("IDFACTURASVENTA")).IsNull())
        return false;
    for (; !G.Eof(); G.Next()) {
        S.Append();
        CopiarDocumento(S, Q, C);
        Copiar(S, QStringLiteral("Numero"), G, QStringLiteral("NUMERO"));
        Copiar(S, QStringLiteral("Importe"), G, QStringLiteral("IMPORTEVTO"));
        Copiar(S, QStringLiteral("Observaciones"), G, QStringLiteral("NOTASFACTURA"));
        Copiar(S, QStringLiteral("CodigoSerieFactura"), G, QStringLiteral("CODIGO"));
        for (const char* c : {"CodigoCartera", "NombreCartera", "CuentaContableCartera"})
            Copiar(S, QLatin1String(c), G, QString::fromLatin1(c).toUpper());
        Copiar(S, QStringLiteral("RegimenCriterioCaja"), G, QStringLiteral("REGIMENCRITERIOCAJA_SN"));
        CopiarCliente(S, G);
        S.Post();
    }
    return true;
}

void CargarAnticipo(db::MemoryData& S, const db::IBQuery& Q, const CriteriosCobros& C)
{
    S.Append();
    const int origen = Q.FieldByName(QStringLiteral("DOCUMENTOORIGENCOBRO")).AsInteger();
    const bool libre = origen < 1;
    S.FieldByName(QStringLiteral("IdDocumento"))
        .SetAsInteger(libre ? Q.FieldByName(QStringLiteral("IDMOVIMIENTOSCOBRO")).AsInteger() : origen);
    S.FieldByName(QStringLiteral("Procedencia")).SetAsInteger(libre ? 1 : 0);
    Copiar(S, QStringLiteral("Documento"), Q, QStringLiteral("NUMEROMOVIMIENTO"));
    Copiar(S, QStringLiteral("Numero"), Q, QStringLiteral("NUMEROFACTURA"));
    Copiar(S, QStringLiteral("CodigoSerieFactura"), Q, QStringLiteral("SERIEFACTURA"));
    Copiar(S, QStringLiteral("Importe"), Q, QStringLiteral("IMPORTEMOVIMIENTO"));
    Copiar(S, QStringLiteral("TotalImporte"), Q, QStringLiteral("IMPORTEMOVIMIENTO"));
    Copiar(S, QStringLiteral("Estado"), Q, QStringLiteral("ESTADO"));
    Copiar(S, QStringLiteral("FechaVtoReal"), Q, QStringLiteral("FECHAMOVIMIENTO"));
    Copiar(S, QStringLiteral("FechaMovimiento"), Q, QStringLiteral("FECHAMOVIMIENTO"));
    Copiar(S, QStringLiteral("Observaciones"), Q, QStringLiteral("OBSERVACIONESMOVIMIENTO"));
    Copiar(S, QStringLiteral("Contabilizado"), Q, QStringLiteral("CONTABILIZADO"));
    S.FieldByName(QStringLiteral("Anticipo")).SetAsString(QStringLiteral("Anticipo"));
    Copiar(S, QStringLiteral("SeriePedido"), Q, QStringLiteral("CODIGOSERIEPEDIDO"));
    Copiar(S, QStringLiteral("NumeroPedido"), Q, QStringLiteral("NUMEROPEDIDO"));
    Copiar(S, QStringLiteral("SerieAlbaran"), Q, QStringLiteral("CODIGOSERIEALBARAN"));
    Copiar(S, QStringLiteral("NumeroAlbaran"), Q, QStringLiteral("NUMEROALBARAN"));
    S.FieldByName(QStringLiteral("Divisa")).SetAsInteger(C.MonedaEmpresa);
    Copiar(S, QStringLiteral("RegimenCriterioCaja"), Q, QStringLiteral("REGIMENCAJA"));
    CopiarCliente(S, Q);
    if (Texto(Q, "CUENTACONTABLECLIENTE").isEmpty())
        S.FieldByName(QStringLiteral("CuentaContableCliente"))
            .SetAsString(C.PrefijoAnticipos + Texto(Q, "CODIGOCLIENTE"));
    const QString contado = Texto(Q, "CUENTACONTADOVENTAS");
    ReglasCaja::LadoBanco banco = ReglasCaja::LadoBancoAnticipo(Banco(Q, ""), C.PrefijoBancos,
                                                                 C.DigitosCuentas);
    if (banco.Codigo.isEmpty())
        banco.Cuenta = ReglasCaja::RellenarCuenta(contado, false, C.DigitosCuentas);
    PonerBanco(S, banco);
    Copiar(S, QStringLiteral("NumeroCuentaBanco"), Q, QStringLiteral("NUMEROCUENTA"));
    S.FieldByName(QStringLiteral("CuentaContableCartera")).SetAsString(contado);
    S.FieldByName(QStringLiteral("CuentaContadoVentas")).SetAsString(contado);
    S.FieldByName(QStringLiteral("NombreCartera")).SetAsString(QStringLiteral("Caja Contado"));
    S.Post();
}

} // namespace

void DeclararSeleccion(db::MemoryData& S)
{
    using T = db::FieldType;
    const auto texto = [&S](const char* nombre, int ancho) {
        return &S.AddField(QLatin1String(nombre), T::String, ancho);
    };
    texto("CodigoSerieFactura", 4)->SetDisplayLabel(QStringLiteral("Serie"));
    texto("Numero", 15)->SetDisplayLabel(QStringLiteral("Factura"));
    S.AddField(QStringLiteral("Documento"), T::Integer);
    S.AddField(QStringLiteral("Importe"), T::Float);
    S.AddField(QStringLiteral("Procedencia"), T::SmallInt).SetVisible(false);
    S.AddField(QStringLiteral("IdDocumento"), T::Integer).SetVisible(false);
    S.AddField(QStringLiteral("FechaVtoReal"), T::DateTime).SetDisplayLabel(QStringLiteral("Fecha Vto"));
    texto("Observaciones", 50);
    texto("CodigoCliente", 7);
    DeclararTercero(S, Tercero::Cliente);
    // Wide enough for the client prefix and a seven-character code, so that an account the line
    // column cannot hold is refused rather than cut.
    S.FieldByName(QStringLiteral("CuentaContableCliente")).SetSize(12);
    S.FieldByName(QStringLiteral("NombreCliente")).SetSize(128);
    S.FieldByName(QStringLiteral("NombreCliente")).SetDisplayLabel(QStringLiteral("Cliente"));
    for (const auto& [nombre, ancho] :
         {std::pair{"CodigoBanco", 4}, std::pair{"NombreBanco", 35}, std::pair{"NumeroCuentaBanco", 34},
          std::pair{"CuentaContableBanco", 12}, std::pair{"CuentaContadoVentas", 10}})
        texto(nombre, ancho)->SetVisible(false);
    S.AddField(QStringLiteral("FechaMovimiento"), T::DateTime).SetVisible(false);
    for (const auto& [nombre, ancho] : {std::pair{"CodigoCartera", 4}, std::pair{"NombreCartera", 35},
                                        std::pair{"CuentaContableCartera", 10}})
        texto(nombre, ancho)->SetVisible(false);
    S.AddField(QStringLiteral("AnticipoExceso"), T::Float).SetVisible(false);
    S.AddField(QStringLiteral("TotalImporte"), T::Float).SetVisible(false);
    S.AddField(QStringLiteral("Remesa"), T::Integer).SetVisible(false);
    S.AddField(QStringLiteral("Divisa"), T::Integer).SetVisible(false);
    texto("Contabilizado", 1);
    texto("Ampliacion", 20)->SetVisible(false);
    texto("Anticipo", 20);
    texto("Estado", 20)->SetVisible(false);
    texto("SeriePedido", 20)->SetVisible(false);
    S.AddField(QStringLiteral("NumeroPedido"), T::Integer).SetVisible(false);
    texto("SerieAlbaran", 20)->SetVisible(false);
    S.AddField(QStringLiteral("NumeroAlbaran"), T::Integer).SetVisible(false);
    S.AddField(QStringLiteral("RegimenCriterioCaja"), T::SmallInt).SetVisible(false);
    for (const char* oculto : {"CuentaContableCliente", "NifCliente", "DomicilioCliente",
                               "LocalidadCliente", "ProvinciaCliente", "CodigoPostalCliente"})
        S.FieldByName(QLatin1String(oculto)).SetVisible(false);
}

void PrepararCobros(db::IBQuery& Q, const CriteriosCobros& C)
{
    QStringList sql = {
        QStringLiteral("SELECT DISTINCT D.IDDOCUMENTOSCOBRO, D.NUMERODOCUMENTO, D.FACTURAVTO,"),
        QStringLiteral("  D.FECHAVTOREAL, D.IMPORTEDOCUMENTO, D.OBSERVACIONES, D.REMESA, D.DIVISA,"),
        QStringLiteral("  D.ANTICIPOEXCESO, D.CONTABILIZADO, S.CODIGO,"),
        QString::fromLatin1(ColumnasCliente),
        QStringLiteral("  B.CODIGO AS CODIGOBANCO, B.NOMBRE AS NOMBREBANCO, B.NUMEROCUENTA,"),
        QStringLiteral("  B.CUENTACONTABLE AS CUENTACONTABLEBANCO, BM.CODIGO AS CODIGOBANCOMOVIMIENTO,"),
        QStringLiteral("  BM.NOMBRE AS NOMBREBANCOMOVIMIENTO,"),
        QStringLiteral("  BM.CUENTACONTABLE AS CUENTACONTABLEBANCOMOVIMIENTO, E.CUENTACONTADOVENTAS,"),
        QStringLiteral("  E.TRATARANTICIPOFACTURADO, M.FECHAMOVIMIENTO, C.CODIGO AS CODIGOCARTERA,"),
        QStringLiteral("  C.NOMBRE AS NOMBRECARTERA, C.CUENTACONTABLE AS CUENTACONTABLECARTERA,"),
        QStringLiteral("  COALESCE((SELECT FIRST 1 FV.REGIMENCRITERIOCAJA_SN FROM LINEASGIROSFACTURAVENTA LG"),
        QStringLiteral("    JOIN FACTURASVENTA FV ON FV.IDFACTURASVENTA = LG.FACTURAVENTA"),
        QStringLiteral("    WHERE LG.DOCUMENTOCOBRO = D.IDDOCUMENTOSCOBRO ORDER BY FV.IDFACTURASVENTA),"),
        QStringLiteral("    CL.REGIMENCRITERIOCAJA_SN) AS REGIMENCAJA"),
        QStringLiteral("FROM DOCUMENTOSCOBRO D"),
        QStringLiteral("  LEFT JOIN CLIENTES CL ON D.CLIENTEORIGEN = CL.IDCLIENTES"),
        QStringLiteral("  INNER JOIN SERIESFACTURAS S ON D.SERIEFACTURA = S.IDSERIESFACTURAS"),
        QStringLiteral("  LEFT JOIN EMPRESAS E ON D.EMPRESA = E.IDEMPRESAS"),
        QStringLiteral("  INNER JOIN MOVIMIENTOSCOBRO M ON M.DOCUMENTOORIGENCOBRO = D.IDDOCUMENTOSCOBRO"),
        QStringLiteral("  LEFT JOIN BANCOS B ON D.BANCOREMESA = B.IDBANCOS"),
        QStringLiteral("  LEFT JOIN BANCOS BM ON M.ID_BANCO = BM.IDBANCOS"),
        QStringLiteral("  INNER JOIN CARTERAS C ON D.CARTERADOCUMENTO = C.IDCARTERAS"),
        QStringLiteral("WHERE D.ESTADO = 'X' AND D.REMESA IS NULL AND D.NUEVODOCPORDEVOLUCION IS NULL"),
        QStringLiteral("  AND D.EMPRESA = :Empresa AND D.CONTABILIZADO = :Contabilizado"),
        QStringLiteral("  AND COALESCE(M.ESTADO, '') NOT IN ('CAA', 'CAP', 'CAL')"),
        // A document collected in a collection part is posted by the part's window.
        QStringLiteral("  AND NOT EXISTS (SELECT 1 FROM MOVIMIENTOSCOBRO MP"),
        QStringLiteral("    WHERE MP.DOCUMENTOORIGENCOBRO = D.IDDOCUMENTOSCOBRO AND MP.IDPARTEDECOBRO IS NOT NULL)")};
    CondicionesSeleccion condiciones(sql);
    condiciones.Rango(C.Series, QStringLiteral("S.CODIGO"), QStringLiteral("Serie"));
    if (C.Numeros)
        condiciones.Agregar(QStringLiteral("  AND D.NUMERODOCUMENTO BETWEEN :NumeroDesde AND :NumeroHasta"),
                            [n = *C.Numeros](db::IBQuery& Q) {
                                Q.ParamByName(QStringLiteral("NumeroDesde")).SetAsLargeInt(n.first);
                                Q.ParamByName(QStringLiteral("NumeroHasta")).SetAsLargeInt(n.second);
                            });
    condiciones.Fechas(C.Fechas, QStringLiteral("M.FECHAMOVIMIENTO"));
    ParteCobro(condiciones, C.ParteCobro);
    condiciones.Rango(C.Clientes, QStringLiteral("CL.CODIGO"), QStringLiteral("Cliente"));
    condiciones.Rango(C.Carteras, QStringLiteral("C.CODIGO"), QStringLiteral("Cartera"));
    sql << QStringLiteral("ORDER BY S.CODIGO, D.NUMERODOCUMENTO, M.FECHAMOVIMIENTO");

    Q.Close();
    Q.SQL().SetText(sql.join(QLatin1Char('\n')));
    Q.ParamByName(QStringLiteral("Empresa")).SetAsInteger(C.IdEmpresa);
    Q.ParamByName(QStringLiteral("Contabilizado")).SetAsInteger(C.Contabilizados);
    condiciones.Aplicar(Q);
}

void PrepararAnticipos(db::IBQuery& Q, const CriteriosCobros& C)
{
    const QString estados = C.SoloLibres == 0   ? QStringLiteral("'AL', 'AA', 'AP'")
                            : C.SoloLibres == 1 ? QStringLiteral("'CAL', 'CAA', 'CAP'")
                                                : QStringLiteral("'AL', 'AA', 'AP', 'CAL', 'CAA', 'CAP'");
    QStringList sql = {
        QStringLiteral("SELECT M.IDMOVIMIENTOSCOBRO, M.NUMEROMOVIMIENTO, M.FECHAMOVIMIENTO,"),
        QStringLiteral("  M.IMPORTEMOVIMIENTO, M.OBSERVACIONESMOVIMIENTO, M.CONTABILIZADO, M.ESTADO,"),
        QStringLiteral("  M.DOCUMENTOORIGENCOBRO, SP.CODIGO AS CODIGOSERIEPEDIDO, PV.NUMERO AS NUMEROPEDIDO,"),
        QStringLiteral("  SA.CODIGO AS CODIGOSERIEALBARAN, AV.NUMERO AS NUMEROALBARAN,"),
        QStringLiteral("  FV.NUMERO AS NUMEROFACTURA, SF.CODIGO AS SERIEFACTURA,"),
        QString::fromLatin1(ColumnasCliente),
        QStringLiteral("  B.CODIGO AS CODIGOBANCO, B.NOMBRE AS NOMBREBANCO, B.NUMEROCUENTA,"),
        QStringLiteral("  B.CUENTACONTABLE AS CUENTACONTABLEBANCO, E.CUENTACONTADOVENTAS, E.PREFIJOANTICIPOS,"),
        QStringLiteral("  COALESCE(FV.REGIMENCRITERIOCAJA_SN, CL.REGIMENCRITERIOCAJA_SN) AS REGIMENCAJA"),
        QStringLiteral("FROM MOVIMIENTOSCOBRO M"),
        QStringLiteral("  LEFT JOIN CLIENTES CL ON M.CLIENTEORIGEN = CL.IDCLIENTES"),
        QStringLiteral("  LEFT JOIN BANCOS B ON M.ID_BANCO = B.IDBANCOS"),
        QStringLiteral("  LEFT JOIN EMPRESAS E ON M.EMPRESA = E.IDEMPRESAS"),
        QStringLiteral("  LEFT JOIN PEDIDOSVENTA PV ON M.PEDIDOORIGEN = PV.IDPEDIDOSVENTA"),
        QStringLiteral("  LEFT JOIN SERIESDOCUMENTOS SP ON PV.SERIE = SP.IDSERIESDOCUMENTOS"),
        QStringLiteral("  LEFT JOIN ALBARANESVENTA AV ON M.ALBARANORIGEN = AV.IDALBARANESVENTA"),
        QStringLiteral("  LEFT JOIN SERIESDOCUMENTOS SA ON AV.SERIE = SA.IDSERIESDOCUMENTOS"),
        QStringLiteral("  LEFT JOIN FACTURASVENTA FV ON M.FACTURALIQUIDACION = FV.IDFACTURASVENTA"),
        QStringLiteral("  LEFT JOIN SERIESFACTURAS SF ON FV.SERIEFACTURA = SF.IDSERIESFACTURAS"),
        QStringLiteral("WHERE M.EMPRESA = :Empresa AND M.ESTADO IN (%1)").arg(estados),
        C.AnticiposContabilizados == 0 ? QStringLiteral("  AND M.CONTABILIZADO IS NULL")
                                       : QStringLiteral("  AND M.CONTABILIZADO = 'C'")};
    CondicionesSeleccion condiciones(sql);
    condiciones.Fechas(C.FechasAnticipos, QStringLiteral("M.FECHAMOVIMIENTO"));
    ParteCobro(condiciones, C.ParteCobro);
    condiciones.Rango(C.ClientesAnticipos, QStringLiteral("CL.CODIGO"), QStringLiteral("Cliente"));
    condiciones.Rango(C.Bancos, QStringLiteral("B.CODIGO"), QStringLiteral("Banco"));
    sql << QStringLiteral("ORDER BY M.IDMOVIMIENTOSCOBRO");

    Q.Close();
    Q.SQL().SetText(sql.join(QLatin1Char('\n')));
    Q.ParamByName(QStringLiteral("Empresa")).SetAsInteger(C.IdEmpresa);
    condiciones.Aplicar(Q);
}

QString SqlLineasGiro()
{
    return QStringLiteral(
        "SELECT DISTINCT FV.IDFACTURASVENTA, S.CODIGO, FV.NUMERO, FV.NOTASFACTURA,\n"
        "  FV.REGIMENCRITERIOCAJA_SN, LG.FECHAVTO, LG.IMPORTEVTO, LG.NUMEROVTO,\n%1"
        "  C.CODIGO AS CODIGOCARTERA, C.NOMBRE AS NOMBRECARTERA,\n"
        "  C.CUENTACONTABLE AS CUENTACONTABLECARTERA\n"
        "FROM FACTURASVENTA FV\n"
        "  JOIN LINEASGIROSFACTURAVENTA LG ON LG.FACTURAVENTA = FV.IDFACTURASVENTA\n"
        "  JOIN SERIESFACTURAS S ON FV.SERIEFACTURA = S.IDSERIESFACTURAS\n"
        "  LEFT JOIN CLIENTES CL ON FV.CLIENTE = CL.IDCLIENTES\n"
        "  INNER JOIN CARTERAS C ON FV.CARTERA = C.IDCARTERAS\n"
        "WHERE LG.DOCUMENTOCOBRO = :ParDocumentoCobro\n"
        "ORDER BY S.CODIGO, FV.NUMERO, LG.NUMEROVTO")
        .arg(QString::fromLatin1(ColumnasCliente));
}

void Cargar(db::MemoryData& S, db::IBQuery* Cobros, db::IBQuery* Anticipos, db::IBQuery& Giro,
            const CriteriosCobros& C)
{
    S.Close();
    S.Open();
    if (Cobros && C.TipoTraspaso != QLatin1String("A")) {
        if (!Cobros->Active())
            Cobros->Open();
        Cobros->First();
        while (!Cobros->Eof() && !EsFila(*Cobros, C.SerieDesde, C.NumeroDesde))
            Cobros->Next();
        if (Cobros->Eof())
            Cobros->First();
        // A document collected by several movements comes once per movement: it is loaded once.
        QSet<int> cargados;
        for (; !Cobros->Eof(); Cobros->Next()) {
            const int id = Cobros->FieldByName(QStringLiteral("IDDOCUMENTOSCOBRO")).AsInteger();
            if (!cargados.contains(id)) {
                cargados.insert(id);
                if (!C.Desglose || !CargarLineasGiro(S, *Cobros, Giro, C))
                    CargarDocumento(S, *Cobros, C);
            }
            if (EsFila(*Cobros, C.SerieHasta, C.NumeroHasta))
                break;
        }
    }
    if (Anticipos && C.TipoTraspaso != QLatin1String("D")) {
        if (!Anticipos->Active())
            Anticipos->Open();
        for (Anticipos->First(); !Anticipos->Eof(); Anticipos->Next())
            CargarAnticipo(S, *Anticipos, C);
    }
    S.SortOnFields(QStringLiteral("IdDocumento;FechaVtoReal;CodigoSerieFactura;Numero"));
    S.First();
}

} // namespace SeleccionCobros
