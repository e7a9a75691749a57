#include "SeleccionPagos.h"

#include "CondicionesSeleccion.h"
#include "ConsultaTraspaso.h"
#include "run/ConsultaAdelante.h"
#include "run/LecturaInstantanea.h"
#include "run/CopiaCampos.h"
#include "run/SeleccionDiferida.h"
#include "SeleccionTerceros.h"

#include "db/IBQuery.h"
#include "db/MemoryData.h"

#include <QDateTime>
#include <QStringList>

#include <memory>
#include <optional>
#include <tuple>

namespace SeleccionPagos {

namespace {

QString CuentaOPrefijo(const QString& Cuenta, const QString& Prefijo, const QString& Codigo)
{
    return Cuenta.isEmpty() ? Prefijo + Codigo : Cuenta;
}

const db::Field& Campo(const db::DataSet& D, const char* Nombre)
{
    return D.FieldByName(QLatin1String(Nombre));
}

// Where a row of the selection query stands among the rows of its document: the document is
// posted from its first invoice by series and number, the forecast settling a tie, so that
// supplier, currency and invoice come from one row whatever order the engine reads them in.
// A null sorts first, as the engine sorts it.
class ClaveFactura {
public:
    explicit ClaveFactura(const db::DataSet& Q)
        : m_serie(Campo(Q, "SERIEFACTURA")), m_numero(Campo(Q, "NUMEROFACTURA")),
          m_prevision(Campo(Q, "IDPREVISIONESPAGO"))
    {
    }

    using Valor = std::tuple<std::optional<int>, std::optional<int>, std::optional<int>>;

    Valor operator()() const { return {Entero(m_serie), Entero(m_numero), Entero(m_prevision)}; }

private:
    static std::optional<int> Entero(const db::Field& F)
    {
        return F.IsNull() ? std::nullopt : std::optional<int>(F.AsInteger());
    }

    const db::Field& m_serie;
    const db::Field& m_numero;
    const db::Field& m_prevision;
};

// The rows of the open selection query (and of a document's maturities) in the selection
// table: the fields of both found once, so that a row costs no search by name.
class CargaPagos {
public:
    CargaPagos(db::MemoryData& S, ConsultaAdelante& Q, const CriteriosPagos& C)
        : m_s(S), m_q(Q), m_c(C),
          m_documento(S, Q, {{"Codigo", "CODIGO"}, {"Numero", "NUMERODOCUMENTO"},
                             {"NumeroFactura", "NUMEROFACTURA"},
                             {"NumeroFacturaProveedor", "NUMEROFACTURAPROVEEDOR"},
                             {"RegimenCriterioCaja", "REGIMENCRITERIOCAJA_SN"},
                             {"IdDocumentosPago", "IDDOCUMENTOSPAGO"}, {"Fecha", "FECHA"},
                             {"ImporteDocumento", "IMPORTEDOCUMENTO"}, {"TotalImporte", "IMPORTEDOCUMENTO"},
                             {"NombreProveedor", "NOMBREPROVEEDOR"}, {"CodigoBanco", "CODIGOBANCO"},
                             {"NombreBanco", "NOMBREBANCO"}, {"Contabilizado", "CONTABILIZADO"},
                             {"Divisa", "DIVISA"}, {"Observaciones", "OBSERVACIONES"}}),
          m_clave(Q), m_id(Campo(Q, "IDDOCUMENTOSPAGO")),
          m_cuentaBanco(Campo(Q, "CUENTACONTABLE")), m_codigoBanco(Campo(Q, "CODIGOBANCO")),
          m_cuentaProveedor(Campo(Q, "CUENTACONTABLEPROVEEDOR")),
          m_codigoProveedor(Campo(Q, "CODIGOPROVEEDOR")),
          m_sCuentaBanco(S.FieldByName(QStringLiteral("CuentaContableBanco"))),
          m_sCuentaProveedor(S.FieldByName(QStringLiteral("CuentaContableProveedor"))),
          m_sAmpliacion(S.FieldByName(QStringLiteral("Ampliacion")))
    {
    }

    int Id() const { return m_id.AsInteger(); }

    // The row of the whole document, from the query's row of its first invoice; the query is
    // left past the document's rows.
    void Documento()
    {
        const int id = Id();
        std::optional<ClaveFactura::Valor> primera;
        m_s.Append();
        for (; !m_q.Fin() && Id() == id; m_q.Avanzar()) {
            ClaveFactura::Valor clave = m_clave();
            if (primera && !(clave < *primera))
                continue;
            primera = std::move(clave);
            m_documento();
            m_sCuentaBanco.SetAsString(
                CuentaOPrefijo(m_cuentaBanco.AsString(), m_c.PrefijoBancos, m_codigoBanco.AsString()));
            m_sCuentaProveedor.SetAsString(CuentaOPrefijo(
                m_cuentaProveedor.AsString(), m_c.PrefijoProveedores, m_codigoProveedor.AsString()));
        }
        m_s.Post();
    }

    // The maturity rows of the current document (query Vtos), each with its own invoice's
    // supplier; false when it has none. The selection query stays on the document's rows.
    bool Vencimientos(db::IBQuery& Vtos)
    {
        Vtos.Close();
        Vtos.ParamByName(QStringLiteral("IdDocumento")).SetAsInteger(Id());
        Vtos.Open();
        if (Vtos.IsEmpty() || Vtos.FieldByName(QStringLiteral("IDFACTURASCOMPRA")).IsNull())
            return false;
        const CopiaCampos vencimiento(
            m_s, Vtos,
            {{"Codigo", "SERIE"}, {"Numero", "NUMERODOCUMENTO"}, {"NumeroFactura", "NUMEROFACTURA"},
             {"NumeroFacturaProveedor", "NUMEROFACTURAPROVEEDOR"}, {"IdDocumentosPago", "IDDOCUMENTOSPAGO"},
             {"Fecha", "FECHAPAGO"}, {"ImporteDocumento", "IMPORTEVENCIMIENTO"},
             {"TotalImporte", "IMPORTEDOCUMENTO"}, {"NombreProveedor", "NOMBREPROVEEDOR"},
             {"CodigoBanco", "CODIGOBANCO"}, {"NombreBanco", "NOMBREBANCO"},
             {"CuentaContableBanco", "CUENTACONTABLE"}, {"Contabilizado", "CONTABILIZADO"},
             {"Divisa", "DIVISA"},
             {"Observaciones", "OBSERVACIONES"}, {"RegimenCriterioCaja", "REGIMENCRITERIOCAJA_SN"}});
        const db::Field& facturaProveedor = Campo(Vtos, "NUMEROFACTURAPROVEEDOR");
        const db::Field& cuentaProveedor = Campo(Vtos, "CUENTACONTABLEPROVEEDOR");
        const db::Field& codigoProveedor = Campo(Vtos, "CODIGOPROVEEDOR");
        for (; !Vtos.Eof(); Vtos.Next()) {
            m_s.Append();
            vencimiento();
            m_sAmpliacion.SetAsString(facturaProveedor.AsString().left(20));
            m_sCuentaProveedor.SetAsString(CuentaOPrefijo(cuentaProveedor.AsString(),
                                                          m_c.PrefijoProveedores,
                                                          codigoProveedor.AsString()));
            m_s.Post();
        }
        return true;
    }

    // Moves the query past the current document's rows.
    void Saltar()
    {
        const int id = Id();
        while (!m_q.Fin() && Id() == id)
            m_q.Avanzar();
    }

private:
    db::MemoryData& m_s;
    ConsultaAdelante& m_q;
    const CriteriosPagos& m_c;
    CopiaCampos m_documento;
    ClaveFactura m_clave;
    const db::Field& m_id;
    const db::Field& m_cuentaBanco;
    const db::Field& m_codigoBanco;
    const db::Field& m_cuentaProveedor;
    const db::Field& m_codigoProveedor;
    db::Field& m_sCuentaBanco;
    db::Field& m_sCuentaProveedor;
    db::Field& m_sAmpliacion;
};

} // namespace

void DeclararSeleccion(db::DataSet& S)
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
                                       std::pair{"CuentaContableBanco", 12}})
        S.AddField(QLatin1String(campo), T::String, ancho).SetVisible(false);
    S.AddField(QStringLiteral("RegimenCriterioCaja"), T::SmallInt).SetVisible(false);
    DeclararTercero(S, Tercero::Proveedor);
    // Wide enough for the supplier prefix and a seven-character code, so that an account the
    // line column cannot hold is refused rather than cut.
    S.FieldByName(QStringLiteral("CuentaContableProveedor")).SetSize(12);
    S.FieldByName(QStringLiteral("NombreProveedor")).SetDisplayLabel(QStringLiteral("Proveedor"));
    S.FieldByName(QStringLiteral("CuentaContableProveedor")).SetVisible(false);
}

void PrepararConsulta(db::IBQuery& Q, const CriteriosPagos& C, OrdenDocumentos Orden)
{
    const bool porDocumento = Orden == OrdenDocumentos::Documento;
    // The engine sorts whole rows at the declared width of their columns, twice (DISTINCT
    // merges the rows of a document's due dates, then the order): the long text the lookup of
    // documents does not show is read only as far as the selection keeps it, so that a year of
    // documents is sorted in memory rather than on disk.
    const auto recortada = [](const char* columna, int ancho, const char* alias) {
        return QStringLiteral("CAST(LEFT(%1, %2) AS VARCHAR(%2)) AS %3")
            .arg(QLatin1String(columna))
            .arg(ancho)
            .arg(QLatin1String(alias));
    };
    QStringList sql = {
        // By document, the rows of a document's maturities follow each other and the selection
        // takes the one of its first invoice: no DISTINCT, whose sort would read the whole year
        // before the first row, and no ordering within a document for the same reason.
        QStringLiteral("SELECT %1 D.IDDOCUMENTOSPAGO, S.CODIGO, D.NUMERODOCUMENTO, D.FECHA,")
            .arg(porDocumento ? QString() : QStringLiteral("DISTINCT")),
        QStringLiteral("  D.CONTABILIZADO, D.IMPORTEDOCUMENTO, %1, D.FACTURAVTO,")
            .arg(recortada("D.OBSERVACIONES", 20, "OBSERVACIONES")),
        QStringLiteral("  F.PROVEEDOR AS IDPROVEEDOR, F.DIVISA, P.CODIGO AS CODIGOPROVEEDOR,"),
        QStringLiteral("  P.NOMBRE AS NOMBREPROVEEDOR, P.CUENTACONTABLE AS CUENTACONTABLEPROVEEDOR,"),
        QStringLiteral("  B.NOMBRE AS NOMBREBANCO, B.CODIGO AS CODIGOBANCO, B.CUENTACONTABLE"),
        // By document, the invoice of each row, for the selection to take the document's first.
        porDocumento ? QStringLiteral("  , F.SERIEFACTURA, F.NUMERO AS NUMEROFACTURA, F.NUMEROFACTURAPROVEEDOR,\n"
                                      "  F.REGIMENCRITERIOCAJA_SN, PP.IDPREVISIONESPAGO")
                     : QString(),
        QStringLiteral("FROM DOCUMENTOSPAGO D"),
        QStringLiteral("  LEFT JOIN BANCOS B ON D.BANCO = B.IDBANCOS"),
        QStringLiteral("  LEFT JOIN CARTERAS C ON D.CARTERA = C.IDCARTERAS"),
        QStringLiteral("  LEFT JOIN SERIESFACTURAS S ON D.SERIE = S.IDSERIESFACTURAS"),
        QStringLiteral("  LEFT JOIN PREVISIONESPAGO PP ON D.IDDOCUMENTOSPAGO = PP.DOCUMENTOPAGO"),
        QStringLiteral("  LEFT JOIN FACTURASCOMPRA F ON PP.FACTURA = F.IDFACTURASCOMPRA"),
        // By document every join is an outer one, so that the documents lead and the engine
        // walks their key in order; the supplier is required in the conditions instead.
        porDocumento ? QStringLiteral("  LEFT JOIN PROVEEDORES P ON F.PROVEEDOR = P.IDPROVEEDORES")
                     : QStringLiteral("  INNER JOIN PROVEEDORES P ON F.PROVEEDOR = P.IDPROVEEDORES"),
        QStringLiteral("WHERE D.ESTADO = :Estado AND F.EMPRESA = :Empresa"),
        porDocumento ? QStringLiteral("  AND P.IDPROVEEDORES IS NOT NULL") : QString(),
        // A document paid through a payment remittance is posted by the remittance's window:
        // taken here too, its payment would reach the accounting twice.
        QStringLiteral("  AND D.REMESA IS NULL")};
    CondicionesSeleccion condiciones(sql);
    condiciones.Intervalo(C.Documentos, QStringLiteral("S.CODIGO"), QStringLiteral("D.NUMERODOCUMENTO"));
    condiciones.Rango(C.Carteras, QStringLiteral("C.CODIGO"), QStringLiteral("Cartera"));
    condiciones.Rango(C.Proveedores, QStringLiteral("P.CODIGO"), QStringLiteral("Proveedor"));
    if (C.Contabilizados != 2)
        condiciones.Agregar(QStringLiteral("  AND D.CONTABILIZADO = :Contabilizado"),
                            [c = C.Contabilizados](db::IBQuery& Q) {
                                Q.ParamByName(QStringLiteral("Contabilizado")).SetAsInteger(c);
                            });
    condiciones.Fechas(C.Fechas, QStringLiteral("D.FECHA"));
    sql << (porDocumento ? QStringLiteral("ORDER BY D.IDDOCUMENTOSPAGO")
                         : QStringLiteral("ORDER BY S.CODIGO, D.NUMERODOCUMENTO"));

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
        "  P.CODIGO AS CODIGOPROVEEDOR, P.NOMBRE AS NOMBREPROVEEDOR,\n"
        "  P.CUENTACONTABLE AS CUENTACONTABLEPROVEEDOR, D.IDDOCUMENTOSPAGO,\n"
        "  D.NUMERODOCUMENTO, D.CONTABILIZADO, D.IMPORTEDOCUMENTO, D.OBSERVACIONES,\n"
        "  D.FECHA AS FECHAPAGO, F.PROVEEDOR AS IDPROVEEDOR, F.DIVISA, F.REGIMENCRITERIOCAJA_SN,\n"
        "  B.NOMBRE AS NOMBREBANCO, B.CODIGO AS CODIGOBANCO, B.CUENTACONTABLE\n"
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

namespace {

// The documents of the selection one at a time, by id: the first row of each (the others are
// its further maturities) as the whole document, or its maturities with the breakdown, which
// come by invoice number, the order the selection keeps within a document.
class DocumentosPagos {
public:
    DocumentosPagos(db::MemoryData& Lote, const CriteriosPagos& C)
        : m_criterios(C), m_consulta(QStringLiteral("qSeleccionPagos")),
          m_vencimientos(ConsultaGestion(QStringLiteral("qVtosPagos"), SqlVencimientos()))
    {
        m_lectura.Poner(m_consulta);
        m_lectura.Poner(*m_vencimientos);
        PrepararConsulta(m_consulta, m_criterios, OrdenDocumentos::Documento);
        m_consulta.Open();
        m_carga = std::make_unique<CargaPagos>(Lote, m_consulta, m_criterios);
    }

    bool Siguiente()
    {
        if (m_consulta.Fin())
            return false;
        if (m_criterios.Desglose && m_carga->Vencimientos(*m_vencimientos))
            m_carga->Saltar();
        else
            m_carga->Documento();
        return true;
    }

private:
    const CriteriosPagos m_criterios;
    // Every row as the database was when the selection was opened; it outlives the selects.
    LecturaInstantanea m_lectura;
    ConsultaAdelante m_consulta;
    std::unique_ptr<db::IBQuery> m_vencimientos;
    std::unique_ptr<CargaPagos> m_carga;
};

} // namespace

void Abrir(SeleccionDiferida& S, const CriteriosPagos& C)
{
    S.Abrir([C](db::MemoryData& Lote) {
        auto documentos = std::make_shared<DocumentosPagos>(Lote, C);
        return [documentos] { return documentos->Siguiente(); };
    });
}

} // namespace SeleccionPagos
