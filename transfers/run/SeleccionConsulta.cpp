#include "run/SeleccionConsulta.h"

#include "ConsultaTraspaso.h"
#include "run/ConsultaAdelante.h"
#include "run/SeleccionDiferida.h"

#include "db/MemoryData.h"

#include <memory>

namespace {

// Appends the select's next row to Lote (one per call), or its next group of ties when the
// selection orders them; false after the last. The select is opened on the management
// connection when the producer is made and holds one row at a time.
std::function<bool()> Productor(db::MemoryData& Lote, const ConsultaSeleccion& C)
{
    auto consulta = std::make_shared<ConsultaAdelante>(C.Nombre);
    EnGestion(*consulta);
    consulta->SQL().SetText(C.Sql);
    if (C.Parametros)
        C.Parametros(*consulta);
    consulta->Open();
    if (C.Empates) {
        auto lector = std::make_shared<LectorEmpates>(Lote, *consulta, C.Columnas, *C.Empates);
        return [consulta, lector] { return lector->LeerGrupo(*consulta); };
    }
    auto copiar = std::make_shared<const CopiaCampos>(Lote, *consulta, C.Columnas);
    return [&Lote, consulta, copiar] {
        if (consulta->Fin())
            return false;
        Lote.Append();
        (*copiar)();
        Lote.Post();
        consulta->Avanzar();
        return true;
    };
}

} // namespace

void AbrirSobreConsulta(SeleccionDiferida& Seleccion, ConsultaSeleccion Consulta)
{
    Seleccion.Abrir([C = std::move(Consulta)](db::MemoryData& Lote) { return Productor(Lote, C); });
}

int CargarDesdeConsulta(db::MemoryData& Tabla, const ConsultaSeleccion& Consulta)
{
    if (!Tabla.Active())
        Tabla.Open();
    Tabla.EmptyTable();
    Tabla.DisableControls();
    try {
        const auto siguiente = Productor(Tabla, Consulta);
        while (siguiente()) {
        }
    } catch (...) {
        Tabla.EnableControls();
        throw;
    }
    Tabla.EnableControls();
    Tabla.First();
    return Tabla.FetchedRecordCount();
}
