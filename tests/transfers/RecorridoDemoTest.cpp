// The demo company, run as a bookkeeper runs it: the main window opens each transfer window from
// its menu, the window runs over the demo's documents to every target the company can be switched
// to, and the delivery is read back where it lands (files in the link folder, the accounting
// database for a direct posting, the companion program started) and compared with the documents
// of the management database it came from, together with the stored transfer and the documents
// marked.

#include "RecorridoDemo.h"
#include "recorrido/CasosRecorrido.h"
#include "recorrido/ComprobacionesEntrega.h"
#include "recorrido/Filas.h"
#include "recorrido/Lectores.h"
#include "recorrido/Pendientes.h"
#include "run/TablaEntregas.h"

#include "TestDatabases.h"

#include "fb/Database.h"
#include "fb/Transaction.h"
#include "os/RecordingLanzador.h"
#include "ui/GuionDialogos.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSet>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <optional>

namespace {

using namespace recorrido;

// The demo walk's own needs of the demo fixture: the documents a window marks, the accounting
// journal's last row, and the comparison of a delivery with its documents.
class RecorridoContenidoTest : public RecorridoDemoTest {
protected:
    // The documents a window's query names, as (origin, id).
    QList<DocumentoRef> documentos(const char* sql)
    {
        fb::Transaction tr(m_gestion);
        tr.start();
        QList<DocumentoRef> refs;
        for (const auto& fila : filas(m_gestion, tr, QLatin1String(sql)))
            refs << DocumentoRef{fila[0].toString().trimmed(), fila[1].toInt()};
        tr.commit();
        std::sort(refs.begin(), refs.end());
        return refs;
    }

    QList<Fallo> contenido(const Caso& c, int id, const QStringList& ficheros, const QList<DocumentoRef>& marcados,
                           int desdeApunte);
};

// Every fault found is a failure, unless the pending table excuses it; a pending row that did
// not fail is reported so that it can be removed.
void informar(const Caso& c, const QList<Fallo>& fallos)
{
    const QString ventana = c.nombre();
    QSet<QString> fallidas;
    QMap<QString, int> mostrados;
    for (const Fallo& f : fallos) {
        fallidas << f.comprobacion;
        if (++mostrados[f.comprobacion] > 4)
            continue;
        if (const Pendiente* p = pendiente(ventana, c.programa, f.comprobacion))
            std::cout << "[pendiente: " << p->falta << "] " << ventana.toStdString() << " → " << c.programa.toStdString()
                      << " " << f.comprobacion.toStdString() << ": " << f.detalle.toStdString() << "\n";
        else
            ADD_FAILURE() << "FALLO " << ventana.toStdString() << " → " << c.programa.toStdString() << " "
                          << f.comprobacion.toStdString() << ": " << f.detalle.toStdString();
    }
    for (const Pendiente* p : pendientesDelCaso(ventana, c.programa))
        if (std::none_of(fallidas.begin(), fallidas.end(), [&](const QString& f) { return pendiente(ventana, c.programa, f) == p; }))
            std::cout << "[pendiente sin fallo, puede quitarse] " << ventana.toStdString() << " → " << c.programa.toStdString()
                      << " " << p->comprobacion << "\n";
}

EntregaLeida leer(const Caso& c, const QString& enlace, const QStringList& ficheros, fb::Database* ejercicio, int desdeApunte)
{
    const QString primero = ficheros.isEmpty() ? QString() : enlace + QLatin1Char('/') + ficheros.front();
    switch (c.entrega.lectura) {
    case Lectura::Tevla5: return leerTevla5(primero);
    case Lectura::Golden:
        return leerGolden(enlace, QStringLiteral("DEMO"), c.ventana == T::Ventas || c.ventana == T::Compras);
    case Lectura::ContaPlus: return leerContaPlus(primero, enlace + QLatin1Char('/') + ficheros.value(1));
    case Lectura::Gextor: return leerGextor(primero);
    case Lectura::LsConta: return leerLsConta(primero);
    case Lectura::Diario: return leerDiario(*ejercicio, desdeApunte);
    case Lectura::Ninguna: break;
    }
    return {};
}

// The delivery read back and compared with the documents of the management database it came
// from: `marcados` are the documents the run marked, `desdeApunte` the journal's last row before
// a direct posting.
QList<Fallo> RecorridoContenidoTest::contenido(const Caso& c, int id, const QStringList& ficheros,
                                          const QList<DocumentoRef>& marcados, int desdeApunte)
{
    Contexto contexto;
    fb::Transaction tr(m_gestion);
    tr.start();
    for (const auto& l : filas(m_gestion, tr,
                               QStringLiteral("SELECT ORIGENDATOS, IDDOCUMENTO, IMPORTEAPUNTE, CUENTACONTABLE "
                                              "FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T "
                                              "ORDER BY IDLINEASTRASPASOCONTABLE"),
                               {{QStringLiteral("T"), id}})) {
        contexto.lineas << DocumentoRef{l[0].toString().trimmed(), l[1].toInt()};
        if (l[2].toDouble() != 0 && !l[3].toString().trimmed().isEmpty())
            ++contexto.lineasConImporte;
    }
    tr.commit();
    contexto.diario = c.entrega.lectura == Lectura::Diario;
    if (c.entrega.marca)
        contexto.marcados = marcados;
    const int parte = c.ventana == T::PartesCobro
                          ? columna(QStringLiteral("SELECT REMESAINICIO FROM TRASPASOCONTABLE WHERE IDTRASPASOCONTABLE = :T"),
                                    {{QStringLiteral("T"), id}}).value(0).toInt()
                          : 0;
    contexto.documentos = documentosGestion(m_gestion, contexto.lineas, parte);
    const bool facturas = c.ventana == T::Ventas || c.ventana == T::Compras;
    contexto.basesEnApuntes = facturas && (c.entrega.lectura == Lectura::Tevla5 || c.entrega.lectura == Lectura::Gextor);
    contexto.facturasPorDocumento = facturas && (c.entrega.lectura == Lectura::Golden || c.entrega.lectura == Lectura::LsConta);
    contexto.facturasEnCuentaDelTercero = c.ventana == T::Ventas;
    // Only the layout before 2007 carries VAT data on a surcharge line; the later ones (2017,
    // the company's, among them) give it its base's exemption key alone.
    contexto.recargoSinDatosIva = QLatin1String(c.agrupacion.nombre) != QLatin1String("Conta Plus anterior a 2007");
    std::optional<fb::Database> ejercicio;
    if (contexto.diario)
        ejercicio = fb::Database::attach(ejercicioContable(), test::embeddedParams());
    EntregaLeida leida = leer(c, enlace(), ficheros, ejercicio ? &*ejercicio : nullptr, desdeApunte);
    const QList<DocumentoRef> entregados = documentosEntregados(leida, contexto);
    QList<Fallo> fallos = comprobarEntrega(leida, contexto);
    if (ejercicio)
        fallos << comprobarContabilidad(*ejercicio, m_gestion, contexto, entregados, desdeApunte);
    return fallos;
}

TEST_F(RecorridoContenidoTest, EveryWindowDeliversTheDemosDocumentsToEveryTarget)
{
    for (const Caso& c : casosRecorrido()) {
        SCOPED_TRACE(c.nombre().toStdString() + " → " + c.programa.toStdString() + (c.directo ? " directo" : ""));
        cerrar();
        restaurar(!c.continua);
        const bool otros = c.programa == ProgramaEntrega::LsConta || c.programa == ProgramaEntrega::Zorun;
        ejecutar(QStringLiteral("UPDATE EMPRESAS SET PROGRAMACONTABLE = :P, PROGRAMACONTABLE_OTROS = :O"),
                 {{"P", otros ? QStringLiteral("Otros") : c.programa}, {"O", otros ? c.programa : QString()}});
        const Ventana& v = c.gastos ? ventanaGastos() : datosVentana(c.ventana);
        const QList<DocumentoRef> marcadosAntes = documentos(v.marcados);
        const int desdeApunte = c.entrega.lectura == Lectura::Diario
                                    ? columnaContable(QStringLiteral("SELECT MAX(IDDIARIO_DIA) FROM DIARIO")).value(0).toInt()
                                    : 0;
        os::RecordingLanzador lanzador;
        ui::GuionDialogos guion;
        QStringList avisos;   // every notice of the program and of the library, answered
        registrarAvisos(guion, avisos);
        // The customs module's library beside the program shows the expense invoices' tab.
        const QString aduanas = programa() + QStringLiteral("/Aduvex.dll");
        if (c.gastos)
            QFile(aduanas).open(QIODevice::WriteOnly);
        else
            QFile::remove(aduanas);
        TFormTraspasoContable* ventana = abrirVentana(c.ventana, c.directo);
        ASSERT_NE(ventana, nullptr);
        for (const auto& [nombre, valor] : c.agrupacion.controles) {
            QWidget* control = ventana->findChild<QWidget*>(QLatin1String(nombre));
            ASSERT_NE(control, nullptr) << nombre;
            if (auto* boton = qobject_cast<QAbstractButton*>(control)) {
                if (!boton->isChecked())
                    boton->click();
            } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
                edit->setText(QLatin1String(valor));
            }
        }
        if (c.gastos) {
            auto* pestanas = ventana->findChild<QTabWidget*>(QStringLiteral("PageControlDatosTraspaso"));
            ASSERT_NE(pestanas, nullptr);
            pestanas->setCurrentIndex(1);
        }
        lanzar(guion, *ventana, c.directo);
        EXPECT_TRUE(guion.fallos().isEmpty()) << guion.fallos().join(QLatin1String("\n")).toStdString();

        // The stored transfer: lines, balanced, all delivered.
        const int id = columna(QStringLiteral("SELECT MAX(IDTRASPASOCONTABLE) FROM TRASPASOCONTABLE")).value(0).toInt();
        ASSERT_NE(id, 0) << avisos.join(QLatin1String("\n")).toStdString();
        const QVariantMap traspaso{{QStringLiteral("T"), id}};
        const int lineas = columna(QStringLiteral("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T"),
                                   traspaso).value(0).toInt();
        EXPECT_GT(lineas, 0);
        EXPECT_NEAR(columna(QStringLiteral("SELECT SUM(CASE DEBEHABER WHEN 0 THEN IMPORTEAPUNTE ELSE -IMPORTEAPUNTE END) "
                                           "FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T"),
                            traspaso).value(0).toDouble(),
                    0.0, 0.001);
        // The demo's own cases, on the window's default grouping (a fixed counterpart replaces the
        // banks, for one).
        const bool propia = !*c.agrupacion.nombre;
        for (const char* condicion : propia ? v.lineasPropias : std::vector<const char*>{}) {
            EXPECT_GT(columna(QStringLiteral("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T AND ")
                                  + QLatin1String(condicion),
                              traspaso).value(0).toInt(),
                      0) << condicion;
        }

        // What the run marked: the documents newly marked (none when the accounting product's
        // importer is left to post and mark).
        QList<DocumentoRef> marcados = documentos(v.marcados);
        marcados.removeIf([&](const DocumentoRef& d) { return marcadosAntes.contains(d); });
        if (!c.entrega.marca) {
            EXPECT_TRUE(marcados.isEmpty());
        }

        // Where the delivery landed.
        const QStringList enEnlace = ficherosEnlace();
        QStringList esperados;
        for (QString f : c.entrega.ficheros)
            esperados << f.replace(QLatin1Char('*'), ficheroVentana(c.ventana));
        for (const QString& f : esperados) {
            EXPECT_TRUE(enEnlace.contains(f)) << f.toStdString() << " in " << enEnlace.join(' ').toStdString();
            EXPECT_GT(QFileInfo(enlace() + QLatin1Char('/') + f).size(), 0) << f.toStdString();
        }
        ASSERT_EQ(lanzador.starts.size(), *c.entrega.arranca ? 1 : 0);
        if (*c.entrega.arranca) {
            EXPECT_TRUE(lanzador.starts.front().program.endsWith(QLatin1String(c.entrega.arranca)));
            // The companion programs read the transfer by its id; the importer reads the file.
            EXPECT_EQ(lanzador.starts.front().arguments.last(),
                      esperados.isEmpty() ? QString::number(id) : enlace() + QLatin1Char('/') + esperados.front());
        }
        if (c.entrega.laterales) {
            // One VAT-base side row per base of the invoices transferred, and their due dates.
            const QString bases = QStringLiteral(
                "SELECT COUNT(*) FROM %1 WHERE FACTURA IN "
                "(SELECT IDDOCUMENTO FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T)")
                .arg(c.ventana == T::Ventas ? QLatin1String("BASESFACTURAVENTA") : QLatin1String("BASESFACTURACOMPRA"));
            EXPECT_EQ(columna(QStringLiteral("SELECT COUNT(*) FROM LINEASIVA_TRASPASOCONTABLE WHERE IDTRASPASOCONTABLE = :T"),
                              traspaso).value(0).toInt(),
                      columna(bases, traspaso).value(0).toInt());
            EXPECT_GE(columna(QStringLiteral("SELECT COUNT(*) FROM VTOS_TRASPASOCONTABLE WHERE IDTRASPASOCONTABLE = :T"),
                              traspaso).value(0).toInt(),
                      marcados.size());
        }

        // The content: each record read back against the documents it came from.
        QList<Fallo> fallos;
        const int lineasMarcadas = columna(QStringLiteral("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T "
                                                          "AND STATUS = 1"),
                                           traspaso).value(0).toInt();
        if (lineasMarcadas != (c.entrega.marca ? lineas : 0))
            fallos << Fallo{QStringLiteral("marcas"), QStringLiteral("%1 de %2 líneas marcadas").arg(lineasMarcadas).arg(lineas)};
        if (c.entrega.lectura != Lectura::Ninguna)
            fallos << contenido(c, id, esperados, marcados, desdeApunte);
        if (c.entrega.lectura == Lectura::Diario && propia) {
            for (const char* cuenta : v.contablesPropios) {
                EXPECT_GT(columnaContable(QLatin1String(cuenta)).value(0).toInt(), 0) << cuenta;
            }
        }
        // A collection or payment of an invoice the accounting has no portfolio for (the demo's
        // remittance documents) is posted with the library's warning: one for all of them.
        if (c.directo) {
            const qsizetype sinCartera = avisos.removeIf(
                [](const QString& a) { return a.contains(QLatin1String("sin Cartera en la Contabilidad")); });
            if (sinCartera > 1)
                fallos << Fallo{QStringLiteral("avisos"), QStringLiteral("%1 avisos de facturas sin cartera").arg(sinCartera)};
        }
        if (avisos.size() != (c.entrega.aviso ? 1 : 0))
            fallos << Fallo{QStringLiteral("avisos"), avisos.join(QLatin1String("\n"))};
        else if (c.entrega.aviso && !avisos.front().trimmed().startsWith(QLatin1String("Proceso de traspaso terminado")))
            fallos << Fallo{QStringLiteral("avisos"), avisos.front()};
        informar(c, fallos);
    }
}

// "Aplicar Cuenta de Ventas" debits a base on a "678" account with its amount unchanged. The
// demo stores that base as the management program does, negative, since the invoice's totals
// are the sum of its bases (FV/107: 1.000,00 of goods − 50,00 given away = 950,00, plus 199,50
// of VAT); debited unchanged, −50,00 leaves the entry 100,00 short. While the totals include the
// base, no stored amount but 0 balances under that rule, so the invoice is refused with its
// cause and left unmarked, and every other invoice goes.
TEST_F(RecorridoContenidoTest, TheSalesAccountOptionRefusesTheUnbalanced678InvoiceAlone)
{
    cerrar();
    restaurar();
    ejecutar(QStringLiteral("UPDATE EMPRESAS SET PROGRAMACONTABLE = 'Gextor', PROGRAMACONTABLE_OTROS = ''"));
    const QString id107 = QStringLiteral("(SELECT F.IDFACTURASVENTA FROM FACTURASVENTA F JOIN SERIESFACTURAS S "
                                         "ON S.IDSERIESFACTURAS = F.SERIEFACTURA WHERE S.CODIGO = 'FV' AND F.NUMERO = 107)");
    const QString pendientes = QStringLiteral("SELECT COUNT(*) FROM FACTURASVENTA WHERE CONTABILIZADO = 0");
    ASSERT_GT(columna(pendientes).value(0).toInt(), 1);
    ui::GuionDialogos guion;
    QStringList avisos;
    registrarAvisos(guion, avisos);
    TFormTraspasoContable* ventana = abrirVentana(T::Ventas, false);
    ASSERT_NE(ventana, nullptr);
    ventana->findChild<QAbstractButton*>(QStringLiteral("CheckBoxAplicarCuentaVentas"))->setChecked(true);
    ventana->findChild<QLineEdit*>(QStringLiteral("EditCtaVentas"))->setText(QStringLiteral("7000000"));
    lanzar(guion, *ventana, false);
    EXPECT_TRUE(guion.fallos().isEmpty()) << guion.fallos().join(QLatin1String("\n")).toStdString();

    QStringList rechazos = avisos;
    rechazos.removeIf([](const QString& a) { return !a.contains(QLatin1String("no se traspasa")); });
    ASSERT_EQ(rechazos.size(), 1) << avisos.join(QLatin1String("\n")).toStdString();
    EXPECT_TRUE(rechazos.front().contains(QLatin1String("107"))) << rechazos.front().toStdString();
    EXPECT_TRUE(rechazos.front().contains(QLatin1String("no cuadran (diferencia -100,00)"))) << rechazos.front().toStdString();
    EXPECT_EQ(columna(pendientes).value(0).toInt(), 1);
    EXPECT_EQ(columna(QStringLiteral("SELECT CONTABILIZADO FROM FACTURASVENTA WHERE IDFACTURASVENTA = ") + id107)
                  .value(0)
                  .toInt(),
              0);
    EXPECT_EQ(columna(QStringLiteral("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE WHERE IDDOCUMENTO = ") + id107
                      + QStringLiteral(" AND ORIGENDATOS = 'V'"))
                  .value(0)
                  .toInt(),
              0);
}

} // namespace
