/*
 * Under a folder's delivery lock, finishes what interrupted deliveries left in that folder.
 * os::recoverInterruptedDeliveries first completes or puts back each set. A set with no run tag
 * and no faulty record is only reported. For the other sets, the run they name is sorted against
 * this database's header and its list of deliveries in course. That sorting decides whether the
 * record is removed, kept, or, for another database's set, returned in Ajenos.
 * ExigirSinConjuntosAjenos then uses Ajenos to refuse a delivery over those files. The remaining
 * functions word the notices.
 */
#include "EntregasInterrumpidas.h"

#include "CausaError.h"
#include "ConjuntoAnterior.h"
#include "EntregaEnCurso.h"
#include "FicheroTexto.h"
#include "MarcasTraspaso.h"
#include "ModuloDatos.h"
#include "TextosConjuntosInterrumpidos.h"

#include "os/AtomicFileSet.h"
#include "os/DeliveryLock.h"
#include "os/InterruptedDeliveries.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {

const QString CRLF = QStringLiteral("\r\n");

QString nombre(const QString& ruta)
{
    return QFileInfo(ruta).fileName();
}

QStringList nombres(const QStringList& Rutas)
{
    QStringList n;
    for (const QString& r : Rutas)
        n << nombre(r);
    return n;
}

// Any value that is not one of the three named cases falls to the final phrase.
QString contenido(os::TargetHolds holds)
{
    switch (holds) {
    case os::TargetHolds::NewFile: return QStringLiteral("tiene el fichero nuevo");
    case os::TargetHolds::EarlierFile: return QStringLiteral("tiene el fichero anterior");
    case os::TargetHolds::Nothing: return QStringLiteral("no existe");
    case os::TargetHolds::SomethingElse: break;
    }
    return QStringLiteral("tiene un fichero que no es de este traspaso");
}

const QString kNadaEntregado =
    QStringLiteral("No se ha entregado ningún fichero ni se ha marcado nada como contabilizado.");

// Whose run a record left in the folder names.
enum class DuenoRegistro {
    Desconocido,   // it names no run that can be read
    Ajeno,         // a run of another database
    EnCurso,       // a run of this database whose delivery the database still records
    Terminado      // a run of this database the database no longer records: finished or undone
};

// The run tag is parsed as marks first, and the run key is the fallback. The run's header is
// compared with this database's header for the same id. For example, a record names run 42 with
// header H. If this database's run 42 has a different header, the record is Ajeno. If it has
// header H and 42 is in EnCurso, the record is EnCurso. If it has header H and 42 is not in
// EnCurso, the record is Terminado.
DuenoRegistro duenoDe(const os::InterruptedSet& Conjunto, const std::vector<int>& EnCurso)
{
    std::optional<int> id;
    QString cabecera;
    if (const auto marcas = MarcasTraspaso::DeTexto(Conjunto.runTag)) {
        id = marcas->IdTraspaso;
        cabecera = marcas->Cabecera;
    } else if (const auto clave = ClaveTraspaso::De(Conjunto.runKey)) {
        id = clave->IdTraspaso;
        cabecera = clave->Cabecera;
    }
    if (!id || !Datos)
        return DuenoRegistro::Desconocido;
    // A short read-only transaction of its own, committed at once, so no lock outlives the lookup.
    db::IBTransaction lectura(&Datos->IBDatabase);
    lectura.StartTransaction();
    const QString suya = IdentidadCabeceraMarcas(Datos->IBDatabase, lectura, *id, false);
    lectura.Commit();
    if (suya != cabecera)
        return DuenoRegistro::Ajeno;
    return std::find(EnCurso.begin(), EnCurso.end(), *id) != EnCurso.end() ? DuenoRegistro::EnCurso
                                                                          : DuenoRegistro::Terminado;
}

void quitarRegistro(const os::DeliveryLock& Bloqueo, const QString& Registro)
{
    try {
        os::removeSetRecord(Bloqueo, Registro);
    } catch (const os::FileError&) {
        // Found again next time, and gone then.
    }
}

} // namespace

EntregasAnteriores TerminarEntregasInterrumpidas(const os::DeliveryLock& Bloqueo)
{
    std::vector<os::InterruptedSet> conjuntos;
    // A failed recovery becomes ErrorEntrega naming the failing path, so the caller's notice says
    // which file.
    try {
        conjuntos = os::recoverInterruptedDeliveries(Bloqueo);
    } catch (const os::FileError& e) {
        throw ErrorEntrega(e.path(), CausaError(e));
    }
    const QString& carpeta = Bloqueo.folder();
    EntregasAnteriores hallados;
    // The deliveries in course are read from the database once, and only when the first set that
    // belongs to a run turns up.
    std::optional<std::vector<int>> enCurso;
    for (const os::InterruptedSet& c : conjuntos) {
        // A faulty record counts as a run's set even with an empty tag, because its tag may simply
        // be unreadable.
        const bool deUnTraspaso = !c.runTag.isEmpty() || c.fault != os::InterruptedSet::Fault::None;
        if (!deUnTraspaso) {
            // Only sets that were put back, not completed, are listed as restored.
            if (!c.completed)
                hallados.Repuestos.push_back(nombres(c.targets));
            hallados.Avisos << AvisoConjuntoTerminado(carpeta, c);
            continue;
        }
        if (!enCurso) {
            enCurso.emplace();
            if (Datos)
                for (const EntregaEnCurso& e : EntregasEnCurso(Datos->IBDatabase))
                    enCurso->push_back(e.IdTraspaso);
        }
        switch (duenoDe(c, *enCurso)) {
        case DuenoRegistro::Ajeno:
            // The other database's record is never removed, so that database's next run still
            // finds it. Its targets are listed only when the record itself is sound.
            if (c.fault == os::InterruptedSet::Fault::None)
                hallados.Ajenos << nombres(c.targets);
            break;
        // The record stays: the database's record of the delivery finishes or undoes it.
        case DuenoRegistro::EnCurso:
            break;
        case DuenoRegistro::Desconocido:
            // Another user's record this one may not read may still be a live run's.
            if (c.fault == os::InterruptedSet::Fault::Unreadable)
                break;
            [[fallthrough]];
        // A run that is finished or undone, or a readable record naming no known run, loses its
        // record.
        case DuenoRegistro::Terminado:
            quitarRegistro(Bloqueo, c.record);
            break;
        }
    }
    // Subfolders of kept earlier sets whose saving was interrupted are finished after the folder's
    // own sets, and their notices are appended.
    hallados.Avisos += TerminarConjuntosGuardadosInterrumpidos(carpeta);
    return hallados;
}

// A name blocks the delivery only if it is both in Ajenos and in Fijos, compared
// case-insensitively, and still stands as a file. For example, Ajenos {"A.DBF"} with Fijos
// {"a.dbf"} refuses while the file is there, and passes once it is gone.
void ExigirSinConjuntosAjenos(const QString& Carpeta, const QStringList& Fijos, const QStringList& Ajenos)
{
    QStringList enPie;
    for (const QString& f : Ajenos)
        if (Fijos.contains(f, Qt::CaseInsensitive) && QFileInfo(QDir(Carpeta).filePath(f)).isFile())
            enPie << f;
    if (enPie.isEmpty())
        return;
    throw TraspasoAnteriorSinMarcar(
        QStringLiteral("En la carpeta de enlace %1 están los ficheros de un traspaso de otra empresa que no llegó a "
                       "terminar (%2): sus documentos aún no se han marcado como contabilizados en esa empresa, y su "
                       "próximo traspaso lo hará. Esos ficheros no se guardan aparte como los de un "
                       "traspaso anterior: esa empresa volvería a traspasar sus documentos.")
            .arg(QDir::toNativeSeparators(Carpeta), enPie.join(QStringLiteral(", ")))
        + CRLF + kNadaEntregado
        + QStringLiteral(" Haga antes un traspaso de esa empresa, o importe esos ficheros en la "
                         "contabilidad, y vuelva a intentarlo."));
}

TraspasoAnteriorSinMarcar::TraspasoAnteriorSinMarcar(const QString& Mensaje)
    : std::runtime_error(Mensaje.toStdString())
{
}

// Gives one line per target with what its name now holds, plus where the earlier file was set
// aside when that is known.
QString TextoConjuntoNoRepuesto(const os::SetNotRestored& Error)
{
    QString texto = QStringLiteral("No se han podido volver a dejar los ficheros anteriores:");
    for (const os::TargetState& s : Error.states()) {
        texto += CRLF + QStringLiteral("  - ") + nombre(s.target) + QLatin1Char(' ') + contenido(s.holds);
        if (!s.earlierFileAside.isEmpty())
            texto += QStringLiteral("; el anterior está en ") + QDir::toNativeSeparators(s.earlierFileAside);
    }
    return texto + QLatin1Char('.') + CRLF
           + QStringLiteral("No se ha marcado nada como contabilizado. El próximo traspaso a esta carpeta "
                            "volverá a dejar los ficheros anteriores.");
}
