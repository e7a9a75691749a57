#pragma once

#include "EsperaEjecucion.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>

// What a window sets for its runs: the waits' patience, and what tests watch.
struct ParametrosEjecucion {
    ParametrosEspera Esperas;
    // Tests of two processes: called at the named points of a run ("guardado": the walk is
    // done with a document, stored or left out, and the next one is next; "reclamando": its
    // documents are stored and it is about to claim them; "esperando": its claim met a document
    // another run holds; "reclamado": the documents are claimed and the delivery is next (a
    // direct posting's claim marks are committed by then, its record held); "entregado": the
    // delivery is in place, its marks are not committed yet).
    std::function<void(const char*)> Punto;
};

// One transfer run from its run button to its closing notice, handed down to what the run
// calls (the run itself, the claim, the writers through their host, the delivery): its own
// header, what the delivery adds to the closing notice, and the one wait service of the run.
// Two windows running at once have one context each, so nothing of one run reaches the other.
class ContextoEjecucion {
public:
    // `Pantalla` and `Padre`: see EsperaEjecucion.
    explicit ContextoEjecucion(ParametrosEjecucion Parametros = {},
                               std::function<ui::WaitDisplay*()> Pantalla = {},
                               QWidget* Padre = nullptr);

    EsperaEjecucion& Espera() { return m_espera; }

    // IDTRASPASOCONTABLE of the run's header, once written (or chosen, to deliver it again).
    std::optional<int> IdTraspaso() const { return m_idTraspaso; }
    void SetIdTraspaso(int IdTraspaso) { m_idTraspaso = IdTraspaso; }

    // What the delivery adds to the run's closing notice (where it kept the set its files
    // replaced). TomarAvisoEntrega gives it once.
    void AnotarAvisoEntrega(const QString& Texto) { m_avisoEntrega = Texto; }
    QString TomarAvisoEntrega() { return std::exchange(m_avisoEntrega, QString()); }

    // See ParametrosEjecucion::Punto.
    void Punto(const char* Nombre) const;

private:
    ParametrosEjecucion m_parametros;
    EsperaEjecucion m_espera;
    std::optional<int> m_idTraspaso;
    QString m_avisoEntrega;
};

// A run's closing notice: `Terminado` (the window's own, which may be empty) followed by
// `Entrega`, what its delivery added. A window without a closing notice still tells what its
// delivery added: a set kept aside is never left untold. Empty when there is nothing to tell.
QString AvisoDeCierre(const QString& Terminado, const QString& Entrega);
