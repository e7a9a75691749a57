#pragma once

#include "AnfitrionTraspaso.h"

#include <QDate>
#include <QString>

// The writers' entry points: what a transfer window's dispatch calls for the company's target,
// once the run's header and lines are stored and balanced. Each one reads the run's lines from
// the management database of Datos, delivers them all or nothing (text files under a temporary
// name renamed over the target; a companion program started), and only then calls the host's
// ActualizarContabilizado with the lines it delivered (not in a repetition: those lines are
// posted already and the repetition shows its own closing notice) and CerrarDataset. The
// dispatch calls neither of them again.
//
// On any failure the writer shows one notice naming the file (or program) and the cause,
// marks nothing, leaves no partial file and throws ui::SilentAbort.

// What the run's window settles beyond the host interface.
struct AjustesExportacion {
    // Repetition of a posted transfer: every line of the run is written, nothing is marked.
    bool Repeticion = false;
    // Withholding account of the invoice windows' records (sales EditIRPFV, purchases
    // EditRetencionIRPF); empty writes no withholding data.
    QString CuentaRetencion;
    // Ls-Conta: the file name without ".TXT", the accounting company code and the fiscal year
    // shown in the window, and the date of the header record (invalid: today).
    QString FicheroLsConta;
    QString CodigoEmpresaContable;
    QString EjercicioLsConta;
    QDate FechaCabecera;
    // Golden, invoice windows: the first entry number as typed in EditAsientoInicial.
    QString AsientoInicial;
    // Conta Plus: credit notes carry a positive base (sales, CheckBoxTraspasoCtaAbono); the
    // collections window's one-counterpart-per-document state (SoloUnaContrapartida); the
    // remittance windows' number, the entry of the whole remittance (NumeroRemesa).
    bool AbonosEnPositivo = false;
    bool UnaSolaContrapartida = true;
    int NumeroRemesa = 0;
};

namespace Exportacion {

// The companion programs, started from the program's own folder.
inline const QString kProgramaA3 = QStringLiteral("Travesan_A3");
inline const QString kProgramaZorun = QStringLiteral("Travesan_Zorun");

// A3 Conta (every window) and Zorun (sales): starts the companion program with the company, the
// connection and the run's header id, each value one argument; after a start that succeeded the
// run's pending lines are marked.
void GenerarFicheroA3(AnfitrionTraspaso& Anfitrion, TipoVentanaTraspaso Ventana);
void GenerarFicheroZorun(AnfitrionTraspaso& Anfitrion);

// The seven values the companion programs take, in their order. The password is one of them:
// never log or show this list.
QStringList ArgumentosCompanero(int IdTraspaso);

} // namespace Exportacion
