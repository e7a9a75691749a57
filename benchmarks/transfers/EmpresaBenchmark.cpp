/*
 * Builds a management database with n documents for the transfer benchmarks, once per model, size
 * and index choice. The fixtures make one template document. CopiarDocumento clones it and its
 * side rows with bulk insert-selects. Liquidar can clone the invoice the template settles and link
 * each copy to its own invoice, and RepartirFechas spreads the dates. Desmarcar and Barrer undo a
 * run's marks and lines, then read the touched tables so the clean-up falls outside the next timed
 * run.
 */
#include "EmpresaBenchmark.h"

#include "ConsultasBenchmark.h"
#include "IndicesEmpresa.h"
#include "TestDatabases.h"

#include "fb/Database.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <map>
#include <memory>
#include <tuple>

namespace bench {

namespace {

QString Texto(const char* s)
{
    return QString::fromLatin1(s);
}

// Copies document `plantilla` of `d` as documents 2..n: the same rows with the document number
// and keys changed, the side rows of each copy in the template's order. One prepared statement
// per table, run per document (the documents) or per template row over a block of documents
// (the side rows), committing every block. Returns the key of copy 2 (copy k is that + k - 2).
int CopiarDocumento(fb::Database& db, const TablaDocumento& d, const std::vector<TablaDocumento>& laterales,
                    int plantilla, int documentos)
{
    // Copies are committed with commitRetaining every 10000 documents, which keeps the transaction
    // and its prepared statements open across blocks.
    constexpr int Bloque = 10000;
    fb::Transaction tr(db);
    tr.start();
    const QStringList columnas =
        ColumnasCopiadas(db, tr, Texto(d.tabla), {Texto(d.clave), Texto(d.documento)});
    fb::Statement reservar(db, tr,
                           QStringLiteral("select gen_id(%1, cast(:Cuantas as integer)) "
                                          "from RDB$DATABASE")
                               .arg(Texto(d.generador)));
    reservar.setParameter(QStringLiteral("Cuantas"), documentos - 1);
    reservar.execute(tr);
    reservar.fetch();
    // One gen_id call advances the generator by n - 1 and returns the last key reserved. With the
    // generator at 50 and 5 documents it returns 54, so primera = 54 - 4 + 1 = 51 and copies 2..5
    // get keys 51..54.
    const int primera = reservar.value(0).toInt() - (documentos - 1) + 1;
    reservar.closeCursor();
    fb::Statement documento(db, tr,
                            QStringLiteral("insert into %1 (%2, %3, %4)\n"
                                           "select :Id, :Numero, %4 from %1 where %2 = :Plantilla")
                                .arg(Texto(d.tabla), Texto(d.clave), Texto(d.documento),
                                     columnas.join(QStringLiteral(", "))));
    documento.setParameter(QStringLiteral("Plantilla"), plantilla);
    for (int numero = 2; numero <= documentos; ++numero) {
        // Keys follow document numbers consecutively, which the key ranges of the side-row blocks
        // below rely on.
        documento.setParameter(QStringLiteral("Id"), primera + numero - 2);
        documento.setParameter(QStringLiteral("Numero"), numero);
        documento.execute(tr);
        if (numero % Bloque == 0)
            tr.commitRetaining();
    }
    tr.commitRetaining();

    for (const TablaDocumento& l : laterales) {
        const QString tabla = Texto(l.tabla);
        const QString clave = Texto(l.clave);
        const QString columnaDocumento = Texto(l.documento);
        const QStringList copiadas = ColumnasCopiadas(db, tr, tabla, {clave, columnaDocumento});
        std::vector<int> filas;
        {
            // The template's side rows in key order. Copying them one template row at a time keeps
            // each copy's rows in the template's order.
            fb::Statement q(db, tr,
                            QStringLiteral("select %1 from %2 where %3 = :Plantilla order by %1")
                                .arg(clave, tabla, columnaDocumento));
            q.setParameter(QStringLiteral("Plantilla"), plantilla);
            for (q.execute(tr); q.fetch();)
                filas.push_back(q.value(0).toInt());
        }
        // Each run of the statement gives every document of the block one row: the ids of a
        // document's rows follow the template's order.
        fb::Statement copia(
            db, tr,
            QStringLiteral("insert into %1 (%2, %3, %4)\n"
                           "select gen_id(%5, 1), D.%6, %7\n"
                           "from %8 D cross join %1 T\n"
                           "where T.%2 = :Fila and D.%6 between :Desde and :Hasta")
                .arg(tabla, clave, columnaDocumento, copiadas.join(QStringLiteral(", ")),
                     Texto(l.generador), Texto(d.clave), Prefijadas(copiadas, QStringLiteral("T")),
                     Texto(d.tabla)));
        // Hasta is the last key of a block of up to Bloque documents. With primera 51 and 5
        // documents the only block is 51..min(10051, 55) - 1 = 54.
        for (int desde = primera; desde < primera + documentos - 1; desde += Bloque) {
            copia.setParameter(QStringLiteral("Desde"), desde);
            copia.setParameter(QStringLiteral("Hasta"),
                               std::min(desde + Bloque, primera + documentos - 1) - 1);
            // Each run inserts one row per document in the block, each with a fresh key from the
            // side table's generator.
            for (const int fila : filas) {
                copia.setParameter(QStringLiteral("Fila"), fila);
                copia.execute(tr);
            }
            tr.commitRetaining();
        }
    }
    tr.commit();
    return primera;
}

// Runs one statement with integer parameters in a transaction of its own.
void Ejecutar(fb::Database& db, const QString& sql, std::initializer_list<std::pair<const char*, int>> valores)
{
    fb::Transaction tr(db);
    tr.start();
    fb::Statement q(db, tr, sql);
    for (const auto& [nombre, valor] : valores)
        q.setParameter(Texto(nombre), valor);
    q.execute(tr);
    tr.commit();
}

// The invoices settled by the documents `primera`.. (copies 2..n) and by the template: see
// FacturasLiquidadas.
void Liquidar(fb::Database& db, const FacturasLiquidadas& l, int plantilla, int primera, int documentos)
{
    // Precondition: `vencimientos` must name one of `laterales`, because the found element is used
    // without a not-found check.
    const auto vencimientos = std::find_if(l.laterales.begin(), l.laterales.end(), [&](const TablaDocumento& t) {
        return std::string_view(t.tabla) == l.vencimientos;
    });
    const QString tabla = Texto(l.vencimientos);
    const QString factura = Texto(vencimientos->documento);
    const QString liquidacion = Texto(l.columnaDocumento);
    // The invoice settled by the template is read from the first due date whose settling column
    // holds the template's key.
    const int facturaPlantilla = Entero(db, QStringLiteral("select first 1 %1 from %2 where %3 = %4")
                                                .arg(factura, tabla, liquidacion)
                                                .arg(plantilla));
    // Because the template's invoice is copied together with its due dates, copy k's invoice has
    // key primeraFactura + k - 2.
    const int primeraFactura = CopiarDocumento(db, l.facturas, l.laterales, facturaPlantilla, documentos);
    // Copied due dates still point at the template, so they are repointed. Invoice primeraFactura
    // + j goes to document primera + j: with 200 and 51, invoice 203 is settled by document 54.
    Ejecutar(db,
             QStringLiteral("update %1 set %2 = %3 - :Facturas + :Documentos\n"
                            "where %3 between :Facturas and :Ultima")
                 .arg(tabla, liquidacion, factura),
             {{"Facturas", primeraFactura}, {"Documentos", primera}, {"Ultima", primeraFactura + documentos - 2}});
    // This covers every invoice in the table whose key is a multiple of 4, not only the copies.
    Ejecutar(db,
             QStringLiteral("update %1 set REGIMENCRITERIOCAJA_SN = 1 where mod(%2, 4) = 0").arg(
                 Texto(l.facturas.tabla), Texto(l.facturas.clave)),
             {});
}

// Spreads the dates of the documents 1..n over the days left in their year (EXTRACT(YEARDAY)
// counts from 0), in the order of their numbers.
void RepartirFechas(fb::Database& db, const ModeloDocumentos& m, int documentos)
{
    // Document k moves floor((k - 1) * (365 - yearday) / n) days. With yearday 30 and 10000
    // documents, document 1 keeps its date and document 10000 moves floor(9999 * 335 / 10000) =
    // 334 days.
    Ejecutar(db,
             QStringLiteral("update %1 set %2 = %2 + floor((%3 - 1) * (365 - extract(yearday from %2)) "
                            "/ :Documentos)\nwhere %3 between 1 and :Documentos")
                 .arg(Texto(m.documentos.tabla), Texto(m.columnaFecha), Texto(m.documentos.documento)),
             {{"Documentos", documentos}});
}

} // namespace

Empresa& EmpresaCon(const ModeloDocumentos& modelo, int documentos, Indices indices)
{
    // Companies are keyed by the model's address, size and index choice. Each one, with its
    // temporary folder, lives until the program ends, so returned references stay valid.
    static std::map<std::tuple<const ModeloDocumentos*, int, Indices>, std::unique_ptr<Empresa>> empresas;
    auto& e = empresas[{&modelo, documentos, indices}];
    if (e)
        return *e;
    e = std::make_unique<Empresa>();
    e->ruta = test::createManagementDatabase(e->carpeta);
    // tablasDocumentos lists the tables Barrer later reads, with duplicates removed when the
    // marks' table is also the documents' table.
    e->tablaMarcas = Texto(modelo.tablaMarcas ? modelo.tablaMarcas : modelo.documentos.tabla);
    e->columnaMarca = Texto(modelo.columnaMarca);
    e->tablasDocumentos << e->tablaMarcas << Texto(modelo.documentos.tabla);
    for (const TablaDocumento& l : modelo.laterales)
        e->tablasDocumentos << Texto(l.tabla);
    e->tablasDocumentos.removeDuplicates();
    fb::Database db = fb::Database::attach(e->ruta, test::embeddedParams());
    test::GestionFixtures fx(db);
    test::EmpresaData empresa;
    empresa.programaContable = modelo.programa;
    e->ids = fx.empresa(empresa);
    // The template is told the final count. Copies, settled invoices and spread dates are added
    // only when there is more than one document.
    const int plantilla = modelo.plantilla(fx, documentos);
    if (documentos > 1) {
        const int primera = CopiarDocumento(db, modelo.documentos, modelo.laterales, plantilla, documentos);
        if (modelo.liquidadas)
            Liquidar(db, *modelo.liquidadas, plantilla, primera, documentos);
        if (modelo.columnaFecha)
            RepartirFechas(db, modelo, documentos);
    }
    // This connection is closed before QuitarIndices attaches again to drop the indexes.
    db.detach();
    if (indices == Indices::Ninguno)
        QuitarIndices(e->ruta);
    return *e;
}

void QuitarIndices(const QString& ruta)
{
    fb::Database db = fb::Database::attach(ruta, test::embeddedParams());
    // Only indexes reported as existing are dropped, each under the name it currently has.
    for (const EstadoIndice& i : EstadoIndices(db))
        if (i.existente)
            db.executeImmediate(QStringLiteral("DROP INDEX %1").arg(*i.existente));
}

void Desmarcar(Empresa& e)
{
    // The lines deleted below are the ones a floor reads, so the flag drops until a full run
    // stores them again.
    e.transferida = false;
    fb::Database db = fb::Database::attach(e.ruta, test::embeddedParams());
    fb::Transaction tr(db);
    tr.start();
    // Every mark in the table is reset and every transfer line deleted, not only those of one
    // transfer, in a single transaction.
    fb::Statement(db, tr, QStringLiteral("update %1 set %2 = 0").arg(e.tablaMarcas, e.columnaMarca))
        .execute(tr);
    fb::Statement(db, tr, "delete from LINEASTRASPASOCONTABLE").execute(tr);
    tr.commit();
    Barrer(db, e.tablasDocumentos + QStringList{QStringLiteral("LINEASTRASPASOCONTABLE")});
}

void Barrer(fb::Database& db, const QStringList& tablas)
{
    fb::Transaction tr(db);
    tr.start();
    for (const QString& tabla : tablas) {
        // count(*) forces a read of every row, and reading is what clears old record versions. The
        // count itself is fetched and ignored.
        fb::Statement contar(db, tr, QStringLiteral("select count(*) from %1").arg(tabla));
        contar.execute(tr);
        contar.fetch();
    }
    tr.commit();
}

} // namespace bench
