#pragma once

#include "CarteraFixture.h"
#include "PuestoContabilizacion.h"
#include "TestDatabases.h"

#include "fb/Database.h"

#include <QProcessEnvironment>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Bookkeepers at several workstations posting the same company at once: documents with their
// lines in the transfers that windows store, copies of the fixture's three databases, posting
// processes (PuestoContabilizacion) started on a copy, and what the posting left there.
class PuestosFixture : public CarteraFixture {
protected:
    // A collection document `numero` of `importe` settling the invoice's maturities, with its
    // lines (numbered `documento`, the bank line first, as its window writes them) in each of
    // `traspasos`; in remittance `remesa` when it is not 0.
    int cobro(const std::vector<int>& traspasos, int numero, int documento, double importe,
              const test::FacturaIds& factura, int criterio, int serie = 0, const QString& codigoSerie = {},
              int remesa = 0);
    // A payment document `numero` of `importe` paying `previsiones`, with its lines in each of
    // `traspasos` (numbered `documento`, the bank line first); in payment remittance `remesa`
    // when it is not 0.
    int pago(const std::vector<int>& traspasos, int numero, int documento, double importe,
             const std::vector<int>& previsiones = {}, int remesa = 0);

    // Makes "FR" (rectifying invoices) the series of the sales invoices made from now on.
    void usarSerieRectificativas();
    // The cash-basis sales invoice 9 of 1 December 2021, whose base lies uncollected in last
    // year's VAT book.
    test::FacturaIds facturaCajaAnterior();

    // Closes the fixture's databases, so that their files can be copied; remembers the company
    // and user the processes post as.
    void cerrar();
    // A copy of the three databases in a folder of its own.
    QString copiar(const QString& nombre);
    // The workstations reach the copies through a Firebird server, as the workstations of an
    // office reach the company's databases (test::officeServer()): the one scripts/test started,
    // else this program's own. Skips the test where no server can be started here: processes
    // sharing the files embedded are no way to post one company from several places at once.
    // Where a test does not call it, each process opens the files itself (the engine's shared
    // access of one machine).
    void porServidor();
    // The database `base` of `carpeta`, attached as the workstations reach it.
    fb::Database abrir(const QString& carpeta, const QString& base) const;
    // A posting process of the fixture's company and user on the databases of `carpeta` for the
    // transfers given ("transfer:origin:kind", posted in that order), with `entorno` added to its
    // environment.
    std::unique_ptr<PuestoContabilizacion> iniciar(const QString& carpeta, const QStringList& traspasos,
                                                   const QProcessEnvironment& entorno = {});
    // What the posting left in the three databases of `carpeta`, in an order that does not
    // depend on which process wrote what first: rows without their generated ids and entry
    // numbers, and the marks of the documents and of each transfer's lines.
    QStringList estado(const QString& carpeta);
    // The engine's logs a round's failure keeps its part of, each with its size when the round
    // began: the files TRAVESAN_FIREBIRD_LOGS names (separated by ':'; scripts/rondas-puestos
    // names where this machine's engines write), none when it is unset.
    using RegistrosDelMotor = std::vector<std::pair<QString, qint64>>;
    static RegistrosDelMotor registrosDelMotor();
    // For a run of several processes that failed: keeps, in a folder that outlives the test, the
    // three databases of `carpeta`, the journal rows in the order they were written (id, entry
    // number, time of writing), the notices of each process (`avisos`, in the order the processes
    // were started) and what the engine's logs got since `registros` were taken, so that a
    // failure seen once shows how the processes met; returns the folder's path and the same
    // text. The folder is made in TRAVESAN_WORKSTATION_KEEP when set (the loop script's folder
    // of failing rounds), else in the temporary folder.
    QString conservar(const QString& carpeta, const std::vector<QStringList>& avisos,
                      const RegistrosDelMotor& registros = {});
    // The closing notices' lines that name a document found posted.
    static QStringList recuperados(const QStringList& avisos);
    // The entry numbers the journal of `carpeta` holds, in order.
    QList<int> asientos(const QString& carpeta);
    // The entry numbers the closing notices among `avisos` say were written ("desde el Asiento
    // nº. 2 al Asiento nº. 4" names 2, 3 and 4), each as often as it is named, in order.
    static QList<int> asientosNombrados(const QStringList& avisos);

    int m_empresa = 0;
    int m_usuario = 0;
    std::optional<test::LoopbackServer> m_servidor;
};
