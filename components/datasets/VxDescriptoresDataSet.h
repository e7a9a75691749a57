#pragma once

#include "VxDescriptores.h"
#include "VxGuardarXml.h"

#include <QString>

#include <optional>

namespace db {
class DataSet;
class Field;
}

// What every vx dataset class carries beside its dataset: the field display descriptors
// (GetvxCampo, SetvxCampo, ListaCampos) and, for the classes that write one, the XML data
// packet. What differs between the classes is given to the constructor as data. The classes
// that offer EsCampoValido or GuardarXML make them public with a using-declaration.
//
// Holds a reference to the dataset the class derives from: the dataset base must be listed
// (and so built) before this one.
class TvxDescriptoresDataSet {
public:
    TvxCampo* GetvxCampo(const db::Field* Campo) const { return m_vx.GetvxCampo(Campo); }
    void SetvxCampo(const db::Field* Campo, int Tipo, int AccesoVisualizacion,
                    const QString& TextoNoAccesoVisualizacion, double CambioMoneda, int Decimales,
                    bool SeparadorMiles, const QString& TextoFijoAnterior,
                    const QString& TextoFijoPosterior, bool GetText);
    TvxListaCampos* ListaCampos() const { return m_vx.ListaCampos(); }

protected:
    // The in-memory table of the selection windows gives date descriptors the mask
    // "dd/mm/yyyy", and its SetvxCampo never raises.
    enum class AjustesCampos { Normales, MemoriaSeleccion };

    // paquete: the variant of the XML data packet; none for a class without GuardarXML.
    TvxDescriptoresDataSet(db::DataSet& dataSet, std::optional<vx::PaqueteXml> paquete,
                           AjustesCampos ajustes = AjustesCampos::Normales);
    ~TvxDescriptoresDataSet() = default;
    TvxDescriptoresDataSet(const TvxDescriptoresDataSet&) = delete;
    TvxDescriptoresDataSet& operator=(const TvxDescriptoresDataSet&) = delete;

    bool EsCampoValido(const QString& NombreCampo) const;
    void GuardarXML(const QString& NombreFichero);

    TvxDescriptores m_vx;

private:
    db::DataSet& m_dataSet;
    std::optional<vx::PaqueteXml> m_paquete;
    AjustesCampos m_ajustes;
};
