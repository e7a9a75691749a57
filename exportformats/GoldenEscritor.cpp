/*
 * Writes the Golden import files into the link folder: entries (.ASI) and accounts (.CUE), plus
 * invoices (.FAC) and due dates (.VEN) in the invoice windows. EscribirFicherosGolden walks the
 * transfer lines once and turns each into a LineaGolden. It gives each line an entry number, per
 * invoice from the typed first number or from the entries the window marked. It then writes its
 * records through the GoldenRegistros builders, and caches each party's tax id by the values of
 * its query. A format error is rethrown with the document's reference. The ids are recorded and
 * all the files are delivered together at the end. GenerarFicheroAsciiGolden fills AjustesGolden
 * from the company row and the window options, then runs the writer inside EjecutarEntrega.
 */
#include "GoldenEscritor.h"

#include "ContaPlusConsultas.h"
#include "EntregaTraspaso.h"
#include "Exportacion.h"
#include "FicheroTexto.h"
#include "Fila.h"
#include "Formateadores.h"
#include "GoldenRegistros.h"
#include "ModuloDatos.h"
#include "NumeracionAsientos.h"
#include "ProveedorFilas.h"
#include "VariantesExportacion.h"

#include "db/DataSet.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

LineaGolden lineaGolden(const Fila& f)
{
    // Fila throws for a column the row lacks, so the lines query must supply every column read
    // here.
    auto t = [&f](const char* c) { return f.Texto(QLatin1String(c)); };
    LineaGolden l;
    l.Fecha = f.Fecha(QStringLiteral("FECHAFACTURA"));
    l.Cuenta = t("CUENTACONTABLE");
    l.NombreCuenta = t("NOMBRECUENTACONTABLE");
    l.Concepto = t("NOMBRECONCEPTO");
    l.Ampliacion = t("AMPLIACION");
    l.Contrapartida = t("CONTRAPARTIDA");
    l.TipoCartera = t("TIPOCARTERA");
    // Any DEBEHABER other than 0 is a credit.
    l.Haber = f.Entero(QStringLiteral("DEBEHABER")) != 0;
    l.Importe = f.Numero(QStringLiteral("IMPORTEAPUNTE"));
    l.Documento = f.Entero(QStringLiteral("DOCUMENTO"));
    return l;
}

int asientoInicial(const QString& texto)
{
    const std::optional<int> n = AsientoInicialGolden(texto);
    if (!n)
        throw ErrorFormato(AvisoAsientoInicialGolden());
    return *n;
}

} // namespace

std::optional<int> AsientoInicialGolden(const QString& texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    // Surrounding blanks are allowed (" 12 " gives 12); "0", "1000000" and non-numbers give
    // nullopt.
    if (!ok || n < 1 || n > 999999)
        return std::nullopt;
    return n;
}

QString AvisoAsientoInicialGolden()
{
    return QStringLiteral("El Nº de Asiento en el que debe empezar la numeración en Golden debe "
                          "ser un número entero entre 1 y 999999.");
}

QString FicheroGolden(const AjustesGolden& ajustes, const char* extension)
{
    // A short name "EMP" with ".ASI" gives the file "IEMP.ASI" inside the link folder.
    return QDir(ajustes.CarpetaEnlace)
        .filePath(QStringLiteral("I") + ajustes.NombreCorto + QLatin1String(extension));
}

std::vector<int> EscribirFicherosGolden(const VarianteGolden& variante, const AjustesGolden& ajustes,
                                        ProveedorFilas& filas, int idTraspaso,
                                        const std::function<void(const QString&)>& progreso,
                                        LineasEntregadas* entregadas)
{
    const bool facturas = variante.Facturas != FacturasGolden::Ninguna;
    const bool ventas = variante.Facturas == FacturasGolden::Ventas;
    // The first entry number is checked before any file is opened.
    int asiento = facturas ? asientoInicial(ajustes.AsientoInicial) - 1 : 0;

    ConsultasContaPlus consultas(filas);
    std::unique_ptr<FicheroTexto> fac, ven;
    // fac and ven exist only in the invoice windows; ven is used only inside vencimientos, which
    // is called only there.
    if (facturas)
        fac = std::make_unique<FicheroTexto>(FicheroGolden(ajustes, ".FAC"));
    FicheroTexto asi(FicheroGolden(ajustes, ".ASI"));
    FicheroTexto cue(FicheroGolden(ajustes, ".CUE"));
    if (facturas)
        ven = std::make_unique<FicheroTexto>(FicheroGolden(ajustes, ".VEN"));

    // The party's tax id by the values the party's query takes from the line.
    std::unordered_map<QString, QString> nifs;
    auto nif = [&](const Fila& fila) -> const QString& {
        QString clave;
        for (const QString& c : variante.Tercero.Columnas)
            clave += fila.Texto(c) + QLatin1Char('\x1f');
        auto it = nifs.find(clave);
        if (it == nifs.end()) {
            const auto t = consultas.Tercero(variante.Tercero, fila);
            // A party that is not found is cached as an empty tax id, so its query is not
            // repeated.
            it = nifs.emplace(clave, t ? t->Nif : QString()).first;
        }
        // The result is a reference into the map; references to unordered_map elements stay valid
        // when later insertions rehash it.
        return it->second;
    };
    auto vencimientos = [&](const LineaGolden& l, int factura) {
        // Sales read drafts (FECHAVTO, IMPORTEVTO) and purchases read payment forecasts (FECHA,
        // IMPORTEPREVISION), with one .VEN record per row.
        const std::vector<Fila> filasVto = ventas ? filas.GirosVenta(factura)
                                                  : filas.PrevisionesPago(factura);
        for (const Fila& v : filasVto)
            ven->Escribir(RegistroVencimientoGolden(
                l, v.Fecha(ventas ? QStringLiteral("FECHAVTO") : QStringLiteral("FECHA")),
                v.Numero(ventas ? QStringLiteral("IMPORTEVTO") : QStringLiteral("IMPORTEPREVISION"))));
    };

    std::vector<int> escritas;
    std::unordered_set<int> conFactura;
    // An entry per invoice in the invoice windows (counted from the first number typed); in the
    // cash windows the entries the window marked.
    NumeracionAsientos numeracion =
        facturas ? NumeracionAsientos() : NumeracionAsientos(consultas.AsientosMarcados(idTraspaso));
    consultas.RecorrerLineas(idTraspaso, ajustes.Repeticion, [&](const Fila& fila) {
        LineaGolden l = lineaGolden(fila);
        const int id = facturas ? fila.Entero(ventas ? QStringLiteral("FACTURAVENTA")
                                                     : QStringLiteral("FACTURACOMPRA"))
                                : 0;
        QString referencia;
        if (facturas) {
            numeracion.Numero(fila, id);
            // The entry counter goes up only when the numbering reports a new entry for this line.
            if (numeracion.Nuevo())
                ++asiento;
            l.Asiento = asiento;
            referencia = QStringLiteral("Factura Nº: %1/%2")
                             .arg(id)
                             .arg(fila.Entero(QStringLiteral("NUMEROFACTURA")));
        } else {
            // In the cash windows the entry number comes from the marked entries and the line's
            // document.
            l.Asiento = static_cast<int>(numeracion.Numero(fila, l.Documento));
            referencia = QStringLiteral("Documento Nº: %1").arg(l.Documento);
        }
        if (progreso)
            progreso(QStringLiteral("Generando Ficheros Golden: \r\n(%1)").arg(referencia));
        try {
            // One invoice record, and one set of due dates, per invoice: from its customer line
            // in sales (on the client's account, a credit in a credit note carried positive),
            // from its first debit line in purchases.
            const bool lineaFactura =
                ventas ? fila.Texto(QStringLiteral("COBROSPAGOS")) == QLatin1String("C") : !l.Haber;
            // insert().second is true only the first time an id is seen, so an invoice with
            // several qualifying lines gets one invoice record.
            if (facturas && lineaFactura && conFactura.insert(id).second) {
                std::vector<BaseGolden> bases;
                for (const BaseIvaContaPlus& b :
                     consultas.BasesIva(ConsultasContaPlus::BasesDeLinea(ventas, fila), id))
                    bases.push_back({b.BaseImponible, b.PorcentajeIva, b.ImporteIva,
                                     b.PorcentajeRecargo, b.ImporteRecargo});
                fac->Escribir(RegistroFacturaGolden(l, ajustes.AsientosDesdeFacturas, nif(fila), bases));
                if (ajustes.Cartera)
                    vencimientos(l, id);
            }
            // When entries are generated from invoices in the invoice windows, no .ASI records are
            // written.
            if (!facturas || !ajustes.AsientosDesdeFacturas)
                asi.Escribir(RegistroAsientoGolden(l, !facturas));
            const auto& prefijos = variante.Tercero.Prefijos;
            // In the invoice windows every account record carries the tax id; in the cash windows
            // only accounts that start with one of the party prefixes do.
            const bool deTercero =
                facturas || std::any_of(prefijos.begin(), prefijos.end(),
                                        [&l](const QString& p) { return l.Cuenta.startsWith(p); });
            cue.Escribir(RegistroCuentaGolden(l, deTercero ? nif(fila) : QString()));
        } catch (const ErrorFormato& e) {
            // The message gets the invoice or document reference on a new line, so the user can
            // find the line that failed.
            throw ErrorFormato(e.Mensaje() + QStringLiteral("\r\n(") + referencia + QLatin1Char(')'));
        }
        // The id is recorded only after all of the line's records are written; a thrown error
        // leaves the loop before it.
        escritas.push_back(fila.Entero(QStringLiteral("IDLINEASTRASPASOCONTABLE")));
    });

    // One set: a bookkeeper never finds the invoices of this run beside the entries of another.
    std::vector<FicheroTexto*> conjunto{fac.get(), &asi, &cue, ven.get()};
    // The files the window does not write are null and are removed before delivery.
    std::erase(conjunto, nullptr);
    if (entregadas)
        for (const int id : escritas)
            entregadas->Anadir(id);
    FicheroTexto::EntregarJuntos(conjunto);
    return escritas;
}

void AjustesGoldenDeEmpresa(const db::DataSet& empresas, bool ventas, AjustesGolden& ajustes)
{
    ajustes.NombreCorto = empresas.FieldByName(QStringLiteral("NOMBRECORTOEMPRESAGOLDEN")).AsString();
    ajustes.AsientosDesdeFacturas =
        empresas.FieldByName(QStringLiteral("GENERARASIENTOSDESDEFACTURAS")).AsInteger() != 0;
    // The portfolio is transferred only when the flag is the text "1".
    ajustes.Cartera = empresas
                          .FieldByName(ventas ? QStringLiteral("TRASPASOCARTERAVENTAS")
                                              : QStringLiteral("TRASPASOCARTERACOMPRAS"))
                          .AsString() == QLatin1String("1");
}

namespace Exportacion {

void GenerarFicheroAsciiGolden(AnfitrionTraspaso& Anfitrion, TipoVentanaTraspaso Ventana,
                               const AjustesExportacion& Ajustes)
{
    const VarianteGolden& variante = Variante(Ventana).Golden;
    AjustesGolden ajustes;
    // The sales settings are used unless the window is for purchases, and that includes windows
    // without invoices.
    AjustesGoldenDeEmpresa(Datos->TEmpresas, variante.Facturas != FacturasGolden::Compras, ajustes);
    ajustes.CarpetaEnlace = Anfitrion.DirectorioEnlace();
    ajustes.AsientoInicial = Ajustes.AsientoInicial;
    ajustes.Repeticion = Ajustes.Repeticion;

    OpcionesEntrega entrega;
    entrega.Destino = FicheroGolden(ajustes, ".ASI");
    entrega.Carpeta = Anfitrion.DirectorioEnlace();
    entrega.AvisoFallo = QStringLiteral("Error al generar los ficheros Golden");
    for (const char* extension : {".FAC", ".ASI", ".CUE", ".VEN"})
        entrega.Fijos << QFileInfo(FicheroGolden(ajustes, extension)).fileName();
    entrega.Repeticion = Ajustes.Repeticion;
    EjecutarEntrega(Anfitrion, entrega, [&](LineasEntregadas& lineas) {
        ProveedorFilas filas(Datos->IBDatabase, Datos->Transaccion);
        EscribirFicherosGolden(variante, ajustes, filas, Anfitrion.IdTraspasoContable(),
                               [&Anfitrion](const QString& t) { Anfitrion.Progreso(t); }, &lineas);
    });
}

} // namespace Exportacion
