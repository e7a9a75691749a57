/*
 * Writes the Gextor comma-separated import file, one record for each journal line of the transfer.
 * GenerarFicheroAsciiGextor goes through the lines with ProveedorFilas and collects the
 * consecutive lines of one invoice. It hands each group to RegistroGextor::Registros, which reads
 * the invoice's due dates once. Registros then builds each line's fields with Campos, which calls
 * tercero for the party, vencimiento for the first due date and bases for the VAT bases, each
 * through provider queries. Unir joins the fields. A group's line ids go to LineasEntregadas only
 * after its records are written, and the file is handed over with Entregar after the last group.
 */
#include "Gextor.h"

#include "EntregaTraspaso.h"
#include "FicheroTexto.h"
#include "Formateadores.h"
#include "ProveedorFilas.h"
#include "VariantesExportacion.h"

#include "ModuloDatos.h"
#include "Varios.h"

#include "fmt/Numbers.h"

#include <QDir>

#include <algorithm>

namespace {

// A value inside a field: nothing in it may end the field or the record.
QString limpio(QString valor)
{
    // Characters are replaced with blanks, not removed, so a cleaned value keeps its length and
    // the 35-character fields keep their width.
    for (QChar& c : valor)
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\r') ||
            c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return valor;
}

QString importe(double valor)
{
    // Any "," in the amount text becomes ".", so 1234,50 is written as 1234.50 and can never split
    // the field.
    return fmt::FloatToStrFixed(valor, 2).replace(QLatin1Char(','), QLatin1Char('.'));
}

// The value is cleaned before padding, so the result is exactly 35 characters.
QString texto35(const QString& valor) { return Texto(limpio(valor), 35); }

void vacios(QStringList& campos, int n)
{
    // An empty field still gets its own comma from Unir, which is how the field count is kept.
    for (int i = 0; i < n; ++i)
        campos << QString();
}

} // namespace

RegistroGextor::RegistroGextor(bool Compras, ProveedorFilas& Proveedor, bool CarteraActiva)
    : m_compras(Compras), m_proveedor(Proveedor), m_carteraActiva(CarteraActiva)
{
}

QString RegistroGextor::Unir(const QStringList& Campos)
{
    QString r;
    for (const QString& c : Campos)
        r += c + QLatin1Char(',');
    return r;
}

QString RegistroGextor::fecha(const QDate& f) const
{
    // Sales dates go through Varios::Fecha00hSP; purchase dates are written dd/mm/yy, so 5 March
    // 2020 gives "05/03/20".
    if (!m_compras)
        return Varios::Fecha00hSP(f);
    return QStringLiteral("%1/%2/%3")
        .arg(f.day(), 2, 10, QLatin1Char('0'))
        .arg(f.month(), 2, 10, QLatin1Char('0'))
        .arg(f.year() % 100, 2, 10, QLatin1Char('0'));
}

QString RegistroGextor::referencia(const Fila& l, const QString& numero) const
{
    // The reference is the first two characters of AMPLIACION in purchases, or the invoice series
    // code in sales, then "/" and the number.
    const QString prefijo = m_compras ? l.Texto(QStringLiteral("AMPLIACION")).left(2)
                                      : l.Texto(QStringLiteral("CODIGOSERIEFACTURA"));
    return limpio(prefijo + QLatin1Char('/') + numero);
}

Fila RegistroGextor::tercero(int factura)
{
    const QString sql =
        m_compras
            ? QStringLiteral("Select F.NifProveedor As Nif, F.NombreProveedor As Nombre, "
                             "F.DomicilioProveedor As Domicilio, F.LocalidadProveedor As Localidad, "
                             "F.CodigoPostalProveedor As CodigoPostal, P.Telefono1\n"
                             "From FacturasCompra F\n"
                             "Left Outer Join Proveedores P On (F.Proveedor = P.IdProveedores)\n"
                             "Where F.IdFacturasCompra = :Factura")
            : QStringLiteral("Select F.NifCliente As Nif, F.NombreCliente As Nombre, "
                             "F.DomicilioCliente As Domicilio, F.LocalidadCliente As Localidad, "
                             "F.CodigoPostalCliente As CodigoPostal, C.Telefono1\n"
                             "From FacturasVenta F\n"
                             "Left Outer Join Clientes C On (F.Cliente = C.IdClientes)\n"
                             "Where F.IdFacturasVenta = :Factura");
    const std::vector<Fila> filas = m_proveedor.Consulta(
        QStringLiteral("qTerceroGextor"), sql, {{QStringLiteral("Factura"), factura}});
    // The first row is used when the invoice is found.
    if (!filas.empty())
        return filas.front();
    // When the invoice is not found, the six columns are still present and null, so Campos reads
    // "" from them instead of getting the logic_error Fila throws for a missing column.
    Fila vacia;
    for (const char* c : {"NIF", "NOMBRE", "DOMICILIO", "LOCALIDAD", "CODIGOPOSTAL", "TELEFONO1"})
        vacia.Poner(QLatin1String(c), QVariant());
    return vacia;
}

bool RegistroGextor::lineaDelTercero(const Fila& l) const
{
    const QString cuenta = l.Texto(QStringLiteral("CUENTACONTABLE"));
    // A party line is a debit line (DEBEHABER 0) on a "400…" account in purchases, or on a "43…"
    // or "44…" account in sales.
    return l.Entero(QStringLiteral("DEBEHABER")) == 0
           && (m_compras ? cuenta.startsWith(QLatin1String("400"))
                         : cuenta.startsWith(QLatin1String("43")) || cuenta.startsWith(QLatin1String("44")));
}

QStringList RegistroGextor::Registros(const std::vector<Fila>& LineasFactura)
{
    std::vector<Fila> vencimientos;
    // The due dates are read only when the portfolio is transferred and the invoice has a party
    // line. Otherwise the vector stays empty and vencimiento writes blanks.
    if (m_carteraActiva && !LineasFactura.empty()
        && std::any_of(LineasFactura.begin(), LineasFactura.end(),
                       [this](const Fila& l) { return lineaDelTercero(l); })) {
        // The invoice id is taken from the first line, because every line in the group belongs to
        // the same invoice.
        const Fila& l = LineasFactura.front();
        vencimientos = m_compras ? m_proveedor.PrevisionesPago(l.Entero(QStringLiteral("FACTURACOMPRA")))
                                 : m_proveedor.GirosVenta(l.Entero(QStringLiteral("FACTURAVENTA")));
    }
    QStringList registros;
    for (const Fila& l : LineasFactura)
        registros << Unir(Campos(l, vencimientos));
    return registros;
}

QStringList RegistroGextor::vencimiento(const Fila& l, const std::vector<Fila>& vencimientos)
{
    QStringList campos;
    if (vencimientos.empty()) {
        // With no due date the block is 20 blank fields; a filled block has 17, which gives the
        // 101 and 98 field totals.
        vacios(campos, 20);
        return campos;
    }
    // Only the first due date is used, however many the invoice has.
    const Fila& v = vencimientos.front();
    bool ok = false;
    int tipo = l.Texto(QStringLiteral("TIPOCARTERA")).trimmed().toInt(&ok);
    // A TIPOCARTERA that is not a number, or is negative, becomes 1.
    if (!ok || tipo < 0)
        tipo = 1;
    // The type is always two characters: 3 gives "03", 12 gives "12" and 123 gives "12".
    campos << (tipo > 9 ? QString::number(tipo).left(2) : QStringLiteral("0") + QString::number(tipo));
    vacios(campos, 2);
    // Purchases read the payment forecast's FECHA; sales read the draft's FECHAVTO.
    campos << fecha(v.Fecha(m_compras ? QStringLiteral("FECHA") : QStringLiteral("FECHAVTO")));
    campos << QStringLiteral("\"1/1\"");
    vacios(campos, 1);
    campos << importe(v.Numero(m_compras ? QStringLiteral("IMPORTEPREVISION")
                                         : QStringLiteral("IMPORTEVTO")));
    vacios(campos, 1);
    // Only sales carry a remittance bank, as 10 zero-padded digits; purchases write "0000000000".
    campos << PasarNumeroEnteroCadena(m_compras ? 0 : v.Entero(QStringLiteral("BANCOREMESA")), 10);
    vacios(campos, 8);
    return campos;
}

// An intra-community purchase carries no bases of its own: its self-assessed ones are those
// its VAT lines were built from.
QStringList RegistroGextor::bases(const Fila& l)
{
    std::vector<Fila> filas;
    if (!m_compras) {
        filas = m_proveedor.BasesIvaVenta(l.Entero(QStringLiteral("FACTURAVENTA")));
    } else {
        const int factura = l.Entero(QStringLiteral("FACTURACOMPRA"));
        // COMUNITARIA 1 chooses the intra-community query for the purchase.
        filas = l.Entero(QStringLiteral("COMUNITARIA")) == 1
                    ? m_proveedor.BasesIvaCompraIntracom(factura)
                    : m_proveedor.BasesIvaCompra(factura);
    }
    QStringList campos;
    // There are three slots of five amounts each, so always 15 fields. Missing slots are blank,
    // and rows after the third are not written.
    for (std::size_t i = 0; i < 3; ++i) {
        if (i >= filas.size()) {
            vacios(campos, 5);
            continue;
        }
        for (const char* c : {"BASEIMPONIBLE", "PORCENTAJEIVA", "IMPORTEIVA", "PORCENTAJERECARGO",
                              "IMPORTERECARGO"})
            campos << importe(filas[i].Numero(QLatin1String(c)));
    }
    return campos;
}

QStringList RegistroGextor::Campos(const Fila& l, const std::vector<Fila>& vencimientos)
{
    const bool debe = l.Entero(QStringLiteral("DEBEHABER")) == 0;
    const QString cuenta = limpio(l.Texto(QStringLiteral("CUENTACONTABLE")));
    const QString fechaFactura = fecha(l.Fecha(QStringLiteral("FECHAFACTURA")));
    const QString cantidad = importe(l.Numero(QStringLiteral("IMPORTEAPUNTE")));
    QStringList c;
    // A debit line starts with "FI" and a credit line with "F".
    c << (debe ? QStringLiteral("FI") : QStringLiteral("F")) << QStringLiteral("000") << cuenta;
    if (debe) {
        const Fila t = tercero(l.Entero(m_compras ? QStringLiteral("FACTURACOMPRA")
                                                  : QStringLiteral("FACTURAVENTA")));
        const QString nif = limpio(t.Texto(QStringLiteral("NIF")));
        // After the account, the two branches each add 22 fields, so both reach 25 fields.
        c << referencia(l, l.Texto(QStringLiteral("NUMEROFACTURA"))) << fechaFactura
          << (nif.isEmpty() ? QStringLiteral("Z") + cuenta : nif) << cantidad
          << texto35(t.Texto(QStringLiteral("NOMBRE"))) << texto35(t.Texto(QStringLiteral("NOMBRE")))
          << texto35(t.Texto(QStringLiteral("DOMICILIO")))
          << texto35(t.Texto(QStringLiteral("LOCALIDAD")))
          << limpio(t.Texto(QStringLiteral("CODIGOPOSTAL")))
          << limpio(t.Texto(QStringLiteral("TELEFONO1")));
        // 10 party fields plus these 12 blanks match the 22 blanks of a credit line.
        vacios(c, 12);
    } else {
        vacios(c, 22);
    }
    c << QStringLiteral("0") << fechaFactura
      << referencia(l, l.Texto(QStringLiteral("DOCUMENTO")));
    vacios(c, 1);
    // The concept is cut or padded to 20 characters before cleaning. A debit line then adds the
    // invoice number, all inside quotes.
    QString concepto = Texto(l.Texto(QStringLiteral("NOMBRECONCEPTO")), 20);
    concepto = limpio(concepto);
    c << QStringLiteral("\"") + concepto +
             (debe ? limpio(l.Texto(QStringLiteral("NUMEROFACTURA"))) : QString()) +
             QStringLiteral("\"");
    vacios(c, 1);
    c << (debe ? QStringLiteral("D") : QStringLiteral("H")) << cantidad;
    if (!debe) {
        // 33 fields so far plus 47 blanks gives the 80 fields of a credit line.
        vacios(c, 47);
        return c;
    }
    if (m_carteraActiva) {
        // With the portfolio: "IC", 17 or 20 due-date fields, and 22 blanks. Without it: "IV" and
        // 21 blanks.
        c << QStringLiteral("IC") << vencimiento(l, vencimientos);
        vacios(c, 22);
    } else {
        c << QStringLiteral("IV");
        vacios(c, 21);
    }
    c << QStringLiteral("I") << QStringLiteral("1") << QStringLiteral("1");
    vacios(c, 2);
    // The 15 base fields plus 5 blanks bring a debit line to 98 or 101 fields with the portfolio,
    // or 80 without it.
    c << bases(l);
    vacios(c, 5);
    return c;
}

namespace Exportacion {

void GenerarFicheroAsciiGextor(AnfitrionTraspaso& Anfitrion, TipoVentanaTraspaso Ventana,
                               const AjustesExportacion& Ajustes)
{
    const VarianteExportacion& variante = Variante(Ventana);
    const bool compras = variante.Lineas == LineasLeidas::ConFacturaCompra;
    const QString destino = QDir(Anfitrion.DirectorioEnlace()).filePath(Anfitrion.FicheroTraspaso());
    OpcionesEntrega opciones;
    opciones.Destino = destino;
    opciones.Carpeta = Anfitrion.DirectorioEnlace();
    opciones.Repeticion = Ajustes.Repeticion;
    // The already numbered files are gathered for this one transfer file before delivery starts.
    opciones.Numerados = NumeradosEntregados(Anfitrion, {Anfitrion.FicheroTraspaso()});
    EjecutarEntrega(Anfitrion, opciones, [&](LineasEntregadas& lineas) {
        ProveedorFilas proveedor(Datos->IBDatabase, Datos->Transaccion);
        RegistroGextor registro(compras, proveedor,
                                proveedor.CarteraActiva(Datos->IdEmpresas, compras));
        ConsultaLineas consulta;
        consulta.IdTraspaso = Anfitrion.IdTraspasoContable();
        consulta.Lineas = variante.Lineas;
        // A repeated transfer asks for all the lines, not only the pending ones.
        consulta.TodasLasLineas = Ajustes.Repeticion;
        consulta.ColumnasFactura = {QStringLiteral("PORCENTAJERETENCION"),
                                    QStringLiteral("IMPORTERETENCION"),
                                    QStringLiteral("TIPORETENCIONIRPF")};
        FicheroTexto fichero(destino);
        const QString columnaFactura = compras ? QStringLiteral("FACTURACOMPRA")
                                               : QStringLiteral("FACTURAVENTA");
        // The lines of one invoice lie together in id order: each invoice is written whole.
        std::vector<Fila> factura;
        // Records are written before the ids are recorded, and the group is cleared so the next
        // invoice starts empty.
        const auto escribirFactura = [&] {
            for (const QString& r : registro.Registros(factura))
                fichero.Escribir(r);
            for (const Fila& l : factura)
                lineas.Anadir(l.Entero(QStringLiteral("IDLINEASTRASPASOCONTABLE")));
            factura.clear();
        };
        proveedor.RecorrerLineas(consulta, [&](const Fila& linea) {
            // A new group starts when the invoice id changes from the one at the front of the
            // collected group.
            if (!factura.empty() && factura.front().Entero(columnaFactura) != linea.Entero(columnaFactura))
                escribirFactura();
            Anfitrion.Progreso(QStringLiteral("Generando Fichero Gextor: \r\n(Factura Nº: ") +
                               linea.Texto(columnaFactura) + QLatin1Char('/') +
                               linea.Texto(QStringLiteral("NUMEROFACTURA")) + QLatin1Char(')'));
            factura.push_back(linea);
        });
        // The last invoice is written after the loop; with no lines at all this writes nothing.
        escribirFactura();
        // The file is delivered only after every group has been written.
        fichero.Entregar();
    });
}

} // namespace Exportacion
