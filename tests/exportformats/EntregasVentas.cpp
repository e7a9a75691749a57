/*
 * Gathers the sales window's deliveries into a table of entries. Each entry pairs the files it
 * should leave in the link folder and the fixed temporary names to watch for with a callback that
 * fills the window's fields and calls one export routine. NuevaVentanaEscritor builds a transfer
 * window from a description and positions it on an existing transfer header before any callback
 * runs. EntregaVentas adds a fixture transfer of one sales invoice, runs a chosen delivery against
 * it, and lists or empties the link folder around the run.
 */
#include "EntregasVentas.h"

#include "ContaPlusEscritor.h"
#include "GoldenEscritor.h"
#include "LsConta.h"

#include "ui/DirectoryEdit.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>

#include <stdexcept>

namespace test {

namespace {

// Each entry is {name, files expected in the link folder, temporary names, callback}. Only the
// database-file entry lists temporaries, one per expected file.
const std::vector<Entrega> kEntregas = {
    {"Tevla5", {"TEVLA5.TXT"}, {},
     [](TFormTraspasoContable& v) {
         v.EditFicheroTraspaso->setText(QStringLiteral("TEVLA5.TXT"));
         Exportacion::GenerarFicheroAscii(v, TipoVentanaTraspaso::Ventas, {});
     }},
    {"Golden", {"IDEMO.FAC", "IDEMO.ASI", "IDEMO.CUE", "IDEMO.VEN"}, {},
     [](TFormTraspasoContable& v) {
         // This delivery sets no file name on the window; its settings only give the starting
         // entry, and its four expected files have fixed names.
         AjustesExportacion a;
         a.AsientoInicial = QStringLiteral("1");
         Exportacion::GenerarFicheroAsciiGolden(v, TipoVentanaTraspaso::Ventas, a);
     }},
    {"Conta Plus", {"XSubCta.dbf", "XDiario.dbf"}, {"~XSubCta.dbf.tmp", "~XDiario.dbf.tmp"},
     [](TFormTraspasoContable& v) {
         // The journal and subaccount files are named through two separate window fields, matching
         // both expected files, and the version is set on the window before the export call.
         v.EditFicheroTraspaso->setText(QStringLiteral("XDiario.dbf"));
         v.LabelSubCtas->setText(QStringLiteral("XSubCta.dbf"));
         v.SetVersionContaPlus(3);
         Exportacion::GenerarTraspasoContaPlus(v, TipoVentanaTraspaso::Ventas, {});
     }},
    {"Gextor", {"GEXTOR.TXT"}, {},
     [](TFormTraspasoContable& v) {
         v.EditFicheroTraspaso->setText(QStringLiteral("GEXTOR.TXT"));
         Exportacion::GenerarFicheroAsciiGextor(v, TipoVentanaTraspaso::Ventas, {});
     }},
    {"Ls-Conta", {"LSCONTA.TXT"}, {},
     [](TFormTraspasoContable& v) {
         AjustesExportacion a;
         // The settings give the base name without extension, while the expected file is that base
         // name plus .TXT.
         a.FicheroLsConta = QStringLiteral("LSCONTA");
         a.CodigoEmpresaContable = QStringLiteral("000123");
         a.EjercicioLsConta = QStringLiteral("2021");
         Exportacion::GenerarFicheroLsConta(v, a);
     }},
};

} // namespace

// Returns the same static table on every call, so references to its entries stay valid for the
// whole test run.
const std::vector<Entrega>& EntregasDeVentas()
{
    return kEntregas;
}

// Names are compared exactly as Latin-1 text. An unknown name throws logic_error carrying that
// name, so a misspelt name fails the test instead of running nothing.
const Entrega& EntregaDeVentas(const char* nombre)
{
    for (const Entrega& e : kEntregas)
        if (QLatin1String(e.nombre) == QLatin1String(nombre))
            return e;
    throw std::logic_error(nombre);
}

VentanaEscritor NuevaVentanaEscritor(TDatos& datos, TipoVentanaTraspaso tipo, int traspaso,
                                     const QString& enlace, const QString& fichero)
{
    VentanaEscritor v;
    // The description is declared before the window in VentanaEscritor, so it is destroyed after
    // the window that was built from it.
    v.descripcion = std::make_unique<DescripcionVentanaTraspaso>();
    v.descripcion->Tipo = tipo;
    v.descripcion->Nombre = QStringLiteral("FormTraspasoContablePrueba");
    // Compras, Pagos and RemesasPagos pair with purchases; every other kind, Ventas included,
    // pairs with sales.
    v.descripcion->Par = tipo == TipoVentanaTraspaso::Compras || tipo == TipoVentanaTraspaso::Pagos
                                 || tipo == TipoVentanaTraspaso::RemesasPagos
                             ? ParTraspaso::Compras
                             : ParTraspaso::Ventas;
    v.ventana = std::make_unique<TFormTraspasoContable>(*v.descripcion, nullptr);
    datos.AbrirDsTraspasos();
    // The transfer datasets must be open before locating. A missing header id throws rather than
    // leaving the window on another record.
    if (!v.ventana->CabeceraTraspaso().Locate(QStringLiteral("IDTRASPASOCONTABLE"), traspaso))
        throw std::logic_error("no such transfer header");
    v.ventana->DirectoryEditEnlaceGeneral2->SetText(enlace);
    v.ventana->EditFicheroTraspaso->setText(fichero);
    return v;
}

int EntregaVentas::traspasoNuevo()
{
    const int traspaso = m_fx->traspaso();
    const int factura = m_fx->facturaVenta().factura;
    LineaTraspasoData l;
    l.traspaso = traspaso;
    l.facturaVenta = factura;
    l.cuentaContable = "4300001";
    l.extra = {{"COBROSPAGOS", "C"}};
    m_fx->lineaTraspaso(l);
    // The same struct is reused for the credit line, so extra must be cleared or that line would
    // also carry the COBROSPAGOS mark.
    l.debeHaber = 1;
    l.cuentaContable = "7000000";
    l.extra = {};
    m_fx->lineaTraspaso(l);
    return traspaso;
}

void EntregaVentas::generar(const Entrega& e, int traspaso)
{
    // The file name passed here is empty, so each callback sets any name its delivery needs, as
    // the table's entries do.
    auto ventana = Ventana(TipoVentanaTraspaso::Ventas, traspaso, QString());
    e.generar(*ventana);
}

QStringList EntregaVentas::entradasEnlace() const
{
    // Hidden and system entries are listed so stray temporaries show up, and . and .. are excluded
    // so an empty folder gives an empty list.
    return QDir(m_enlace).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot
                                    | QDir::System);
}

void EntregaVentas::vaciarEnlace()
{
    // Removing and recreating the folder empties it of hidden entries too, and mkpath leaves a
    // folder for the next delivery to write into.
    QDir(m_enlace).removeRecursively();
    QDir().mkpath(m_enlace);
}

} // namespace test
