#pragma once

#include "DocumentoTraspaso.h"

#include <QString>
#include <QStringList>

#include <memory>

class QWidget;
class TFormListadoApuntes;
class TvxRxMemoryData;

// What differs between the windows' previews, as data.
struct DescripcionVistaPrevia {
    // Origin letter of the lines ("V" sales, "C" collections, "P" payments, "R" remittances):
    // the listing titles the report with it. Empty: the listing keeps its own title.
    QString Procedencia;
    // ";"-separated columns the lines are sorted on before they are shown (stable, ignoring
    // case, so the lines of one document keep the order they were built in). Empty: as built.
    QString Orden;
    // Heading of the notice that names the documents a run would refuse.
    QString TituloRechazos = QStringLiteral("Estos documentos no se traspasarían:");
};

// The preview of the journal lines a run would store, in a journal-line listing: the window
// builds its documents with the same line generation as its run (in preview mode where its
// rules differ), adds them here, and shows the listing. Nothing is written to the database.
//
// Lines are numbered 1, 2, 3... in the order they are added (a column NUMEROLINEA of the
// line wins); every column of a line that the listing's table has is copied (names compared
// without regard to case), then the file name and the origin letter. The listing is owned
// here and lives until this object goes.
class VistaPreviaApuntes {
public:
    VistaPreviaApuntes(std::unique_ptr<TFormListadoApuntes> Listado, DescripcionVistaPrevia Descripcion,
                       QString NombreFichero);
    ~VistaPreviaApuntes();
    VistaPreviaApuntes(const VistaPreviaApuntes&) = delete;
    VistaPreviaApuntes& operator=(const VistaPreviaApuntes&) = delete;

    void Agregar(const DocumentoTraspaso& Documento);
    void Agregar(const LineaApunte& Linea);
    // A document the run would refuse: its notice ("Factura FV/3: falta la cuenta...").
    void Rechazar(const QString& Aviso);

    // Sorts the lines on the description's order. Mostrar does it; tests read the result.
    void Ordenar();
    // Tells the refused documents (one notice), sorts the lines and shows the listing's
    // preview modally, with its totals from 0; returns when it is closed.
    void Mostrar(QWidget* parent);

    TFormListadoApuntes& Listado() { return *m_listado; }
    TvxRxMemoryData& Lineas();
    const QStringList& Rechazos() const { return m_rechazos; }

private:
    std::unique_ptr<TFormListadoApuntes> m_listado;
    DescripcionVistaPrevia m_descripcion;
    QString m_fichero;
    QStringList m_rechazos;
    int m_numero = 0;
};
