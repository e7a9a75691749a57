#pragma once

#include "LineasEntregadas.h"

#include <QString>
#include <QStringList>

class ContextoEjecucion;
namespace db {
class DataSet;
}

// The seven transfer windows, by the number the command line gives them.
enum class TipoVentanaTraspaso {
    Compras = 1,
    Pagos = 2,
    Ventas = 3,
    CobrosDirectos = 4,
    Remesas = 5,
    PartesCobro = 6,
    RemesasPagos = 7
};

// Which header and line pair of TDatos a transfer window writes its run through: the sales
// pair (tTraspasoContableVentas) or the purchases pair (TTraspasoContable).
enum class ParTraspaso { Ventas, Compras };

// What an export writer needs of the transfer window it delivers for, and nothing more, so that
// no writer includes a window. Every transfer window implements it.
class AnfitrionTraspaso {
public:
    virtual ~AnfitrionTraspaso() = default;

    // Where to write: the link folder and the file name of the run, as typed or taken from the
    // company row.
    virtual QString DirectorioEnlace() const = 0;
    virtual QString FicheroTraspaso() const = 0;
    // The run was started as a direct posting: the window then marks nothing itself.
    virtual bool TraspasoDirecto() const = 0;
    // The header pair the run wrote.
    virtual ParTraspaso Par() const = 0;
    // IDTRASPASOCONTABLE of the run's header: the one its context names (ContextoEjecucion::
    // IdTraspaso) once the run wrote or chose it, whatever another window's run does meanwhile
    // with the header dataset the windows share.
    virtual int IdTraspasoContable() const = 0;
    // The context of the run in hand: its header, its wait, what its delivery adds to the
    // closing notice.
    virtual ContextoEjecucion& Ejecucion() = 0;
    // The transfer counter of the numbered Conta Plus file names.
    virtual int ExtensionFichero() const = 0;

    // Conta Plus settings of the run: the table layout (index of "Anterior  a V_2007",
    // "V_2007 (Win 32)", "V_2008 (Win 32)", "V_2017 (SII)"), fixed or numbered file names, and
    // the subaccount file name.
    virtual int VersionContaPlus() const = 0;
    virtual bool FicheroFijo() const = 0;
    virtual QString FicheroSubcuentas() const = 0;
    // The file names of the run that carry its counter ("COBROS.7", "COBROS7.dbf" and
    // "XSubC7.dbf"): the run's own, which a first delivery never takes from another run.
    virtual QStringList FicherosNumerados() const = 0;

    // The rows with the parties' data of the run (tax id, address) that the account records of
    // the writers read; nullptr when the window has none.
    virtual db::DataSet* DatosTerceros() = 0;

    // Marks the delivered lines of the run (and the window's documents) as posted and tells the
    // user what was produced; does nothing after a direct posting. Called only after the
    // delivery succeeded.
    virtual void ActualizarContabilizado(const LineasEntregadas& Lineas) = 0;
    // Closes the run's datasets (and, for some windows, leaves the window).
    virtual void CerrarDataset() = 0;
    // Hides the window before marking, as some writers do.
    virtual void OcultarVentana() = 0;

    // The progress of a long delivery: the text of the step in hand, then the end.
    virtual void Progreso(const QString& Texto) = 0;
    virtual void FinProgreso() = 0;
    // While the delivery waits for another one into the same folder: the run's wait
    // (TipoEspera::Carpeta) says `Texto` and offers its stop button ("Detener"), letting pending
    // messages through. Called again and again while the wait lasts; false once the person asked
    // to stop. FinEspera() ends the wait.
    virtual bool Esperando(const QString& Texto) = 0;
    virtual void FinEspera() = 0;
};
