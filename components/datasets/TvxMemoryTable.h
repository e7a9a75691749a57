#pragma once

#include "TvxTablaMemoria.h"

// An in-memory table (the purchases window's bill lines). Errors of opening reach the caller.
// Its XML data packet is the generator's variant, with values cut to 255 characters.
// Otherwise as TvxTablaMemoria.
class TvxMemoryTable : public TvxTablaMemoria {
public:
    explicit TvxMemoryTable(const QString& name = {});
    ~TvxMemoryTable() override;
};
