// Deliveries into a link folder every user of the office can write: what another user plants
// there is never followed, and a set of files arrives whole or not at all.
#include "ContaPlusEscritor.h"
#include "EntornoEscritores.h"
#include "GoldenEscritor.h"
#include "LsConta.h"
#include "TempFolder.h"

#include "seam/SilentAbort.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

#include <functional>
#include <stdexcept>

namespace {

// One delivery of the sales window: the names it puts in the link folder and how it runs.
struct Entrega {
    const char* nombre;
    QStringList ficheros;
    // Fixed temporary names deliveries have used beside those files.
    QStringList temporales;
    std::function<void(TFormTraspasoContable&)> generar;
};

const Entrega kEntregas[] = {
    {"Tevla5", {"TEVLA5.TXT"}, {},
     [](TFormTraspasoContable& v) {
         v.EditFicheroTraspaso->setText(QStringLiteral("TEVLA5.TXT"));
         Exportacion::GenerarFicheroAscii(v, TipoVentanaTraspaso::Ventas, {});
     }},
    {"Golden", {"IDEMO.FAC", "IDEMO.ASI", "IDEMO.CUE", "IDEMO.VEN"}, {},
     [](TFormTraspasoContable& v) {
         AjustesExportacion a;
         a.AsientoInicial = QStringLiteral("1");
         Exportacion::GenerarFicheroAsciiGolden(v, TipoVentanaTraspaso::Ventas, a);
     }},
    {"Conta Plus", {"XSubCta.dbf", "XDiario.dbf"}, {"~XSubCta.dbf.tmp", "~XDiario.dbf.tmp"},
     [](TFormTraspasoContable& v) {
         v.EditFicheroTraspaso->setText(QStringLiteral("XDiario.dbf"));
         v.LabelSubCtas->setText(QStringLiteral("XSubCta.dbf"));
         v.SetVersionContaPlus(3);
         Exportacion::GenerarTraspasoContaPlus(v, TipoVentanaTraspaso::Ventas, {});
     }},
    {"Gextor", {"GEXTOR.TXT"}, {},
     [](TFormTraspasoContable& v) {
         v.EditFicheroTraspaso->setText(QStringLiteral("GEXTOR.TXT"));
         Exportacion::GenerarFicheroAsciiGextor(v, TipoVentanaTraspaso::Ventas, {});
     }},
    {"Ls-Conta", {"LSCONTA.TXT"}, {},
     [](TFormTraspasoContable& v) {
         AjustesExportacion a;
         a.FicheroLsConta = QStringLiteral("LSCONTA");
         a.CodigoEmpresaContable = QStringLiteral("000123");
         a.EjercicioLsConta = QStringLiteral("2021");
         Exportacion::GenerarFicheroLsConta(v, a);
     }},
};

const Entrega& entrega(const char* nombre)
{
    for (const Entrega& e : kEntregas)
        if (QLatin1String(e.nombre) == QLatin1String(nombre))
            return e;
    throw std::logic_error(nombre);
}

class EntregaEnlace : public test::EntornoEscritores {
protected:
    // A transfer of one sales invoice: its customer line and its sales line.
    int traspasoNuevo()
    {
        const int traspaso = m_fx->traspaso();
        const int factura = m_fx->facturaVenta().factura;
        test::LineaTraspasoData l;
        l.traspaso = traspaso;
        l.facturaVenta = factura;
        l.cuentaContable = "4300001";
        l.extra = {{"COBROSPAGOS", "C"}};
        m_fx->lineaTraspaso(l);
        l.debeHaber = 1;
        l.cuentaContable = "7000000";
        l.extra = {};
        m_fx->lineaTraspaso(l);
        return traspaso;
    }
    void generar(const Entrega& e, int traspaso)
    {
        auto ventana = Ventana(TipoVentanaTraspaso::Ventas, traspaso, QString());
        e.generar(*ventana);
    }
    QStringList entradasEnlace() const
    {
        return QDir(m_enlace).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot
                                        | QDir::System);
    }
    void vaciarEnlace()
    {
        QDir(m_enlace).removeRecursively();
        QDir().mkpath(m_enlace);
    }
};

// A link planted at every name a delivery uses, each pointing at a file of another user outside
// the folder: the delivery replaces the links at its own names, leaves the others alone, and
// writes nothing into any of those files.
TEST_F(EntregaEnlace, UnEnlacePlantadoNoSeSigue)
{
    const QString ajenos = m_carpeta.file(QStringLiteral("ajenos"));
    QDir().mkpath(ajenos);
    for (const Entrega& e : kEntregas) {
        SCOPED_TRACE(e.nombre);
        vaciarEnlace();
        const QStringList plantados = e.ficheros + e.temporales;
        for (const QString& nombre : plantados) {
            const QString victima = QDir(ajenos).filePath(nombre);
            test::writeFile(victima, "ajeno " + nombre.toLatin1());
            ASSERT_TRUE(QFile::link(victima, QDir(m_enlace).filePath(nombre)));
        }
        const int traspaso = traspasoNuevo();
        m_avisos->vistas.clear();
        generar(e, traspaso);

        EXPECT_EQ(Pendientes(traspaso), 0);
        for (const QString& nombre : plantados)
            EXPECT_EQ(test::readFile(QDir(ajenos).filePath(nombre)), "ajeno " + nombre.toLatin1()) << nombre.toStdString();
        for (const QString& nombre : e.ficheros) {
            const QFileInfo entregado(QDir(m_enlace).filePath(nombre));
            EXPECT_FALSE(entregado.isSymLink()) << nombre.toStdString();
            EXPECT_TRUE(entregado.isFile()) << nombre.toStdString();
        }
        for (const QString& nombre : e.temporales)
            EXPECT_EQ(QFileInfo(QDir(m_enlace).filePath(nombre)).symLinkTarget(),
                      QDir(ajenos).filePath(nombre));
        QStringList esperadas = plantados;
        esperadas.sort();
        EXPECT_EQ(entradasEnlace(), esperadas);
    }
}

// A folder in the way of each file of a set in turn, over an earlier set and over none: the
// run fails with one notice naming that file and marks nothing; the link folder holds exactly
// what it held, the earlier files unchanged and no new one. The files go in place in the order
// listed, so the folder stops the set before, between and after the others were replaced.
TEST_F(EntregaEnlace, UnConjuntoQueNoCabeEnteroNoDejaNadaNuevo)
{
    for (const char* nombre : {"Golden", "Conta Plus"}) {
        const Entrega& e = entrega(nombre);
        for (const bool anteriores : {true, false}) {
            for (const QString& estorbo : e.ficheros) {
                SCOPED_TRACE(QStringLiteral("%1, carpeta %2, conjunto anterior: %3")
                                 .arg(QLatin1String(nombre), estorbo)
                                 .arg(anteriores)
                                 .toStdString());
                vaciarEnlace();
                for (const QString& f : e.ficheros)
                    if (anteriores && f != estorbo)
                        test::writeFile(QDir(m_enlace).filePath(f), "anterior " + f.toLatin1());
                ASSERT_TRUE(QDir(m_enlace).mkdir(estorbo));
                const QStringList antes = entradasEnlace();
                const int traspaso = traspasoNuevo();
                m_avisos->vistas.clear();

                EXPECT_THROW(generar(e, traspaso), ui::SilentAbort);
                ASSERT_EQ(m_avisos->vistas.size(), 1);
                const QString aviso = m_avisos->vistas.front().texto;
                EXPECT_TRUE(aviso.contains(estorbo)) << aviso.toStdString();
                EXPECT_TRUE(aviso.contains("Hay una carpeta con el nombre del fichero"))
                    << aviso.toStdString();
                EXPECT_EQ(Pendientes(traspaso), 2);
                EXPECT_EQ(entradasEnlace(), antes);
                EXPECT_TRUE(QFileInfo(QDir(m_enlace).filePath(estorbo)).isDir());
                for (const QString& f : e.ficheros) {
                    if (anteriores && f != estorbo) {
                        EXPECT_EQ(Contenido(f), "anterior " + f.toLatin1()) << f.toStdString();
                    }
                }
            }
        }
    }
}

} // namespace
