#pragma once

// Shared by the two files of GestionFixtures; not for the tests.

#include "GestionFixtures.h"

#include <cmath>

namespace test {

namespace detalle {

// Cents as the management program stores them.
inline double centimos(double value)
{
    return std::round(value * 100.0) / 100.0;
}

inline QVariant textoONulo(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

inline QVariant idONulo(int id)
{
    return id == 0 ? QVariant() : QVariant(id);
}

// Appends `extra` to `values`, replacing a column already there.
inline void mezclar(Columnas& values, const Columnas& extra)
{
    for (const auto& [column, value] : extra) {
        bool replaced = false;
        for (auto& existing : values) {
            if (existing.first.compare(column, Qt::CaseInsensitive) == 0) {
                existing.second = value;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            values.emplace_back(column, value);
    }
}

inline double totalDe(const FacturaData& data)
{
    if (data.totalFactura)
        return *data.totalFactura;
    double total = 0.0;
    for (const BaseIvaData& base : data.bases) {
        total += base.baseImponible;
        total +=
            base.importeIva.value_or(centimos(base.baseImponible * base.porcentajeIva / 100.0));
        total += base.importeRecargo.value_or(
            centimos(base.baseImponible * base.porcentajeRecargo / 100.0));
    }
    return centimos(total - data.importeRetencion);
}

} // namespace detalle

// The transaction of the outermost builder call: started by the first, committed by the last
// when it ends normally, rolled back when it ends by an exception.
class GestionFixtures::Lote {
public:
    explicit Lote(GestionFixtures& fx) : m_fx(fx)
    {
        if (m_fx.m_profundidad++ == 0)
            m_fx.m_tr.start();
    }
    ~Lote() noexcept
    {
        if (--m_fx.m_profundidad == 0 && m_fx.m_tr.isActive()) {
            try {
                m_fx.m_tr.rollback();
            } catch (...) {
            }
        }
    }
    Lote(const Lote&) = delete;
    Lote& operator=(const Lote&) = delete;

    // Call last in the builder: commits when this is the outermost call.
    void terminar()
    {
        if (m_fx.m_profundidad == 1)
            m_fx.m_tr.commit();
    }

private:
    GestionFixtures& m_fx;
};

} // namespace test
