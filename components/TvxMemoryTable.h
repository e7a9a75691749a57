#pragma once

#include "VxDescriptores.h"

#include "db/MemoryData.h"

// An in-memory table (the purchases window's bill lines). Errors of opening reach the caller.
// Its XML data packet is the generator's variant, with values cut to 255 characters.
// Deleting only acts on a current record (a pending edit is cancelled first); every
// floating-point and small-integer field of a new record is 0, whatever the new-record event
// stored. Carries field display descriptors and the XML data packet.
class TvxMemoryTable : public db::MemoryData {
public:
    explicit TvxMemoryTable(const QString& name = {});
    ~TvxMemoryTable() override;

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
