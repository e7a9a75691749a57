#include "SeleccionCobros.h"

#include "CondicionesSeleccion.h"
#include "CopiaCampos.h"
#include "ReglasCaja.h"
#include "SeleccionTerceros.h"
#include "SinControles.h"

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

// The collection sheet's number of the movements, when one is chosen.
void ParteCobro(CondicionesSeleccion& Condiciones, std::optional<int> Parte)
{
    if (Parte)
        Condiciones.Agregar(QStringLiteral("  AND M.HOJA_CAJA_NUMERO = :ParteCobro"),
                            [p = *Parte](db::IBQuery& Q) {
                                Q.ParamByName(QStringLiteral("ParteCobro")).SetAsInteger(p);
                            });
}

const db::Field& Campo(const db::DataSet& D, const char* Nombre)
{
    return D.FieldByName(QLatin1String(Nombre));
}

// A bank's code, name and account columns in a query row.
struct ColumnasBanco {
    const db::Field& Codigo;
    const db::Field& Nombre;
    const db::Field& Cuenta;

    ColumnasBanco(const db::DataSet& Q, const char* Sufijo)
        : Codigo(Q.FieldByName(QStringLiteral("CODIGOBANCO") + QLatin1String(Sufijo))),
          Nombre(Q.FieldByName(QStringLiteral("NOMBREBANCO") + QLatin1String(Sufijo))),
          Cuenta(Q.FieldByName(QStringLiteral("CUENTACONTABLEBANCO") + QLatin1String(Sufijo)))
    {
    }
    ReglasCaja::LadoBanco Lado() const { return {Codigo.AsString(), Nombre.AsString(), Cuenta.AsString()}; }
};

// The selection's bank fields.
struct CamposBanco {
    db::Field& Codigo;
    db::Field& Nombre;
    db::Field& Cuenta;

    explicit CamposBanco(db::DataSet& S)
        : Codigo(S.FieldByName(QStringLiteral("CodigoBanco"))),
          Nombre(S.FieldByName(QStringLiteral("NombreBanco"))),
          Cuenta(S.FieldByName(QStringLiteral("CuentaContableBanco")))
    {
    }
    void Poner(const ReglasCaja::LadoBanco& b) const
    {
        Codigo.SetAsString(b.Codigo);
        Nombre.SetAsString(b.Nombre);
        Cuenta.SetAsString(b.Cuenta);
    }
};

const std::initializer_list<CopiaCampos::Par> CamposCliente = {
    {"CodigoCliente", "CODIGOCLIENTE"},         {"NombreCliente", "NOMBRECLIENTE"},
    {"CuentaContableCliente", "CUENTACONTABLECLIENTE"}, {"NifCliente", "NIFCLIENTE"},
    {"DomicilioCliente", "DOMICILIOCLIENTE"},   {"LocalidadCliente", "LOCALIDADCLIENTE"},
    {"ProvinciaCliente", "PROVINCIACLIENTE"},   {"CodigoPostalCliente", "CODIGOPOSTALCLIENTE"}};

// The rows of the open collection query (and of its maturities) in the selection table: the
// fields of both found once, so that a row costs no search by name.
class CargaCobros {
public:
    CargaCobros(db::MemoryData& S, const db::IBQuery& Q, const CriteriosCobros& C)
        : m_s(S), m_c(C),
          m_comunes(S, Q, {{"IdDocumento", "IDDOCUMENTOSCOBRO"}, {"Documento", "NUMERODOCUMENTO"},
                           {"FechaVtoReal", "FECHAVTOREAL"}, {"AnticipoExceso", "ANTICIPOEXCESO"},
                           {"TotalImporte", "IMPORTEDOCUMENTO"}, {"FechaMovimiento", "FECHAMOVIMIENTO"},
                           {"CuentaContadoVentas", "CUENTACONTADOVENTAS"}, {"Remesa", "REMESA"},
                           {"Contabilizado", "CONTABILIZADO"}, {"NumeroCuentaBanco", "NUMEROCUENTA"}}),
          m_documento(S, Q, {{"Importe", "IMPORTEDOCUMENTO"}, {"Observaciones", "OBSERVACIONES"},
                             {"CodigoSerieFactura", "CODIGO"}, {"CodigoCartera", "CODIGOCARTERA"},
                             {"NombreCartera", "NOMBRECARTERA"},
                             {"CuentaContableCartera", "CUENTACONTABLECARTERA"},
                             {"RegimenCriterioCaja", "REGIMENCAJA"}}),
          m_cliente(S, Q, CamposCliente), m_banco(S), m_bancoDocumento(Q, ""),
          m_bancoMovimiento(Q, "MOVIMIENTO"), m_id(Campo(Q, "IDDOCUMENTOSCOBRO")),
          m_serie(Campo(Q, "CODIGO")), m_numero(Campo(Q, "NUMERODOCUMENTO")),
          m_divisa(Campo(Q, "DIVISA")), m_facturaVto(Campo(Q, "FACTURAVTO")),
          m_cuentaCartera(Campo(Q, "CUENTACONTABLECARTERA")),
          m_contado(Campo(Q, "CUENTACONTADOVENTAS")), m_sDivisa(S.FieldByName(QStringLiteral("Divisa"))),
          m_sProcedencia(S.FieldByName(QStringLiteral("Procedencia"))),
          m_sNumero(S.FieldByName(QStringLiteral("Numero")))
    {
    }

    int Id() const { return m_id.AsInteger(); }
    bool EsFila(const QString& Serie, const QString& Numero) const
    {
        return m_serie.AsString() == Serie && m_numero.AsString() == Numero;
    }

    // The row of the whole document.
    void Documento()
    {
        m_s.Append();
        Comunes();
        m_documento();
        m_sNumero.SetAsString(ReglasCaja::NumeroFacturaVto(m_facturaVto.AsString()));
        m_cliente();
        m_s.Post();
    }

    // The maturity rows of a grouped document (query G); false when it pays none.
    bool LineasGiro(db::IBQuery& G)
    {
        G.Close();
        G.ParamByName(QStringLiteral("ParDocumentoCobro")).SetAsInteger(Id());
        G.Open();
        if (G.IsEmpty() || G.FieldByName(QStringLiteral("IDFACTURASVENTA")).IsNull())
            return false;
        const CopiaCampos vencimiento(
            m_s, G,
            {{"Numero", "NUMERO"}, {"Importe", "IMPORTEVTO"}, {"Observaciones", "NOTASFACTURA"},
             {"CodigoSerieFactura", "CODIGO"}, {"CodigoCartera", "CODIGOCARTERA"},
             {"NombreCartera", "NOMBRECARTERA"}, {"CuentaContableCartera", "CUENTACONTABLECARTERA"},
             {"RegimenCriterioCaja", "REGIMENCRITERIOCAJA_SN"}});
        const CopiaCampos cliente(m_s, G, CamposCliente);
        for (; !G.Eof(); G.Next()) {
            m_s.Append();
            Comunes();
            vencimiento();
            cliente();
            m_s.Post();
        }
        return true;
    }

private:
    // The columns shared by the whole-document and the maturity rows.
    void Comunes()
    {
        m_comunes();
        const int divisa = m_divisa.AsInteger();
        m_sDivisa.SetAsInteger(divisa != 0 ? divisa : m_c.MonedaEmpresa);
        m_sProcedencia.SetAsInteger(0);
        // The bank side of every row of a document follows the same rules, so no collection
        // debits a customer account.
        m_banco.Poner(ReglasCaja::LadoBancoCobro(m_bancoDocumento.Lado(), m_bancoMovimiento.Lado(),
                                                 m_cuentaCartera.AsString(), m_contado.AsString(),
                                                 m_c.DigitosCuentas));
    }

    db::MemoryData& m_s;
    const CriteriosCobros& m_c;
    CopiaCampos m_comunes;
    CopiaCampos m_documento;
    CopiaCampos m_cliente;
    CamposBanco m_banco;
    ColumnasBanco m_bancoDocumento;
    ColumnasBanco m_bancoMovimiento;
    const db::Field& m_id;
    const db::Field& m_serie;
    const db::Field& m_numero;
    const db::Field& m_divisa;
    const db::Field& m_facturaVto;
    const db::Field& m_cuentaCartera;
    const db::Field& m_contado;
    db::Field& m_sDivisa;
    db::Field& m_sProcedencia;
    db::Field& m_sNumero;
};

// The rows of the open advance query in the selection table, fields found once.
class CargaAnticipos {
public:
    CargaAnticipos(db::MemoryData& S, const db::IBQuery& Q, const CriteriosCobros& C)
        : m_s(S), m_c(C),
          m_copia(S, Q, {{"Documento", "NUMEROMOVIMIENTO"}, {"Numero", "NUMEROFACTURA"},
                         {"CodigoSerieFactura", "SERIEFACTURA"}, {"Importe", "IMPORTEMOVIMIENTO"},
                         {"TotalImporte", "IMPORTEMOVIMIENTO"}, {"Estado", "ESTADO"},
                         {"FechaVtoReal", "FECHAMOVIMIENTO"}, {"FechaMovimiento", "FECHAMOVIMIENTO"},
                         {"Observaciones", "OBSERVACIONESMOVIMIENTO"}, {"Contabilizado", "CONTABILIZADO"},
                         {"SeriePedido", "CODIGOSERIEPEDIDO"}, {"NumeroPedido", "NUMEROPEDIDO"},
                         {"SerieAlbaran", "CODIGOSERIEALBARAN"}, {"NumeroAlbaran", "NUMEROALBARAN"},
                         {"RegimenCriterioCaja", "REGIMENCAJA"}}),
          m_cliente(S, Q, CamposCliente), m_numeroCuenta(S, Q, {{"NumeroCuentaBanco", "NUMEROCUENTA"}}),
          m_banco(S), m_bancoMovimiento(Q, ""), m_origen(Campo(Q, "DOCUMENTOORIGENCOBRO")),
          m_idMovimiento(Campo(Q, "IDMOVIMIENTOSCOBRO")), m_codigoCliente(Campo(Q, "CODIGOCLIENTE")),
          m_cuentaCliente(Campo(Q, "CUENTACONTABLECLIENTE")), m_contado(Campo(Q, "CUENTACONTADOVENTAS")),
          m_sId(S.FieldByName(QStringLiteral("IdDocumento"))),
          m_sProcedencia(S.FieldByName(QStringLiteral("Procedencia"))),
          m_sAnticipo(S.FieldByName(QStringLiteral("Anticipo"))),
          m_sDivisa(S.FieldByName(QStringLiteral("Divisa"))),
          m_sCuentaCliente(S.FieldByName(QStringLiteral("CuentaContableCliente"))),
          m_sCuentaCartera(S.FieldByName(QStringLiteral("CuentaContableCartera"))),
          m_sContado(S.FieldByName(QStringLiteral("CuentaContadoVentas"))),
          m_sNombreCartera(S.FieldByName(QStringLiteral("NombreCartera")))
    {
    }

    void Anticipo()
    {
        m_s.Append();
        const int origen = m_origen.AsInteger();
        const bool libre = origen < 1;
        m_sId.SetAsInteger(libre ? m_idMovimiento.AsInteger() : origen);
        m_sProcedencia.SetAsInteger(libre ? 1 : 0);
        m_copia();
        m_sAnticipo.SetAsString(QStringLiteral("Anticipo"));
        m_sDivisa.SetAsInteger(m_c.MonedaEmpresa);
        m_cliente();
        if (m_cuentaCliente.AsString().isEmpty())
            m_sCuentaCliente.SetAsString(m_c.PrefijoAnticipos + m_codigoCliente.AsString());
        const QString contado = m_contado.AsString();
        ReglasCaja::LadoBanco banco = ReglasCaja::LadoBancoAnticipo(m_bancoMovimiento.Lado(),
                                                                     m_c.PrefijoBancos, m_c.DigitosCuentas);
        if (banco.Codigo.isEmpty())
            banco.Cuenta = ReglasCaja::RellenarCuenta(contado, false, m_c.DigitosCuentas);
        m_banco.Poner(banco);
        m_numeroCuenta();
        m_sCuentaCartera.SetAsString(contado);
        m_sContado.SetAsString(contado);
        m_sNombreCartera.SetAsString(QStringLiteral("Caja Contado"));
        m_s.Post();
    }

private:
    db::MemoryData& m_s;
    const CriteriosCobros& m_c;
    CopiaCampos m_copia;
    CopiaCampos m_cliente;
    CopiaCampos m_numeroCuenta;
    CamposBanco m_banco;
    ColumnasBanco m_bancoMovimiento;
    const db::Field& m_origen;
    const db::Field& m_idMovimiento;
    const db::Field& m_codigoCliente;
    const db::Field& m_cuentaCliente;
    const db::Field& m_contado;
    db::Field& m_sId;
    db::Field& m_sProcedencia;
    db::Field& m_sAnticipo;
    db::Field& m_sDivisa;
    db::Field& m_sCuentaCliente;
    db::Field& m_sCuentaCartera;
    db::Field& m_sContado;
    db::Field& m_sNombreCartera;
};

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
        // No DISTINCT: the loading takes each document once, from its first row, and sorting
        // the wide rows once more to merge the identical ones cost as much as the rest of the
        // select.
        QStringLiteral("SELECT D.IDDOCUMENTOSCOBRO, D.NUMERODOCUMENTO, D.FACTURAVTO,"),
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
    // The first row of a document is its earliest movement, the first recorded among those of
    // one date.
    sql << QStringLiteral("ORDER BY S.CODIGO, D.NUMERODOCUMENTO, M.FECHAMOVIMIENTO, M.IDMOVIMIENTOSCOBRO");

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
    const SinControles sinControles(S);
    S.Close();
    S.Open();
    if (Cobros && C.TipoTraspaso != QLatin1String("A")) {
        if (!Cobros->Active())
            Cobros->Open();
        CargaCobros carga(S, *Cobros, C);
        Cobros->First();
        while (!Cobros->Eof() && !carga.EsFila(C.SerieDesde, C.NumeroDesde))
            Cobros->Next();
        if (Cobros->Eof())
            Cobros->First();
        // A document collected by several movements comes once per movement: it is loaded once.
        QSet<int> cargados;
        for (; !Cobros->Eof(); Cobros->Next()) {
            const int id = carga.Id();
            if (!cargados.contains(id)) {
                cargados.insert(id);
                if (!C.Desglose || !carga.LineasGiro(Giro))
                    carga.Documento();
            }
            if (carga.EsFila(C.SerieHasta, C.NumeroHasta))
                break;
        }
    }
    if (Anticipos && C.TipoTraspaso != QLatin1String("D")) {
        if (!Anticipos->Active())
            Anticipos->Open();
        CargaAnticipos carga(S, *Anticipos, C);
        for (Anticipos->First(); !Anticipos->Eof(); Anticipos->Next())
            carga.Anticipo();
    }
    S.SortOnFields(QStringLiteral("IdDocumento;FechaVtoReal;CodigoSerieFactura;Numero"));
    S.First();
}

} // namespace SeleccionCobros
