#pragma once

// The demo company worked by workstations that are processes of their own (reclamo_child) and by
// the test's own windows, for the tests of direct postings: the headers, lines, journal and marks
// a case's runs left.

#include "PuestosHijos.h"
#include "RecorridoDemo.h"

#include "TempFolder.h"

#include <QFile>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QString>

#include <memory>

class DirectoYFichero : public RecorridoDemoTest {
protected:
    void SetUp() override
    {
        restaurar();
        m_ultimoAntes = columna(QStringLiteral("SELECT COALESCE(MAX(IDTRASPASOCONTABLE), 0) FROM TRASPASOCONTABLE"))
                            .value(0)
                            .toInt();
        m_diarioAntes = enElDiario();
    }

    // Workstation `nombre` running `ventana` ("+directo": posting directly), held at `parada`.
    std::unique_ptr<QProcess> puesto(const QString& ventana, int remesa, const char* nombre, const char* parada,
                                     const QProcessEnvironment& entorno = QProcessEnvironment::systemEnvironment())
    {
        const QStringList demo = s_argumentos;
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->setProcessEnvironment(entorno);
        p->start(QStringLiteral(RECLAMO_CHILD),
                 {demo[2], demo[0], demo[1], demo[3], programa(), enlace(), ventana, QString::number(remesa),
                  m_senales.path(), QString::fromLatin1(nombre), QString::fromLatin1(parada)});
        return p;
    }
    bool senal(QProcess& p, const char* nombre, const char* punto)
    {
        return test::EsperarSenal(p, m_senales.file(QString::fromLatin1(nombre) + QLatin1Char('.')
                                                    + QString::fromLatin1(punto)));
    }
    void seguir(const char* nombre)
    {
        QFile(m_senales.file(QString::fromLatin1(nombre) + QStringLiteral(".seguir"))).open(QIODevice::WriteOnly);
    }
    static bool terminado(QProcess& p)
    {
        return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    QString avisos(const char* nombre) { return test::AvisosDelPuesto(m_senales, QString::fromLatin1(nombre)); }

    // The documents ("origin-id") the lines of transfer `traspaso` name: delivered ones
    // (STATUS 1) or pending ones.
    QSet<QString> documentos(int traspaso, int status)
    {
        QSet<QString> r;
        for (const QVariant& v : columna(QStringLiteral("SELECT DISTINCT TRIM(ORIGENDATOS) || '-' || IDDOCUMENTO "
                                                        "FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T "
                                                        "AND STATUS = :S"),
                                         {{QStringLiteral("T"), traspaso}, {QStringLiteral("S"), status}}))
            r << v.toString();
        return r;
    }
    // The documents the journal holds, less those it held before the case.
    QSet<QString> enElDiario() const
    {
        QSet<QString> r;
        for (const QVariant& v : columnaContable(
                 QStringLiteral("SELECT DISTINCT TRIM(ORIGEN_DIA) || '-' || IDDOCUMENTO_DIA FROM DIARIO")))
            r << v.toString();
        return r.subtract(m_diarioAntes);
    }
    QSet<QString> facturasMarcadas()
    {
        QSet<QString> r;
        for (const QVariant& v : columna(QStringLiteral("SELECT 'V-' || IDFACTURASVENTA FROM FACTURASVENTA "
                                                        "WHERE CONTABILIZADO = 1")))
            r << v.toString();
        return r;
    }
    // The headers the case's runs wrote, in the order they wrote them.
    QList<int> traspasos()
    {
        QList<int> r;
        for (const QVariant& v : columna(QStringLiteral("SELECT IDTRASPASOCONTABLE FROM TRASPASOCONTABLE "
                                                        "WHERE IDTRASPASOCONTABLE > :A ORDER BY 1"),
                                         {{QStringLiteral("A"), m_ultimoAntes}}))
            r << v.toInt();
        return r;
    }
    // Records of direct postings still standing (none where no direct posting made the table).
    int registrosDirectos()
    {
        if (columna(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TRASPASOSDIRECTOS'"))
                .value(0)
                .toInt()
            == 0)
            return 0;
        return columna(QStringLiteral("SELECT COUNT(*) FROM TRASPASOSDIRECTOS")).value(0).toInt();
    }

    test::TempFolder m_senales;
    int m_ultimoAntes = 0;   // the last header before the case's runs
    QSet<QString> m_diarioAntes;
};
