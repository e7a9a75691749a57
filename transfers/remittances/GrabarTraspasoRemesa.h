#pragma once

#include "AnfitrionTraspaso.h"
#include "ApuntesRemesa.h"

#include <QString>

#include <vector>

class TDatos;

// What the header of a run records besides the remittance or part.
struct CabeceraRemesa {
    QString NombreFichero;
    QString ProgramaEnlace;
    QString Referencia;          // the repetition's reason; empty in a first run
    int RepeticionTraspaso = 0;  // the transfer repeated; 0 in a first run
    QString RutaEnlace;
    bool Directo = false;        // "Traspaso Directo a Tevla5" or "Traspaso a Fichero"
};

// Stores a run through the cash side's storing (GrabacionCaja): the header through the header
// dataset of the pair, which is left on it (the writers and the marking read the run's header
// there), and the lines through its line dataset. A failure removes whatever the run stored and
// passes the error on. Returns the new header's id.
int GrabarTraspasoRemesa(TDatos& Datos, ParTraspaso Par, const LadoRemesa& Lado,
                         const RemesaElegida& Remesa, const DocumentoRemesa& Primero,
                         const std::vector<ApunteRemesa>& Lineas, const CabeceraRemesa& Cabecera);
