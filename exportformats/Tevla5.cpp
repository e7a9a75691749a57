#include "Tevla5.h"

#include "EntregaTraspaso.h"
#include "FicheroTexto.h"
#include "Formateadores.h"
#include "ProveedorFilas.h"

#include "ModuloDatos.h"

#include <QDir>

#include <array>

namespace {

const QString kCeros16 = QStringLiteral("000000000000,000");
const QString kVencimientoCero = QStringLiteral("00") + QStringLiteral("000000") + kCeros16;

QString enteroDe(const Fila& f, const QString& columna, int longitud)
{
    return PasarNumeroEnteroCadena(f.Entero(columna), longitud);
}

// The three empty VAT slots of a record without portfolio data, for its VAT class text.
QString slotsCerosDe(const QString& clase)
{
    const QString slot = QStringLiteral("0") + clase + QStringLiteral("  0000") + kCeros16 +
                         kCeros16 + kCeros16;
    return slot + slot + slot;
}

// Most records of a file carry no portfolio data: the constant parts of their block are
// built once (a blank class, or one digit), not once per record.
QString slotsCeros(const QString& clase)
{
    static const QString enBlanco = slotsCerosDe(QStringLiteral(" "));
    static const std::array<QString, 10> porCifra = [] {
        std::array<QString, 10> bloques;
        for (int cifra = 0; cifra < 10; ++cifra)
            bloques[static_cast<std::size_t>(cifra)] = slotsCerosDe(QString::number(cifra));
        return bloques;
    }();
    if (clase == QLatin1String(" "))
        return enBlanco;
    if (clase.size() == 1 && clase.front() >= QLatin1Char('0') && clase.front() <= QLatin1Char('9'))
        return porCifra[static_cast<std::size_t>(clase.front().unicode() - u'0')];
    return slotsCerosDe(clase);
}

// The blank bank, portfolio type and twelve empty due dates that close such a record.
const QString& vencimientosCeros()
{
    static const QString bloque = [] {
        QString s(13, QLatin1Char(' '));
        for (int i = 0; i < 12; ++i)
            s += kVencimientoCero;
        return s;
    }();
    return bloque;
}

// The journal code: two positions, "01" when empty, a single character zero-padded.
QString diario(const Fila& l)
{
    const QString d = l.Texto(QStringLiteral("NUMERODIARIO")).trimmed();
    if (d.isEmpty())
        return QStringLiteral("01");
    return d.size() == 1 ? QStringLiteral("0") + d : d.left(2);
}

// The VAT type code: the last character of the code when it is a digit 1 to 9, else "1".
QString codigoIva(const QString& codigo)
{
    const QString c = codigo.trimmed();
    if (c.isEmpty())
        return QStringLiteral("1");
    const QChar ultimo = c.back();
    return ultimo >= QLatin1Char('1') && ultimo <= QLatin1Char('9') ? QString(ultimo)
                                                                    : QStringLiteral("1");
}

} // namespace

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

QString RegistroTevla5::cabecera(const Fila& l) const
{
    const bool haber = l.Entero(QStringLiteral("DEBEHABER")) != 0;
    const bool retencion = l.Entero(QStringLiteral("RETENCION")) != 0;
    QString r(41, QLatin1Char(' '));
    // The whole record is built on this string: room for it once, not a reallocation per field.
    r.reserve(kLongitud);
    if (m_variante.CEnHaber && haber)
        r[0] = QLatin1Char('C');
    if (m_variante.Retencion && retencion && !m_cuentaRetencion.isEmpty()) {
        const QString overlay =
            Texto(m_cuentaRetencion, 10) +
            PasarNumeroEnteroCadena(EnteroRedondeado(l.Numero(QStringLiteral("PORCENTAJERETENCION"))), 2) +
            PasarNumeroDecimalACadena(l.Numero(QStringLiteral("IMPORTERETENCION")), 16, 2) +
            Texto(l.Texto(QStringLiteral("TIPORETENCIONIRPF")), 1);
        r.replace(12, 29, overlay);
    }
    // The supplier's invoice number takes positions 2-13, over the first character of the
    // withholding account: the importer reads the layout that way.
    if (m_variante.NumeroFacturaProveedor && !l.EsNulo(QStringLiteral("NUMEROFACTURAPROVEEDOR")))
        r.replace(1, 12, Texto(l.Texto(QStringLiteral("NUMEROFACTURAPROVEEDOR")), 12));
    r += retencion ? QLatin1Char('S') : QLatin1Char('N');

    const QString numero = m_variante.Numero == NumeroTevla5::Documento
                               ? enteroDe(l, QStringLiteral("DOCUMENTO"), 6)
                               : enteroDe(l, QStringLiteral("NUMEROFACTURA"), 6);
    const QDate fecha = l.Fecha(QStringLiteral("FECHAFACTURA"));
    r += enteroDe(l, QStringLiteral("DOCUMENTO"), 8);
    r += PasarNumeroEnteroCadena(l.Entero(QStringLiteral("TIPOFACTURA")) % 10, 1);
    r += numero;
    r += diario(l);
    r += QLatin1Char(' ');
    r += FechaDDMMAA(fecha);
    r += haber ? QLatin1Char('H') : QLatin1Char('D');
    r += Texto(l.Texto(QStringLiteral("CUENTACONTABLE")), 10);
    r += Texto(l.Texto(QStringLiteral("NOMBRECUENTACONTABLE")), 30);
    r += Texto(l.Texto(QStringLiteral("CODIGOCONCEPTO")), 2);
    r += Texto(l.Texto(QStringLiteral("NOMBRECONCEPTO")), 20);
    r += Texto(l.Texto(QStringLiteral("AMPLIACION")), 20);
    const double importe = l.Numero(QStringLiteral("IMPORTEAPUNTE"));
    r += m_variante.ImporteQuinceMasCero ? PasarImporteQuinceMasCero(importe)
                                         : PasarNumeroDecimalACadena(importe, 16, 2);
    r += haber ? Texto(l.Texto(QStringLiteral("CONTRAPARTIDA")), 10) : QString(10, QLatin1Char(' '));
    r += QStringLiteral("000000000");
    r += enteroDe(l, QStringLiteral("REGISTROIVA"), 6);
    r += Texto(l.Texto(QStringLiteral("SOPORTADOREPERCUTIDO")), 1);
    switch (m_variante.Serie) {
    case SerieTevla5::PrimerosDos:
        r += Texto(l.Texto(QStringLiteral("CODIGOSERIEFACTURA")), 2);
        break;
    case SerieTevla5::UltimosDos: {
        const QString serie = l.Texto(QStringLiteral("CODIGOSERIEFACTURA"));
        r += serie.size() <= 2 ? Texto(serie, 2) : serie.right(2);
        break;
    }
    case SerieTevla5::Ampliacion:
        r += Texto(l.Texto(QStringLiteral("AMPLIACION")), 2);
        break;
    case SerieTevla5::Blancos:
        r += QStringLiteral("  ");
        break;
    }
    r += numero;
    r += FechaDDMMAA(fecha);
    r += Texto(l.Texto(QStringLiteral("NOMBREIVA")), 30);
    return r;
}

QString RegistroTevla5::slotIva(const Fila& l, const Fila& base, bool intracom) const
{
    const bool compras = m_variante.Factura == DatosFacturaTevla5::Compras;
    const int clase = base.Entero(QStringLiteral("CLASEIVA"));
    QString codigo;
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
    QString s = codigoIva(codigo);
    s += clase >= 1 && clase <= 5 ? QString::number(clase) : QStringLiteral(" ");
    s += QLatin1Char('N');
    s += compras && !intracom ? QLatin1Char('S') : QLatin1Char(' ');
    s += PasarNumeroEnteroCadena(EnteroRedondeado(base.Numero(QStringLiteral("PORCENTAJEIVA"))), 2);
    s += compras ? PasarNumeroEnteroCadena(EnteroRedondeado(recargo), 2)
                 : PasarPorcentajeACadena(recargo, 2);
    s += PasarImporteQuinceMasCero(base.Numero(QStringLiteral("BASEIMPONIBLE")));
    s += PasarImporteQuinceMasCero(base.Numero(QStringLiteral("IMPORTEIVA")));
    s += PasarImporteQuinceMasCero(base.Numero(QStringLiteral("IMPORTERECARGO")));
    return s;
}

QString RegistroTevla5::slotsIva(const Fila& l)
{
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
    QString s;
    for (std::size_t i = 0; i < 3; ++i)
        s += i < bases.size() ? slotIva(l, bases[i], intracom) : QString(56, QLatin1Char(' '));
    return s;
}

QString RegistroTevla5::vencimientos(const Fila& l)
{
    QString s;
    int escritos = 0;
    if (m_carteraActiva && m_variante.Factura == DatosFacturaTevla5::Ventas) {
        for (const Fila& v : girosVenta(l)) {
            if (escritos == 12)
                break;
            s += enteroDe(v, QStringLiteral("NUMEROVTO"), 2) +
                 FechaDDMMAA(v.Fecha(QStringLiteral("FECHAVTO"))) +
                 PasarNumeroDecimalACadena(v.Numero(QStringLiteral("IMPORTEVTO")), 16, 3);
            ++escritos;
        }
    } else if (m_carteraActiva && m_variante.Factura == DatosFacturaTevla5::Compras) {
        for (const Fila& v :
             m_proveedor.PrevisionesPago(l.Entero(QStringLiteral("FACTURACOMPRA")))) {
            if (escritos == 12)
                break;
            s += enteroDe(v, QStringLiteral("NUMEROVENCIMIENTO"), 2) +
                 FechaDDMMAA(v.Fecha(QStringLiteral("FECHA"))) +
                 PasarImporteQuinceMasCero(v.Numero(QStringLiteral("IMPORTEPREVISION")));
            ++escritos;
        }
    }
    for (; escritos < 12; ++escritos)
        s += kVencimientoCero;
    return s;
}

QString RegistroTevla5::banco(const Fila& l)
{
    int id = 0;
    switch (m_variante.Banco) {
    case BancoTevla5::Blancos:
        return QString(10, QLatin1Char(' '));
    case BancoTevla5::CuentaBancoLinea:
        return Texto(l.Texto(QStringLiteral("CUENTACONTABLEBANCO")), 10);
    // A line that names no invoice (a remittance's bank and party lines) has no due date and
    // no forecast to take a bank from: nothing is read for it.
    case BancoTevla5::PrimerGiroVenta: {
        if (l.EsNulo(QStringLiteral("FACTURAVENTA")))
            break;
        const std::vector<Fila>& giros = girosVenta(l);
        id = giros.empty() ? 0 : giros.front().Entero(QStringLiteral("BANCOREMESA"));
        break;
    }
    case BancoTevla5::DocumentoPago:
        if (!l.EsNulo(QStringLiteral("FACTURACOMPRA")))
            id = m_proveedor.BancoDocumentoPago(l.Entero(QStringLiteral("FACTURACOMPRA")));
        break;
    }
    return id == 0 ? QString(10, QLatin1Char(' ')) : PasarNumeroEnteroCadena(id, 10);
}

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

QString RegistroTevla5::bloqueCartera(const Fila& l)
{
    return slotsIva(l) + enteroDe(l, QStringLiteral("REGISTROCARTERA"), 6) +
           Texto(l.Texto(QStringLiteral("COBROSPAGOS")), 1) + banco(l) + tipoCartera(l) +
           vencimientos(l);
}

QString RegistroTevla5::bloqueCeros(const Fila& l) const
{
    const QString clase = m_variante.ClaseIvaEnCeros
                              ? PasarNumeroEnteroCadena(l.Entero(QStringLiteral("CLASEIVA")) % 10, 1)
                              : QStringLiteral(" ");
    QString s = slotsCeros(clase);
    s += enteroDe(l, QStringLiteral("REGISTROCARTERA"), 6);
    s += vencimientosCeros();
    return s;
}

const std::vector<Fila>& RegistroTevla5::girosVenta(const Fila& l)
{
    if (!m_giros)
        m_giros = m_proveedor.GirosVenta(l.Entero(QStringLiteral("FACTURAVENTA")));
    return *m_giros;
}

QString RegistroTevla5::Formar(const Fila& Linea)
{
    m_giros.reset();
    QString r = cabecera(Linea);
    r += llevaCartera(Linea) ? bloqueCartera(Linea) : bloqueCeros(Linea);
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
    EjecutarEntrega(Anfitrion, opciones, [&](LineasEntregadas& lineas) {
        ProveedorFilas proveedor(Datos->IBDatabase, Datos->Transaccion);
        const bool carteraActiva = proveedor.CarteraActiva(
            Datos->IdEmpresas, variante.Tevla5.Factura == DatosFacturaTevla5::Compras);
        RegistroTevla5 registro(variante.Tevla5, proveedor, Ajustes.CuentaRetencion, carteraActiva);

        ConsultaLineas consulta;
        consulta.IdTraspaso = Anfitrion.IdTraspasoContable();
        consulta.Lineas = variante.Lineas;
        consulta.TodasLasLineas = Ajustes.Repeticion;
        consulta.ColumnasFactura = {QStringLiteral("PORCENTAJERETENCION"),
                                    QStringLiteral("IMPORTERETENCION"),
                                    QStringLiteral("TIPORETENCIONIRPF")};
        if (variante.Lineas == LineasLeidas::ConFacturaCompra)
            consulta.ColumnasFactura << QStringLiteral("NUMEROFACTURAPROVEEDOR");
        consulta.ColumnasLinea = RegistroTevla5::ColumnasLinea();

        FicheroTexto fichero(destino);
        const auto escribir = [&](const Fila& linea) {
            const QString referencia = registro.Referencia(linea);
            Anfitrion.Progreso(variante.Tevla5.Progreso + referencia + QLatin1Char(')'));
            try {
                fichero.Escribir(registro.Formar(linea));
            } catch (const ErrorFormato& e) {
                throw ErrorEntrega(destino, QStringLiteral("Documento ") + referencia +
                                                QStringLiteral(": ") + e.Mensaje());
            }
            lineas.Anadir(linea.Entero(QStringLiteral("IDLINEASTRASPASOCONTABLE")));
        };
        if (variante.Tevla5.Factura == DatosFacturaTevla5::Ventas)
            proveedor.RecorrerLineasPorFacturasVenta(consulta, escribir);
        else if (variante.Tevla5.Factura == DatosFacturaTevla5::Compras)
            proveedor.RecorrerLineasPorFacturasCompra(consulta, escribir);
        else
            proveedor.RecorrerLineas(consulta, escribir);
        fichero.Entregar();
    });
}

} // namespace Exportacion
