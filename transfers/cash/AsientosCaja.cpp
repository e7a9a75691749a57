/*
 * Implements the shared walk of a cash run's entries. HayFila and Situar move over the selection
 * one row at a time. Asiento rebuilds entry n from the row ranges (m_tramos) or groups (m_grupos)
 * a subclass recorded and numbers every line with n, and Reunir gathers every entry for a preview.
 * DocumentoAsientoCaja turns an entry into the document the run stores, keeping a streamed entry
 * streamed, and Terminar drops the row bookkeeping once Asiento is no longer needed.
 */
#include "AsientosCaja.h"

#include "SinControles.h"

#include "db/DataSet.h"
#include "run/LineaCaja.h"

#include <QVariant>

#include <iterator>

// SinControles is held from construction, so the selection's controls stay detached for as long as
// entries may be read, until Terminar resets it.
AsientosCaja::AsientosCaja(db::DataSet& Seleccion)
    : m_seleccion(Seleccion), m_sinControles(std::make_unique<SinControles>(Seleccion))
{
}

AsientosCaja::~AsientosCaja() = default;

void AsientosCaja::Terminar()
{
    // Resetting SinControles lets the controls follow the selection again; with both row lists
    // cleared, a later Asiento call throws from at().
    m_sinControles.reset();
    m_tramos = {};
    m_grupos = {};
}

bool AsientosCaja::HayFila(int Fila) const
{
    // Fetches one record at a time until row Fila (0-based) exists, so only as much of the
    // selection is read as asked; a fetch that brings nothing means there is no such row. Example:
    // with 3 records fetched, HayFila(4) fetches twice to reach 5.
    while (m_seleccion.FetchedRecordCount() <= Fila)
        if (m_seleccion.FetchMore(1) == 0)
            return false;
    return true;
}

void AsientosCaja::Situar(int Fila)
{
    // SetRecNo counts records from 1, hence Fila + 1.
    m_seleccion.SetRecNo(Fila + 1);
}

AsientoCaja AsientosCaja::Asiento(int n)
{
    // Entries count from 1, so entry n is at index n - 1; an n out of range throws from at().
    const auto indice = static_cast<std::size_t>(n - 1);
    AsientoCaja asiento;
    // A non-empty m_grupos means this run gathers documents, so groups take precedence over row
    // ranges.
    if (!m_grupos.empty())
        asiento = AsientoGrupo(m_grupos.at(indice));
    else
        asiento.Lineas = LineasTramo(m_tramos.at(indice));
    for (ApunteCaja& a : asiento.Lineas)
        a.Asiento = n;
    asiento.Primera.Asiento = n;
    // A streamed entry's lines are not built yet, so the numbering wraps its Flujo: each line is
    // copied and given n on its way to the destination.
    if (asiento.Flujo)
        asiento.Flujo = [n, flujo = std::move(asiento.Flujo)](const DestinoApunteCaja& Destino) {
            flujo([&](const ApunteCaja& a) {
                ApunteCaja numerado = a;
                numerado.Asiento = n;
                Destino(numerado);
            });
        };
    return asiento;
}

ApuntesTraspaso AsientosCaja::Reunir()
{
    ApuntesTraspaso r;
    r.Rechazos = m_rechazos;
    r.Documentos = m_documentos;
    // Streamed lines are appended as they are produced; the others are moved in whole.
    for (int n = 1; n <= m_asientos; ++n) {
        AsientoCaja asiento = Asiento(n);
        if (asiento.Flujo)
            asiento.Flujo([&](const ApunteCaja& a) { r.Apuntes.push_back(a); });
        else
            r.Apuntes.insert(r.Apuntes.end(), std::make_move_iterator(asiento.Lineas.begin()),
                             std::make_move_iterator(asiento.Lineas.end()));
    }
    return r;
}

namespace {

// RETENCION, APLICARIVASN, APLICARRECARGOSN and COMUNITARIA are always 0; an empty AmpliacionTotal
// is stored as null, not as an empty text.
LineaApunte LineaDe(const ApunteCaja& a, const QString& Diario)
{
    return LineaCajaTraspaso(
        a, QStringLiteral("la cuenta de \"%1\"").arg(a.NombreCuentaContable),
        {{QStringLiteral("RETENCION"), 0},
         {QStringLiteral("APLICARIVASN"), 0},
         {QStringLiteral("APLICARRECARGOSN"), 0},
         {QStringLiteral("COMUNITARIA"), 0},
         {QStringLiteral("NUMEROFACTURA"), ValorOpcional(a.NumeroFactura)},
         {QStringLiteral("NUMERODIARIO"), Diario},
         {QStringLiteral("FECHAFACTURA"), a.FechaFactura.toVariant()},
         {QStringLiteral("AMPLIACIONTOTAL"), a.AmpliacionTotal.isEmpty() ? QVariant() : QVariant(a.AmpliacionTotal)},
         {QStringLiteral("REGIMENCRITERIOCAJA_SN"), ValorOpcional(a.RegimenCriterioCaja)}});
}

} // namespace

DocumentoTraspaso DocumentoAsientoCaja(AsientoCaja Asiento, const QString& Diario)
{
    DocumentoTraspaso documento;
    // A streamed entry's lines do not exist yet, so its name comes from Primera.
    const ApunteCaja& primera = Asiento.Flujo ? Asiento.Primera : Asiento.Lineas.front();
    documento.Nombre =
        QStringLiteral("El documento %1/%2").arg(primera.CodigoSerieFactura).arg(primera.Documento);
    if (!Asiento.Flujo) {
        for (const ApunteCaja& a : Asiento.Lineas)
            documento.Lineas.push_back(LineaDe(a, Diario));
        // Marks the entry's last line as the one that closes it.
        MarcarFinAsiento(documento);
        return documento;
    }
    // Diario is captured by value because the returned Flujo runs after this call; each line is
    // converted as it is produced and passed on through EntregarAsientoPorLineas.
    documento.Flujo = [flujo = std::move(Asiento.Flujo), Diario](const DestinoLinea& Destino) {
        EntregarAsientoPorLineas(
            [&](const DestinoLinea& Linea) {
                flujo([&](const ApunteCaja& a) { Linea(LineaDe(a, Diario)); });
            },
            Destino);
    };
    return documento;
}
