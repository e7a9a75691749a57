/*
 * Runs one Conta Plus export from the window's settings. GenerarTraspasoContaPlus copies the
 * options, checks that the two table names differ, and describes the delivery for EjecutarEntrega.
 * Inside it, EntregarTraspasoContaPlus chooses the layout, copies the templates, fills both tables
 * through RellenoContaPlus, and records the written line ids. Then it delivers subaccounts and
 * journal together.
 */
#include "ContaPlusEscritor.h"

#include "CausaError.h"
#include "ContaPlusConsultas.h"
#include "ContaPlusCopias.h"
#include "ContaPlusTabla.h"
#include "ContaPlusVariante.h"
#include "EntregaTraspaso.h"
#include "ModuloDatos.h"
#include "NombresContaPlus.h"
#include "ProveedorFilas.h"
#include "TFormTraspasoContable.h"

#include "os/FileOperations.h"

#include <QDir>

std::vector<int> EntregarTraspasoContaPlus(const VarianteContaPlus& variante,
                                           AnfitrionTraspaso& anfitrion, ProveedorFilas& filas,
                                           const OpcionesContaPlus& opciones,
                                           const QString& carpetaDatos,
                                           LineasEntregadas* entregadas)
{
    // Any index outside 0..3, such as -1 or 4, reads Versiones[0], which keeps the array access in
    // range.
    const int indice = anfitrion.VersionContaPlus();
    // No choice made writes the oldest layout, the window's first item.
    const VersionContaPlus version = variante.Versiones[indice >= 0 && indice < 4 ? indice : 0];

    const CopiasContaPlus copias(carpetaDatos, version);
    std::vector<int> escritas;
    {
        TablaContaPlus diario(copias.Diario(), copias.PlantillaDiario());
        TablaContaPlus subcta(copias.SubCta(), copias.PlantillaSubCta());
        diario.AbrirVacia();
        subcta.AbrirVacia();
        ConsultasContaPlus consultas(filas);
        RellenoContaPlus relleno(variante, version, opciones, consultas, diario, subcta);
        escritas = relleno.Rellenar(anfitrion.IdTraspasoContable(),
                                    [&anfitrion](const QString& texto) { anfitrion.Progreso(texto); });
        diario.Cerrar();
        subcta.Cerrar();
    }
    // Ids are recorded only after both tables were filled and closed, before the delivery that may
    // still throw.
    if (entregadas)
        for (const int id : escritas)
            entregadas->Anadir(id);
    // The journal goes last: Conta Plus imports its lines, so not even between the two renames
    // does a new journal lie beside the subaccounts of another run.
    EntregarTablasContaPlus(anfitrion.DirectorioEnlace(),
                            {{copias.SubCta(), anfitrion.FicheroSubcuentas()},
                             {copias.Diario(), anfitrion.FicheroTraspaso()}});
    return escritas;
}

namespace Exportacion {

void GenerarTraspasoContaPlus(AnfitrionTraspaso& Anfitrion, TipoVentanaTraspaso Ventana,
                              const AjustesExportacion& Ajustes)
{
    const VarianteContaPlus& variante = Variante(Ventana).ContaPlus;
    OpcionesContaPlus opciones;
    opciones.Repeticion = Ajustes.Repeticion;
    opciones.AbonosEnPositivo = Ajustes.AbonosEnPositivo;
    opciones.UnaSolaContrapartida = Ajustes.UnaSolaContrapartida;
    opciones.NumeroRemesa = Ajustes.NumeroRemesa;

    // Checks the names before any file is created.
    ExigirNombresDistintosContaPlus(Anfitrion.FicheroTraspaso(), Anfitrion.FicheroSubcuentas());
    OpcionesEntrega entrega;
    entrega.Destino = QDir(Anfitrion.DirectorioEnlace()).filePath(Anfitrion.FicheroTraspaso());
    entrega.Carpeta = Anfitrion.DirectorioEnlace();
    // The failure may be either table's: the notice's text names it.
    entrega.AvisoFallo = QStringLiteral("Error al generar las tablas de Conta Plus");
    entrega.Repeticion = Ajustes.Repeticion;
    entrega.Numerados =
        NumeradosEntregados(Anfitrion, {Anfitrion.FicheroTraspaso(), Anfitrion.FicheroSubcuentas()});
    // Tables not in Numerados go to Fijos, subaccounts first, matching the delivery order.
    for (const QString& tabla : {Anfitrion.FicheroSubcuentas(), Anfitrion.FicheroTraspaso()})
        if (!entrega.Numerados.contains(tabla))
            entrega.Fijos << tabla;
    // The subaccounts are the first table delivered.
    entrega.FalloCarpeta = [&Anfitrion](const os::FileError& e) {
        throw ErrorTablaNoEntregada(Anfitrion.DirectorioEnlace(), Anfitrion.FicheroSubcuentas(), CausaError(e));
    };
    EjecutarEntrega(Anfitrion, entrega, [&](LineasEntregadas& lineas) {
        // The provider is built inside the callback from the shared database and transaction, so
        // it lives only for this run.
        ProveedorFilas filas(Datos->IBDatabase, Datos->Transaccion);
        EntregarTraspasoContaPlus(variante, Anfitrion, filas, opciones,
                                  TFormTraspasoContable::CarpetaDatosContaPlus(), &lineas);
    });
}

// Builds any missing templates without running an export.
void CopiarPlantillasContaPlus()
{
    AsegurarPlantillasContaPlus(TFormTraspasoContable::CarpetaDatosContaPlus());
}

} // namespace Exportacion
