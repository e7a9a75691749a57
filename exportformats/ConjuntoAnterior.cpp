#include "ConjuntoAnterior.h"

#include "CausaError.h"
#include "FicheroTexto.h"
#include "ModuloDatos.h"

#include "db/IBSQL.h"
#include "os/FileOperations.h"
#include "os/KeptSet.h"

#include <QDir>

namespace {

// The subfolder of a set whose run is not recorded on its files.
const QString kSinTraspaso = QStringLiteral("Traspaso anterior");

// A run is known by its header in its management database: two databases delivering into one
// folder never take each other's set for their own.
QString claveTraspaso(int IdTraspaso)
{
    return Datos->IBDatabase.DatabaseName() + QLatin1Char('|') + QString::number(IdTraspaso);
}

// How the bookkeeper knows the run: its counter, as its numbered files and its list show it.
QString etiquetaTraspaso(int IdTraspaso)
{
    int contador = 0;
    try {
        db::IBSQL q;
        q.SetDatabase(&Datos->IBDatabase);
        q.SetTransaction(&Datos->Transaccion);
        q.SQL().SetText(QStringLiteral("SELECT CONTADOR FROM TRASPASOCONTABLE WHERE IDTRASPASOCONTABLE = :Id"));
        q.ParamByName(QStringLiteral("Id")).SetAsInteger(IdTraspaso);
        q.ExecQuery();
        if (!q.Eof())
            contador = q.Fields(0).AsInteger();
        q.Close();
    } catch (const std::exception&) {
        // The header's own id names the run as well.
    }
    return QStringLiteral("Traspaso ") + QString::number(contador != 0 ? contador : IdTraspaso);
}

} // namespace

std::unique_ptr<os::KeptSet> GuardarConjuntoAnterior(const QString& Carpeta, const QStringList& Fijos,
                                                     int IdTraspaso)
{
    try {
        return std::make_unique<os::KeptSet>(Carpeta, Fijos, claveTraspaso(IdTraspaso), kSinTraspaso);
    } catch (const os::FileError& e) {
        throw ErrorEntrega(e.path(), CausaError(e)
                                         + QStringLiteral("\r\nNo se ha podido guardar aparte el traspaso "
                                                          "anterior que había en la carpeta de enlace."));
    }
}

QString ConjuntoEntregado(os::KeptSet& Guardado, int IdTraspaso)
{
    Guardado.finish(etiquetaTraspaso(IdTraspaso));
    if (Guardado.where().isEmpty())
        return {};
    // The folder goes on a line of its own: a stop after it would read as part of its name.
    return QStringLiteral("\r\nLos ficheros del traspaso anterior que había en la carpeta de enlace (%1) "
                          "se han guardado en esta carpeta:\r\n%2")
        .arg(Guardado.kept().join(QStringLiteral(", ")), QDir::toNativeSeparators(Guardado.where()));
}

QStringList TerminarConjuntosGuardadosInterrumpidos(const QString& Carpeta)
{
    QStringList avisos;
    for (const os::InterruptedKeeping& k : os::finishInterruptedKeeping(Carpeta, kSinTraspaso))
        avisos << QStringLiteral("Los ficheros que había en la carpeta de enlace %1 antes de un traspaso que no "
                                 "llegó a terminar (%2) se han guardado en %3.")
                      .arg(QDir::toNativeSeparators(Carpeta), k.files.join(QStringLiteral(", ")),
                           QDir::toNativeSeparators(k.where));
    return avisos;
}
