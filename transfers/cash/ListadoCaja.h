#pragma once

#include "ApunteCaja.h"

#include <QString>

class QWidget;

namespace db {
class DataSet;
}

// The preview of a cash-side run: the lines a run would store, in the journal-line listing,
// before anything is written.
namespace ListadoCaja {

// Appends the lines to the listing's line table (open), one group per source document, with
// the file name and the origin letter of the title ("C" collections, "P" payments).
void Volcar(db::DataSet& Tabla, const ApuntesTraspaso& Apuntes, const QString& NombreFichero,
            const QString& Procedencia);

// Fills a listing with the lines and shows its preview modally.
void Previsualizar(const ApuntesTraspaso& Apuntes, const QString& NombreFichero,
                   const QString& Procedencia, QWidget* parent);

} // namespace ListadoCaja
