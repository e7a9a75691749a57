#pragma once

#include "VxCampo.h"

#include <QString>

#include <exception>
#include <functional>
#include <memory>

namespace db {
class DataSet;
class Field;
}

// The field display descriptors of one dataset component, shared by every vx dataset class:
// built at the first opening, configured with SetvxCampo, read with GetvxCampo.
//
// Built once per component: the fields present before the first opening (declared fields) get
// their descriptor in the before-open step; fields that the first opening itself makes (a
// query without declared fields) get theirs right after it. Later fields get none. A descriptor
// follows its field by name across closing and reopening, so the settings stay.
class TvxDescriptores {
public:
    // What a vx class does when opening a lookup dataset fails; without it the error passes.
    using FalloLookup = std::function<void(db::DataSet& lookup, const std::exception& error)>;

    bool PrimeraApertura() const { return m_primeraApertura; }

    // The first-open step: takes the access list, makes the descriptors of the fields present,
    // opens the lookup datasets that are closed, clears the first-open flag. Does nothing
    // after the first opening.
    void Construir(db::DataSet& dataSet, const FalloLookup& falloLookup = {});
    // After every opening: descriptors for the fields the first opening made, and every
    // descriptor pointed at its field of this opening.
    void TrasAbrir(db::DataSet& dataSet);
    // After closing: fields made by the opening are gone.
    void TrasCerrar(db::DataSet& dataSet);

    TvxCampo* GetvxCampo(const db::Field* Campo) const;
    // mascaraFecha: the in-memory table also gives date descriptors the mask "dd/mm/yyyy".
    void SetvxCampo(const db::Field* Campo, int Tipo, int AccesoVisualizacion,
                    const QString& TextoNoAccesoVisualizacion, double CambioMoneda,
                    int Decimales, bool SeparadorMiles, const QString& TextoFijoAnterior,
                    const QString& TextoFijoPosterior, bool GetText, bool mascaraFecha = false);

    TvxListaCampos* ListaCampos() const { return m_lista.get(); }
    TListaAccesoCampos* ListaAcceso() const { return m_listaAcceso; }

private:
    void agregar(db::DataSet& dataSet, db::Field& field);
    void enlazar(db::DataSet& dataSet);

    bool m_primeraApertura = true;
    bool m_completarTrasAbrir = false;
    TListaAccesoCampos* m_listaAcceso = nullptr;
    std::unique_ptr<TvxListaCampos> m_lista;
};
