#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>

// What the program and the posting library say about rows another user holds. The holder may
// be another workstation posting the same company or the management program's user with a
// document open: the texts name neither.

// The progress window's line while a run waits for the holder to let go.
QString TextoEsperaEnUso();

// That line with what is awaited: the first document still held, as the caller names it
// ("La factura FV/1 (…)", "el documento FV/7"), and how many are held in all (at least 1):
// "…\nEn uso: el documento FV/7 y 2 documentos más."
QString TextoEsperaEnUso(const QString& Primero, std::size_t EnUso);

// The notice naming the documents (one a line) that were posted but whose marks were given up
// after that wait; the next transfer recognises them as posted.
QString AvisoSinMarcar(const QStringList& Documentos);
