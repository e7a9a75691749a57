#include "EmpresaDemo.h"

#include "AccountingDatabases.h"
#include "GestionFixtures.h"
#include "GestionFixturesDetalle.h"
#include "TestDatabases.h"

#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDate>
#include <QDir>

#include <algorithm>
#include <utility>

namespace {

struct Terceros {
    std::vector<int> clientes;
    std::vector<int> proveedores;
};

Terceros crearTerceros(test::GestionFixtures& fx)
{
    const char* const clientes[][3] = {{"ALIMENTACION RIVERA S.L.", "B28123456", "MADRID"},
                                       {"HOSTELERIA DEL SUR S.A.", "A41234567", "SEVILLA"},
                                       {"COMERCIAL ÑANDÚ S.L.", "B46345678", "VALENCIA"},
                                       {"PEDRO GÓMEZ LÓPEZ", "12345678Z", "ZARAGOZA"}};
    const char* const proveedores[][3] = {{"ENVASES DEL NORTE S.A.", "A48111222", "BILBAO"},
                                          {"TRANSPORTES RÁPIDOS S.L.", "B08333444", "BARCELONA"},
                                          {"SUMINISTROS INDUSTRIALES S.A.", "A30555666", "MURCIA"}};
    Terceros t;
    int n = 1;
    for (const auto& c : clientes) {
        test::TerceroData d;
        d.codigo = QStringLiteral("%1").arg(n++, 7, 10, QLatin1Char('0'));
        d.nombre = QString::fromUtf8(c[0]);
        d.razonSocial = d.nombre;
        d.nif = QString::fromUtf8(c[1]);
        d.localidad = d.provincia = QString::fromUtf8(c[2]);
        d.cuentaContable = QStringLiteral("430") + d.codigo.right(4);
        // The last client and the last supplier are under the cash-basis VAT regime: their
        // collections and payments fill the cash book.
        if (n > static_cast<int>(std::size(clientes)))
            d.extra = {{QStringLiteral("REGIMENCRITERIOCAJA_SN"), 1}};
        t.clientes.push_back(fx.cliente(d));
    }
    n = 1;
    for (const auto& p : proveedores) {
        test::TerceroData d;
        d.codigo = QStringLiteral("%1").arg(n++, 7, 10, QLatin1Char('0'));
        d.nombre = QString::fromUtf8(p[0]);
        d.razonSocial = d.nombre;
        d.nif = QString::fromUtf8(p[1]);
        d.localidad = d.provincia = QString::fromUtf8(p[2]);
        d.cuentaContable = QStringLiteral("400") + d.codigo.right(4);
        if (n > static_cast<int>(std::size(proveedores)))
            d.extra = {{QStringLiteral("REGIMENCRITERIOCAJA_SN"), 1}};
        t.proveedores.push_back(fx.proveedor(d));
    }
    return t;
}

QDateTime dia(int anio, int mes, int diaDelMes)
{
    return QDateTime(QDate(anio, mes, diaDelMes), QTime(0, 0));
}

void crearDocumentos(test::GestionFixtures& fx, int anio)
{
    const Terceros t = crearTerceros(fx);
    const int banco = fx.ids().empresa ? fx.banco() : 0;
    int numeroVenta = 1;
    int numeroCompra = 1;
    int numeroCobro = 1;
    int numeroPago = 1;
    // Collections and payments fall due after their invoices; those of the last invoices are
    // collected and paid on the year's last day, so every document belongs to the fiscal year.
    const QDate finDeAnio(anio, 12, 31);
    const auto enElAnio = [finDeAnio](const QDate& d) {
        return QDateTime(std::min(d, finDeAnio), QTime(0, 0));
    };
    // The reduced rate has a VAT type of its own, mapped to the accounting type "02".
    test::TipoIvaData datosReducido;
    datosReducido.codigo = QStringLiteral("R");
    datosReducido.nombre = QStringLiteral("REDUCIDO 10%");
    datosReducido.porcentajeIva = 10.0;
    datosReducido.porcentajeRecargo = 1.4;
    datosReducido.codigoContaVenta = QStringLiteral("02");
    datosReducido.codigoContaCompra = QStringLiteral("02");
    const int tipoReducido = fx.tipoIva(datosReducido);
    for (int mes = 1; mes <= 12; ++mes) {
        // Sales: three invoices a month, two bases each and two due dates.
        std::vector<int> cobrosDelMes;
        for (int i = 0; i < 3; ++i) {
            test::FacturaData f;
            f.tercero = t.clientes[static_cast<std::size_t>((mes + i) % 4)];
            f.numero = numeroVenta++;
            f.fecha = dia(anio, mes, 5 + i * 7);
            const double base = 250.0 * (i + 1) + mes * 10.0;
            test::BaseIvaData general;
            general.baseImponible = base;
            test::BaseIvaData reducido;
            reducido.baseImponible = base / 4.0;
            reducido.porcentajeIva = 10.0;
            reducido.tipoIva = tipoReducido;
            f.bases = {general, reducido};
            const double total = test::detalle::totalDe(f);
            test::VencimientoData v1;
            v1.numero = 1;
            v1.fecha = f.fecha.date().addDays(30);
            v1.importe = test::detalle::centimos(total / 2.0);
            test::VencimientoData v2;
            v2.numero = 2;
            v2.fecha = f.fecha.date().addDays(60);
            v2.importe = total - *v1.importe;
            f.vencimientos = {v1, v2};
            if (f.tercero == t.clientes.back())
                f.extra = {{QStringLiteral("REGIMENCRITERIOCAJA_SN"), 1}};
            const test::FacturaIds ids = fx.facturaVenta(f);
            // Collection of the first due date.
            test::DocumentoCobroData c;
            c.numero = numeroCobro++;
            c.cliente = f.tercero;
            c.importe = *v1.importe;
            c.fechaVto = enElAnio(v1.fecha);
            c.facturaVto = QStringLiteral("FV/%1-1").arg(f.numero);
            c.banco = banco;
            const int cobro = fx.documentoCobro(c);
            fx.cobrarVencimientos({ids.vencimientos.front()}, cobro);
            cobrosDelMes.push_back(cobro);
            // Collected at the counter (a direct collection), except the first of the even
            // months, which a collection part below collects.
            if (mes % 2 != 0 || i != 0) {
                test::MovimientoCobroData m;
                m.numero = c.numero;
                m.documentoOrigen = cobro;
                m.cliente = f.tercero;
                m.fecha = c.fechaVto;
                m.importe = c.importe;
                m.banco = banco;
                fx.movimientoCobro(m);
            }
        }
        // Purchases: two invoices a month and their payments.
        for (int i = 0; i < 2; ++i) {
            test::FacturaData f;
            f.tercero = t.proveedores[static_cast<std::size_t>((mes + i) % 3)];
            f.numero = numeroCompra++;
            f.fecha = dia(anio, mes, 10 + i * 10);
            f.bases.front().baseImponible = 400.0 + mes * 25.0 + i * 100.0;
            // The second purchase of the month is a professional's service: 15 % withheld.
            if (i == 1) {
                f.porcentajeRetencion = 15.0;
                f.importeRetencion = test::detalle::centimos(f.bases.front().baseImponible * 0.15);
            }
            test::VencimientoData v;
            v.fecha = f.fecha.date().addDays(45);
            f.vencimientos = {v};
            if (f.tercero == t.proveedores.back())
                f.extra = {{QStringLiteral("REGIMENCRITERIOCAJA_SN"), 1}};
            const test::FacturaIds compra = fx.facturaCompra(f);
            test::DocumentoPagoData p;
            p.previsiones = compra.vencimientos;
            p.numero = numeroPago++;
            p.proveedor = f.tercero;
            p.importe = test::detalle::totalDe(f);
            p.fecha = enElAnio(v.fecha);
            p.facturaVto = QStringLiteral("FC/%1-1").arg(f.numero);
            p.banco = banco;
            fx.documentoPago(p);
        }
        // An advance of a client every quarter.
        if (mes % 3 == 0) {
            test::MovimientoCobroData a;
            a.numero = mes;
            a.cliente = t.clientes[static_cast<std::size_t>(mes % 4)];
            a.fecha = dia(anio, mes, 20);
            a.importe = 150.0 * mes / 3.0;
            a.estado = QStringLiteral("AL");
            a.banco = banco;
            fx.movimientoCobro(a);
        }
        // A remittance of collections, a remittance of payments and a collection part every
        // other month, each with documents of its own.
        if (mes % 2 == 0) {
            test::RemesaData r;
            r.numero = mes / 2;
            r.fecha = dia(anio, mes, 25);
            r.fechaContabilizacion = r.fecha;
            r.banco = banco;
            r.total = 300.0 + 350.0 + 420.0;
            const int remesa = fx.remesa(r);
            for (int i = 0; i < 3; ++i) {
                test::DocumentoCobroData c;
                c.numero = numeroCobro++;
                c.cliente = t.clientes[static_cast<std::size_t>(i)];
                c.importe = i < 2 ? 300.0 + i * 50.0 : 420.0;
                c.fechaVto = dia(anio, mes, 28);
                c.facturaVto = QStringLiteral("%1-%2").arg(900 + mes * 10 + i).arg(1);
                c.remesa = remesa;
                c.banco = banco;
                const int cobro = fx.documentoCobro(c);
                // The third groups two due dates of one invoice: "Desglose" lists them apart.
                if (i == 2) {
                    test::FacturaData f;
                    f.tercero = c.cliente;
                    f.numero = 900 + mes * 10 + i;
                    f.fecha = dia(anio, mes, 1);
                    test::VencimientoData v1;
                    v1.importe = 200.0;
                    test::VencimientoData v2;
                    v2.numero = 2;
                    v2.importe = 220.0;
                    f.vencimientos = {v1, v2};
                    fx.cobrarVencimientos(fx.facturaVenta(f).vencimientos, cobro);
                }
            }
            test::RemesaPagoData rp;
            rp.numero = mes / 2;
            rp.fecha = dia(anio, mes, 26);
            rp.fechaConfirmacion = rp.fecha;
            rp.banco = banco;
            rp.total = 480.0 + 215.40;
            const int remesaPago = fx.remesaPago(rp);
            test::DocumentoPagoData p;
            p.numero = numeroPago++;
            p.proveedor = t.proveedores[0];
            p.importe = 480.0;
            p.fecha = dia(anio, mes, 26);
            p.facturaVto = QStringLiteral("%1/%2-1").arg(anio).arg(800 + mes);
            p.remesa = remesaPago;
            p.banco = banco;
            fx.documentoPago(p);
            p.numero = numeroPago++;
            p.proveedor = t.proveedores[1];
            p.importe = 215.40;
            p.facturaVto = QStringLiteral("%1/%2-1").arg(anio).arg(850 + mes);
            fx.documentoPago(p);

            test::ParteCobroData parte;
            parte.fechaCobro = dia(anio, mes, 27);
            parte.banco = banco;
            const int idParte = fx.parteCobro(parte);
            test::MovimientoCobroData m;
            m.numero = 100 + mes;
            m.documentoOrigen = cobrosDelMes.front();
            m.cliente = 0;
            m.fecha = dia(anio, mes, 27);
            m.importe = 60.5;
            m.parteCobro = idParte;
            m.banco = banco;
            // Two collections of one document in the part: one line for both.
            fx.movimientoCobro(m);
            m.numero = 200 + mes;
            fx.movimientoCobro(m);
        }
        // An expense invoice of a shipment every month.
        test::FacturaGastosData g;
        g.proveedor = t.proveedores[1];
        g.numero = mes;
        g.fecha = dia(anio, mes, 15);
        g.facturaProveedor = QStringLiteral("T-%1").arg(mes);
        g.referencia = QStringLiteral("EXP-%1").arg(mes, 4, 10, QLatin1Char('0'));
        g.baseFletes = 80.0 + mes * 5.0;
        fx.facturaGastos(g);
    }
}

} // namespace

namespace test {

QStringList crearEmpresaDemo(const QString& carpetaDemo, const QString& programa)
{
    const QDir carpeta(carpetaDemo);
    QDir().mkpath(carpeta.path());
    QDir().mkpath(carpeta.filePath(QStringLiteral("enlace")));
    // The accounting installation beside the management database; the company names its
    // folder relative to that database's folder (the column is 35 characters).
    const QString instalacion = carpeta.filePath(QStringLiteral("contabilidad"));
    const QString administrador =
        QDir(instalacion).filePath(QStringLiteral("Tevla5SQL/Administrador"));
    QDir().mkpath(administrador);
    const int anio = QDate::currentDate().year();

    test::FiscalYearOptions opciones;
    opciones.companyName = QStringLiteral("DISTRIBUCIONES DEMO");
    opciones.year = anio;
    // The management accounts of the demo (4300001, 5720001…) have seven digits.
    opciones.accountDigits = 7;
    const test::AccountingInstallation contabilidad =
        test::createAccountingInstallation(QDir(administrador).absolutePath(), opciones);
    {
        // The accounting company keeps both portfolios, so posting fills them.
        fb::Database ejercicio = fb::Database::attach(contabilidad.fiscalYear, test::embeddedParams());
        fb::Transaction tr(ejercicio);
        tr.start();
        fb::Statement s(ejercicio, tr,
                        QStringLiteral("UPDATE EMPRESAS SET GESTIONARCARTERA_EMP = 1, GESTIONARCARTERAPAGOS_EMP = 1"));
        s.execute(tr);
        // The accounting VAT types the management types map to: "01" general, "02" reduced,
        // charged and supported.
        for (const char* sr : {"R", "S"}) {
            for (const auto& [codigo, porcentaje] : {std::pair{"01", 21.0}, std::pair{"02", 10.0}}) {
                fb::Statement iva(ejercicio, tr,
                                  QStringLiteral("INSERT INTO TABLAIVA (CODIGO_IVA, NOMBRE_IVA, SOPOR_REPER_IVA, "
                                                 "PORCENTAJEIVA_IVA, CLASEIVA_IVA, CUENTAIVA_IVA, "
                                                 "BIEN_O_SERVICIO_IVA) VALUES (:C, :N, :SR, :P, 1, :CU, 'B')"));
                iva.setParameter(QStringLiteral("C"), QString::fromLatin1(codigo));
                iva.setParameter(QStringLiteral("N"), QStringLiteral("IVA ") + QString::fromLatin1(codigo));
                iva.setParameter(QStringLiteral("SR"), QString::fromLatin1(sr));
                iva.setParameter(QStringLiteral("P"), porcentaje);
                iva.setParameter(QStringLiteral("CU"), QString::fromLatin1(*sr == 'R' ? "4770000" : "4720000"));
                iva.execute(tr);
            }
        }
        tr.commit();
    }

    const QString gestion = test::createManagementDatabase(carpeta.absolutePath());
    fb::Database db = fb::Database::attach(gestion, test::embeddedParams());
    test::GestionFixtures fx(db);
    test::EmpresaData empresa;
    // "Ls-Conta" and "Zorun" are the company's "Otros".
    const bool otros = programa == QLatin1String("Ls-Conta") || programa == QLatin1String("Zorun");
    empresa.programaContable = otros ? QStringLiteral("Otros") : programa;
    empresa.programaContableOtros = otros ? programa : QString();
    empresa.maquinaCentralT5 = QStringLiteral("./contabilidad");
    empresa.rutaEnlaceContable = carpeta.absoluteFilePath(QStringLiteral("enlace"));
    empresa.nombreEjercicioT5 = opciones.companyName;
    empresa.ejercicioT5 = QString::number(anio);
    empresa.extra = {{QStringLiteral("REGIMENCRITERIOCAJA_SN"), 1},
                     {QStringLiteral("FECHAINICIALACOGIDOALRECC"), dia(anio, 1, 1)}};
    const test::EmpresaIds ids = fx.empresa(empresa);
    crearDocumentos(fx, anio);
    db.detach();

    return {QString::number(ids.empresa), QString::number(ids.grupo), gestion,
            QString::number(ids.usuario), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"),
            QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("3")};
}

} // namespace test
