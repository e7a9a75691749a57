/*
 * Carries out the shared descriptor and packet steps of the vx dataset classes: descriptor reads
 * and writes go to m_vx, while field checks and the XML packet use the referenced dataset. The
 * adjustment kind chosen at construction decides how SetvxCampo behaves.
 */
#include "VxDescriptoresDataSet.h"

#include "db/DataSet.h"

#include <cassert>

// Only stores its arguments and reads nothing from the dataset, so the reference must stay valid
// as long as this object does.
TvxDescriptoresDataSet::TvxDescriptoresDataSet(db::DataSet& dataSet,
                                               std::optional<vx::PaqueteXml> paquete,
                                               AjustesCampos ajustes)
    : m_dataSet(dataSet), m_paquete(paquete), m_ajustes(ajustes)
{
}

void TvxDescriptoresDataSet::SetvxCampo(const db::Field* Campo, int Tipo,
                                        int AccesoVisualizacion,
                                        const QString& TextoNoAccesoVisualizacion,
                                        double CambioMoneda, int Decimales, bool SeparadorMiles,
                                        const QString& TextoFijoAnterior,
                                        const QString& TextoFijoPosterior, bool GetText)
{
    // Normales passes the settings on without the date mask, and any exception reaches the caller;
    // MemoriaSeleccion adds the mask and swallows any failure.
    if (m_ajustes == AjustesCampos::Normales) {
        m_vx.SetvxCampo(Campo, Tipo, AccesoVisualizacion, TextoNoAccesoVisualizacion,
                        CambioMoneda, Decimales, SeparadorMiles, TextoFijoAnterior,
                        TextoFijoPosterior, GetText);
        return;
    }
    try {
        m_vx.SetvxCampo(Campo, Tipo, AccesoVisualizacion, TextoNoAccesoVisualizacion,
                        CambioMoneda, Decimales, SeparadorMiles, TextoFijoAnterior,
                        TextoFijoPosterior, GetText, true);
    } catch (...) {
        // Display settings are a nicety; a failure to store them must not stop the caller.
    }
}

bool TvxDescriptoresDataSet::EsCampoValido(const QString& NombreCampo) const
{
    // True only when the dataset currently has a field of that name, since FindField gives null
    // otherwise.
    return m_dataSet.FindField(NombreCampo) != nullptr;
}

// Precondition: the object was built with a packet variant, whose kind is passed on to
// vx::GuardarXML.
void TvxDescriptoresDataSet::GuardarXML(const QString& NombreFichero)
{
    // Only the classes built with a packet variant make GuardarXML public.
    assert(m_paquete.has_value());
    vx::GuardarXML(m_dataSet, NombreFichero, *m_paquete);
}
