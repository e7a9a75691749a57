#pragma once

#include "TvxTablaMemoria.h"

// The in-memory table of the selection and preview windows and of the lookup edit's results.
// Opening errors of the first-open step are shown ("Error en DoBeforeOpen: " and the text) and
// the opening goes on; SetvxCampo also gives date descriptors the mask "dd/mm/yyyy" and never
// raises. Otherwise as TvxTablaMemoria.
class TvxRxMemoryData : public TvxTablaMemoria {
public:
    explicit TvxRxMemoryData(const QString& name = {});
    ~TvxRxMemoryData() override;
};
