#include "run/LecturaInstantanea.h"

#include "ModuloDatos.h"

#include "db/IBQuery.h"

LecturaInstantanea::LecturaInstantanea() : m_transaccion(Datos ? &Datos->IBDatabase : nullptr)
{
    m_transaccion.SetReadOnlySnapshot();
    if (Datos)
        m_transaccion.StartTransaction();
}

LecturaInstantanea::~LecturaInstantanea()
{
    try {
        if (m_transaccion.InTransaction())
            m_transaccion.Commit();
    } catch (...) {
        // It wrote nothing: a reading that cannot end cleanly ends with the connection.
    }
}

void LecturaInstantanea::Poner(db::IBQuery& Consulta)
{
    if (!Datos)
        return;
    Consulta.SetDatabase(&Datos->IBDatabase);
    Consulta.SetTransaction(&m_transaccion);
}
