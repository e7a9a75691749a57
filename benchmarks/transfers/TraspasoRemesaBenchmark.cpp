// A remittance of n collection documents (each settling both due dates of a sales invoice, one
// in four under the cash-basis regime), a remittance of n payment documents (each settling the
// forecasts of a purchase invoice) and a collection part of n documents, each to the Tevla5
// file through its window: the remittance or part chosen (the first screen: its documents),
// its lines stored, the file written and the remittance or part marked. Each floor inserts the
// same lines with bare statements and one commit (the remittance is the run's one document)
// and writes the same bytes. Goals as for collections (scripts/bench-ratios).

#include "LiquidacionesBenchmark.h"
#include "VentanaBenchmark.h"
#include "remittances/TFormTraspasoContablePartesCobro.h"
#include "remittances/TFormTraspasoContableRemesas.h"
#include "remittances/TFormTraspasoContableRemesasPagos.h"

#include "ConsultasBenchmark.h"
#include "GestionFixtures.h"

#include <QCheckBox>

namespace {

// The window of `Ventana` on the company's one remittance (or part) of table `tabla`.
template <class Ventana>
bench::PrepararTraspaso EnSuRemesa(const char* tabla, const char* clave)
{
    return bench::PorVentana<Ventana>(
        nullptr, nullptr,
        [](Ventana& v, const bench::Empresa&) { v.CheckBoxTraspasoDirecto->setChecked(false); },
        [tabla, clave](Ventana& v, const bench::Empresa& e) {
            v.ElegirRemesa(bench::Entero(e.ruta, QStringLiteral("select max(%1) from %2")
                                                     .arg(QLatin1String(clave), QLatin1String(tabla))));
        });
}

const bench::TipoTraspaso& Remesas()
{
    static const bench::TipoTraspaso tipo{
        {QStringLiteral("Tevla5"),
         {"DOCUMENTOSCOBRO", "IDDOCUMENTOSCOBRO", "GENIDDOCUMENTOSCOBRO", "NUMERODOCUMENTO"},
         {},
         [](test::GestionFixtures& fx, int documentos) {
             test::RemesaData r;
             r.total = 121.0 * documentos;
             return bench::DocumentoCobroLiquidador(fx, {.remesa = fx.remesa(r)});
         },
         "REMESAS",
         "TRASPASADACONTABILIDAD",
         bench::FacturasVentaCobradas()},
        EnSuRemesa<TFormTraspasoContableRemesas>("REMESAS", "IDREMESAS"),
        {QStringLiteral("TRASPASOCONTABLE"), 712}};
    return tipo;
}

const bench::TipoTraspaso& RemesasPago()
{
    static const bench::TipoTraspaso tipo{
        {QStringLiteral("Tevla5"),
         {"DOCUMENTOSPAGO", "IDDOCUMENTOSPAGO", "GENIDDOCUMENTOSPAGO", "NUMERODOCUMENTO"},
         {},
         [](test::GestionFixtures& fx, int documentos) {
             test::RemesaPagoData r;
             r.total = 121.0 * documentos;
             return bench::DocumentoPagoLiquidador(fx, fx.remesaPago(r));
         },
         "REMESASPAGO",
         "TRASPASADACONTABILIDAD",
         bench::FacturasCompraPagadas()},
        EnSuRemesa<TFormTraspasoContableRemesasPagos>("REMESASPAGO", "IDREMESASPAGO"),
        {QStringLiteral("TRASPASOCONTABLE"), 712}};
    return tipo;
}

const bench::TipoTraspaso& PartesCobro()
{
    static const bench::TipoTraspaso tipo{
        {QStringLiteral("Tevla5"),
         {"DOCUMENTOSCOBRO", "IDDOCUMENTOSCOBRO", "GENIDDOCUMENTOSCOBRO", "NUMERODOCUMENTO"},
         {{"MOVIMIENTOSCOBRO", "IDMOVIMIENTOSCOBRO", "GENIDMOVIMIENTOSCOBRO", "DOCUMENTOORIGENCOBRO"}},
         [](test::GestionFixtures& fx, int documentos) {
             test::ParteCobroData p;
             p.total = 121.0 * documentos;
             return bench::DocumentoCobroLiquidador(fx, {.parteCobro = fx.parteCobro(p), .movimiento = true});
         },
         "PARTESDECOBRO",
         "TRASPASADACONTABILIDAD",
         bench::FacturasVentaCobradas()},
        EnSuRemesa<TFormTraspasoContablePartesCobro>("PARTESDECOBRO", "IDPARTESDECOBRO"),
        {QStringLiteral("TRASPASOCONTABLE"), 712}};
    return tipo;
}

const bool registrado = bench::Registrar("BM_TraspasoRemesaTevla5", Remesas, {10000, 100000})
                        && bench::Registrar("BM_TraspasoRemesaPagoTevla5", RemesasPago, {10000, 100000})
                        && bench::Registrar("BM_TraspasoParteCobroTevla5", PartesCobro, {10000, 100000});

} // namespace
