// A sales run to the Tevla5 file without its window: selection of n invoices (three VAT bases
// and two due dates each), their lines stored with one commit per invoice, the file written and
// the invoices marked; its first screen is the selection opened (its first rows read). Its floor,
// BM_TraspasoVentasTevla5Suelo, inserts the same lines with bare fbclient statements and the
// same commits and writes the same bytes. Goals: the run within 2x of its floor
// (scripts/bench-ratios gives the ratio of medians); 100,000 invoices within 10.5x of 10,000;
// at most 200 MB of peak memory at 100,000 (/usr/bin/time -v on a filtered run).

#include "LiquidacionesBenchmark.h"
#include "SueloBenchmark.h"

#include "../../core/ModuloDatos.h"
#include "ContextoEjecucion.h"
#include "TempFolder.h"
#include "Tevla5.h"
#include "VentanaBenchmark.h"
#include "invoices/TFormTraspasoContableVentas.h"
#include "invoices/TraspasoVentas.h"

#include "ui/GuionDialogos.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// What the Tevla5 writer needs of a window, without one.
class Anfitrion : public AnfitrionTraspaso {
public:
    Anfitrion(QString enlace, TraspasoVentas& traspaso) : m_enlace(std::move(enlace)), m_traspaso(traspaso) {}
    QString DirectorioEnlace() const override { return m_enlace; }
    QString FicheroTraspaso() const override { return QStringLiteral("VENTAS.TXT"); }
    bool TraspasoDirecto() const override { return false; }
    ParTraspaso Par() const override { return ParTraspaso::Ventas; }
    int IdTraspasoContable() const override { return m_traspaso.Ejecucion()->IdCabecera(); }
    int ExtensionFichero() const override { return 1; }
    int VersionContaPlus() const override { return 3; }
    bool FicheroFijo() const override { return true; }
    QString FicheroSubcuentas() const override { return {}; }
    QStringList FicherosNumerados() const override { return {}; }
    db::DataSet* DatosTerceros() override { return nullptr; }
    void ActualizarContabilizado(const LineasEntregadas& l) override { m_traspaso.Ejecucion()->Marcar(l); }
    void CerrarDataset() override {}
    void OcultarVentana() override {}
    void Progreso(const QString&) override {}
    void FinProgreso() override {}
    bool Esperando(const QString&) override { return true; }
    void FinEspera() override {}
    ContextoEjecucion& Ejecucion() override { return m_ejecucion; }

private:
    QString m_enlace;
    TraspasoVentas& m_traspaso;
    ContextoEjecucion m_ejecucion;
};

// The run of the company's invoices to the Tevla5 file, from the selection to the marking.
// The data module is connected first (not part of the run).
class Traspaso {
public:
    explicit Traspaso(const bench::Empresa& e)
    {
        // The closing notice is a window (the application is main's): a script closes it.
        m_guion.ventana(QStringLiteral("FormDialogoAviso")).pulsar(QStringLiteral("BotonAceptar")).siempre();
        m_datos.Iniciar(e.ids.empresa, e.ids.grupo, e.ruta, e.ids.usuario, QStringLiteral("SYSDBA"),
                        QStringLiteral("masterkey"));
        m_datos.Conectar();
        m_datos.AbrirEmpresas();
        m_opciones.Configuracion.Programa = QStringLiteral("Tevla5");
        m_opciones.Configuracion.PreClientes = QStringLiteral("430");
        m_opciones.Configuracion.CtaClientesVarios = QStringLiteral("4300000");
        m_opciones.Configuracion.CuentaVentasEmpresa = QStringLiteral("7000000");
        m_opciones.Configuracion.NombreConcepto = QStringLiteral("Venta");
        m_opciones.Filtro.IdEmpresa = e.ids.empresa;
        m_opciones.DirectorioEnlace = m_enlace.path();
        m_opciones.FicheroTraspaso = QStringLiteral("VENTAS.TXT");
    }

    // The run, or only its selection (what the window's first screen shows); returns when the
    // selection was ready.
    bench::Instante Ejecutar(bench::Alcance alcance)
    {
        TraspasoVentas traspaso;
        Anfitrion anfitrion(m_enlace.path(), traspaso);
        traspaso.AbrirSeleccion(m_opciones);
        const bench::Instante seleccion = std::chrono::steady_clock::now();
        if (alcance == bench::Alcance::PrimeraPantalla)
            return seleccion;
        traspaso.Ejecutar(m_opciones, false, [&](bool) {
            return EntregasTraspaso{{QStringLiteral("Tevla5"), [&] {
                                         Exportacion::GenerarFicheroAscii(
                                             anfitrion, TipoVentanaTraspaso::Ventas, {});
                                     }}};
        });
        return seleccion;
    }

private:
    ui::GuionDialogos m_guion;
    TDatos m_datos;
    test::TempFolder m_enlace;
    TraspasoVentas::Opciones m_opciones;
};

// Sales invoices of three VAT bases and two due dates each, to the Tevla5 file; the floor
// commits once per invoice and writes a 710-character record and CR LF per line.
const bench::TipoTraspaso& Ventas()
{
    static const bench::TipoTraspaso tipo{
        {QStringLiteral("Tevla5"),
         bench::FacturasVentaCobradas().facturas,
         bench::FacturasVentaCobradas().laterales,
         [](test::GestionFixtures& fx, int) {
             test::FacturaData f;
             f.numero = 1;
             f.bases.resize(3);
             f.bases[1].baseImponible = 50;
             f.bases[1].porcentajeIva = 10;
             f.bases[2].baseImponible = 25;
             f.bases[2].porcentajeIva = 4;
             test::VencimientoData v1;
             v1.importe = 100;
             test::VencimientoData v2;
             v2.numero = 2;
             v2.importe = 102;
             f.vencimientos = {v1, v2};
             return fx.facturaVenta(f).factura;
         },
         nullptr, "CONTABILIZADO", std::nullopt, "FECHAALTAFACTURA"},
        [](bench::Empresa& e, bench::Alcance alcance) -> bench::Ejecucion {
            auto traspaso = std::make_shared<Traspaso>(e);
            return [traspaso, alcance] { return std::optional(traspaso->Ejecutar(alcance)); };
        },
        {QStringLiteral("FACTURAVENTA"), 712}};
    return tipo;
}

const bool registrado = bench::Registrar("BM_TraspasoVentasTevla5", Ventas, {10000, 100000});

// The same invoices through the window: "&Traspasar" to the confirmation dialog shown with its
// grid painted, on a company with the indexes the program relies on and without them. Goals:
// within 3 s at 100,000, and 100,000 invoices within 2x of 10,000 (in instructions, under
// callgrind) with the indexes.
const bench::TipoTraspaso& VentasPorVentana()
{
    static const bench::TipoTraspaso tipo{
        Ventas().modelo,
        bench::PorVentana<TFormTraspasoContableVentas>("FormFacturasTraspasoVentas", "ButtonTraspasoFichero"),
        Ventas().suelo};
    return tipo;
}

const bool registradaVentana = [] {
    bench::RegistrarPrimeraPantalla("BM_VentanaVentasPrimeraPantalla", VentasPorVentana, {10000, 100000});
    bench::RegistrarPrimeraPantalla("BM_VentanaVentasPrimeraPantallaSinIndices", VentasPorVentana,
                                    {10000, 100000}, bench::Indices::Ninguno);
    return true;
}();

} // namespace
