#include "run/OrdenEmpates.h"

#include "run/ConsultaAdelante.h"

#include "db/DataSet.h"
#include "db/MemoryData.h"

#include <QDateTime>
#include <QLatin1String>

#include <algorithm>

namespace {

using TipoClave = ClaveEmpate::Comparacion;

bool EsNulo(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// Texts as the engine orders them: code by code, the shorter one padded with blanks (so
// trailing blanks never count).
int CompararTextos(const QString& a, const QString& b)
{
    const qsizetype largo = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < largo; ++i) {
        const char16_t x = i < a.size() ? a.at(i).unicode() : u' ';
        const char16_t y = i < b.size() ? b.at(i).unicode() : u' ';
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

// A key's value ready to compare: the text folded once, as the engine's LOWER() folds the
// letters of ISO8859-1, instead of at every comparison.
QVariant Preparada(const QVariant& v, TipoClave tipo)
{
    if (EsNulo(v))
        return {};
    switch (tipo) {
    case TipoClave::TextoSinMayusculas:
        return v.toString().toLower();
    case TipoClave::Texto:
        return v.toString();
    case TipoClave::Numero:
        return v.toDouble();
    }
    return v;
}

// Nulls first, as the engine's ascending order puts them.
int CompararClave(const QVariant& a, const QVariant& b, TipoClave tipo)
{
    if (EsNulo(a) || EsNulo(b))
        return EsNulo(a) == EsNulo(b) ? 0 : (EsNulo(a) ? -1 : 1);
    if (tipo == TipoClave::Numero) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    return CompararTextos(a.toString(), b.toString());
}

} // namespace

OrdenEmpates EmpatesPorSerieYNumero(const char* Fecha, bool PorDia, const char* Id)
{
    return {Fecha, PorDia, {{"CODIGO", TipoClave::TextoSinMayusculas}, {"NUMERO", TipoClave::Numero},
                            {"CODIGO", TipoClave::Texto}, {Id, TipoClave::Numero}}};
}

LectorEmpates::LectorEmpates(db::MemoryData& Destino, const ConsultaAdelante& Origen,
                             const std::vector<CopiaCampos::Par>& Columnas, OrdenEmpates Orden)
    : m_destino(Destino), m_orden(std::move(Orden))
{
    for (const auto& [campo, columna] : Columnas)
        m_campos.emplace_back(&Destino.FieldByName(campo), &Origen.FieldByName(QLatin1String(columna)));
    for (const ClaveEmpate& c : m_orden.Claves)
        m_claves.push_back(&Origen.FieldByName(QLatin1String(c.Columna)));
    m_grupo = &Origen.FieldByName(QLatin1String(m_orden.Columna));
}

QVariant LectorEmpates::grupoActual() const
{
    const QVariant v = m_grupo->Value();
    if (EsNulo(v))
        return {};
    return m_orden.PorDia ? QVariant(v.toDateTime().date()) : v;
}

LectorEmpates::Fila LectorEmpates::leerFila() const
{
    Fila f;
    f.valores.reserve(m_campos.size());
    for (const auto& par : m_campos)
        f.valores.push_back(par.second->Value());
    f.claves.reserve(m_claves.size());
    for (std::size_t k = 0; k < m_claves.size(); ++k)
        f.claves.push_back(Preparada(m_claves[k]->Value(), m_orden.Claves[k].Tipo));
    return f;
}

bool LectorEmpates::LeerGrupo(ConsultaAdelante& Origen)
{
    if (Origen.Fin())
        return false;
    const QVariant grupo = grupoActual();
    m_filas.clear();
    do {
        m_filas.push_back(leerFila());
        Origen.Avanzar();
    } while (!Origen.Fin() && grupoActual() == grupo);
    const auto antes = [this](const Fila& a, const Fila& b) {
        for (std::size_t k = 0; k < m_orden.Claves.size(); ++k)
            if (const int c = CompararClave(a.claves[k], b.claves[k], m_orden.Claves[k].Tipo))
                return c < 0;
        return false;
    };
    std::stable_sort(m_filas.begin(), m_filas.end(), antes);
    for (const Fila& f : m_filas) {
        m_destino.Append();
        for (std::size_t c = 0; c < m_campos.size(); ++c)
            m_campos[c].first->SetValue(f.valores[c]);
        m_destino.Post();
    }
    m_filas.clear();
    return true;
}
