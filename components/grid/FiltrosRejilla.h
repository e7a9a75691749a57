#pragma once

#include "FiltroCampo.h"

#include <QList>
#include <QString>

#include <functional>

// The active column filters of one grid and their saved copy in "IniFilters.ini" in the
// program folder (the user's own copy when that folder cannot be written: os::userFile). Each
// change made through the filter popup applies the filters (the grid's callback: a proxy
// model, a dataset filter) and saves them under the grid's hint:
//
//   [G]            FilterCount=n, CamposFiltros=F0@F1@...
//   [G_F<i>]       MatchType_i, Tag_i, TagString_i, FieldName_i, DisplayLabel_i,
//                  FilterValue_i, MaxValue_i, MinValue_i, CaseSensitive_i, NonMatching_i
//
// Sections of other grids stay; the sections of this grid's fields that no longer have a
// filter are removed. CargarIniFiltros throws fmt::IniFileError for a file that cannot be
// written; the popup's steps (Poner, Quitar) tell it once per run instead (AvisoFichero.h).
class FiltrosRejilla {
public:
    using Aplicar = std::function<void(const QList<FiltroCampo>&)>;

    // `hint` names the grid's sections; `fichero` empty means "IniFilters.ini" of the user
    // (os::userFile).
    explicit FiltrosRejilla(Aplicar aplicar, const QString& hint = QString(),
                            const QString& fichero = QString());

    void SetHint(const QString& hint) { m_hint = hint; }
    const QString& Hint() const { return m_hint; }
    const QString& Fichero() const { return m_fichero; }

    // The active filters, in the order they were set.
    const QList<FiltroCampo>& Activos() const { return m_activos; }
    const FiltroCampo* FiltroDe(const QString& campo) const;

    // The popup's steps: a filter chosen from the menu replaces the field's own filter, the
    // filters are applied and saved; "&Eliminar Filtro" removes the field's filter, applies the
    // remaining ones and saves.
    void Poner(const FiltroCampo& filtro);
    void Quitar(const QString& campo);

    // Writes the active filters to the file.
    void CargarIniFiltros() const;
    // Reads the set saved under section NombreForm and applies it. Nothing happens when nothing
    // was saved there.
    void AplicarIniFiltros(const QString& NombreForm);

private:
    void aplicar();
    void guardar() const;

    Aplicar m_aplicar;
    QString m_hint;
    QString m_fichero;
    QList<FiltroCampo> m_activos;
};
