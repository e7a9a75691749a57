/*
 * Holds the settings of the three transfer sides as data, plus the parsing of an invoice number
 * from a due-date reference. Payments and collection parts start from a full copy of the
 * collections settings and override only what differs. Any field they leave alone is inherited. De
 * builds each side once and hands out references that stay valid for the rest of the program.
 * NumeroDeFacturaVto cuts the number part out of the reference according to the side. It falls
 * back to the document's own number whenever that part is missing or does not parse.
 */
#include "LadoRemesa.h"

#include "fmt/Conversion.h"

namespace {

LadoRemesa cobros()
{
    LadoRemesa l;
    l.Clase = ClaseRemesa::Cobros;
    l.Parte = Tercero::Cliente;
    l.DebeHaberBanco = 0;
    l.OrigenDatos = QStringLiteral("CO");
    l.TipoTraspaso = QStringLiteral("Cobros-Remesas");
    l.TipoAsentra = QStringLiteral("RC");
    l.ConceptoBanco = QStringLiteral("Cobro Remesa Nº ");
    l.CaracteresBanco = 4;
    l.SerieCompletaTevla5SQL = true;
    l.NombreDocumento = QStringLiteral("La remesa Nº ");
    l.Titulo = QStringLiteral("Traspaso Remesas Cobro a ");
    l.AvisoSinDocumentos = QStringLiteral("No hay remesas en ese intervalo o remesas ya traspasadas");
    l.AvisoVistaPreviaPendientes = l.AvisoSinDocumentos;
    l.AvisoVistaPrevia = QStringLiteral("No hay remesas para traspasar.");
    l.ColumnaPrefijo = QStringLiteral("PREFIJOCLIENTES");
    l.ColumnaDiario = QStringLiteral("DIARIOTRASPASOCOBROS");
    l.ColumnaNombreDiario = QStringLiteral("NOMBREDIARIOCOBROS");
    l.ColumnaConcepto = QStringLiteral("CONCEPTOCOBROS");
    l.ColumnaNombreConcepto = QStringLiteral("NOMBRECONCEPTOCOBROS");
    l.SqlMarcar = QStringLiteral("UPDATE Remesas SET TraspasadaContabilidad = 1\n"
                                 "WHERE Remesas.IdRemesas = :Id");
    l.Marca = MarcaDocumentos::Remesas;
    l.SqlReclamar = QStringLiteral("SELECT TRASPASADACONTABILIDAD FROM REMESAS\n"
                                   "WHERE IDREMESAS = :Id WITH LOCK");
    l.ColumnasBusqueda = {QStringLiteral("NOMBRE@35@Banco Remesa"), QStringLiteral("FECHAREMESA@12@Fecha"),
                          QStringLiteral("NUMERO@12@Nº Remesa"), QStringLiteral("TOTALREMESA@14@Importe"),
                          QStringLiteral("TRASPASADACONTABILIDAD@1@Contabilizada")};
    l.ColumnaImporteBusqueda = QStringLiteral("TOTALREMESA");
    return l;
}

LadoRemesa pagos()
{
    // Payments keep these collections values: the three notices, the lookup columns, the amount
    // column, the full-series flag and the post-check after a direct posting.
    LadoRemesa l = cobros();
    l.Clase = ClaseRemesa::Pagos;
    l.Parte = Tercero::Proveedor;
    l.DebeHaberBanco = 1;
    l.OrigenDatos = QStringLiteral("PA");
    l.TipoTraspaso = QStringLiteral("Pagos-Remesas");
    l.TipoAsentra = QStringLiteral("RP");
    l.ConceptoBanco = QStringLiteral("pago Remesa Nº ");
    l.CaracteresBanco = 5;
    l.NombreDocumento = QStringLiteral("La remesa de pagos Nº ");
    l.Titulo = QStringLiteral("Traspaso Remesas Pago a ");
    l.ColumnaPrefijo = QStringLiteral("PREFIJOPROVEEDORES");
    l.ColumnaDiario = QStringLiteral("DIARIOTRASPASOPAGOS");
    l.ColumnaNombreDiario = QStringLiteral("NOMBREDIARIOPAGOS");
    l.ColumnaConcepto = QStringLiteral("CONCEPTOPAGOS");
    l.ColumnaNombreConcepto = QStringLiteral("NOMBRECONCEPTOPAGOS");
    l.SqlMarcar = QStringLiteral("UPDATE RemesasPago SET TraspasadaContabilidad = 1\n"
                                 "WHERE RemesasPago.IdRemesasPago = :Id");
    l.Marca = MarcaDocumentos::RemesasPago;
    l.SqlReclamar = QStringLiteral("SELECT TRASPASADACONTABILIDAD FROM REMESASPAGO\n"
                                   "WHERE IDREMESASPAGO = :Id WITH LOCK");
    return l;
}

LadoRemesa partesCobro()
{
    // Parts keep the collections client side, the debited bank, the "CO" origin, the lookup amount
    // column's default owner and the customers' settings columns (prefix, journal, concept).
    LadoRemesa l = cobros();
    l.Clase = ClaseRemesa::ParteCobro;
    l.TipoTraspaso = QStringLiteral("Partes_Cobro");
    l.TipoAsentra = QStringLiteral("PC");
    // After a direct posting, parts are not checked as posted, unlike the two remittance sides.
    l.VerificarTrasDirecto = false;
    l.ConceptoBanco = QStringLiteral("Cobro Parte Nº ");
    l.CaracteresBanco = 5;
    l.SerieCompletaTevla5SQL = false;
    l.NombreDocumento = QStringLiteral("El parte de cobro Nº ");
    l.Titulo = QStringLiteral("Traspaso de Partes de Cobro a ");
    l.AvisoSinDocumentos = QStringLiteral(
        "No hay Partes de Cobro en ese intervalo o Partes de Cobro ya traspasados");
    l.AvisoVistaPreviaPendientes = QStringLiteral(
        "No hay partes de cobro en ese intervalo o partes de cobro ya traspasados");
    l.AvisoVistaPrevia = QStringLiteral("No hay partes de cobro para traspasar.");
    // Parts are marked by calling a stored procedure with :Id rather than by a plain UPDATE.
    l.SqlMarcar = QStringLiteral("EXECUTE PROCEDURE PRCONTABILIZARPARTECOBRO(:Id)");
    l.Marca = MarcaDocumentos::PartesCobro;
    l.SqlReclamar = QStringLiteral("SELECT TRASPASADACONTABILIDAD FROM PARTESDECOBRO\n"
                                   "WHERE IDPARTESDECOBRO = :Id WITH LOCK");
    // The number column of a part's lookup is its id, matching a part having no number of its own.
    l.ColumnasBusqueda = {QStringLiteral("NOMBRE@10@Banco"), QStringLiteral("FECHACOBRO@10@Fecha"),
                          QStringLiteral("IDPARTESDECOBRO@6@Nº Parte"), QStringLiteral("TOTALCOBRO@10@Importe"),
                          QStringLiteral("TRASPASADACONTABILIDAD@1@Contabilizada")};
    l.ColumnaImporteBusqueda = QStringLiteral("TOTALCOBRO");
    return l;
}

bool referenciaSinNumero(const QString& FacturaVto)
{
    // A single '*' prefix also covers references starting "**".
    return FacturaVto.startsWith(QLatin1String("++")) || FacturaVto.startsWith(QLatin1Char('*'));
}

} // namespace

const LadoRemesa& LadoRemesa::De(ClaseRemesa Clase)
{
    // Function-local statics are built on the first call only, and their initialisation is
    // thread-safe in C++11 and later.
    static const LadoRemesa c = cobros();
    static const LadoRemesa p = pagos();
    static const LadoRemesa pc = partesCobro();
    // Any value other than Pagos or ParteCobro, an out-of-range one included, gets the collections
    // settings.
    switch (Clase) {
    case ClaseRemesa::Pagos:
        return p;
    case ClaseRemesa::ParteCobro:
        return pc;
    case ClaseRemesa::Cobros:
        break;
    }
    return c;
}

QString NumeroDeFacturaVto(ClaseRemesa Clase, const QString& FacturaVto, qint64 NumeroDocumento)
{
    // The document's own number is rendered up front because three different paths fall back to
    // it.
    const QString propio = QString::number(NumeroDocumento);
    if (referenciaSinNumero(FacturaVto))
        return propio;
    QString numero = FacturaVto;
    // Payments drop everything up to the first slash, then everything from the first dash. For
    // example, "2022/125-3" becomes "125-3" and then "125".
    if (Clase == ClaseRemesa::Pagos) {
        const int barra = numero.indexOf(QLatin1Char('/'));
        if (barra >= 0)
            numero = numero.mid(barra + 1);
        const int guion = numero.indexOf(QLatin1Char('-'));
        if (guion >= 0)
            numero = numero.left(guion);
    } else {
        // Collections cut at the first dash, or at the first slash if there is no dash: "125/3"
        // gives "125". The test is corte > 0, so a separator at position 0 keeps the whole text.
        int corte = numero.indexOf(QLatin1Char('-'));
        if (corte < 0)
            corte = numero.indexOf(QLatin1Char('/'));
        if (corte > 0)
            numero = numero.left(corte);
    }
    // The trimmed part is parsed as a 64-bit integer. The returned text is rendered from the
    // parsed value, and the document's number is used when parsing fails.
    const std::optional<qint64> valor = fmt::TryStrToInt64(numero.trimmed());
    return valor ? QString::number(*valor) : propio;
}
