// Deliveries into a link folder every user of the office can write: what another user plants
// there is never followed, and a set of files arrives whole or not at all.
#include "EntregasVentas.h"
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

using EntregaEnlace = test::EntregaVentas;

// A link planted at every name a delivery uses, each pointing at a file of another user outside
// the folder: the delivery replaces the links at its own names, leaves the others alone, and
// writes nothing into any of those files.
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

} // namespace
