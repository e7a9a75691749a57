#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace os {
struct InterruptedSet;
}

// The notices about sets that interrupted deliveries left in a link folder, in the bookkeeper's
// words. Each names the folder and the files that stand there.

// A set found and finished through its record: what was done with its files and its documents.
QString AvisoConjuntoTerminado(const QString& Carpeta, const os::InterruptedSet& Conjunto);
// The records, that could not be followed, of a run finished by its files: " (su registro X
// ..., y se ha quitado)", or empty when there are none.
QString RegistrosDeLosConjuntos(const std::vector<os::InterruptedSet*>& Registros);
// A dead run's files found standing, its run known by them and finished.
QString AvisoConjuntoTerminadoSinRegistro(const QString& Carpeta, const QStringList& Ficheros,
                                          const QString& Registros);
// A dead run's files standing whose documents cannot be told: nothing delivered, and the ways out.
QString AvisoConjuntoIndescifrable(const QString& Carpeta, const QStringList& Ficheros, const QString& Registros);
// A record that could not be followed: the files of its set that stand (`EnPie`; none known when
// empty), nothing delivered, and the ways out (or what was done with the record).
QString AvisoRegistroIlegible(const QString& Carpeta, const os::InterruptedSet& Conjunto, const QStringList& EnPie);
// The question once a dead run's files left the folder: were they imported?
QString PreguntaConjuntoRetirado(const QString& Carpeta, const QStringList& Ficheros);
