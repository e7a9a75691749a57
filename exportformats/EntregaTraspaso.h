#pragma once

#include "AnfitrionTraspaso.h"
#include "EntregasInterrumpidas.h"
#include "MarcasTraspaso.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace os {
class FileError;
}

// The frame every writer runs in: `entregar` writes its files under their temporary names and
// puts them in place (os::commitAll), adding the lines it delivered. The folder `Carpeta` is
// taken for this delivery alone only then, when the set is ready (os::DeferredDeliveryLock), so
// another delivery is never kept waiting while a large file is written: while another delivery
// holds it, the progress window says "Esperando a que termine otra entrega en la carpeta …" and
// offers "Detener"; when one delivery held it for a minute, or when stopped, the run ends with a
// notice, nothing delivered or marked; a lock file that cannot be used is one notice naming it
// and what to do. Under that lock what interrupted deliveries left there is finished first; the
// folder is let go once `entregar` returns, before any notice is shown;
// then, unless the run repeats a transfer, the host marks them, and the host closes its
// datasets. The delivery of a run that marks after its files (MarcasDeLaEntrega of its header) is
// recorded in the company's database (EntregaEnCurso) from before its writer writes until its
// marks: a run that dies, or whose marks fail, between its files in place and its marks is
// finished by the next run of any workstation (TerminarEntregasAnteriores). Notices
// wait for the run's claim to let go of its documents (AvisosDiferidos). Any exception out of `entregar` ends the progress, becomes one notice ("Aviso")
// naming `Destino` and the cause, and is rethrown as ui::SilentAbort; nothing is marked. A
// ui::SilentAbort from `entregar` (already reported) passes through.
struct OpcionesEntrega {
    QString Destino;               // the file or program, for the notice
    // The folder the files go to, held for the delivery; what interrupted deliveries left there
    // is finished first (TerminarEntregasInterrumpidas). Empty for a program.
    QString Carpeta;
    // First line of the notice of a failure other than a file's ("Error al generar " + Destino
    // when empty).
    QString AvisoFallo;
    // The names in `Carpeta` this delivery writes that carry the run's counter: unless the run
    // repeats a transfer, a file standing at one of them is another run's, and the delivery
    // refuses to replace it (one notice naming it; nothing written or marked).
    QStringList Numerados;
    // The fixed names of the set this delivery puts in `Carpeta` (Golden's four files, Conta
    // Plus's fixed pair), all of them, also those this run does not write: the set standing there
    // is kept whole in a subfolder named after its run, unless this run delivered it
    // (GuardarConjuntoAnterior), and the run's closing notice says where. The standing set of a
    // run of another database that died before marking its documents is never kept so: the
    // delivery refuses, with one notice (ExigirSinConjuntosAjenos).
    QStringList Fijos;
    bool Repeticion = false;
    bool OcultarAntesDeMarcar = false;
    // A link folder nothing can be written into shows already when it is taken for the
    // delivery: this throws the writer's own error for it, as its first file would have failed.
    // Empty: ErrorEntrega naming `Destino`.
    std::function<void(const os::FileError&)> FalloCarpeta;
};
// Of `Ficheros` (names a writer delivers into the link folder), those that carry the run's counter.
QStringList NumeradosEntregados(const AnfitrionTraspaso& Anfitrion, const QStringList& Ficheros);

// Before a run claims its documents (files or a direct posting): every delivery to files
// recorded in the company's database whose run died is finished or undone
// (TerminarEntregasEnCurso), so that the documents of a run that died with its files in place
// are marked, as that run's, before this one looks at them. The notices of what was found, and
// the failures (told, then ui::SilentAbort), as EjecutarEntrega's. Returns the marks of the runs
// finished (their documents are posted now, as those runs').
std::vector<MarcasTraspaso> TerminarEntregasAnteriores(AnfitrionTraspaso& Anfitrion);

// The folder `Carpeta` taken as a delivery takes it (the wait shown, "Detener" offered), and
// what interrupted deliveries left there put right (TerminarEntregasInterrumpidas). Throws as
// taking the folder does.
EntregasAnteriores TerminarEntregasDeCarpeta(AnfitrionTraspaso& Anfitrion, const QString& Carpeta);

void EjecutarEntrega(AnfitrionTraspaso& Anfitrion, const OpcionesEntrega& Opciones,
                     const std::function<void(LineasEntregadas&)>& entregar);
