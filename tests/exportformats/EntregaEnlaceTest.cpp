// Deliveries into a link folder every user of the office can write: what another user plants
// there is never followed, and a set of files arrives whole or not at all.
#include "EntregasVentas.h"
#include "TempFolder.h"

#include "Exportacion.h"

#include "seam/SilentAbort.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

#include <functional>
#include <map>
#include <stdexcept>

namespace {

using EntregaEnlace = test::EntregaVentas;

// A link planted at every name a delivery uses, each pointing at a file of another user outside
// the folder: the delivery replaces the links at its own names (a set of fixed names keeps them
// aside, as links), leaves the others alone, and writes nothing into any of those files.
TEST_F(EntregaEnlace, UnEnlacePlantadoNoSeSigue)
{
    const QString ajenos = m_carpeta.file(QStringLiteral("ajenos"));
    QDir().mkpath(ajenos);
    for (const test::Entrega& e : test::EntregasDeVentas()) {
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
        // A set of fixed names keeps what stood at them (the planted links themselves).
        const bool fijos = QLatin1String(e.nombre) == QLatin1String("Golden")
                           || QLatin1String(e.nombre) == QLatin1String("Conta Plus");
        if (fijos)
            esperadas << QStringLiteral("Traspaso anterior");
        esperadas.sort();
        QStringList entradas = entradasEnlace();
        entradas.sort();
        EXPECT_EQ(entradas, esperadas);
        if (fijos) {
            for (const QString& nombre : e.ficheros)
                EXPECT_TRUE(QFileInfo(QDir(m_enlace).filePath("Traspaso anterior/" + nombre)).isSymLink())
                    << nombre.toStdString();
        }
    }
}

// A folder in the way of each file of a set in turn, over an earlier set and over none: the
// run fails with one notice naming that file and marks nothing; the link folder holds exactly
// what it held, the earlier files unchanged and no new one. The files go in place in the order
// listed, so the folder stops the set before, between and after the others were replaced.
TEST_F(EntregaEnlace, UnConjuntoQueNoCabeEnteroNoDejaNadaNuevo)
{
    for (const char* nombre : {"Golden", "Conta Plus"}) {
        const test::Entrega& e = test::EntregaDeVentas(nombre);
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

// Two runs of a set of fixed names one after the other, before anything imported the first one:
// the later set stands at the fixed names, the earlier one is kept whole in a subfolder named
// after its run, and the later run's closing notice says where. The same run delivering its own
// set again keeps nothing more.
TEST_F(EntregaEnlace, ElConjuntoAnteriorDeOtroTraspasoSeGuardaEntero)
{
    for (const char* nombre : {"Golden", "Conta Plus"}) {
        SCOPED_TRACE(nombre);
        const test::Entrega& e = test::EntregaDeVentas(nombre);
        vaciarEnlace();
        const int primero = traspasoNuevo();
        generar(e, primero);
        std::map<QString, QByteArray> delPrimero;
        for (const QString& f : e.ficheros)
            delPrimero[f] = Contenido(f);
        const int segundo = traspasoNuevo();
        m_avisos->vistas.clear();
        generar(e, segundo);

        const QString guardado = QStringLiteral("Traspaso ")
                                 + Valor("SELECT CONTADOR FROM TRASPASOCONTABLE WHERE IDTRASPASOCONTABLE = :I",
                                         {{"I", primero}}).toString();
        const QStringList subcarpetas{guardado};
        EXPECT_EQ(QDir(m_enlace).entryList(QDir::Dirs | QDir::NoDotAndDotDot), subcarpetas);
        for (const QString& f : e.ficheros) {
            EXPECT_EQ(test::readFile(QDir(m_enlace).filePath(guardado + QLatin1Char('/') + f)), delPrimero[f])
                << f.toStdString();
            EXPECT_TRUE(QFileInfo(QDir(m_enlace).filePath(f)).isFile()) << f.toStdString();
        }
        EXPECT_EQ(Pendientes(segundo), 0);
        ASSERT_FALSE(m_avisos->vistas.empty());
        const QString cierre = m_avisos->vistas.back().texto;
        EXPECT_TRUE(cierre.startsWith(QStringLiteral("Proceso de traspaso terminado"))) << cierre.toStdString();
        EXPECT_TRUE(cierre.endsWith(QStringLiteral("\r\nLos ficheros del traspaso anterior que había en la carpeta "
                                                   "de enlace (%1) se han guardado en esta carpeta:\r\n%2")
                                        .arg(e.ficheros.join(QStringLiteral(", ")),
                                             QDir::toNativeSeparators(QDir(m_enlace).filePath(guardado)))))
            << cierre.toStdString();

        generar(e, segundo);
        EXPECT_EQ(QDir(m_enlace).entryList(QDir::Dirs | QDir::NoDotAndDotDot), subcarpetas);
    }
}

// Something planted at the folder's lock file that can serve no delivery as one: the delivery
// ends with one notice naming that file (not the delivery's own) and saying what to do, and
// delivers and marks nothing.
TEST_F(EntregaEnlace, UnFicheroDeBloqueoInservibleSeNombraEnSuAviso)
{
    const test::Entrega& e = test::EntregaDeVentas("Golden");
    vaciarEnlace();
    const QString bloqueo = QDir(m_enlace).filePath(QStringLiteral(".travesan.entrega"));
    ASSERT_TRUE(QFile::link(m_carpeta.file(QStringLiteral("otra-parte")), bloqueo));
    const int traspaso = traspasoNuevo();
    m_avisos->vistas.clear();

    EXPECT_THROW(generar(e, traspaso), ui::SilentAbort);
    ASSERT_EQ(m_avisos->vistas.size(), 1);
    const QString aviso = m_avisos->vistas.front().texto;
    EXPECT_TRUE(aviso.startsWith(QStringLiteral("No se puede usar el fichero de bloqueo ")
                                 + QDir::toNativeSeparators(bloqueo) + QStringLiteral(": ")))
        << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("cuando no haya ninguna otra entrega en curso, bórrelo")))
        << aviso.toStdString();
    EXPECT_FALSE(aviso.contains(QStringLiteral("IDEMO"))) << aviso.toStdString();
    EXPECT_EQ(Pendientes(traspaso), 2);
    EXPECT_EQ(entradasEnlace(), QStringList{QStringLiteral(".travesan.entrega")});
}

// The run's numbered file name already taken in the link folder by another run's file: a first
// delivery refuses it with one notice naming the file, and writes and marks nothing; a repeat
// of the run delivers its file there.
TEST_F(EntregaEnlace, UnNombreNumeradoQueYaEstaNoSeSustituye)
{
    vaciarEnlace();
    const int traspaso = traspasoNuevo();
    const auto ventana = Ventana(TipoVentanaTraspaso::Ventas, traspaso, QString());
    ventana->MostrarFicheroConsecutivo(TFormTraspasoContable::FormaConsecutiva::Extension);
    ventana->NumerarFicherosConsecutivos(7);
    const QString nombre = ventana->FicheroTraspaso();
    ASSERT_TRUE(nombre.endsWith(QStringLiteral(".7"))) << nombre.toStdString();
    const QString ruta = QDir(m_enlace).filePath(nombre);
    test::writeFile(ruta, "de otro traspaso");
    m_avisos->vistas.clear();

    EXPECT_THROW(Exportacion::GenerarFicheroAscii(*ventana, TipoVentanaTraspaso::Ventas, {}), ui::SilentAbort);
    ASSERT_EQ(m_avisos->vistas.size(), 1);
    EXPECT_EQ(m_avisos->vistas.front().texto,
              QStringLiteral("Error al grabar el fichero ") + QDir::toNativeSeparators(ruta)
                  + QStringLiteral("\r\nYa hay en la carpeta de enlace un fichero con ese nombre, de otro "
                                   "traspaso, y no se sustituye.\r\nNo se ha entregado ningún fichero ni se ha "
                                   "marcado nada como contabilizado. Compruebe si ese fichero ya se ha "
                                   "importado, apártelo y vuelva a intentarlo."));
    EXPECT_EQ(Contenido(nombre), "de otro traspaso");
    EXPECT_EQ(Pendientes(traspaso), 2);
    EXPECT_EQ(entradasEnlace(), QStringList{nombre});

    AjustesExportacion repeticion;
    repeticion.Repeticion = true;
    Exportacion::GenerarFicheroAscii(*ventana, TipoVentanaTraspaso::Ventas, repeticion);
    EXPECT_NE(Contenido(nombre), "de otro traspaso");
    EXPECT_EQ(entradasEnlace(), QStringList{nombre});
}

} // namespace
