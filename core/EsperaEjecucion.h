#pragma once

#include "ui/LockWait.h"

#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class EsperaConProgreso;
class QWidget;

// The waits a run may meet.
enum class TipoEspera {
    Carpeta,   // another delivery puts its set into the link folder
    Contador,  // another run writes its header (the transfer counter)
    Reclamo,   // another user holds documents the run claims before it delivers them
    Marcas     // another user holds documents the run marks: a direct posting's, or those of a run
               // that died with its files in place, which the next run finishes
};

// How long the waits of a run last at most. The program keeps the defaults; tests shorten them.
struct ParametrosEspera {
    // One patience for all the documents of a claim, from its first wait: another workstation's
    // delivery takes a moment; what a person keeps open longer is left for the next run.
    std::chrono::milliseconds PacienciaReclamo = std::chrono::seconds(45);
    // Another run holds the counter only while it writes its header: far longer than that
    // means something else holds it (a stuck program), and the run is told.
    std::chrono::milliseconds PacienciaContador = std::chrono::seconds(30);
    std::chrono::milliseconds PacienciaMarcas = std::chrono::seconds(45);
    // The counter's wait shows only past this moment: a header is written in far less.
    std::chrono::milliseconds MomentoContador = std::chrono::milliseconds(300);
    // Tests: called when a wait first shows on the window, with its kind.
    std::function<void(TipoEspera)> AlMostrar;
};

// The one way a run waits, whatever for: the run's progress window says what is awaited and
// shows "Detener"; window messages go through meanwhile (the run's one-run guard keeps the
// transfer window's own input held, see EjecucionUnica). A "Detener" in any wait stops the
// whole run: Detenida() stays true and every later wait of the run gives up at once.
//
// `Pantalla` gives the run's progress window when it has one; when it gives none, a progress
// window of this object's own appears over `Padre` once a wait shows, and goes with it.
class EsperaEjecucion : public ui::WaitDisplay {
public:
    EsperaEjecucion(ParametrosEspera Parametros, std::function<ui::WaitDisplay*()> Pantalla,
                    QWidget* Padre);
    ~EsperaEjecucion() override;
    EsperaEjecucion(const EsperaEjecucion&) = delete;
    EsperaEjecucion& operator=(const EsperaEjecucion&) = delete;

    const ParametrosEspera& Parametros() const { return m_parametros; }
    std::chrono::milliseconds Paciencia(TipoEspera Tipo) const;

    // A wait of kind `Tipo` that says `Texto`, with that kind's patience unless `Limite` is
    // given (`Tipo` Contador: shown only after MomentoContador).
    ui::LockWait Esperar(TipoEspera Tipo, const QString& Texto,
                         std::optional<std::chrono::milliseconds> Limite = std::nullopt);
    // For a wait timed elsewhere (the folder's lock): shows `Texto` as a wait of kind `Tipo`;
    // false once the run is stopped. Terminar() ends it.
    bool Mostrar(TipoEspera Tipo, const QString& Texto);
    void Terminar();

    // A person pressed "Detener" in a wait of this run.
    bool Detenida() const;

    // ui::WaitDisplay, for the waits made by Esperar.
    void showWait(const QString& text) override;
    void endWait() override;
    bool stopRequested() const override { return Detenida(); }

private:
    ui::WaitDisplay* pantalla();

    ParametrosEspera m_parametros;
    std::function<ui::WaitDisplay*()> m_pantalla;
    QWidget* m_padre;
    std::unique_ptr<EsperaConProgreso> m_propia;
    ui::WaitDisplay* m_mostrada = nullptr;
    TipoEspera m_tipo = TipoEspera::Reclamo;
    bool m_contada = false;
    mutable bool m_detenida = false;
};

// What a run tells when a person stopped it in one of its waits before it delivered anything.
QString AvisoEjecucionDetenida();

// Thrown by a wait of a run that a person stopped ("Detener"), where the run cannot go on;
// whoever ends the run tells AvisoEjecucionDetenida() once.
class EjecucionDetenida : public std::exception {
public:
    const char* what() const noexcept override { return "El traspaso se ha detenido."; }
};
