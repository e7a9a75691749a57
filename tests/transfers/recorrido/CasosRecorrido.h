#pragma once

#include "AnfitrionTraspaso.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <vector>

// The demo walk's table of cases: every transfer window to every target it offers, and what
// each delivery leaves behind to be read back.
namespace recorrido {

using T = TipoVentanaTraspaso;

// What a window is to the walk (how it is run is the demo fixture's): what it marks and what
// its lines show.
struct Ventana {
    T tipo;
    const char* nombre;         // the window's name in the pending table
    // The documents the window marks, as (origin, id) rows: the invoices, payments, collections
    // and advances themselves, or the documents of the remittance or part marked.
    const char* marcados;
    // Conditions on the transfer's lines, each met by some line: the demo's own cases arrive.
    std::vector<const char*> lineasPropias;
    // Counts in this fiscal year's accounting database that a direct posting makes above 0.
    std::vector<const char*> contablesPropios;
};

const Ventana& datosVentana(T tipo);
// The expense invoices of the shipments: the purchases window's second tab, shown when the
// customs module is installed, posted straight into Tevla5 SQL only.
const Ventana& ventanaGastos();

// How the delivery is read back.
enum class Lectura { Ninguna, Tevla5, Golden, ContaPlus, Gextor, LsConta, Diario };

struct Entrega {
    QStringList ficheros;   // written into the link folder; "*" is the window's file name
    Lectura lectura = Lectura::Ninguna;
    const char* arranca = "";   // the companion program started ("" none)
    bool aviso = true;          // the closing notice is shown
    bool laterales = false;     // the VAT-base and due-date side rows the companion programs read
    bool marca = true;          // the window marks its lines and documents
};

// A grouping option of a cash window, or a Conta Plus layout: the controls set before the run
// (a check box or radio button named with "S" is clicked, an edit takes its text).
struct Agrupacion {
    const char* nombre;
    QList<QPair<const char*, const char*>> controles;
};

struct Caso {
    T ventana;
    QString programa;       // PROGRAMACONTABLE; "Ls-Conta" and "Zorun" go under "Otros"
    bool directo;           // "Iniciar Traspaso Directo" / the direct box
    // Runs on the company the previous case left: the direct postings follow one another into
    // one accounting year, so that collections and payments meet the invoices they settle.
    bool continua = false;
    Entrega entrega;
    Agrupacion agrupacion = {"", {}};
    bool gastos = false;    // the expense invoices' tab of the purchases window
    // The case's name in the pending table: the window's, and its grouping option's.
    QString nombre() const;
};

QList<Caso> casosRecorrido();

QString ficheroVentana(T tipo);

} // namespace recorrido
