#pragma once

#include "EjecucionTraspaso.h"
#include "ImportacionCobol.h"
#include "TraspasoDirecto.h"

#include "AnfitrionTraspaso.h"
#include "Exportacion.h"

#include <QStringList>

#include <optional>

// The targets a run delivers to, by the key of its Programa ("Otros" resolves to its
// sub-program, "Ls-Conta" or "Zorun").
namespace ProgramaEntrega {
inline const QString Tevla5 = QStringLiteral("Tevla5");
inline const QString Tevla5Sql = QStringLiteral("Tevla5 SQL");
inline const QString Golden = QStringLiteral("Golden");
inline const QString ContaPlus = QStringLiteral("Conta Plus");
inline const QString Gextor = QStringLiteral("Gextor");
inline const QString LsConta = QStringLiteral("Ls-Conta");
inline const QString Zorun = QStringLiteral("Zorun");
inline const QString A3 = QStringLiteral("A3 Conta");
} // namespace ProgramaEntrega

// What the deliveries of one run differ in from window to window. Every window describes its
// run with one of these and gets its deliveries from TablaEntregas, so a target behaves the
// same wherever it is offered.
struct PerfilEntregas {
    TipoVentanaTraspaso Ventana = TipoVentanaTraspaso::Ventas;
    // What the writers read beyond the host: repetition, withholding account, Golden's first
    // entry, Ls-Conta's data, Conta Plus options.
    AjustesExportacion Ajustes;
    // The targets offered; empty: the window kind's own (ProgramasDeVentana).
    QStringList Programas;
    // "Traspaso Directo" was chosen: "Tevla5 SQL" posts through the library with Directa (its
    // header is the host's current one), and "Tevla5", when Cobol says where, starts the COBOL
    // import once the file is written.
    bool Directo = false;
    PeticionTraspasoDirecto Directa;
    std::optional<ImportacionCobol::Carpeta> Cobol;
    // "Tevla5 SQL" without the direct choice writes the Tevla5 file; false offers nothing then.
    bool Tevla5SqlAFichero = true;
};

// The targets each window kind can deliver to: every writer that knows the window.
QStringList ProgramasDeVentana(TipoVentanaTraspaso Ventana);

// The run's deliveries: one writer call (or the direct posting) per target offered.
EntregasTraspaso TablaEntregas(AnfitrionTraspaso& Ventana, const PerfilEntregas& Perfil);

// What the windows' Conta Plus version choice (and their showing, for the company's version)
// does: the templates of every layout are made sure of in the program's "Datos" folder. A
// failure is left to the writer, which makes them again and tells what stops it.
void PrepararPlantillasContaPlus();
