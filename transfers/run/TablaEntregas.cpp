/*
 * Builds a run's deliveries from a window's PerfilEntregas, as a map from target key to an action
 * that runs later. Each action captures the host by pointer and copies the window kind and
 * settings, so the host must outlive the map. The map is filled with every target first and then
 * cut down to the targets offered, so a target that is not offered never gets an action.
 */
#include "TablaEntregas.h"

#include "ContaPlusEscritor.h"
#include "GoldenEscritor.h"
#include "MarcadoLineas.h"
#include "ModuloDatos.h"

QStringList ProgramasDeVentana(TipoVentanaTraspaso Ventana)
{
    using namespace ProgramaEntrega;
    // Every window kind is listed. Only sales and purchases have lists of their own; all the
    // others reach the common list after the switch.
    switch (Ventana) {
    case TipoVentanaTraspaso::Ventas:
        return {Tevla5, Tevla5Sql, Golden, ContaPlus, Gextor, LsConta, Zorun, A3};
    case TipoVentanaTraspaso::Compras:
        return {Tevla5, Tevla5Sql, Golden, ContaPlus, Gextor, A3};
    case TipoVentanaTraspaso::Pagos:
    case TipoVentanaTraspaso::CobrosDirectos:
    case TipoVentanaTraspaso::Remesas:
    case TipoVentanaTraspaso::PartesCobro:
    case TipoVentanaTraspaso::RemesasPagos:
        break;
    }
    return {Tevla5, Tevla5Sql, Golden, ContaPlus, A3};
}

EntregasTraspaso TablaEntregas(AnfitrionTraspaso& Ventana, const PerfilEntregas& Perfil)
{
    using namespace ProgramaEntrega;
    const TipoVentanaTraspaso tipo = Perfil.Ventana;
    const AjustesExportacion& ajustes = Perfil.Ajustes;
    AnfitrionTraspaso* v = &Ventana;
    const auto fichero = [v, tipo, ajustes] { Exportacion::GenerarFicheroAscii(*v, tipo, ajustes); };

    EntregasTraspaso e;
    e[Tevla5] = fichero;
    if (Perfil.Directo && Perfil.Cobol) {
        // The plain file action is wrapped in the COBOL import. The header id is read before the
        // file is written, because the writer closes the header dataset.
        e[Tevla5] = [v, fichero, donde = *Perfil.Cobol] {
            // The writer closes the window's datasets, the header among them.
            const int id = v->IdTraspasoContable();
            fichero();
            // Whether the window marked the run once the file was written (the invoice windows
            // do, the cash side leaves it to the import): the notice of a failed start says so.
            const bool marcado = TraspasoMarcado(Datos->IBDatabase, Datos->Transaccion, id);
            ImportacionCobol::Iniciar(v->DirectorioEnlace(), v->FicheroTraspaso(), donde, marcado);
        };
    }
    if (Perfil.Directo) {
        e[Tevla5Sql] = [v, peticion = Perfil.Directa]() mutable {
            // The mutable copy of the request takes the host's header id when the action runs, not
            // when the table is built.
            peticion.IdCabecera = v->IdTraspasoContable();
            ::TraspasoDirecto(peticion);
        };
    } else if (Perfil.Tevla5SqlAFichero) {
        // When the profile is neither direct nor file-writing, this key gets no action, so the
        // target drops out of the table.
        e[Tevla5Sql] = fichero;
    }
    e[Golden] = [v, tipo, ajustes] { Exportacion::GenerarFicheroAsciiGolden(*v, tipo, ajustes); };
    e[ContaPlus] = [v, tipo, ajustes] { Exportacion::GenerarTraspasoContaPlus(*v, tipo, ajustes); };
    e[Gextor] = [v, tipo, ajustes] { Exportacion::GenerarFicheroAsciiGextor(*v, tipo, ajustes); };
    e[LsConta] = [v, ajustes] { Exportacion::GenerarFicheroLsConta(*v, ajustes); };
    e[Zorun] = [v] { Exportacion::GenerarFicheroZorun(*v); };
    e[A3] = [v, tipo] { Exportacion::GenerarFicheroA3(*v, tipo); };

    // Only what the window offers stays.
    const QStringList ofrecidos =
        Perfil.Programas.isEmpty() ? ProgramasDeVentana(tipo) : Perfil.Programas;
    // erase returns the following iterator, so removing entries while walking the map stays valid.
    for (auto it = e.begin(); it != e.end();)
        it = ofrecidos.contains(it->first) ? std::next(it) : e.erase(it);
    return e;
}

void PrepararPlantillasContaPlus()
{
    // Every exception is swallowed here, because a failure is left to the writer, which makes the
    // templates again.
    try {
        Exportacion::CopiarPlantillasContaPlus();
    } catch (...) {
    }
}
