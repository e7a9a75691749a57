/*
 * Holds the fixed description of each of the seven transfer windows and the factories that find or
 * create them. crearDescripciones fills a seven-entry array once, on the first call of
 * DescripcionVentana, and then patches the exceptions of single windows by index. fabrica ties
 * each window kind to a QPointer, so the main window can ask whether that window exists or create
 * it inside a container. Both lookups use the same kind values, and each factory reads its Par
 * from the description table.
 */
#include "VentanasTraspaso.h"

#include "cash/TFormTraspasoContableCobrosDirectos.h"
#include "cash/TFormTraspasoContablePagos.h"
#include "invoices/TFormTraspasoContableCompras.h"
#include "invoices/TFormTraspasoContableVentas.h"
#include "remittances/TFormTraspasoContablePartesCobro.h"
#include "remittances/TFormTraspasoContableRemesas.h"
#include "remittances/TFormTraspasoContableRemesasPagos.h"
#include "run/TablaEntregas.h"

#include <QPointer>

#include <array>
#include <stdexcept>

namespace {

// Converts the UTF-8 literals of one entry. Every other member keeps the default the description
// type gives it, ready to be patched below.
DescripcionVentanaTraspaso descripcion(TipoVentanaTraspaso tipo, const char* nombre,
                                       const char* caption, const char* titulo, ParTraspaso par,
                                       const char* columnaFichero, const char* ayuda)
{
    DescripcionVentanaTraspaso d;
    d.Tipo = tipo;
    d.Nombre = QString::fromUtf8(nombre);
    d.Caption = QString::fromUtf8(caption);
    d.Titulo = QString::fromUtf8(titulo);
    d.Par = par;
    d.ColumnaFichero = QString::fromUtf8(columnaFichero);
    d.FicheroAyuda = QString::fromUtf8(ayuda);
    return d;
}

std::array<DescripcionVentanaTraspaso, 7> crearDescripciones()
{
    using T = TipoVentanaTraspaso;
    // The indices used below follow this order: 0 Compras, 1 Pagos, 2 Ventas, 3 CobrosDirectos, 4
    // Remesas, 5 PartesCobro, 6 RemesasPagos. Inserting or reordering an entry means updating
    // every d[n].
    std::array<DescripcionVentanaTraspaso, 7> d = {
        descripcion(T::Compras, "FormTraspasoContableCompras", "Traspaso Contable Compras",
                    "Traspaso de Compras", ParTraspaso::Compras, "FICHEROTRASPASOCOMPRAS",
                    "TraspasoCompras.htm"),
        descripcion(T::Pagos, "FormTraspasoContablePagos", "Traspaso de Pagos",
                    "Traspaso de Pagos", ParTraspaso::Compras, "FICHEROTRASPASOPAGOS",
                    "TraspasoPagos.htm"),
        descripcion(T::Ventas, "FormTraspasoContableVentas", "Traspaso Contable Facturas de Venta",
                    "Traspaso de Ventas", ParTraspaso::Ventas, "FICHEROTRASPASOVENTAS",
                    "TraspasoVentas.htm"),
        descripcion(T::CobrosDirectos, "FormTraspasoContableCobrosDirectos",
                    "Traspaso Cobros Directos", "Traspaso de Cobros", ParTraspaso::Ventas,
                    "FICHEROTRASPASOCOBROS", "TraspasoCobros.htm"),
        descripcion(T::Remesas, "FormTraspasoContableRemesas", "Traspaso Contable Remesas",
                    "Traspaso de Remesas", ParTraspaso::Ventas, "FICHEROTRASPASOCOBROS",
                    "TraspasoRemesas.htm"),
        descripcion(T::PartesCobro, "FormTraspasoContablePartesCobro",
                    "Traspaso Contable Partes de Cobro", "Traspaso de Partes de Cobro",
                    ParTraspaso::Ventas, "FICHEROTRASPASOCOBROS", "TraspasoPartesCobro.htm"),
        descripcion(T::RemesasPagos, "FormTraspasoContableRemesasPagos",
                    "Traspaso Contable Remesas", "Traspaso de Remesas de Pagos",
                    ParTraspaso::Compras, "FICHEROTRASPASOPAGOS", "TraspasoRemesasPagos.htm"),
    };
    // The collection-part window: three layouts, numbered names when shown, its own
    // subaccount file, no closing notice for Conta Plus.
    DescripcionVentanaTraspaso& partes = d[5];
    partes.VersionesContaPlus = 3;
    partes.VersionDeLaEmpresa = false;
    partes.ConsecutivoAlMostrar = true;
    // A fixed subaccount file name, set for this window only.
    partes.SubcuentasFijo = QStringLiteral("XSubC.dbf");
    // removeAll drops every copy of the name from the inherited list and does nothing if the name
    // is absent.
    partes.AvisoFinal.removeAll(QStringLiteral("Conta Plus"));
    // The collections window: no notice after the A3 companion program, the path of the file
    // on a line of its own.
    DescripcionVentanaTraspaso& cobros = d[3];
    cobros.AvisoFinal.removeAll(QStringLiteral("A3 Conta"));
    // CobrosDirectos is not in the remittance loop below, so it sets these two members itself.
    cobros.AvisoFicheroUnico = {QStringLiteral("Tevla5"), QStringLiteral("Golden")};
    cobros.SaltoTrasFichero = true;
    // After a delivery the payments and both remittance windows stay open, the collection-part
    // window closes itself, the others leave; a repeated sales transfer keeps the header and
    // line pair of TDatos open.
    d[1].Salida = SalidaVentana::Permanece;
    d[4].Salida = SalidaVentana::Permanece;
    d[6].Salida = SalidaVentana::Permanece;
    // Compras, Ventas and CobrosDirectos are not touched here and keep the default Salida.
    partes.Salida = SalidaVentana::Cerrar;
    d[2].CierraTraspasoEnRepeticion = false;
    // The remittance windows name one file for Tevla5 and Golden, on a line of its own.
    for (DescripcionVentanaTraspaso* remesas : {&d[4], &d[5], &d[6]}) {
        remesas->AvisoFicheroUnico = {QStringLiteral("Tevla5"), QStringLiteral("Golden")};
        remesas->SaltoTrasFichero = true;
    }
    // The account and prefix edits of all seven windows: a name a window lacks is not looked at.
    const QStringList cuentas = {
        QStringLiteral("EditPreClientes"), QStringLiteral("EditPreAbonos"), QStringLiteral("EditPreBancos"),
        QStringLiteral("EditPreAgen"), QStringLiteral("EditPreProveedores"), QStringLiteral("EditPreDevolucion"),
        QStringLiteral("EditCtaContadoVentas"), QStringLiteral("EditCtaClientesVarios"),
        QStringLiteral("EditCtaVentas"), QStringLiteral("EditCtadppVtas"), QStringLiteral("EditIncFinancieroV"),
        QStringLiteral("EditCtaPortesV"), QStringLiteral("EditIRPFV"), QStringLiteral("EditCtaGastosV"),
        QStringLiteral("EditRetencionIRPF"), QStringLiteral("EditCtaCompras"), QStringLiteral("EditCtaPortesC"),
        QStringLiteral("EditCtadppCompras"), QStringLiteral("EditCtaAumentoFinan"),
        QStringLiteral("EditCtaProveedoresVarios"), QStringLiteral("EditContrapartidaFija"),
        QStringLiteral("EditCtaBancos"), QStringLiteral("vxDBEditPrefijoClientes"),
        QStringLiteral("vxDBEditPrefijoanticipos"), QStringLiteral("vxDBEditPrefijoProveedores"),
        QStringLiteral("vxDBEditCtaIntereses"), QStringLiteral("vxDBEditComisiones")};
    // Filled last for all seven entries, from each entry's own kind; every window gets the same
    // list of edit names.
    for (DescripcionVentanaTraspaso& ventana : d) {
        ventana.ProgramasConEntrega = ProgramasDeVentana(ventana.Tipo);
        ventana.CuentasTecleadas = cuentas;
    }
    return d;
}

template <class Ventana>
FabricaVentanaTraspaso fabrica(TipoVentanaTraspaso tipo, QPointer<Ventana>& referencia)
{
    // Both lambdas capture the QPointer by reference, so the pointer must outlive the factory. The
    // finder returns null once the window is destroyed, because QPointer clears itself.
    return {DescripcionVentana(tipo).Par,
            [&referencia]() -> TFormTraspasoContable* { return referencia.data(); },
            [&referencia](QWidget* contenedor) -> TFormTraspasoContable* {
                // A new window parented to the container replaces whatever the pointer held; no
                // test for an existing window is made here.
                referencia = new Ventana(contenedor);
                return referencia.data();
            }};
}

} // namespace

const DescripcionVentanaTraspaso& DescripcionVentana(TipoVentanaTraspaso Tipo)
{
    // Built once on first use and kept for the program's life, so the references returned stay
    // valid.
    static const std::array<DescripcionVentanaTraspaso, 7> descripciones = crearDescripciones();
    for (const DescripcionVentanaTraspaso& d : descripciones)
        if (d.Tipo == Tipo)
            return d;
    // Reached only for a value outside the seven kinds.
    throw std::out_of_range("transfer window kind");
}

FabricasVentanasTraspaso VentanasTraspaso()
{
    using T = TipoVentanaTraspaso;
    // Each factory is bound to its window's global QPointer. Building this map also builds the
    // description table, through fabrica.
    return {
        {T::Compras, fabrica(T::Compras, FormTraspasoContableCompras)},
        {T::Pagos, fabrica(T::Pagos, FormTraspasoContablePagos)},
        {T::Ventas, fabrica(T::Ventas, FormTraspasoContableVentas)},
        {T::CobrosDirectos, fabrica(T::CobrosDirectos, FormTraspasoContableCobrosDirectos)},
        {T::Remesas, fabrica(T::Remesas, FormTraspasoContableRemesas)},
        {T::PartesCobro, fabrica(T::PartesCobro, FormTraspasoContablePartesCobro)},
        {T::RemesasPagos, fabrica(T::RemesasPagos, FormTraspasoContableRemesasPagos)},
    };
}
