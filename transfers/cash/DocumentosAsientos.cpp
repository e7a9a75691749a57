#include "DocumentosAsientos.h"

#include "ModuloDatos.h"

#include "db/IBSQL.h"

#include <algorithm>
#include <map>
#include <memory>

DocumentosAsientos::DocumentosAsientos(const std::vector<DocumentoTraspasado>& Documentos, int Asientos)
    : m_documentos(Documentos), m_porAsiento(static_cast<std::size_t>(std::max(Asientos, 0)) + 1)
{
    for (std::size_t d = 0; d < Documentos.size(); ++d) {
        const auto asiento = static_cast<std::size_t>(Documentos[d].Asiento);
        if (asiento < m_porAsiento.size())
            m_porAsiento[asiento].push_back(d);
    }
}

QString DocumentosAsientos::Nombre(int Asiento) const
{
    if (Asiento < 1 || static_cast<std::size_t>(Asiento) >= m_porAsiento.size())
        return {};
    const std::vector<std::size_t>& documentos = m_porAsiento[static_cast<std::size_t>(Asiento)];
    if (documentos.empty())
        return {};
    QString primero = m_documentos[documentos.front()].Nombre;
    if (documentos.size() == 1)
        return primero;
    if (!primero.isEmpty())
        primero[0] = primero[0].toLower();
    return QStringLiteral("El asiento de %1 documentos que empieza por %2").arg(documentos.size()).arg(primero);
}

DejadoContabilizado DocumentosAsientos::Dejado(int Asiento, const Lectura& Leer) const
{
    DejadoContabilizado dejado;
    if (Asiento < 1 || static_cast<std::size_t>(Asiento) >= m_porAsiento.size() || !Datos)
        return dejado;
    // One prepared statement per kind of source.
    std::map<QString, std::unique_ptr<db::IBSQL>> lecturas;
    for (const std::size_t d : m_porAsiento[static_cast<std::size_t>(Asiento)]) {
        const DocumentoTraspasado& documento = m_documentos[d];
        const std::optional<FuenteReclamo> fuente = Leer(documento);
        if (!fuente)
            continue;
        std::unique_ptr<db::IBSQL>& q = lecturas[fuente->Sql];
        if (!q) {
            q = std::make_unique<db::IBSQL>();
            q->SetDatabase(&Datos->IBDatabase);
            q->SetTransaction(&Datos->Transaccion);
            q->SQL().SetText(fuente->Sql);
        }
        q->ParamByName(QStringLiteral("Id")).SetAsInteger(fuente->Id);
        q->ExecQuery();
        // A source gone since it was chosen cannot be delivered either: told as gone.
        const bool borrado = q->Eof();
        const bool contabilizado = !borrado && q->Fields(0).AsInteger() != 0;
        q->Close();
        if (borrado)
            dejado.Borrados << documento.Nombre;
        else if (contabilizado)
            dejado.Contabilizados << documento.Nombre;
        else
            ++dejado.ProximoTraspaso;
    }
    return dejado;
}
