/*
 * Builds one run's context, passing the parameters' wait settings to the run's wait service. It
 * also forwards named test points when a callback is set, and composes a run's closing notice.
 */
#include "ContextoEjecucion.h"

ContextoEjecucion::ContextoEjecucion(ParametrosEjecucion Parametros,
                                     std::function<ui::WaitDisplay*()> Pantalla, QWidget* Padre)
    : m_parametros(std::move(Parametros)),
      m_espera(m_parametros.Esperas, std::move(Pantalla), Padre)
{
}

void ContextoEjecucion::Punto(const char* Nombre) const
{
    if (m_parametros.Punto)
        m_parametros.Punto(Nombre);
}

QString AvisoDeCierre(const QString& Terminado, const QString& Entrega)
{
    if (Terminado.isEmpty())
        return Entrega.trimmed();
    return Terminado + Entrega;
}
