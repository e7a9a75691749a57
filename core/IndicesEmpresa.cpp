#include "IndicesEmpresa.h"

#include "fb/Database.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QSet>

#include <algorithm>
#include <map>
#include <utility>

namespace {

IndiceNecesario Asc(const char* nombre, const char* tabla, std::initializer_list<const char*> columnas)
{
    IndiceNecesario i{QString::fromLatin1(nombre), QString::fromLatin1(tabla), {}, false};
    for (const char* c : columnas)
        i.columnas << QString::fromLatin1(c);
    return i;
}

IndiceNecesario Desc(const char* nombre, const char* tabla, std::initializer_list<const char*> columnas)
{
    IndiceNecesario i = Asc(nombre, tabla, columnas);
    i.descendente = true;
    return i;
}

// Firebird 3 names are at most 31 characters.
constexpr qsizetype LongitudMaximaNombre = 31;

// What an index covers: its table, columns in order and direction.
using Firma = std::pair<QString, QString>;   // table, "COL1,COL2" + "/D" when descending

Firma FirmaDe(const QString& tabla, const QStringList& columnas, bool descendente)
{
    return {tabla, columnas.join(QLatin1Char(',')) + (descendente ? QStringLiteral("/D") : QString())};
}

struct Catalogo {
    QSet<QString> columnas;               // "TABLE.COLUMN" of every table
    QSet<QString> nombres;                // every index name, active or not
    std::map<Firma, QString> activos;     // an active index of each shape
};

Catalogo LeerCatalogo(fb::Database& db)
{
    Catalogo c;
    fb::Transaction tr(db);
    tr.start();
    fb::Statement columnas(db, tr, QStringLiteral("select RDB$RELATION_NAME, RDB$FIELD_NAME from RDB$RELATION_FIELDS"));
    for (columnas.execute(tr); columnas.fetch();)
        c.columnas.insert(columnas.value(0).toString().trimmed() + QLatin1Char('.')
                          + columnas.value(1).toString().trimmed());
    // Expression indexes have no segments and serve no column look-up.
    fb::Statement indices(db, tr, QStringLiteral(
        "select I.RDB$INDEX_NAME, I.RDB$RELATION_NAME, I.RDB$INDEX_TYPE, I.RDB$INDEX_INACTIVE, "
        "S.RDB$FIELD_NAME\n"
        "from RDB$INDICES I left join RDB$INDEX_SEGMENTS S on S.RDB$INDEX_NAME = I.RDB$INDEX_NAME\n"
        "order by I.RDB$INDEX_NAME, S.RDB$FIELD_POSITION"));
    struct Leido {
        QString tabla;
        QStringList columnas;
        bool descendente;
        bool activo;
    };
    std::map<QString, Leido> leidos;
    for (indices.execute(tr); indices.fetch();) {
        const QString nombre = indices.value(0).toString().trimmed();
        c.nombres.insert(nombre);
        Leido& l = leidos[nombre];
        l.tabla = indices.value(1).toString().trimmed();
        l.descendente = indices.value(2).toInt() == 1;
        l.activo = indices.value(3).toInt() != 1;
        if (!indices.isNull(4))
            l.columnas << indices.value(4).toString().trimmed();
    }
    tr.commit();
    for (const auto& [nombre, l] : leidos)
        if (l.activo && !l.columnas.isEmpty())
            c.activos.emplace(FirmaDe(l.tabla, l.columnas, l.descendente), nombre);
    return c;
}

QString NombreLibre(const QString& nombre, const QSet<QString>& usados)
{
    if (!usados.contains(nombre))
        return nombre;
    for (int n = 2;; ++n) {
        const QString sufijo = QStringLiteral("_%1").arg(n);
        const QString otro = nombre.left(LongitudMaximaNombre - sufijo.size()) + sufijo;
        if (!usados.contains(otro))
            return otro;
    }
}

} // namespace

const std::vector<IndiceNecesario>& IndicesNecesarios()
{
    static const std::vector<IndiceNecesario> indices{
        // Management database: the transfer lines of a transfer and of a document.
        Asc("IX_LINEASTRASPASO_TRASPASO", "LINEASTRASPASOCONTABLE", {"TRASPASOCONTABLE"}),
        Asc("IX_LINEASTRASPASO_DOCUMENTO", "LINEASTRASPASOCONTABLE", {"ORIGENDATOS", "IDDOCUMENTO"}),
        // One invoice's rows, read once per invoice by the transfers.
        Asc("IX_BASESFACTURAVENTA_FACTURA", "BASESFACTURAVENTA", {"FACTURA"}),
        Asc("IX_BASESIMPONIBLESTRASPASO_FV", "BASESIMPONIBLESTRASPASO", {"FACTURAVENTA"}),
        Asc("IX_BASESCENTROCOSTE_FV", "BASESCENTROCOSTE", {"IDFACTURAVENTA"}),
        Asc("IX_LINEASGIROSFACTURAVENTA_FV", "LINEASGIROSFACTURAVENTA", {"FACTURAVENTA"}),
        Asc("IX_ALBARANESVENTA_FV", "ALBARANESVENTA", {"FACTURAVENTA"}),
        Asc("IX_DOMICILIOSCOBRO_CLIENTE", "DOMICILIOSCOBRO", {"CLIENTE"}),
        Asc("IX_BASESFACTURACOMPRA_FACTURA", "BASESFACTURACOMPRA", {"FACTURA"}),
        Asc("IX_BASESIMPONIBLESTRASPASO_FC", "BASESIMPONIBLESTRASPASOCOMPRA", {"FACTURACOMPRA"}),
        Asc("IX_PREVISIONESPAGO_FACTURA", "PREVISIONESPAGO", {"FACTURA"}),
        Asc("IX_ALBARANESCOMPRA_FC", "ALBARANESCOMPRA", {"FACTURACOMPRA"}),
        Asc("IX_MOVIMIENTOSCOBRO_DOCUMENTO", "MOVIMIENTOSCOBRO", {"DOCUMENTOORIGENCOBRO"}),
        Asc("IX_BASESFACTURACOMPRAINTRA_FC", "BASESFACTURACOMPRAINTRACOM", {"FACTURA"}),
        Asc("IX_FACTURASRECTIFICATIVAS_RECT", "FACTURASRECTIFICATIVAS", {"IDFACTURARECTIFICATIVA"}),
        // What one collection or payment document settled, and the movements by number.
        Asc("IX_LINEASGIROSFACTURAVENTA_DC", "LINEASGIROSFACTURAVENTA", {"DOCUMENTOCOBRO"}),
        Asc("IX_PREVISIONESPAGO_DOCUMENTO", "PREVISIONESPAGO", {"DOCUMENTOPAGO"}),
        Asc("IX_MOVIMIENTOSCOBRO_NUMERO", "MOVIMIENTOSCOBRO", {"NUMEROMOVIMIENTO"}),
        // The documents of one remittance or collection part.
        Asc("IX_DOCUMENTOSCOBRO_REMESA", "DOCUMENTOSCOBRO", {"REMESA"}),
        Asc("IX_DOCUMENTOSPAGO_REMESA", "DOCUMENTOSPAGO", {"REMESA"}),
        Asc("IX_MOVIMIENTOSCOBRO_PARTE", "MOVIMIENTOSCOBRO", {"IDPARTEDECOBRO"}),
        // The invoices by date, as the invoice windows' selections read them: the first rows
        // without the year sorted first.
        Asc("IX_FACTURASVENTA_ESTADO_FECHA", "FACTURASVENTA", {"EMPRESA", "CONTABILIZADO", "FECHAALTAFACTURA"}),
        Asc("IX_FACTURASVENTA_FECHA", "FACTURASVENTA", {"EMPRESA", "FECHAALTAFACTURA"}),
        Asc("IX_FACTURASCOMPRA_ESTADO_FECHA", "FACTURASCOMPRA", {"EMPRESA", "CONTABILIZADO", "FECHAALTAFACTURA"}),
        Asc("IX_FACTURASCOMPRA_FECHA", "FACTURASCOMPRA", {"EMPRESA", "FECHAALTAFACTURA"}),
        Asc("IX_FACTURASGASTOS_ESTADO_FECHA", "FACTURASGASTOS", {"CONTABILIZADO", "FECHA"}),
        Asc("IX_FACTURASGASTOS_FECHA", "FACTURASGASTOS", {"FECHA"}),
        // Accounting administration database.
        Asc("IX_EJERCICIOS_EMPRESA", "EJERCICIOS", {"ID_EMPRESAS", "EJERCICIO"}),
        Asc("IX_USUARIOSACCESO_USUARIO", "USUARIOSACCESO", {"ID_USUARIO_USUA", "ID_EMPRESA_USUA"}),
        // Fiscal-year database: look-ups by code, entry, document and account.
        Asc("IX_TIPODIARIO_CODIGO", "TIPODIARIO", {"CODIGO_TDIA"}),
        Asc("IX_PERMUSUARIO_CTAS_CUENTA", "PERMUSUARIO_CTAS", {"CUENTA_PCTAS"}),
        Asc("IX_DIARIO_ASIENTOORIGINAL", "DIARIO", {"NUMASIENTOORIGINAL_DIA"}),
        Asc("IX_DIARIO_DOCUMENTO", "DIARIO", {"IDDOCUMENTO_DIA", "ORIGEN_DIA"}),
        Asc("IX_DIARIO_CUENTA", "DIARIO", {"CUENTA_DIA"}),
        Asc("IX_NORMA_34_DIARIO", "NORMA_34", {"ID_DIARIO_N34"}),
        Asc("IX_TABLAIVA_CODIGO", "TABLAIVA", {"CODIGO_IVA", "SOPOR_REPER_IVA"}),
        Asc("IX_TABLAIRPF_DATOS", "TABLAIRPF", {"ID_DATOSAUXILIARES_IRPF"}),
        Asc("IX_LIBROIVA_DIARIO", "LIBROIVA", {"ID_DIARIO_LIVA"}),
        Asc("IX_LIBROIVA_DOCUMENTO", "LIBROIVA", {"IDDOCUMENTO_LIVA"}),
        Asc("IX_TIPOCARTERA_CODIGO", "TIPOCARTERA", {"CODIGO_TCAR"}),
        Asc("IX_CARTERA_DIARIO", "CARTERA", {"ID_DIARIO_CAR"}),
        Asc("IX_CARTERA_DOCUMENTO", "CARTERA", {"IDDOCUMENTO_CAR", "ORIGEN_CAR"}),
        Asc("IX_CARTERA_CUENTA", "CARTERA", {"CUENTA_CAR", "NUMEROVTO_CAR", "IDCARTERA_CAR"}),
        Asc("IX_LIBROCAJA_DIARIO", "LIBROCAJA", {"ID_DIARIO_LCAJA"}),
        // The next number of a book is its highest: read from the top of a descending index
        // (an ascending one does not serve MAX), under the posting lock, once per row.
        Desc("IX_LIBROIVA_CONTADOR_DESC", "LIBROIVA", {"SOPOR_REPER_LIVA", "CONTADOR_LIVA"}),
        Desc("IX_CARTERA_TIPO_NUMERO_DESC", "CARTERA", {"CARTERA_CAR", "NUMEROVTO_CAR"}),
        Desc("IX_LIBROCAJA_REGISTRO_DESC", "LIBROCAJA", {"NUMEROREGISTRO_LCAJA"}),
    };
    return indices;
}

std::vector<EstadoIndice> EstadoIndices(fb::Database& db)
{
    const Catalogo catalogo = LeerCatalogo(db);
    std::vector<EstadoIndice> estado;
    for (const IndiceNecesario& i : IndicesNecesarios()) {
        // Two of a company's databases may have tables of one name (TABLAIVA): an index
        // belongs where its table has all its columns.
        const bool suyo = std::all_of(i.columnas.begin(), i.columnas.end(), [&](const QString& columna) {
            return catalogo.columnas.contains(i.tabla + QLatin1Char('.') + columna);
        });
        if (!suyo)
            continue;
        const auto servido = catalogo.activos.find(FirmaDe(i.tabla, i.columnas, i.descendente));
        estado.push_back({&i, servido == catalogo.activos.end() ? std::nullopt
                                                                : std::optional<QString>(servido->second)});
    }
    return estado;
}

std::vector<IndiceNecesario> CrearIndicesQueFaltan(fb::Database& db)
{
    QSet<QString> usados = LeerCatalogo(db).nombres;
    std::vector<IndiceNecesario> creados;
    for (const EstadoIndice& e : EstadoIndices(db)) {
        if (e.existente)
            continue;
        IndiceNecesario creado = *e.indice;
        creado.nombre = NombreLibre(creado.nombre, usados);
        usados.insert(creado.nombre);
        db.executeImmediate(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                                .arg(creado.descendente ? QStringLiteral("DESCENDING ") : QString(),
                                     creado.nombre, creado.tabla, creado.columnas.join(QStringLiteral(", "))));
        creados.push_back(std::move(creado));
    }
    return creados;
}
