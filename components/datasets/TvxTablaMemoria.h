#pragma once

#include "VxDescriptoresDataSet.h"

#include "db/MemoryData.h"

// The in-memory tables of the system (TvxRxMemoryData, TvxMemoryTable): one mechanism, the
// differences given as data. Deleting only acts on a current record (a pending edit is
// cancelled first); every floating-point and small-integer field of a new record is 0,
// whatever the new-record event stored. Carries field display descriptors and the XML data
// packet.
class TvxTablaMemoria : public db::MemoryData, public TvxDescriptoresDataSet {
public:
    ~TvxTablaMemoria() override;

    using TvxDescriptoresDataSet::EsCampoValido;
    using TvxDescriptoresDataSet::GuardarXML;

protected:
    // What becomes of an error of the first-open step: it reaches the caller, or it is shown
    // ("Error en DoBeforeOpen: " and the text) and the opening goes on.
    enum class ErroresApertura { AlLlamador, Mensaje };

    TvxTablaMemoria(const QString& name, vx::PaqueteXml paquete, AjustesCampos ajustes,
                    ErroresApertura errores);

    void DoAfterClose() override;
    void DoAfterOpen() override;
    void DoBeforeDelete() override;
    void DoBeforeOpen() override;
    void DoOnNewRecord() override;

private:
    ErroresApertura m_errores;
};
