#pragma once

#include "ConfiguracionVentas.h"
#include "SeleccionVentas.h"

#include "run/EjecucionTraspaso.h"
#include "run/SeleccionDiferida.h"

#include "db/DataLink.h"

#include <functional>
#include <memory>
#include <vector>

// The sales transfer without its window: the selection of invoices, a run over the confirmed
// selection through the shared run (EjecucionTraspaso) with the sales lines (ApuntesVentas),
// the delivery by the company's program, and the repetition of a stored transfer. The window
// fills Opciones from its controls and asks the user; tests and the benchmark drive it alone.
// Datos must exist with the company row open.
class VistaPreviaApuntes;

class TraspasoVentas {
public:
    struct Opciones {
        ConfiguracionVentas Configuracion;
        FiltroVentas Filtro;
        QString DirectorioEnlace;    // link folder
        QString FicheroTraspaso;     // file name of the run
        QString FicheroLsConta;      // Ls-Conta: the file's name without ".TXT"
        QString FicheroSubcuentas = QStringLiteral("XSubCta.dbf");   // Conta Plus subaccounts
        QString Referencia;          // of a repetition
        bool UnSoloAsiento = false;  // "Generar un solo Asiento" (direct posting)
        int IdUsuarioGestion = 0;
        // Called with the run's new header once its counter is taken, before it is posted: the
        // numbered file names take that counter (the window's and these Opciones'). Optional.
        std::function<void(db::DataSet& Cabecera, Opciones& O)> NumerarCabecera;
        // The window the run delivers for (DatosEjecucion::Anfitrion), when there is one.
        AnfitrionTraspaso* Anfitrion = nullptr;
    };

    // Deliveries by program ("Tevla5", "Tevla5 SQL", "Golden", "Conta Plus", "Gextor",
    // "A3 Conta", "Ls-Conta", "Zorun"), given the run's direct choice; the window hands over the
    // writers' calls it has.
    using FabricaEntregas = std::function<EntregasTraspaso(bool Directo)>;

    TraspasoVentas();
    ~TraspasoVentas();

    // Opens the selection on the filter's invoices, read as they are shown; whether it holds any.
    bool AbrirSeleccion(const Opciones& O);
    // Opens the selection and counts its invoices (which reads them all).
    int Seleccionar(const Opciones& O);
    db::DataSet& Seleccion() { return vxRxSeleccionFacturas; }
    db::DataSource& FuenteSeleccion() { return dsRxSeleccionFacturas; }

    // Runs the confirmed selection. Avance is called per invoice (progress text) and may be
    // empty. Throws ui::SilentAbort after a reported failure.
    void Ejecutar(const Opciones& O, bool Directo, const FabricaEntregas& Entregas,
                  const std::function<void(const QString&)>& Avance = {});
    // "Vista Previa": selects as a run does and adds the lines each invoice would give, by the
    // preview's rules, to Vista; an invoice the run would refuse is named there. Nothing is
    // stored or marked, nothing is asked. Returns the invoices selected (0: nothing to show,
    // the notice is the caller's).
    int VistaPrevia(const Opciones& O, VistaPreviaApuntes& Vista,
                    const std::function<void(const QString&)>& Avance = {});
    // Delivers the stored transfer that is the current header row again.
    void Repetir(const Opciones& O, bool Directo, const FabricaEntregas& Entregas);

    // The run in progress (or the last one); nullptr before the first.
    EjecucionTraspaso* Ejecucion() const { return m_ejecucion.get(); }

    // Key of the company's program in the deliveries ("Otros" resolves to its sub-program).
    static QString Programa(const ConfiguracionVentas& C);
    // The closing notice of a delivered run, or of a repetition, naming the files delivered.
    static QString AvisoFinal(const Opciones& O, bool Repeticion);

private:
    QString preguntaRepeticion() const;
    // The ids of the selection in its order (the line builder reads them ahead).
    std::vector<int> facturasSeleccionadas();

    SeleccionDiferida vxRxSeleccionFacturas{QStringLiteral("vxRxSeleccionFacturas")};
    db::DataSource dsRxSeleccionFacturas{&vxRxSeleccionFacturas};
    std::unique_ptr<EjecucionTraspaso> m_ejecucion;
};
