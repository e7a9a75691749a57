/*
 * Implements the access-level list, a case-insensitive lookup by field key that returns the lowest
 * level when nothing matches. It also implements the owning descriptor list, which hands back a
 * reference to each descriptor added.
 */
#include "VxCampo.h"

#include <QLocale>

// Null until a list is installed; descriptors then keep their default level.
TListaAccesoCampos* ListaAccesoCampos = nullptr;

TListaAccesoCampos::~TListaAccesoCampos()
{
    DestruirLista();
}

void TListaAccesoCampos::Agregar(std::unique_ptr<TNivelAccesoCampo> AccesoCampo)
{
    // Null entries are dropped.
    if (AccesoCampo)
        m_items.push_back(std::move(AccesoCampo));
}

int TListaAccesoCampos::NivelAcceso(const QString& Campo) const
{
    // Keys were written by hand in whatever case; the locale's upper-casing makes "ñ" match "Ñ".
    const QLocale locale;
    const QString buscado = locale.toUpper(Campo);
    for (const auto& entrada : m_items) {
        if (locale.toUpper(entrada->Campo) == buscado)
            return entrada->NivelAcceso;
    }
    // No match, an empty list included, gives level 4.
    return vxMinimoNivelAcceso;
}

void TListaAccesoCampos::DestruirLista()
{
    while (!m_items.empty())
        m_items.pop_back();
}

void TvxCampo::SetNivelAcceso(const TListaAccesoCampos& ListaCampos, const QString& Campo)
{
    AccesoVisualizacion = ListaCampos.NivelAcceso(Campo);
}

TvxCampo& TvxListaCampos::Agregar(std::unique_ptr<TvxCampo> campo)
{
    m_items.push_back(std::move(campo));
    return *m_items.back();
}
