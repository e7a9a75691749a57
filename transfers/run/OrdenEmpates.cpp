#include "run/OrdenEmpates.h"

#include "run/ConsultaAdelante.h"

#include "db/Convert.h"
#include "db/DataSet.h"
#include "db/MemoryData.h"

#include <QLatin1String>
#include <QStringView>

#include <algorithm>

namespace {

using TipoClave = ClaveEmpate::Comparacion;

bool EsNulo(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// The text without its trailing blanks, which the engine never counts.
QStringView SinBlancosFinales(const QString& s)
{
    qsizetype largo = s.size();
    while (largo > 0 && s.at(largo - 1) == u' ')
        --largo;
    return QStringView(s).first(largo);
}

// Texts as the engine orders them: code by code without their trailing blanks, a text that
// begins another coming first (so "A" comes before "A" followed by a tab).
int CompararTextos(const QString& a, const QString& b)
{
    const QStringView x = SinBlancosFinales(a);
    const QStringView y = SinBlancosFinales(b);
    const auto [i, j] = std::mismatch(x.begin(), x.end(), y.begin(), y.end());
    if (i != x.end() && j != y.end())
        return i->unicode() < j->unicode() ? -1 : 1;
    return x.size() < y.size() ? -1 : (y.size() < x.size() ? 1 : 0);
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
    // A stored date-time compares to its tenth of a millisecond, as the engine ordered it.
    return m_orden.PorDia ? QVariant(db::convert::toDate(v)) : v;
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
