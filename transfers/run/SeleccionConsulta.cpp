#include "run/SeleccionConsulta.h"

#include "run/ConsultaAdelante.h"
#include "run/LecturaInstantanea.h"
#include "run/SeleccionDiferida.h"

#include "db/MemoryData.h"

#include <memory>

namespace {

// The select of one reading, in the snapshot of the moment it was opened.
struct ConsultaInstantanea {
    LecturaInstantanea Lectura;   // outlives the select
    ConsultaAdelante Consulta;
    explicit ConsultaInstantanea(const QString& Nombre) : Consulta(Nombre) { Lectura.Poner(Consulta); }
};

// Appends the select's next row to Lote (one per call), or its next group of ties when the
// selection orders them; false after the last. The select is opened on the management
// connection, in a snapshot of its own, when the producer is made and holds one row at a time.
std::function<bool()> Productor(db::MemoryData& Lote, const ConsultaSeleccion& C)
{
    auto lectura = std::make_shared<ConsultaInstantanea>(C.Nombre);
    ConsultaAdelante* consulta = &lectura->Consulta;
    consulta->SQL().SetText(C.Sql);
    if (C.Parametros)
        C.Parametros(*consulta);
    consulta->Open();
    if (C.Empates) {
        auto lector = std::make_shared<LectorEmpates>(Lote, *consulta, C.Columnas, *C.Empates);
        return [lectura, consulta, lector] { return lector->LeerGrupo(*consulta); };
    }
    auto copiar = std::make_shared<const CopiaCampos>(Lote, *consulta, C.Columnas);
    return [&Lote, lectura, consulta, copiar] {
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
