#include "MarcasDeLaBase.h"

#include "db/IBDatabase.h"
#include "db/IBSQL.h"
#include "db/IBTransaction.h"

#include <map>
#include <optional>

namespace {

// The kinds of document whose lines name them (IDDOCUMENTO), by the lines' origin: the invoice
// windows'. Collection, payment and remittance lines name documents that several windows mark
// differently: their runs cannot be told from their lines.
std::optional<MarcaDocumentos> MarcaDeOrigen(const QString& Origen)
{
    if (Origen == QLatin1String("V"))
        return MarcaDocumentos::FacturasVenta;
    if (Origen == QLatin1String("C"))
        return MarcaDocumentos::FacturasCompra;
    if (Origen == QLatin1String("I"))
        return MarcaDocumentos::FacturasGastos;
    return std::nullopt;
}

// The marks of the header `Clave` names, as its lines stored them.
FinPorClave MarcasGuardadas(db::IBDatabase& Base, const ClaveTraspaso& Clave)
{
    db::IBTransaction transaccion(&Base);
    transaccion.StartTransaction();
    FinPorClave fin;
    if (IdentidadCabeceraMarcas(Base, transaccion, Clave.IdTraspaso, false) != Clave.Cabecera) {
        transaccion.Rollback();
        fin.Fin = FinTraspasoAnterior::Ajeno;
        return fin;
    }
    db::IBSQL q;
    q.SetDatabase(&Base);
    q.SetTransaction(&transaccion);
    q.SQL().SetText(QStringLiteral("select IDLINEASTRASPASOCONTABLE, STATUS, ORIGENDATOS, IDDOCUMENTO\n"
                                   "from LINEASTRASPASOCONTABLE where TRASPASOCONTABLE = :IdTraspaso"));
    q.ParamByName(QStringLiteral("IdTraspaso")).SetAsInteger(Clave.IdTraspaso);
    std::vector<int> lineas;
    std::map<MarcaDocumentos, std::vector<int>> documentos;
    fin.Fin = FinTraspasoAnterior::Marcado;
    for (q.ExecQuery(); !q.Eof() && fin.Fin == FinTraspasoAnterior::Marcado; q.Next()) {
        const std::optional<MarcaDocumentos> marca = MarcaDeOrigen(q.Fields(2).AsString());
        if (q.Fields(1).AsInteger() != 0)
            fin.Fin = FinTraspasoAnterior::YaMarcado;
        else if (!marca)
            fin.Fin = FinTraspasoAnterior::Ilegible;
        lineas.push_back(q.Fields(0).AsInteger());
        if (marca)
            documentos[*marca].push_back(q.Fields(3).AsInteger());
    }
    q.Close();
    transaccion.Rollback();
    // A header without lines delivered nothing: nothing to mark.
    if (lineas.empty())
        fin.Fin = FinTraspasoAnterior::YaMarcado;
    if (fin.Fin != FinTraspasoAnterior::Marcado)
        return fin;
    fin.Marcas.IdTraspaso = Clave.IdTraspaso;
    fin.Marcas.Cabecera = Clave.Cabecera;
    fin.Marcas.LineasCabecera = static_cast<int>(lineas.size());
    fin.Marcas.Lineas = TramosConsecutivos(std::move(lineas));
    for (auto& [marca, ids] : documentos)
        fin.Marcas.SiNoQuedanLineas.push_back({marca, std::move(ids)});
    return fin;
}

} // namespace

FinPorClave TerminarTraspasoPorClave(db::IBDatabase& Base, const QByteArray& Clave, ui::LockWait& Espera)
{
    const std::optional<ClaveTraspaso> clave = ClaveTraspaso::De(Clave);
    if (!clave)
        return {};
    FinPorClave fin = MarcasGuardadas(Base, *clave);
    if (fin.Fin == FinTraspasoAnterior::Marcado)
        fin.Fin = TerminarTraspasoAnterior(Base, fin.Marcas.Texto(), Espera);
    return fin;
}
