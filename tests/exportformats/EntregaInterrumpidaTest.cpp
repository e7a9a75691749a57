// A delivery killed between the renames of its set: the next delivery into the folder finds the
// set, puts it back whole before anything else and says so, and then delivers whole.
#include "EntregasInterrumpidas.h"
#include "EntregasVentas.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

class EntregaInterrumpida : public test::EntregaVentas {
protected:
    // Runs `e` of transfer `traspaso` in a process of its own that kills itself at the `k`-th
    // rename of the set; true when it was killed.
    bool entregarHastaMorir(const test::Entrega& e, int traspaso, int k)
    {
        QProcess hija;
        hija.start(QStringLiteral(ENTREGA_CHILD),
                   {m_ruta, QString::number(m_empresa.empresa), QString::number(m_empresa.grupo),
                    QString::number(m_empresa.usuario), m_enlace, m_programa, QString::number(traspaso),
                    QString::fromLatin1(e.nombre), QString::number(k)});
        return hija.waitForFinished(-1) && hija.exitStatus() == QProcess::CrashExit;
    }
    void ponerConjuntoAnterior(const test::Entrega& e)
    {
        vaciarEnlace();
        for (const QString& f : e.ficheros)
            test::writeFile(QDir(m_enlace).filePath(f), "anterior " + f.toLatin1());
    }
    // How many of the set's names hold their earlier file, and how many another (new) one.
    std::pair<int, int> anterioresYNuevos(const test::Entrega& e) const
    {
        int anteriores = 0;
        int nuevos = 0;
        for (const QString& f : e.ficheros) {
            if (Contenido(f) == "anterior " + f.toLatin1())
                ++anteriores;
            else if (QFileInfo(QDir(m_enlace).filePath(f)).isFile())
                ++nuevos;
        }
        return {anteriores, nuevos};
    }
};

// Killed before each rename of a Golden and a Conta Plus set over an earlier set, and after the
// last one: what the next delivery does first leaves the whole earlier set (the whole new one
// once every new file stood), no hidden file, and one notice; then the delivery goes through
// whole and marks.
TEST_F(EntregaInterrumpida, UnConjuntoCortadoEnCualquierRenombreQuedaEntero)
{
    for (const char* nombre : {"Golden", "Conta Plus"}) {
        const test::Entrega& e = test::EntregaDeVentas(nombre);
        const int n = static_cast<int>(e.ficheros.size());
        QStringList finales = e.ficheros;
        finales.sort();
        // Before each file is set aside and before it is replaced, then after the last.
        const int puntos = 2 * n + 1;
        for (int k = 1; k <= puntos; ++k) {
            SCOPED_TRACE(QStringLiteral("%1, muerte %2").arg(QLatin1String(nombre)).arg(k).toStdString());
            ponerConjuntoAnterior(e);
            const int traspaso = traspasoNuevo();
            ASSERT_TRUE(entregarHastaMorir(e, traspaso, k));
            EXPECT_EQ(Pendientes(traspaso), 2);

            m_avisos->vistas.clear();
            TerminarEntregasInterrumpidas(m_enlace);
            const bool completo = k == puntos;
            EXPECT_EQ(anterioresYNuevos(e), completo ? std::pair(0, n) : std::pair(n, 0));
            EXPECT_EQ(entradasEnlace(), finales);
            ASSERT_EQ(m_avisos->vistas.size(), 1);
            EXPECT_EQ(m_avisos->vistas.front().texto,
                      QStringLiteral("En la carpeta de enlace %1 se ha encontrado un traspaso anterior "
                                     "que no llegó a terminar (%2).\r\n")
                              .arg(QDir::toNativeSeparators(m_enlace), e.ficheros.join(QStringLiteral(", ")))
                          + (completo ? QStringLiteral("Todos sus ficheros ya estaban entregados y se han "
                                                       "dejado como están.")
                                      : QStringLiteral("Se han vuelto a dejar los ficheros que había antes "
                                                       "de ese traspaso."))
                          + QStringLiteral("\r\nSus documentos no se marcaron como contabilizados."));

            // A crash that left the set in the middle, found by the delivery itself.
            if (k == n) {
                ponerConjuntoAnterior(e);
                ASSERT_TRUE(entregarHastaMorir(e, traspaso, k));
            }
            m_avisos->vistas.clear();
            generar(e, traspaso);
            EXPECT_EQ(anterioresYNuevos(e), std::pair(0, n));
            EXPECT_EQ(entradasEnlace(), finales);
            EXPECT_EQ(Pendientes(traspaso), 0);
            // The set found, when the delivery found it; then the closing notice.
            ASSERT_EQ(m_avisos->vistas.size(), k == n ? 2 : 1);
            EXPECT_EQ(m_avisos->vistas.front().texto.startsWith(QStringLiteral("En la carpeta de enlace")), k == n);
            EXPECT_TRUE(m_avisos->vistas.back().texto.startsWith(QStringLiteral("Proceso de traspaso terminado")));
        }
    }
}

} // namespace
