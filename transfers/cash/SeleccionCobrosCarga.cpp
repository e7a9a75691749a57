// The loading of the collections window's selection table from its two selects.

#include "SeleccionCobros.h"

#include "ConsultaTraspaso.h"
#include "run/ConsultaAdelante.h"
#include "run/LecturaInstantanea.h"
#include "run/CopiaCampos.h"
#include "run/SeleccionDiferida.h"
#include "ReglasCaja.h"

#include "db/IBQuery.h"
#include "db/MemoryData.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace SeleccionCobros {

namespace {

// Returns the field by reference, so the loaders can keep it and read whichever row the dataset is
// on after each move.
const db::Field& Campo(const db::DataSet& D, const char* Nombre)
{
    return D.FieldByName(QLatin1String(Nombre));
}

// A bank's code, name and account columns in a query row.
struct ColumnasBanco {
    const db::Field& Codigo;
    const db::Field& Nombre;
    const db::Field& Cuenta;

    // Sufijo chooses which bank the three columns describe: an empty one gives CODIGOBANCO,
    // NOMBREBANCO and CUENTACONTABLEBANCO, while "MOVIMIENTO" gives CODIGOBANCOMOVIMIENTO and the
    // other two with the same ending.
    ColumnasBanco(const db::DataSet& Q, const char* Sufijo)
        : Codigo(Q.FieldByName(QStringLiteral("CODIGOBANCO") + QLatin1String(Sufijo))),
          Nombre(Q.FieldByName(QStringLiteral("NOMBREBANCO") + QLatin1String(Sufijo))),
          Cuenta(Q.FieldByName(QStringLiteral("CUENTACONTABLEBANCO") + QLatin1String(Sufijo)))
    {
    }
    // Reads the query's current row, so it is only meaningful once the query stands on the row
    // being loaded.
    ReglasCaja::LadoBanco Lado() const { return {Codigo.AsString(), Nombre.AsString(), Cuenta.AsString()}; }
};

// The selection's bank fields.
struct CamposBanco {
    db::Field& Codigo;
    db::Field& Nombre;
    db::Field& Cuenta;

    // The selection must already be declared with these three columns when a loader is built.
    explicit CamposBanco(db::DataSet& S)
        : Codigo(S.FieldByName(QStringLiteral("CodigoBanco"))),
          Nombre(S.FieldByName(QStringLiteral("NombreBanco"))),
          Cuenta(S.FieldByName(QStringLiteral("CuentaContableBanco")))
    {
    }
    // Writes into the record being appended, so callers call it between Append and Post.
    void Poner(const ReglasCaja::LadoBanco& b) const
    {
        Codigo.SetAsString(b.Codigo);
        Nombre.SetAsString(b.Nombre);
        Cuenta.SetAsString(b.Cuenta);
    }
};

// Selection column first, query column second: the document, maturity and advance rows all copy
// the client this way, so each of their selects must name these three columns alike.
const std::initializer_list<CopiaCampos::Par> CamposCliente = {
    {"CodigoCliente", "CODIGOCLIENTE"},
    {"NombreCliente", "NOMBRECLIENTE"},
    {"CuentaContableCliente", "CUENTACONTABLECLIENTE"}};

// The rows of the open collection query (and of its maturities) in the selection table: the
// fields of both found once, so that a row costs no search by name.
class CargaCobros {
public:
    // Every field is resolved once here against the open query and the selection, and each load
    // then reads the current row through these references. IMPORTEDOCUMENTO fills both
    // TotalImporte, shared with maturity rows, and Importe, which a maturity row takes from its
    // own amount instead.
    CargaCobros(db::MemoryData& S, const db::IBQuery& Q, const CriteriosCobros& C)
        : m_s(S), m_c(C),
          m_comunes(S, Q, {{"IdDocumento", "IDDOCUMENTOSCOBRO"}, {"Documento", "NUMERODOCUMENTO"},
                           {"FechaVtoReal", "FECHAVTOREAL"}, {"AnticipoExceso", "ANTICIPOEXCESO"},
                           {"TotalImporte", "IMPORTEDOCUMENTO"},
                           {"CuentaContadoVentas", "CUENTACONTADOVENTAS"}}),
          m_documento(S, Q, {{"Importe", "IMPORTEDOCUMENTO"}, {"CodigoSerieFactura", "CODIGO"},
                             {"NombreCartera", "NOMBRECARTERA"},
                             {"CuentaContableCartera", "CUENTACONTABLECARTERA"},
                             {"RegimenCriterioCaja", "REGIMENCAJA"}}),
          m_cliente(S, Q, CamposCliente), m_banco(S), m_bancoDocumento(Q, ""),
          m_bancoMovimiento(Q, "MOVIMIENTO"), m_id(Campo(Q, "IDDOCUMENTOSCOBRO")),
          m_divisa(Campo(Q, "DIVISA")), m_facturaVto(Campo(Q, "FACTURAVTO")),
          m_cuentaCartera(Campo(Q, "CUENTACONTABLECARTERA")),
          m_contado(Campo(Q, "CUENTACONTADOVENTAS")), m_sDivisa(S.FieldByName(QStringLiteral("Divisa"))),
          m_sProcedencia(S.FieldByName(QStringLiteral("Procedencia"))),
          m_sNumero(S.FieldByName(QStringLiteral("Numero")))
    {
    }

    // Reads the current query row, so it changes as the caller advances the query.
    int Id() const { return m_id.AsInteger(); }

    // The row of the whole document.
    void Documento()
    {
        m_s.Append();
        Comunes();
        m_documento();
        // Numero is worked out from the FACTURAVTO text by the ReglasCaja rule rather than copied.
        m_sNumero.SetAsString(ReglasCaja::NumeroFacturaVto(m_facturaVto.AsString()));
        m_cliente();
        m_s.Post();
    }

    // The maturity rows of a grouped document (query G); false when it pays none.
    bool LineasGiro(db::IBQuery& G)
    {
        // G is reopened for each document with the id of the collection query's current row, so
        // the caller must not have advanced that query yet.
        G.Close();
        G.ParamByName(QStringLiteral("ParDocumentoCobro")).SetAsInteger(Id());
        G.Open();
        // An empty result, or a first row with no invoice id, counts as no maturities, and the
        // caller then loads the whole document row instead.
        if (G.IsEmpty() || G.FieldByName(QStringLiteral("IDFACTURASVENTA")).IsNull())
            return false;
        // Built after G is opened for this document. For example, a document of 300 paying
        // maturities of 100 and 200 gives two rows, with Importe 100 and 200, both with
        // TotalImporte 300 from the collection query.
        const CopiaCampos vencimiento(
            m_s, G,
            {{"Numero", "NUMERO"}, {"Importe", "IMPORTEVTO"}, {"CodigoSerieFactura", "CODIGO"},
             {"NombreCartera", "NOMBRECARTERA"}, {"CuentaContableCartera", "CUENTACONTABLECARTERA"},
             {"RegimenCriterioCaja", "REGIMENCRITERIOCAJA_SN"}});
        const CopiaCampos cliente(m_s, G, CamposCliente);
        // The collection query stays on its row while G is walked, so every maturity row gets the
        // same common columns and bank side.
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
        // A zero currency takes the company's: DIVISA 0 with MonedaEmpresa 1 stores 1.
        m_sDivisa.SetAsInteger(divisa != 0 ? divisa : m_c.MonedaEmpresa);
        // Procedencia 0 marks a row from a collection document; an advance sets 1 only when it is
        // free.
        m_sProcedencia.SetAsInteger(0);
        // The bank side of every row of a document follows the same rules, so no collection
        // debits a customer account.
        m_banco.Poner(ReglasCaja::LadoBancoCobro(m_bancoDocumento.Lado(), m_bancoMovimiento.Lado(),
                                                 m_cuentaCartera.AsString(), m_contado.AsString(),
                                                 m_c.DigitosCuentas));
    }

    db::MemoryData& m_s;
    // The loader keeps only a reference to the criteria: in DocumentosCobros it points at that
    // object's own copy, which lives as long as the loader.
    const CriteriosCobros& m_c;
    CopiaCampos m_comunes;
    CopiaCampos m_documento;
    CopiaCampos m_cliente;
    CamposBanco m_banco;
    ColumnasBanco m_bancoDocumento;
    ColumnasBanco m_bancoMovimiento;
    const db::Field& m_id;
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
    // IMPORTEMOVIMIENTO fills both Importe and TotalImporte. FECHAMOVIMIENTO fills FechaVtoReal,
    // so the sort places the advances by date after the rows of the same IdDocumento.
    CargaAnticipos(db::MemoryData& S, const db::IBQuery& Q, const CriteriosCobros& C)
        : m_s(S), m_c(C),
          m_copia(S, Q, {{"Documento", "NUMEROMOVIMIENTO"}, {"Numero", "NUMEROFACTURA"},
                         {"CodigoSerieFactura", "SERIEFACTURA"}, {"Importe", "IMPORTEMOVIMIENTO"},
                         {"TotalImporte", "IMPORTEMOVIMIENTO"}, {"Estado", "ESTADO"},
                         {"FechaVtoReal", "FECHAMOVIMIENTO"}, {"SeriePedido", "CODIGOSERIEPEDIDO"}, {"NumeroPedido", "NUMEROPEDIDO"},
                         {"SerieAlbaran", "CODIGOSERIEALBARAN"}, {"NumeroAlbaran", "NUMEROALBARAN"},
                         {"RegimenCriterioCaja", "REGIMENCAJA"}}),
          m_cliente(S, Q, CamposCliente), m_banco(S), m_bancoMovimiento(Q, ""), m_origen(Campo(Q, "DOCUMENTOORIGENCOBRO")),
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

    // The document the advance is filed under: its collection document, or the movement itself
    // when it is free.
    int IdDocumento() const { return Libre() ? m_idMovimiento.AsInteger() : m_origen.AsInteger(); }

    void Anticipo()
    {
        m_s.Append();
        // m_copia does not set IdDocumento; this value groups the advance with its collection
        // document, or alone under its own movement id.
        m_sId.SetAsInteger(IdDocumento());
        m_sProcedencia.SetAsInteger(Libre() ? 1 : 0);
        m_copia();
        m_sAnticipo.SetAsString(QStringLiteral("Anticipo"));
        // Advances always take the company currency, unlike collection rows.
        m_sDivisa.SetAsInteger(m_c.MonedaEmpresa);
        m_cliente();
        // With no client account, the prefix is joined to the code: PrefijoAnticipos "AB" and
        // client "12" give "AB12".
        if (m_cuentaCliente.AsString().isEmpty())
            m_sCuentaCliente.SetAsString(m_c.PrefijoAnticipos + m_codigoCliente.AsString());
        const QString contado = m_contado.AsString();
        ReglasCaja::LadoBanco banco = ReglasCaja::LadoBancoAnticipo(m_bancoMovimiento.Lado(),
                                                                     m_c.PrefijoBancos, m_c.DigitosCuentas);
        // When LadoBancoAnticipo leaves no bank code, the account comes from the cash-sale
        // account, padded by RellenarCuenta to DigitosCuentas.
        if (banco.Codigo.isEmpty())
            banco.Cuenta = ReglasCaja::RellenarCuenta(contado, false, m_c.DigitosCuentas);
        m_banco.Poner(banco);
        // The cash-sale account stands in for the portfolio account, and the portfolio name is
        // fixed text.
        m_sCuentaCartera.SetAsString(contado);
        m_sContado.SetAsString(contado);
        m_sNombreCartera.SetAsString(QStringLiteral("Caja Contado"));
        m_s.Post();
    }

private:
    // An origin of zero or below counts as no collection document.
    bool Libre() const { return m_origen.AsInteger() < 1; }

    db::MemoryData& m_s;
    const CriteriosCobros& m_c;
    CopiaCampos m_copia;
    CopiaCampos m_cliente;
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

namespace {

// What the selection reads, a document at a time in the order of its ids: the collection
// document of that id (its first row; with the breakdown, its maturities) and then the advances
// filed under it, sorted among themselves as the selection keeps them.
class DocumentosCobros {
public:
    DocumentosCobros(db::MemoryData& Lote, const CriteriosCobros& C) : m_criterios(C), m_lote(Lote)
    {
        // Mode "A" opens no collection query and "D" no advance query; any other value, such as
        // "T", opens both.
        if (C.TipoTraspaso != QLatin1String("A")) {
            // The maturity query reads under the same snapshot as the two selects.
            m_giro = ConsultaGestion(QStringLiteral("qCargarlineasGiro"), SqlLineasGiro());
            m_lectura.Poner(*m_giro);
            // Read by document id, so that ids come in ascending order, which the merge in
            // Siguiente relies on. The lambdas read m_criterios, the member copy, not the caller's
            // object.
            m_cobros = abrir(QStringLiteral("qSeleccionDocumentos"), [this](db::IBQuery& Q) {
                PrepararCobros(Q, m_criterios, OrdenDocumentos::Documento);
            });
            // Built once the query is open, against its columns.
            m_cargaCobros = std::make_unique<CargaCobros>(Lote, *m_cobros, m_criterios);
        }
        if (C.TipoTraspaso != QLatin1String("D")) {
            m_anticipos = abrir(QStringLiteral("qSeleccionAntipos"),
                                [this](db::IBQuery& Q) { PrepararAnticipos(Q, m_criterios); });
            m_cargaAnticipos = std::make_unique<CargaAnticipos>(Lote, *m_anticipos, m_criterios);
        }
    }

    // Merges the two id-ordered streams one id at a time. Collections 5 and 9 with advances under
    // 5 and 7: the first call loads 5 and its advances, then 7 alone, then 9, and the fourth call
    // returns false.
    bool Siguiente()
    {
        // Empty when the stream was never opened or is exhausted.
        const std::optional<int> cobro =
            m_cobros && !m_cobros->Fin() ? std::optional(m_cargaCobros->Id()) : std::nullopt;
        const std::optional<int> anticipo =
            m_anticipos && !m_anticipos->Fin() ? std::optional(m_cargaAnticipos->IdDocumento()) : std::nullopt;
        if (!cobro && !anticipo)
            return false;
        const int id = cobro && anticipo ? std::min(*cobro, *anticipo) : cobro ? *cobro : *anticipo;
        // Comparing the optional with an int is false when it is empty, so an id found only among
        // advances loads no collection row.
        if (cobro == id) {
            // With the breakdown, a document that pays no maturities still gets its whole row.
            if (!m_criterios.Desglose || !m_cargaCobros->LineasGiro(*m_giro))
                m_cargaCobros->Documento();
            // Skips any further rows the query gives for this document, so each document is loaded
            // once.
            while (!m_cobros->Fin() && m_cargaCobros->Id() == id)
                m_cobros->Avanzar();
        }
        // The filing id is read again after each advance, so every advance filed under this id is
        // loaded before returning.
        while (anticipo && !m_anticipos->Fin() && m_cargaAnticipos->IdDocumento() == id) {
            m_cargaAnticipos->Anticipo();
            m_anticipos->Avanzar();
        }
        // The maturities come by invoice number, the selection keeps them by its text; and the
        // advances of a document follow it by date.
        if (m_lote.FetchedRecordCount() > 1)
            m_lote.SortOnFields(QStringLiteral("IdDocumento;FechaVtoReal;CodigoSerieFactura;Numero"));
        return true;
    }

private:
    // The query is put under the snapshot before its SQL is prepared and it is opened, so its rows
    // read as the database stood then.
    std::unique_ptr<ConsultaAdelante> abrir(const QString& Nombre,
                                            const std::function<void(db::IBQuery&)>& Preparar)
    {
        auto q = std::make_unique<ConsultaAdelante>(Nombre);
        m_lectura.Poner(*q);
        Preparar(*q);
        q->Open();
        return q;
    }

    // A copy, so the loaders' references and the preparing lambdas stay valid after the caller's
    // criteria are gone.
    const CriteriosCobros m_criterios;
    db::MemoryData& m_lote;
    // Every row as the database was when the selection was opened; it outlives the selects.
    LecturaInstantanea m_lectura;
    // Exists only when collections are read; Siguiente only uses it once a collection id has been
    // found, which needs m_cobros.
    std::unique_ptr<db::IBQuery> m_giro;
    std::unique_ptr<ConsultaAdelante> m_cobros;
    std::unique_ptr<CargaCobros> m_cargaCobros;
    std::unique_ptr<ConsultaAdelante> m_anticipos;
    std::unique_ptr<CargaAnticipos> m_cargaAnticipos;
};

} // namespace

void Abrir(SeleccionDiferida& S, const CriteriosCobros& C)
{
    S.Abrir([C](db::MemoryData& Lote) {
        // The returned closure owns the reader, and with it the open queries and snapshot, for as
        // long as the closure lives. Each call loads one document id's rows.
        auto documentos = std::make_shared<DocumentosCobros>(Lote, C);
        return [documentos] { return documentos->Siguiente(); };
    });
}

} // namespace SeleccionCobros
