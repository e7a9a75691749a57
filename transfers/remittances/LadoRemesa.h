#pragma once

#include "MarcasTraspaso.h"
#include "SeleccionTerceros.h"

#include <QString>
#include <QStringList>

// The three transfers of one chosen document: a bank remittance of collections, a remittance of
// payments (the same with the sides swapped) and a collection part (a reduced remittance of
// collections: one bank line, no interest, commission or breakdown).
enum class ClaseRemesa { Cobros, Pagos, ParteCobro };

// What tells the three apart, as data: whose accounts the document lines carry, which side the
// bank takes, the texts and codes of the transfer, the company columns of the settings and the
// tables the document is read from.
struct LadoRemesa {
    ClaseRemesa Clase = ClaseRemesa::Cobros;
    Tercero Parte = Tercero::Cliente;
    // 0: the bank is debited and the parties credited (collections); 1: the mirror (payments).
    int DebeHaberBanco = 0;
    QString OrigenDatos;       // "CO", "PA"
    QString TipoTraspaso;      // header TIPOTRASPASO
    QString TipoAsentra;       // transfer type the posting library is called with
    // After a direct posting the documents named by the posted lines are checked as posted.
    bool VerificarTrasDirecto = true;
    // Concept of a bank line on a "572" account, and how many characters of the extension text
    // move into it.
    QString ConceptoBanco;
    int CaracteresBanco = 4;
    // "Tevla5 SQL" keeps the whole series code of a line (the others take its last two
    // characters when it has three or more).
    bool SerieCompletaTevla5SQL = true;
    // How the document is named in notices: "La remesa Nº ", "El parte de cobro Nº ".
    QString NombreDocumento;
    // The window's title, before the accounting program's name.
    QString Titulo;
    // Notices of a run without documents, and of a preview under the filter " Sin
    // Contabilizar" or under the others.
    QString AvisoSinDocumentos;
    QString AvisoVistaPreviaPendientes;
    QString AvisoVistaPrevia;
    // Company columns of the settings.
    QString ColumnaPrefijo;        // PREFIJOCLIENTES, PREFIJOPROVEEDORES
    QString ColumnaDiario;
    QString ColumnaNombreDiario;
    QString ColumnaConcepto;
    QString ColumnaNombreConcepto;
    // Where the document is marked as transferred: an UPDATE with parameter :Id, or the
    // procedure of the collection parts.
    QString SqlMarcar;
    // The same marking, for a run (its records of sets in place included).
    MarcaDocumentos Marca = MarcaDocumentos::Remesas;
    // The claim of the document before a delivery to files: its row locked and whether it is
    // posted (parameter :Id).
    QString SqlReclamar;
    // Columns of the document lookup's search window ("CAMPO@ancho@Título").
    QStringList ColumnasBusqueda;
    // Its column of the amount, shown with two decimals.
    QString ColumnaImporteBusqueda;

    static const LadoRemesa& De(ClaseRemesa Clase);
};

// The invoice number a document's FACTURAVTO names ("125-2" and "125/3" give 125 for
// collections; "2022/125-3" gives 125 for payments); references beginning "*", "**" or "++"
// and references whose number part is not a whole number give the document's own number.
QString NumeroDeFacturaVto(ClaseRemesa Clase, const QString& FacturaVto, qint64 NumeroDocumento);
