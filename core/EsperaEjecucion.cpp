/*
 * Implements a run's waits over a display picked at first show. Esperar builds a ui::LockWait that
 * calls back into this object's showWait and endWait, while Mostrar and Terminar drive a wait
 * timed elsewhere through the same two methods. The first show takes the caller's progress window,
 * or makes one of its own over the parent. m_contada makes AlMostrar fire once per wait, and
 * endWait drops the display and any window of its own. The stop flag is latched from whatever
 * display is shown and, once set, is never cleared.
 */
#include "EsperaEjecucion.h"

#include "FormProgreso.h"

EsperaEjecucion::EsperaEjecucion(ParametrosEspera Parametros,
                                 std::function<ui::WaitDisplay*()> Pantalla, QWidget* Padre)
    : m_parametros(std::move(Parametros)), m_pantalla(std::move(Pantalla)), m_padre(Padre)
{
}

EsperaEjecucion::~EsperaEjecucion() = default;

std::chrono::milliseconds EsperaEjecucion::Paciencia(TipoEspera Tipo) const
{
    // Reclamo and Carpeta both get PacienciaReclamo, and so does any value outside the enum, which
    // falls through to the last return.
    switch (Tipo) {
    case TipoEspera::Contador:
        return m_parametros.PacienciaContador;
    case TipoEspera::Marcas:
        return m_parametros.PacienciaMarcas;
    case TipoEspera::Reclamo:
    case TipoEspera::Carpeta:
        break;
    }
    return m_parametros.PacienciaReclamo;
}

ui::LockWait EsperaEjecucion::Esperar(TipoEspera Tipo, const QString& Texto,
                                      std::optional<std::chrono::milliseconds> Limite)
{
    m_tipo = Tipo;
    // A new wait reports to AlMostrar again when it first shows.
    m_contada = false;
    // Only the counter's wait holds back its display, 300 ms by default; every other kind may show
    // at once. A given Limite replaces the kind's patience: Reclamo with Limite 5 s waits 5 s, not
    // 45.
    const auto momento = Tipo == TipoEspera::Contador ? m_parametros.MomentoContador
                                                      : std::chrono::milliseconds::zero();
    return ui::LockWait(this, Texto, Limite.value_or(Paciencia(Tipo)), momento);
}

bool EsperaEjecucion::Mostrar(TipoEspera Tipo, const QString& Texto)
{
    // A repeated Mostrar of the same kind while shown keeps m_contada, so updating the text does
    // not call AlMostrar again; a new kind or a first show counts anew.
    if (m_tipo != Tipo || !m_mostrada) {
        m_tipo = Tipo;
        m_contada = false;
    }
    showWait(Texto);
    // False also when the stop came in an earlier wait of the run.
    return !Detenida();
}

void EsperaEjecucion::Terminar()
{
    endWait();
}

ui::WaitDisplay* EsperaEjecucion::pantalla()
{
    // The callback is asked on every call; only when it gives null is the window of this object's
    // own made, once, and kept until endWait.
    if (ui::WaitDisplay* suya = m_pantalla ? m_pantalla() : nullptr)
        return suya;
    if (!m_propia)
        m_propia = std::make_unique<EsperaConProgreso>(m_padre);
    return m_propia.get();
}

void EsperaEjecucion::showWait(const QString& text)
{
    // The display chosen at first show serves the whole wait.
    if (!m_mostrada)
        m_mostrada = pantalla();
    if (!m_contada) {
        m_contada = true;
        if (m_parametros.AlMostrar)
            m_parametros.AlMostrar(m_tipo);
    }
    m_mostrada->showWait(text);
    // Latches a stop pressed on this display while it is still reachable.
    Detenida();
}

void EsperaEjecucion::endWait()
{
    // Latch before m_mostrada is cleared: afterwards Detenida no longer sees the display's
    // request.
    Detenida();
    if (m_mostrada)
        m_mostrada->endWait();
    m_mostrada = nullptr;
    m_contada = false;
    // A progress window of its own is there for the wait only: none stays behind a notice.
    m_propia.reset();
}

bool EsperaEjecucion::Detenida() const
{
    // m_detenida is mutable so this const query can latch it.
    if (!m_detenida && m_mostrada && m_mostrada->stopRequested())
        m_detenida = true;
    return m_detenida;
}

QString AvisoEjecucionDetenida()
{
    return QStringLiteral("Se ha detenido el traspaso mientras esperaba a otro usuario.\r\n"
                          "No se ha entregado nada ni se ha marcado nada como contabilizado.");
}
