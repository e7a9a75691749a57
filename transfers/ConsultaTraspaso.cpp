#include "ConsultaTraspaso.h"

#include "ModuloDatos.h"

std::unique_ptr<db::IBQuery> ConsultaGestion(const QString& Nombre, const QString& Sql)
{
    auto q = std::make_unique<db::IBQuery>(Nombre);
    if (Datos) {
        q->SetDatabase(&Datos->IBDatabase);
        q->SetTransaction(&Datos->Transaccion);
    }
    q->SQL().SetText(Sql);
    return q;
}
