#pragma once

#include "VxDescriptores.h"

#include "db/MemoryData.h"

// The in-memory table of the selection and preview windows and of the lookup edit's results.
// Opening errors of the first-open step are shown ("Error en DoBeforeOpen: " and the text) and
// the opening goes on; SetvxCampo also gives date descriptors the mask "dd/mm/yyyy" and never
// raises.
// Deleting only acts on a current record (a pending edit is cancelled first); every
// floating-point and small-integer field of a new record is 0, whatever the new-record event
// stored. Carries field display descriptors and the XML data packet.
class TvxRxMemoryData : public db::MemoryData {
public:
    explicit TvxRxMemoryData(const QString& name = {});
    ~TvxRxMemoryData() override;

    bool EsCampoValido(const QString& NombreCampo) const;

    TvxCampo* GetvxCampo(const db::Field* Campo) const { return m_vx.GetvxCampo(Campo); }
    void SetvxCampo(const db::Field* Campo, int Tipo, int AccesoVisualizacion,
                    const QString& TextoNoAccesoVisualizacion, double CambioMoneda, int Decimales,
                    bool SeparadorMiles, const QString& TextoFijoAnterior,
                    const QString& TextoFijoPosterior, bool GetText);
    TvxListaCampos* ListaCampos() const { return m_vx.ListaCampos(); }
    void GuardarXML(const QString& NombreFichero);

protected:
    void DoAfterClose() override;
    void DoAfterOpen() override;
    void DoBeforeDelete() override;
    void DoBeforeOpen() override;
    void DoOnNewRecord() override;

private:
    TvxDescriptores m_vx;
};
