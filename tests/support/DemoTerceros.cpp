// The demo's parties and the tables their documents name: banks, series, VAT types and regimes.

#include "DemoComun.h"

#include <iterator>

namespace test::demo {

namespace {

// Builds one invoice series and returns the id fx.serie gives it. compras is always set to the
// opposite of ventas, so each series made here is either a sales or a purchase series, never both,
// and tickets stays false unless asked for.
int serie(GestionFixtures& fx, const char* codigo, const char* nombre, bool ventas, bool tickets = false)
{
    SerieData s;
    s.codigo = QString::fromUtf8(codigo);
    s.nombre = QString::fromUtf8(nombre);
    s.ventas = ventas;
    s.compras = !ventas;
    s.tickets = tickets;
    return fx.serie(s);
}

// Inserts one VAT type through fx.tipoIva. The same accounting code is written for sales and for
// purchases. Names are read as UTF-8 so accented names such as "EXPORTACIÓN" keep their letters,
// and extra adds columns beyond the fixed set, as the intra-community and reverse-charge types
// below do.
int tipoIva(GestionFixtures& fx, const char* codigo, const char* nombre, double iva, double recargo,
            int clase, const char* codigoConta, const Columnas& extra = {})
{
    TipoIvaData t;
    t.codigo = QString::fromUtf8(codigo);
    t.nombre = QString::fromUtf8(nombre);
    t.porcentajeIva = iva;
    t.porcentajeRecargo = recargo;
    t.claseIva = clase;
    t.codigoContaVenta = t.codigoContaCompra = QString::fromLatin1(codigoConta);
    t.extra = extra;
    return fx.tipoIva(t);
}

// Inserts one VAT regime. tipo is stored as given, and the two flags become 1 or 0 in the regime's
// import-VAT and surcharge columns.
int regimen(GestionFixtures& fx, const char* codigo, const char* nombre, int tipo, bool importacion,
            bool recargo)
{
    RegimenIvaData r;
    r.codigo = QString::fromUtf8(codigo);
    r.nombre = QString::fromUtf8(nombre);
    r.tipoRegimenIva = tipo;
    r.aplicarIvaImportacion = importacion;
    r.aplicarRecargo = recargo;
    return fx.regimenIva(r);
}

// One row of the party lists in crearTerceros. It holds only pointers to literals, so the lists
// can be plain const arrays.
struct Parte {
    const char* nombre;
    const char* nif;
    const char* localidad;
    const char* codigo;   // seven digits; the account is the prefix and its last four
};

// Turns a Parte into a TerceroData. The name doubles as the company name and the town as the
// province. With prefix "430" and code "0000003", right(4) gives "0003" and the account is
// "4300003". Fields not set here keep TerceroData's own defaults.
TerceroData tercero(const Parte& p, const char* prefijo)
{
    TerceroData d;
    d.codigo = QString::fromLatin1(p.codigo);
    d.nombre = d.razonSocial = QString::fromUtf8(p.nombre);
    d.nif = QString::fromUtf8(p.nif);
    d.localidad = d.provincia = QString::fromUtf8(p.localidad);
    d.cuentaContable = QString::fromLatin1(prefijo) + d.codigo.right(4);
    return d;
}

// A party abroad: its tax id is the country's (the country code and the number), under the
// identification key given (2 VAT number of the Union, 4 official document of the country of
// residence).
void extranjero(TerceroData& d, const char* pais, int clave)
{
    // Appended rather than assigned, so any extra columns the caller added before are kept;
    // callers add the currency after this call.
    d.extra.emplace_back(QStringLiteral("NIF_CODIGOPAIS"), QString::fromLatin1(pais));
    d.extra.emplace_back(QStringLiteral("NIF_CLAVE_IDENT_PAIS_RESI"), clave);
    // The number without its two-letter prefix: "GB123456789" gives "123456789", so the NIF passed
    // in is expected to start with the country code.
    d.extra.emplace_back(QStringLiteral("NIF_NUM_IDENT_PAIS_RESI"), d.nif.mid(2));
    // Fills the postal code, which tercero leaves unset, with the same value for every party
    // abroad.
    d.codigoPostal = QStringLiteral("00000");
}

} // namespace

// Creates the demo's reference rows and returns their ids in Tablas. fx.banco and fx.tipoIva read
// the fixture's stored company and group without creating them, so fx.empresa must have run first,
// as crearEmpresaDemo does.
Tablas crearTablas(GestionFixtures& fx)
{
    Tablas t;
    BancoData sabadell;
    sabadell.codigo = QStringLiteral("02");
    sabadell.nombre = QStringLiteral("BANCO SABADELL");
    sabadell.cuentaContable = QStringLiteral("5720002");
    sabadell.numeroCuenta = QStringLiteral("0081");
    t.bancoSabadell = fx.banco(sabadell);
    // Three sales series (export, credit notes, tickets) and then two purchase series; only the
    // ticket series gets the tickets flag.
    t.serieExportacion = serie(fx, "FX", "FACTURAS EXPORTACIÓN", true);
    t.serieRectificativas = serie(fx, "R", "FACTURAS RECTIFICATIVAS", true);
    t.serieTickets = serie(fx, "T", "TICKETS TIENDA", true, true);
    t.serieServicios = serie(fx, "FS", "FACTURAS DE SERVICIOS", false);
    t.serieRectificativasCompra = serie(fx, "RC", "RECTIFICATIVAS DE PROVEEDORES", false);
    // The general type is not inserted but looked up by its code 'G'. If no row has that code, the
    // query yields an empty QVariant and the id becomes 0.
    t.ivaGeneral = fx.valor(QStringLiteral("SELECT IDTABLAIVA FROM TABLAIVA WHERE CODIGO = 'G'")).toInt();
    // The reduced rate maps to the accounting type "02"; the others to types of their own.
    t.ivaReducido = tipoIva(fx, "R", "REDUCIDO 10%", 10.0, 1.4, 1, "02");
    t.ivaExento = tipoIva(fx, "E", "EXENTO EXPORTACIÓN", 0.0, 0.0, 4, "05");
    t.ivaEntregaIntracomunitaria = tipoIva(fx, "EI", "ENTREGA INTRACOMUNITARIA", 0.0, 0.0, 3, "06");
    // The intra-community and reverse-charge types both use "01" as their base code and carry
    // their second code ("03", "04") as an extra TABLAIVA column.
    t.ivaIntracomunitario = tipoIva(fx, "I", "INTRACOMUNITARIO 21%", 21.0, 0.0, 3, "01",
                                    {{QStringLiteral("CODIGO_IVA_CONTA_INTRA"), QStringLiteral("03")}});
    t.ivaInversion = tipoIva(fx, "ISP", "INVERSIÓN SUJETO PASIVO", 21.0, 0.0, 5, "01",
                             {{QStringLiteral("CODIGO_IVA_CONTA_ISP"), QStringLiteral("04")}});
    // Of the four regimes, only the intra-community and reverse-charge ones apply import VAT, and
    // only the equivalence-surcharge one applies the surcharge.
    t.regimenRecargo = regimen(fx, "REQ", "RECARGO DE EQUIVALENCIA", 1, false, true);
    t.regimenIntracomunitario = regimen(fx, "UE", "OPERACIONES INTRACOMUNITARIAS", 3, true, false);
    t.regimenExportacion = regimen(fx, "EXP", "EXPORTACIONES", 4, false, false);
    t.regimenInversion = regimen(fx, "ISP", "INVERSIÓN DEL SUJETO PASIVO", 5, true, false);
    // Pounds with two decimals, and one exchange row from the company's base currency to pounds at
    // 0.86 for both sales and purchases.
    t.libras = fx.moneda(QStringLiteral("GBP"), QStringLiteral("£"), 2);
    fx.cambioDivisa(fx.ids().moneda, t.libras, 0.86, 0.86);
    return t;
}

// Inserts every client and supplier and returns their ids. The regimes and the currency come from
// tablas, so crearTablas must run first.
Terceros crearTerceros(GestionFixtures& fx, const Tablas& tablas)
{
    const Parte clientes[] = {{"ALIMENTACION RIVERA S.L.", "B28123456", "MADRID", "0000001"},
                              {"HOSTELERIA DEL SUR S.A.", "A41234567", "SEVILLA", "0000002"},
                              {"COMERCIAL ÑANDÚ S.L.", "B46345678", "VALENCIA", "0000003"},
                              {"PEDRO GÓMEZ LÓPEZ", "12345678Z", "ZARAGOZA", "0000004"}};
    const Parte proveedores[] = {{"ENVASES DEL NORTE S.A.", "A48111222", "BILBAO", "0000001"},
                                 {"TRANSPORTES RÁPIDOS S.L.", "B08333444", "BARCELONA", "0000002"},
                                 {"SUMINISTROS INDUSTRIALES S.A.", "A30555666", "MURCIA", "0000003"}};
    Terceros t;
    // The last-element test compares addresses, which works because p refers into the array
    // itself. Assigning extra replaces the whole list rather than appending to it.
    for (const Parte& p : clientes) {
        TerceroData d = tercero(p, "430");
        // The last client and the last supplier are under the cash-basis VAT regime: their
        // collections and payments fill the cash book.
        if (&p == &clientes[std::size(clientes) - 1])
            d.extra = {{QStringLiteral("REGIMENCRITERIOCAJA_SN"), 1}};
        t.clientes.push_back(fx.cliente(d));
    }
    for (const Parte& p : proveedores) {
        TerceroData d = tercero(p, "400");
        if (&p == &proveedores[std::size(proveedores) - 1])
            d.extra = {{QStringLiteral("REGIMENCRITERIOCAJA_SN"), 1}};
        t.proveedores.push_back(fx.proveedor(d));
    }

    // The remaining clients take codes 5 to 9, after the four in the loop, so their accounts
    // 4300005 to 4300009 do not clash with the ones above.
    t.inquilino = fx.cliente(tercero({"LOGISTICA CENTRO S.L.", "B45987654", "TOLEDO", "0000005"}, "430"));
    TerceroData minorista = tercero({"ULTRAMARINOS LA ESQUINA", "52345678H", "CUENCA", "0000006"}, "430");
    // A regime set on the party is passed on by fx.cliente; a party left at 0 gets the company's
    // default regime there.
    minorista.regimenIva = tablas.regimenRecargo;
    t.minorista = fx.cliente(minorista);
    TerceroData britanico = tercero({"BRITISH FINE FOODS LTD", "GB123456789", "LONDON", "0000007"}, "430");
    extranjero(britanico, "GB", 4);
    britanico.regimenIva = tablas.regimenExportacion;
    britanico.extra.emplace_back(QStringLiteral("MONEDA"), tablas.libras);
    t.britanico = fx.cliente(britanico);
    TerceroData portugues = tercero({"DISTRIBUIDORA LUSITANA LDA", "PT501234567", "PORTO", "0000008"}, "430");
    extranjero(portugues, "PT", 2);
    portugues.regimenIva = tablas.regimenIntracomunitario;
    t.portugues = fx.cliente(portugues);
    // The counter customer that the shop ticket is issued to; its empty NIF is stored as given.
    TerceroData contado = tercero({"CLIENTES CONTADO TIENDA", "", "MADRID", "0000009"}, "430");
    t.contado = fx.cliente(contado);

    // Suppliers continue at code 4, after the three in the loop, so "0000004" gives account
    // "4000004". These codes repeat the clients' codes, but the "400" prefix keeps the accounts
    // apart.
    TerceroData aleman = tercero({"VERPACKUNGEN MÜLLER GMBH", "DE123456789", "HAMBURG", "0000004"}, "400");
    extranjero(aleman, "DE", 2);
    aleman.regimenIva = tablas.regimenIntracomunitario;
    t.aleman = fx.proveedor(aleman);
    TerceroData constructora = tercero({"REFORMAS Y NAVES DEL TAJO S.L.", "B45112233", "TOLEDO", "0000005"}, "400");
    constructora.regimenIva = tablas.regimenInversion;
    t.constructora = fx.proveedor(constructora);
    t.mayorista = fx.proveedor(tercero({"MAKRO AUTOSERVICIO MAYORISTA S.A.", "A28647451", "MADRID", "0000006"}, "400"));
    t.financiera = fx.proveedor(tercero({"MAQUINARIA HOSTELERA LEVANTE S.L.", "B03456789", "ALICANTE", "0000007"}, "400"));
    t.aduanas = fx.proveedor(tercero({"ADUANAS Y TRANSITOS DEL PUERTO", "B46778899", "VALENCIA", "0000008"}, "400"));
    TerceroData krause = tercero({"SPEDITION KRAUSE GMBH", "DE987654321", "MÜNCHEN", "0000009"}, "400");
    extranjero(krause, "DE", 2);
    krause.regimenIva = tablas.regimenIntracomunitario;
    t.transportistaAleman = fx.proveedor(krause);
    return t;
}

} // namespace test::demo
