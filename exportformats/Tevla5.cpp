/*
 * Builds one fixed-length Tevla5 text record per journal line and writes the records to the
 * transfer file. Formar clears the line's cached due dates, then appends a header and either a
 * portfolio block or a zero block of the same width, as llevaCartera decides; the record must come
 * to kLongitud characters. GenerarFicheroAscii prepares the delivery, a ProveedorFilas and the
 * RegistroTevla5, then walks the run's lines. The walk goes by blocks of sales or purchase
 * invoices when the variant reads invoice data, and plainly otherwise. Each record is written and
 * its line id added to the delivered lines; a format error becomes an ErrorEntrega that names the
 * document's reference.
 */
#include "Tevla5.h"

#include "EntregaTraspaso.h"
#include "FicheroTexto.h"
#include "Formateadores.h"
#include "ProveedorFilas.h"

#include "ModuloDatos.h"

#include <QDir>

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace {

// Sixteen characters: twelve zeros, a comma and three zeros, the width of an amount field.
const QString kCeros16 = QStringLiteral("000000000000,000");
// Twenty-four characters, the width of one written due date: two for its number, six for the date
// and sixteen for the amount.
const QString kVencimientoCero = QStringLiteral("00") + QStringLiteral("000000") + kCeros16;

// The record is built in one buffer, each field appended in place: fifty thousand lines make
// fifty thousand records, and a temporary string per field was most of the writer's own work.

// Exactly `ancho` characters of `valor`: cut on the right or blank-padded (as Texto).
void anadirTexto(QString& r, QStringView valor, int ancho)
{
    // A negative width counts as zero. For example, "ABC" at width 5 gives "ABC" and two blanks,
    // and at width 2 gives "AB".
    const qsizetype n = std::min<qsizetype>(valor.size(), std::max(ancho, 0));
    r.append(valor.first(n));
    r.resize(r.size() + (std::max(ancho, 0) - n), QLatin1Char(' '));
}

void anadirBlancos(QString& r, int n) { r.resize(r.size() + n, QLatin1Char(' ')); }

// Exactly `ancho` characters of the number, as PasarNumeroEnteroCadena.
void anadirEntero(QString& r, qint64 numero, int ancho)
{
    // Twenty-four characters hold any qint64 with its sign, so to_chars cannot run out of room
    // here.
    char cifras[24];
    const auto fin = std::to_chars(cifras, cifras + sizeof cifras, numero).ptr;
    const qsizetype n = fin - cifras;
    // A number wider than the field keeps its rightmost digits: 1234567 at width 6 gives "234567",
    // and 42 at width 6 gives "000042".
    if (n >= ancho) {
        r.append(QLatin1StringView(fin - ancho, ancho));
        return;
    }
    r.resize(r.size() + (ancho - n), QLatin1Char('0'));
    r.append(QLatin1StringView(cifras, n));
}

void enteroDe(QString& r, const Fila& f, const QString& columna, int longitud)
{
    anadirEntero(r, f.Entero(columna), longitud);
}

// The journal code: two positions, "01" when empty, a single character zero-padded.
QString diario(const Fila& l)
{
    // "" gives "01", "3" gives "03" and "123" gives "12".
    const QString d = l.Texto(QStringLiteral("NUMERODIARIO")).trimmed();
    if (d.isEmpty())
        return QStringLiteral("01");
    return d.size() == 1 ? QStringLiteral("0") + d : d.left(2);
}

// The VAT type code: the last character of the code when it is a digit 1 to 9, else "1".
QChar codigoIva(const QString& codigo)
{
    // "R7" gives '7', while "IVA0" and an empty code both give '1', since zero is not accepted.
    const QString c = codigo.trimmed();
    if (c.isEmpty())
        return QLatin1Char('1');
    const QChar ultimo = c.back();
    return ultimo >= QLatin1Char('1') && ultimo <= QLatin1Char('9') ? ultimo : QLatin1Char('1');
}

} // namespace

// Passed as ConsultaLineas::ColumnasLinea so that only these columns are read per line. The
// withholding columns and NUMEROFACTURAPROVEEDOR come through ColumnasFactura instead.
QStringList RegistroTevla5::ColumnasLinea()
{
    return {QStringLiteral("IDLINEASTRASPASOCONTABLE"), QStringLiteral("FACTURAVENTA"),
            QStringLiteral("FACTURACOMPRA"), QStringLiteral("DOCUMENTO"),
            QStringLiteral("NUMEROFACTURA"), QStringLiteral("TIPOFACTURA"),
            QStringLiteral("FECHAFACTURA"), QStringLiteral("NUMERODIARIO"),
            QStringLiteral("DEBEHABER"), QStringLiteral("RETENCION"),
            QStringLiteral("CUENTACONTABLE"), QStringLiteral("NOMBRECUENTACONTABLE"),
            QStringLiteral("CODIGOCONCEPTO"), QStringLiteral("NOMBRECONCEPTO"),
            QStringLiteral("AMPLIACION"), QStringLiteral("IMPORTEAPUNTE"),
            QStringLiteral("CONTRAPARTIDA"), QStringLiteral("REGISTROIVA"),
            QStringLiteral("SOPORTADOREPERCUTIDO"), QStringLiteral("CODIGOSERIEFACTURA"),
            QStringLiteral("NOMBREIVA"), QStringLiteral("CLASEIVA"),
            QStringLiteral("APLICARIVASN"), QStringLiteral("APLICARRECARGOSN"),
            QStringLiteral("COMUNITARIA"), QStringLiteral("REGISTROCARTERA"),
            QStringLiteral("COBROSPAGOS"), QStringLiteral("CUENTACONTABLEBANCO"),
            QStringLiteral("TIPOCARTERA")};
}

RegistroTevla5::RegistroTevla5(const VarianteTevla5& Variante, ProveedorFilas& Proveedor,
                               const QString& CuentaRetencion, bool CarteraActiva)
    : m_variante(Variante),
      m_proveedor(Proveedor),
      m_cuentaRetencion(CuentaRetencion),
      m_carteraActiva(CarteraActiva)
{
}

// The reference shown in the progress text and in format errors. For example, FacturaNumero on
// sales with FACTURAVENTA "812" and NUMEROFACTURA "45" gives "812/45"; Documento falls through to
// the plain DOCUMENTO.
QString RegistroTevla5::Referencia(const Fila& l) const
{
    using R = VarianteTevla5::Referencia;
    switch (m_variante.Ref) {
    case R::FacturaNumero: {
        const QString factura = m_variante.Factura == DatosFacturaTevla5::Compras
                                    ? QStringLiteral("FACTURACOMPRA")
                                    : QStringLiteral("FACTURAVENTA");
        return l.Texto(factura) + QLatin1Char('/') + l.Texto(QStringLiteral("NUMEROFACTURA"));
    }
    case R::SerieNumero:
        return l.Texto(QStringLiteral("CODIGOSERIEFACTURA")) + QLatin1Char('/') +
               l.Texto(QStringLiteral("NUMEROFACTURA"));
    case R::BarraDocumento:
        return QLatin1Char('/') + l.Texto(QStringLiteral("DOCUMENTO"));
    case R::Documento:
        break;
    }
    return l.Texto(QStringLiteral("DOCUMENTO"));
}

// Chooses between the portfolio block and the zero block. For Ventas, a credit line qualifies only
// when its counterpart is "Abono", and a debit line only when it has none. For Compras, every
// credit line qualifies. For Debe, every debit line qualifies.
bool RegistroTevla5::llevaCartera(const Fila& l) const
{
    const bool haber = l.Entero(QStringLiteral("DEBEHABER")) != 0;
    switch (m_variante.Bloque) {
    case BloqueCarteraTevla5::Ventas: {
        // Lines are stored with an empty counterpart or none; both mean none.
        const QString contrapartida = l.Texto(QStringLiteral("CONTRAPARTIDA"));
        return haber ? contrapartida == QLatin1String("Abono") : contrapartida.isEmpty();
    }
    case BloqueCarteraTevla5::Compras:
        return haber;
    case BloqueCarteraTevla5::Debe:
        break;
    }
    return !haber;
}

void RegistroTevla5::cabecera(const Fila& l, QString& r) const
{
    const bool haber = l.Entero(QStringLiteral("DEBEHABER")) != 0;
    const bool retencion = l.Entero(QStringLiteral("RETENCION")) != 0;
    // Header positions are offsets from here; the first 41 start as blanks and are overwritten in
    // place.
    const qsizetype inicio = r.size();
    anadirBlancos(r, 41);
    // Position 0 becomes 'C' only for credit lines, and only when the variant asks for it.
    if (m_variante.CEnHaber && haber)
        r[inicio] = QLatin1Char('C');
    // The overlay is the 10-character account, a 2-digit percentage, the amount and a 1-character
    // type. With a sixteen-character amount that makes 29 characters, exactly covering positions
    // 12 to 40.
    if (m_variante.Retencion && retencion && !m_cuentaRetencion.isEmpty()) {
        QString overlay;
        anadirTexto(overlay, m_cuentaRetencion, 10);
        anadirEntero(overlay, EnteroRedondeado(l.Numero(QStringLiteral("PORCENTAJERETENCION"))), 2);
        overlay += PasarNumeroDecimalACadena(l.Numero(QStringLiteral("IMPORTERETENCION")), 16, 2);
        anadirTexto(overlay, l.Texto(QStringLiteral("TIPORETENCIONIRPF")), 1);
        r.replace(inicio + 12, 29, overlay);
    }
    // The supplier's invoice number takes positions 2-13, over the first character of the
    // withholding account: the importer reads the layout that way.
    if (m_variante.NumeroFacturaProveedor && !l.EsNulo(QStringLiteral("NUMEROFACTURAPROVEEDOR")))
        r.replace(inicio + 1, 12, Texto(l.Texto(QStringLiteral("NUMEROFACTURAPROVEEDOR")), 12));
    // Position 41 is the withholding flag, written whether or not the overlay was applied.
    r += retencion ? QLatin1Char('S') : QLatin1Char('N');

    // The same number is written twice: after the invoice type and again after the series.
    const qint64 numero = m_variante.Numero == NumeroTevla5::Documento
                              ? l.Entero(QStringLiteral("DOCUMENTO"))
                              : l.Entero(QStringLiteral("NUMEROFACTURA"));
    const QDate fecha = l.Fecha(QStringLiteral("FECHAFACTURA"));
    enteroDe(r, l, QStringLiteral("DOCUMENTO"), 8);
    // Only the last digit of the invoice type is kept: 12 is written as 2.
    anadirEntero(r, l.Entero(QStringLiteral("TIPOFACTURA")) % 10, 1);
    anadirEntero(r, numero, 6);
    r += diario(l);
    r += QLatin1Char(' ');
    r += FechaDDMMAA(fecha);
    r += haber ? QLatin1Char('H') : QLatin1Char('D');
    anadirTexto(r, l.Texto(QStringLiteral("CUENTACONTABLE")), 10);
    anadirTexto(r, l.Texto(QStringLiteral("NOMBRECUENTACONTABLE")), 30);
    anadirTexto(r, l.Texto(QStringLiteral("CODIGOCONCEPTO")), 2);
    anadirTexto(r, l.Texto(QStringLiteral("NOMBRECONCEPTO")), 20);
    anadirTexto(r, l.Texto(QStringLiteral("AMPLIACION")), 20);
    const double importe = l.Numero(QStringLiteral("IMPORTEAPUNTE"));
    r += m_variante.ImporteQuinceMasCero ? PasarImporteQuinceMasCero(importe)
                                         : PasarNumeroDecimalACadena(importe, 16, 2);
    // The counterpart account is written only on credit lines; debit lines get ten blanks.
    if (haber)
        anadirTexto(r, l.Texto(QStringLiteral("CONTRAPARTIDA")), 10);
    else
        anadirBlancos(r, 10);
    r += QLatin1StringView("000000000");
    enteroDe(r, l, QStringLiteral("REGISTROIVA"), 6);
    anadirTexto(r, l.Texto(QStringLiteral("SOPORTADOREPERCUTIDO")), 1);
    // For UltimosDos, series "A24X" gives "4X", while "B" is padded to "B" and one blank.
    switch (m_variante.Serie) {
    case SerieTevla5::PrimerosDos:
        anadirTexto(r, l.Texto(QStringLiteral("CODIGOSERIEFACTURA")), 2);
        break;
    case SerieTevla5::UltimosDos: {
        const QString serie = l.Texto(QStringLiteral("CODIGOSERIEFACTURA"));
        if (serie.size() <= 2)
            anadirTexto(r, serie, 2);
        else
            r += QStringView(serie).last(2);
        break;
    }
    case SerieTevla5::Ampliacion:
        anadirTexto(r, l.Texto(QStringLiteral("AMPLIACION")), 2);
        break;
    case SerieTevla5::Blancos:
        anadirBlancos(r, 2);
        break;
    }
    anadirEntero(r, numero, 6);
    r += FechaDDMMAA(fecha);
    anadirTexto(r, l.Texto(QStringLiteral("NOMBREIVA")), 30);
}

void RegistroTevla5::slotIva(const Fila& l, const Fila& base, bool intracom, QString& r) const
{
    // Builds one 56-character VAT slot: code, class, 'N', purchase flag, two-digit VAT percentage,
    // two-character surcharge, then base, VAT and surcharge amounts at sixteen characters each.
    const bool compras = m_variante.Factura == DatosFacturaTevla5::Compras;
    const int clase = base.Entero(QStringLiteral("CLASEIVA"));
    QString codigo;
    // Intra-community bases take the INTRA code when their class is 3 and the ISP code otherwise.
    // Other bases take the surcharge code only when the line applies both VAT and surcharge.
    if (intracom)
        codigo = base.Texto(clase == 3 ? QStringLiteral("CODIGO_IVA_CONTA_INTRA")
                                       : QStringLiteral("CODIGO_IVA_CONTA_ISP"));
    else if (l.Entero(QStringLiteral("APLICARIVASN")) == 1 &&
             l.Entero(QStringLiteral("APLICARRECARGOSN")) == 1)
        codigo = base.Texto(compras ? QStringLiteral("CODIGO_RECIVA_CONTA_COMPRA")
                                    : QStringLiteral("CODIGO_RECIVA_CONTA_VENTA"));
    else
        codigo = base.Texto(compras ? QStringLiteral("CODIGO_IVA_CONTA_COMPRA")
                                    : QStringLiteral("CODIGO_IVA_CONTA_VENTA"));
    const double recargo = base.Numero(QStringLiteral("PORCENTAJERECARGO"));
    r += codigoIva(codigo);
    // Classes 1 to 5 are written as their digit; any other class is written as a blank.
    r += clase >= 1 && clase <= 5 ? QLatin1Char(char('0' + clase)) : QLatin1Char(' ');
    r += QLatin1Char('N');
    // 'S' only on purchase bases that are not intra-community.
    r += compras && !intracom ? QLatin1Char('S') : QLatin1Char(' ');
    anadirEntero(r, EnteroRedondeado(base.Numero(QStringLiteral("PORCENTAJEIVA"))), 2);
    if (compras)
        anadirEntero(r, EnteroRedondeado(recargo), 2);
    else
        r += PasarPorcentajeACadena(recargo, 2);
    r += PasarImporteQuinceMasCero(base.Numero(QStringLiteral("BASEIMPONIBLE")));
    r += PasarImporteQuinceMasCero(base.Numero(QStringLiteral("IMPORTEIVA")));
    r += PasarImporteQuinceMasCero(base.Numero(QStringLiteral("IMPORTERECARGO")));
}

void RegistroTevla5::slotsIva(const Fila& l, QString& r)
{
    // During a walk by invoice blocks, these calls are answered from the block already read. A
    // variant whose Factura is neither side reads no bases and writes three blank slots.
    std::vector<Fila> bases;
    bool intracom = false;
    if (m_variante.Factura == DatosFacturaTevla5::Ventas) {
        bases = m_proveedor.BasesIvaVenta(l.Entero(QStringLiteral("FACTURAVENTA")));
    } else if (m_variante.Factura == DatosFacturaTevla5::Compras) {
        const int factura = l.Entero(QStringLiteral("FACTURACOMPRA"));
        intracom = l.Entero(QStringLiteral("COMUNITARIA")) == 1;
        bases = intracom ? m_proveedor.BasesIvaCompraIntracom(factura)
                         : m_proveedor.BasesIvaCompra(factura);
    }
    // At most three bases are written, so a fourth and any later ones are left out. Missing slots
    // become 56 blanks, keeping the record's width.
    for (std::size_t i = 0; i < 3; ++i) {
        if (i < bases.size())
            slotIva(l, bases[i], intracom, r);
        else
            anadirBlancos(r, 56);
    }
}

// Writes exactly twelve due-date slots. The invoice's due dates or forecasts come first, capped at
// twelve and only when the portfolio is active; zero slots fill the rest.
void RegistroTevla5::vencimientos(const Fila& l, QString& r)
{
    int escritos = 0;
    if (m_carteraActiva && m_variante.Factura == DatosFacturaTevla5::Ventas) {
        for (const Fila& v : girosVenta(l)) {
            if (escritos == 12)
                break;
            enteroDe(r, v, QStringLiteral("NUMEROVTO"), 2);
            r += FechaDDMMAA(v.Fecha(QStringLiteral("FECHAVTO")));
            // Sales amounts carry three decimals here, while purchase forecasts use the
            // fifteen-plus-zero form.
            r += PasarNumeroDecimalACadena(v.Numero(QStringLiteral("IMPORTEVTO")), 16, 3);
            ++escritos;
        }
    } else if (m_carteraActiva && m_variante.Factura == DatosFacturaTevla5::Compras) {
        for (const Fila& v :
             m_proveedor.PrevisionesPago(l.Entero(QStringLiteral("FACTURACOMPRA")))) {
            if (escritos == 12)
                break;
            enteroDe(r, v, QStringLiteral("NUMEROVENCIMIENTO"), 2);
            r += FechaDDMMAA(v.Fecha(QStringLiteral("FECHA")));
            r += PasarImporteQuinceMasCero(v.Numero(QStringLiteral("IMPORTEPREVISION")));
            ++escritos;
        }
    }
    for (; escritos < 12; ++escritos)
        r += kVencimientoCero;
}

// Ten characters: a bank id is zero-padded, so 7 gives "0000000007", and an id of 0 gives blanks.
void RegistroTevla5::banco(const Fila& l, QString& r)
{
    int id = 0;
    switch (m_variante.Banco) {
    case BancoTevla5::Blancos:
        anadirBlancos(r, 10);
        return;
    case BancoTevla5::CuentaBancoLinea:
        anadirTexto(r, l.Texto(QStringLiteral("CUENTACONTABLEBANCO")), 10);
        return;
    // A line that names no invoice (a remittance's bank and party lines) has no due date and
    // no forecast to take a bank from: nothing is read for it.
    case BancoTevla5::PrimerGiroVenta: {
        if (l.EsNulo(QStringLiteral("FACTURAVENTA")))
            break;
        const std::vector<Fila>& giros = girosVenta(l);
        // The bank comes from the first due date's BANCOREMESA. An invoice with no due dates gives
        // 0, which is written as blanks.
        id = giros.empty() ? 0 : giros.front().Entero(QStringLiteral("BANCOREMESA"));
        break;
    }
    case BancoTevla5::DocumentoPago:
        if (!l.EsNulo(QStringLiteral("FACTURACOMPRA")))
            id = m_proveedor.BancoDocumentoPago(l.Entero(QStringLiteral("FACTURACOMPRA")));
        break;
    }
    if (id == 0)
        anadirBlancos(r, 10);
    else
        anadirEntero(r, id, 10);
}

// "3" gives "03", "12" and "123" both give "12", and non-numeric or negative text falls back to
// "01".
QString RegistroTevla5::tipoCartera(const Fila& l) const
{
    if (!m_variante.TipoCarteraDeLaLinea)
        return QStringLiteral("01");
    bool ok = false;
    int tipo = l.Texto(QStringLiteral("TIPOCARTERA")).trimmed().toInt(&ok);
    if (!ok || tipo < 0)
        tipo = 1;
    if (tipo >= 10)
        return QString::number(tipo).left(2);
    return QStringLiteral("0") + QString::number(tipo);
}

void RegistroTevla5::bloqueCartera(const Fila& l, QString& r)
{
    slotsIva(l, r);
    enteroDe(r, l, QStringLiteral("REGISTROCARTERA"), 6);
    anadirTexto(r, l.Texto(QStringLiteral("COBROSPAGOS")), 1);
    banco(l, r);
    r += tipoCartera(l);
    vencimientos(l, r);
}

// Mirrors the portfolio block's width. Three 56-character slots are 1+1+6+48 characters, then the
// six-digit register, thirteen blanks standing for payment flag, bank and portfolio type, and
// twelve zero due dates.
void RegistroTevla5::bloqueCeros(const Fila& l, QString& r) const
{
    // The last digit of the class (of its text: the sign falls off).
    const QChar clase =
        m_variante.ClaseIvaEnCeros
            ? QLatin1Char(char('0' + std::abs(l.Entero(QStringLiteral("CLASEIVA")) % 10)))
            : QLatin1Char(' ');
    for (int i = 0; i < 3; ++i) {
        r += QLatin1Char('0');
        r += clase;
        r += QLatin1StringView("  0000");
        r += kCeros16;
        r += kCeros16;
        r += kCeros16;
    }
    enteroDe(r, l, QStringLiteral("REGISTROCARTERA"), 6);
    anadirBlancos(r, 13);
    for (int i = 0; i < 12; ++i)
        r += kVencimientoCero;
}

// Reads the invoice's due dates at most once per record, since banco and vencimientos may both
// need them.
const std::vector<Fila>& RegistroTevla5::girosVenta(const Fila& l)
{
    if (!m_giros)
        m_giros = m_proveedor.GirosVenta(l.Entero(QStringLiteral("FACTURAVENTA")));
    return *m_giros;
}

QString RegistroTevla5::Formar(const Fila& Linea)
{
    // Without this reset, a line would reuse the previous line's due dates.
    m_giros.reset();
    QString r;
    r.reserve(kLongitud);
    cabecera(Linea, r);
    if (llevaCartera(Linea))
        bloqueCartera(Linea, r);
    else
        bloqueCeros(Linea, r);
    Q_ASSERT(r.size() == kLongitud);
    return r;
}

namespace Exportacion {

void GenerarFicheroAscii(AnfitrionTraspaso& Anfitrion, TipoVentanaTraspaso Ventana,
                         const AjustesExportacion& Ajustes)
{
    const VarianteExportacion& variante = Variante(Ventana);
    const QString destino = QDir(Anfitrion.DirectorioEnlace()).filePath(Anfitrion.FicheroTraspaso());
    OpcionesEntrega opciones;
    opciones.Destino = destino;
    opciones.Carpeta = Anfitrion.DirectorioEnlace();
    opciones.Repeticion = Ajustes.Repeticion;
    opciones.OcultarAntesDeMarcar = variante.Tevla5.OcultarAntesDeMarcar;
    opciones.Numerados = NumeradosEntregados(Anfitrion, {Anfitrion.FicheroTraspaso()});
    // Everything inside runs under the delivery; lineas collects the ids of the lines actually
    // written.
    EjecutarEntrega(Anfitrion, opciones, [&](LineasEntregadas& lineas) {
        ProveedorFilas proveedor(Datos->IBDatabase, Datos->Transaccion);
        // Asks about the purchases portfolio when the variant writes purchase invoices, and about
        // the sales portfolio otherwise.
        const bool carteraActiva = proveedor.CarteraActiva(
            Datos->IdEmpresas, variante.Tevla5.Factura == DatosFacturaTevla5::Compras);
        RegistroTevla5 registro(variante.Tevla5, proveedor, Ajustes.CuentaRetencion, carteraActiva);

        ConsultaLineas consulta;
        consulta.IdTraspaso = Anfitrion.IdTraspasoContable();
        consulta.Lineas = variante.Lineas;
        consulta.TodasLasLineas = Ajustes.Repeticion;
        // These feed the header's withholding overlay; the supplier's invoice number is requested
        // only when purchase invoices are joined.
        consulta.ColumnasFactura = {QStringLiteral("PORCENTAJERETENCION"),
                                    QStringLiteral("IMPORTERETENCION"),
                                    QStringLiteral("TIPORETENCIONIRPF")};
        if (variante.Lineas == LineasLeidas::ConFacturaCompra)
            consulta.ColumnasFactura << QStringLiteral("NUMEROFACTURAPROVEEDOR");
        consulta.ColumnasLinea = RegistroTevla5::ColumnasLinea();

        FicheroTexto fichero(destino);
        const auto escribir = [&](const Fila& linea) {
            // The reference is taken before formatting so that a failure can name the document.
            const QString referencia = registro.Referencia(linea);
            Anfitrion.Progreso(variante.Tevla5.Progreso + referencia + QLatin1Char(')'));
            try {
                fichero.Escribir(registro.Formar(linea));
            } catch (const ErrorFormato& e) {
                throw ErrorEntrega(destino, QStringLiteral("Documento ") + referencia +
                                                QStringLiteral(": ") + e.Mensaje());
            }
            // The id is recorded only after its record has been written, so a line that throws is
            // not counted as delivered.
            lineas.Anadir(linea.Entero(QStringLiteral("IDLINEASTRASPASOCONTABLE")));
        };
        // The block walks let the VAT-base, due-date and forecast queries be answered per block of
        // invoices rather than one invoice at a time.
        if (variante.Tevla5.Factura == DatosFacturaTevla5::Ventas)
            proveedor.RecorrerLineasPorFacturasVenta(consulta, escribir);
        else if (variante.Tevla5.Factura == DatosFacturaTevla5::Compras)
            proveedor.RecorrerLineasPorFacturasCompra(consulta, escribir);
        else
            proveedor.RecorrerLineas(consulta, escribir);
        // Reached only when every line has been written, since any thrown error leaves the walk
        // first.
        fichero.Entregar();
    });
}

} // namespace Exportacion
