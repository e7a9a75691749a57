#pragma once

#include <QString>
#include <QStringList>

// What a run left out of one selection row because another run posted it, or it was deleted,
// since it was chosen: the documents of the row another run posted and those no longer in the
// database, by name, and how many of its other documents go to the next run with them (a row
// that gathers several documents, such as an entry of a cash run, is left out whole).
struct DejadoContabilizado {
    QStringList Contabilizados;
    int ProximoTraspaso = 0;
    QStringList Borrados;
};

// The one notice of the documents a run left out because another run posted them after they
// were chosen (Contabilizados) or they were deleted meanwhile (Borrados), with the
// ProximoTraspaso documents that went out with them and are left for the next run, of those
// another run held past the wait (EnUso), and of those an earlier run that died with its files in
// place had delivered, marked now by this run as that run's (DelAnterior); each list is counted
// when it names more than one, and names its first five (ListaDocumentosNombrados). Empty when
// there are none.
QString AvisoDocumentosDejados(const QStringList& Contabilizados, const QStringList& EnUso,
                               int ProximoTraspaso = 0, const QStringList& Borrados = {},
                               const QStringList& DelAnterior = {});

