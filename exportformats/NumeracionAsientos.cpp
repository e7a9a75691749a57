/*
 * Numero starts a new entry on the first line, after a marked last line, or, without marks, when
 * the line's own number changes.
 */
#include "NumeracionAsientos.h"

#include "Fila.h"

qint64 NumeracionAsientos::Numero(const Fila& linea, qint64 propio)
{
    m_nuevo = m_primera || (m_marcas ? m_cerrado : propio != m_numero);
    if (m_nuevo)
        m_numero = propio;
    m_primera = false;
    m_cerrado = m_marcas && linea.Texto(QStringLiteral("ULTIMA_LINEA_APUNTE"))
                                    .compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
    return m_numero;
}
