#pragma once

#include "GoldenVariante.h"
#include "Exportacion.h"
#include "LineasEntregadas.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class ProveedorFilas;


// The settings of one Golden run, as the window and the company give them.
struct AjustesGolden {
    QString CarpetaEnlace;
    QString NombreCorto;              // EMPRESAS.NombreCortoEmpresaGolden
    bool AsientosDesdeFacturas = false;
    bool Cartera = false;             // the company's portfolio setting of the window is "1"
    QString AsientoInicial;           // the first entry number as typed (invoice windows)
    bool Repeticion = false;          // every line of the transfer, not only the pending ones
};

// The first entry number typed for the invoice windows: a whole number from 1 to 999999 (the
// entry is six digits wide in every record); nothing for any other text.
std::optional<int> AsientoInicialGolden(const QString& texto);
// The notice of a first entry number that is not one (AsientoInicialGolden gave nothing).
QString AvisoAsientoInicialGolden();

// The Golden files' names in the link folder: "I" + short name + ".FAC", ".ASI", ".CUE", ".VEN".
QString FicheroGolden(const AjustesGolden& ajustes, const char* extension);

// Writes the Golden files of transfer `idTraspaso` into the link folder as one set: each file
// is written under a temporary name there, and they replace the earlier ones only when every
// record of every file was written; a set that cannot be put in place whole leaves the earlier
// set as it was and none of the new files. Returns the ids of the lines written. Throws
// ErrorFormato (a value that does not fit, naming the document; an entry number that is not a
// number, checked before any file is opened) or ErrorEntrega (a file that cannot be written).
// `entregadas`, when given, gets the same ids before the set is put in place (a run whose
// marks follow writes them into the set's record).
std::vector<int> EscribirFicherosGolden(const VarianteGolden& variante, const AjustesGolden& ajustes,
                                        ProveedorFilas& filas, int idTraspaso,
                                        const std::function<void(const QString&)>& progreso,
                                        LineasEntregadas* entregadas = nullptr);

namespace db {
class DataSet;
}

// The company's Golden settings (short name, entries from invoices, the portfolio setting of
// sales or purchases) from its EMPRESAS row.
void AjustesGoldenDeEmpresa(const db::DataSet& empresas, bool ventas, AjustesGolden& ajustes);

namespace Exportacion {

// Golden (every window): the files above in the host's link folder, with the company's settings
// and the window's first entry number, inside the writers' frame (notice on failure, marking
// only after delivery, nothing marked in a repetition, then CerrarDataset).
void GenerarFicheroAsciiGolden(AnfitrionTraspaso& Anfitrion, TipoVentanaTraspaso Ventana,
                               const AjustesExportacion& Ajustes);

} // namespace Exportacion
