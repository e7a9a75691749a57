#pragma once

#include "ContaPlusRelleno.h"
#include "Exportacion.h"
#include "LineasEntregadas.h"

#include <QString>

class ProveedorFilas;

// The Conta Plus delivery of one run, all or nothing: the journal and subaccount tables of the
// layout the window chose are filled in private working copies made from the templates of
// `carpetaDatos` (missing templates are built there first), then handed to the host's link
// folder under the window's file names (both copied beside the targets and checked, then renamed
// over them: the subaccount table first, the journal last). Returns the ids of the lines
// written (and gives them to `entregadas`, when given, before the tables are put in place: a run
// whose marks follow writes them into the set's record). Throws with the notice's text
// (ErrorContaPlus, fb::Error): the journal of the link folder is then the earlier run's (only
// its subaccount table may already be the new one).
std::vector<int> EntregarTraspasoContaPlus(const VarianteContaPlus& variante,
                                           AnfitrionTraspaso& anfitrion, ProveedorFilas& filas,
                                           const OpcionesContaPlus& opciones,
                                           const QString& carpetaDatos,
                                           LineasEntregadas* entregadas = nullptr);

namespace Exportacion {

// Conta Plus (every window): the delivery above from the management database of Datos and the
// program's "Datos" folder, inside the writers' frame (notice on failure, marking only after
// delivery, nothing marked in a repetition, then CerrarDataset).
void GenerarTraspasoContaPlus(AnfitrionTraspaso& Anfitrion, TipoVentanaTraspaso Ventana,
                              const AjustesExportacion& Ajustes);

// What the windows' version choice does: the templates of every layout are made sure of in the
// program's "Datos" folder (a template already there is kept).
void CopiarPlantillasContaPlus();

} // namespace Exportacion
