#pragma once

#include <QString>

class EsperaEjecucion;

// The connection path the posting library opens the fiscal-year database with, from the
// company's MAQUINACENTRALT5, the program's own drive (Varios::ServidorLocal), the database
// name of the accounting administration connection and the year's RUTA:
//  - a local installation (the program's own drive followed by ":\", compared ignoring case, or
//    a folder with no machine: "/srv/tevla5", "demo/tevla5") gives RUTA alone, opened embedded;
//  - otherwise the machine of the administration connection ("SERVIDOR:" of
//    "SERVIDOR:D:\Tevla5SQL\...") followed by RUTA.
QString RutaContableDirecta(const QString& MaquinaCentralT5, const QString& ServidorLocal,
                            const QString& BaseAdministracion, const QString& RutaEjercicio);

// What a window passes to a direct posting besides what the data module knows.
struct PeticionTraspasoDirecto {
    int IdCabecera = 0;        // the stored, committed header
    int VariosAsientos = 0;    // 1: "Generar un solo Asiento"
    int IdUsuarioGestion = 0;  // the management user the window passes
    QString OrigenDatos;       // "V", "C", "PA"...
    QString TipoTraspaso;      // "V", "C", "GA"...
};

// Posts the stored transfer through the posting library with the values of the data module
// (company, users, both databases; the passwords go to the library only). A missing or failing
// library is told by Varios::GenerarFicheroTraspasoTevla5SQL; any other failure is told with the
// connection parameters (never a password). Either way it ends with ui::SilentAbort and nothing
// is marked.
void TraspasoDirecto(const PeticionTraspasoDirecto& Peticion);

// The window's own step after a direct posting that returned: the documents of kind
// `TipoVerificacion` follow their posted lines (TDatos::VerificarContabilizados). The documents
// another user holds are waited for in the run's wait `Espera` (null: a progress window of its
// own, shown only while it waits), with "Detener"; those given up are named afterwards in one
// notice, which says that the next run recognises them.
void MarcarTrasTraspasoDirecto(const QString& TipoVerificacion, EsperaEjecucion* Espera = nullptr);
