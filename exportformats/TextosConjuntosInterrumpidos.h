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
// A dead run's files found standing whole: its documents are marked now, as that run's.
QString AvisoEntregaTerminada(const QString& Carpeta, const QStringList& Ficheros);
// A dead run's set standing only in part: nothing delivered until the bookkeeper removes them.
QString AvisoEntregaIncompleta(const QString& Carpeta, const QStringList& EnPie, const QStringList& Faltan);
// The question once a dead run's files left the folder: were they imported?
QString PreguntaConjuntoRetirado(const QString& Carpeta, const QStringList& Ficheros);
