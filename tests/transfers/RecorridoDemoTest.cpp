// The demo company, run as a bookkeeper runs it: the main window opens each transfer window from
// its menu, the window runs over the demo's documents to every target the company can be switched
// to, and the delivery is checked where it lands (files in the link folder, the accounting
// database for a direct posting, the companion program started) together with the stored
// transfer and the documents marked.

#include "RecorridoDemo.h"
#include "run/TablaEntregas.h"

#include "os/RecordingLanzador.h"
#include "ui/GuionDialogos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using T = TipoVentanaTraspaso;

// Where a target's delivery lands, read back after the run.
struct Entrega {
    QStringList ficheros;   // written into the link folder; "*" is the window's file name
    int bytesPorApunte;     // the first file holds one fixed record per stored line (0: not)
    bool diarioDbf;         // the first file is a dBase journal, one record per stored line
    const char* arranca;    // the companion program started ("" none)
    bool aviso;             // the closing notice is shown
    bool asientos;          // posted into the accounting year by the library
    bool laterales;         // the VAT-base and due-date side rows the companion programs read
    bool marca = true;      // the window marks its lines and documents
};

struct Caso {
    T ventana;
    QString programa;       // PROGRAMACONTABLE; "Ls-Conta" and "Zorun" go under "Otros"
    bool directo;           // "Iniciar Traspaso Directo" / the direct box
    Entrega entrega;
};

QString FicheroVentana(T tipo)
{
    switch (tipo) {
    case T::Ventas: return QStringLiteral("VENTAS");
    case T::Compras: return QStringLiteral("COMPRAS");
    case T::Pagos:
    case T::RemesasPagos: return QStringLiteral("PAGOS");
    default: return QStringLiteral("COBROS");
    }
}

// Every window × every target it offers.
QList<Caso> Casos()
{
    QList<Caso> casos;
    for (T tipo : {T::Ventas, T::Compras, T::Pagos, T::CobrosDirectos, T::Remesas, T::PartesCobro,
                   T::RemesasPagos}) {
        const bool facturas = tipo == T::Ventas || tipo == T::Compras;
        for (const QString& p : ProgramasDeVentana(tipo)) {
            using namespace ProgramaEntrega;
            // The closing notice: the window's, or the library's after a direct posting; none
            // after Zorun, after the collections' A3 companion or the parts' Conta Plus tables.
            const bool aviso = p != Zorun && !(tipo == T::CobrosDirectos && p == A3)
                               && !(tipo == T::PartesCobro && p == ContaPlus);
            Entrega e{{}, 0, false, "", aviso, false, false};
            if (p == Tevla5) {
                e.ficheros = {QStringLiteral("*.1")};
                e.bytesPorApunte = 712;
            } else if (p == Tevla5Sql) {
                e.asientos = true;
            } else if (p == Golden) {
                e.ficheros = facturas ? QStringList{"IDEMO.ASI", "IDEMO.CUE", "IDEMO.FAC", "IDEMO.VEN"}
                                      : QStringList{"IDEMO.ASI", "IDEMO.CUE"};
                e.bytesPorApunte = facturas ? 0 : 104;
            } else if (p == ContaPlus) {
                e.ficheros = tipo == T::PartesCobro ? QStringList{"COBROS1.dbf", "XSubC1.dbf"}
                                                    : QStringList{"XDiario.dbf", "XSubCta.dbf"};
                e.diarioDbf = true;
            } else if (p == Gextor) {
                e.ficheros = {QStringLiteral("*.1")};
            } else if (p == LsConta) {
                e.ficheros = {QStringLiteral("*.TXT")};
            } else if (p == Zorun) {
                e.arranca = "Travesan_Zorun";
                e.laterales = true;
            } else if (p == A3) {
                e.arranca = "Travesan_A3";
                e.laterales = facturas;
            }
            casos << Caso{tipo, p, p == Tevla5Sql, e};
            if (p == Tevla5) {
                // "Directo" to Tevla5: the file, then the COBOL importer. The invoice windows
                // mark what they wrote; the cash side leaves it to the accounting product.
                e.arranca = "runcobol.exe";
                e.marca = facturas;
                e.aviso = facturas;
                casos << Caso{tipo, p, true, e};
            }
        }
    }
    return casos;
}

// Records of a dBase file, from its header.
quint32 RegistrosDbf(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray cabecera = f.read(8);
    if (cabecera.size() < 8)
        return 0;
    return quint8(cabecera[4]) | quint8(cabecera[5]) << 8 | quint8(cabecera[6]) << 16
           | quint32(quint8(cabecera[7])) << 24;
}

TEST_F(RecorridoDemoTest, EveryWindowDeliversTheDemoToEveryTarget)
{
    for (const Caso& c : Casos()) {
        SCOPED_TRACE(DescripcionVentana(c.ventana).Nombre.toStdString() + " → " + c.programa.toStdString()
                     + (c.directo ? " directo" : ""));
        cerrar();
        restaurar();
        const bool otros = c.programa == ProgramaEntrega::LsConta || c.programa == ProgramaEntrega::Zorun;
        ejecutar(QStringLiteral("UPDATE EMPRESAS SET PROGRAMACONTABLE = :P, PROGRAMACONTABLE_OTROS = :O"),
                 {{"P", otros ? QStringLiteral("Otros") : c.programa}, {"O", otros ? c.programa : QString()}});
        const test::VentanaDemo& v = test::DatosVentana(c.ventana);
        os::RecordingLanzador lanzador;
        ui::GuionDialogos guion;
        QStringList avisos;   // every notice of the program and of the library, answered
        registrarAvisos(guion, avisos);
        TFormTraspasoContable* ventana = abrirVentana(c.ventana, c.directo);
        ASSERT_NE(ventana, nullptr);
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
        EXPECT_EQ(columna(QStringLiteral("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T "
                                         "AND STATUS = 1"),
                          traspaso).value(0).toInt(),
                  c.entrega.marca ? lineas : 0);

        if (*v.lineaPropia) {
            EXPECT_GT(columna(QStringLiteral("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T AND ")
                                  + QLatin1String(v.lineaPropia),
                              traspaso).value(0).toInt(),
                      0) << v.lineaPropia;
        }

        // The documents run over are marked, and no other.
        QList<int> traspasados;
        for (const QVariant& d : columna(QLatin1String(v.traspasados), traspaso))
            traspasados << d.toInt();
        QList<int> marcados;
        for (const QVariant& d : columna(QLatin1String(v.marcados)))
            marcados << d.toInt();
        std::sort(traspasados.begin(), traspasados.end());
        std::sort(marcados.begin(), marcados.end());
        EXPECT_FALSE(traspasados.isEmpty());
        EXPECT_EQ(marcados, c.entrega.marca ? traspasados : QList<int>());

        // Where the delivery landed.
        const QStringList enEnlace = ficherosEnlace();
        QStringList esperados;
        for (QString f : c.entrega.ficheros)
            esperados << f.replace(QLatin1Char('*'), FicheroVentana(c.ventana));
        for (const QString& f : esperados) {
            EXPECT_TRUE(enEnlace.contains(f)) << f.toStdString() << " in " << enEnlace.join(' ').toStdString();
            EXPECT_GT(QFileInfo(enlace() + QLatin1Char('/') + f).size(), 0) << f.toStdString();
        }
        if (!esperados.isEmpty()) {
            const QString primero = enlace() + QLatin1Char('/') + esperados.front();
            if (c.entrega.bytesPorApunte) {
                EXPECT_EQ(QFileInfo(primero).size(), qint64(lineas) * c.entrega.bytesPorApunte);
            }
            if (c.entrega.diarioDbf) {
                EXPECT_EQ(RegistrosDbf(primero), quint32(lineas));
            }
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
                      traspasados.size());
        }
        if (c.entrega.asientos) {
            EXPECT_EQ(asientosContables(), lineas);
        }
        // A collection or payment of an invoice the accounting has no portfolio for (the demo's
        // remittance documents) is posted with the library's warning.
        if (c.directo)
            avisos.removeIf([](const QString& a) { return a.contains(QLatin1String("Factura sin Cartera")); });
        EXPECT_EQ(avisos.size(), c.entrega.aviso ? 1 : 0) << avisos.join(QLatin1String("\n")).toStdString();
        if (c.entrega.aviso && !avisos.isEmpty()) {
            EXPECT_TRUE(avisos.front().trimmed().startsWith(QLatin1String("Proceso de traspaso terminado")))
                << avisos.front().toStdString();
        }
    }
}

} // namespace
