#include "run/ConsultaAdelante.h"

#include "db/Error.h"

bool ConsultaAdelante::Fin() const
{
    exigirAbierta();
    return Eof();
}

void ConsultaAdelante::Avanzar()
{
    exigirAbierta();
    ClearRows();
    First();
}

void ConsultaAdelante::exigirAbierta() const
{
    if (!Active())
        throw db::Error(QStringLiteral("The select '%1' was closed while it was being read").arg(Name()));
}
