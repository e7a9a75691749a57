#pragma once

#include <QString>
#include <QStringList>

// What the program and the posting library say about rows another user holds. The holder may
// be another workstation posting the same company or the management program's user with a
// document open: the texts name neither.

// The progress window's line while a run waits for the holder to let go.
QString TextoEsperaEnUso();

// The notice naming the documents (one a line) that were posted but whose marks were given up
// after that wait; the next transfer recognises them as posted.
QString AvisoSinMarcar(const QStringList& Documentos);
