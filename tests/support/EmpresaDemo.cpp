/*
 * Builds the demo company end to end. The accounting administration database comes first, then the
 * management database and its company row, then the demo documents through the demo builders.
 * Last, the previous year's invoice is booked on the accounting side. The builders share the Demo
 * object and the fixture's stored ids, so they must run in the order shown.
 */
#include "EmpresaDemo.h"

#include "DemoComun.h"
#include "DemoContabilidad.h"
#include "GestionFixtures.h"
#include "TestDatabases.h"

#include <QDate>
#include <QDir>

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
    // The fiscal year is the current calendar year; the accounting side is created for it before
    // the company row stores it in EJERCICIOT5.
    const int anio = QDate::currentDate().year();
    const QString nombreContable = QStringLiteral("DISTRIBUCIONES DEMO");
    const demo::ContabilidadDemo contabilidad =
        demo::crearContabilidad(QDir(administrador).absolutePath(), nombreContable, anio);

    const QString gestion = createManagementDatabase(carpeta.absolutePath());
    fb::Database db = fb::Database::attach(gestion, embeddedParams());
    GestionFixtures fx(db);
    EmpresaData empresa;
    // "Ls-Conta" and "Zorun" are the company's "Otros".
    const bool otros = programa == QLatin1String("Ls-Conta") || programa == QLatin1String("Zorun");
    empresa.programaContable = otros ? QStringLiteral("Otros") : programa;
    empresa.programaContableOtros = otros ? programa : QString();
    empresa.maquinaCentralT5 = QStringLiteral("./contabilidad");
    empresa.rutaEnlaceContable = carpeta.absoluteFilePath(QStringLiteral("enlace"));
    empresa.nombreEjercicioT5 = nombreContable;
    empresa.ejercicioT5 = QString::number(anio);
    // Under the cash-basis VAT regime since last year: last year's invoices collected now are
    // declared now.
    empresa.extra = {{QStringLiteral("REGIMENCRITERIOCAJA_SN"), 1},
                     {QStringLiteral("FECHAINICIALACOGIDOALRECC"), demo::dia(anio - 1, 1, 1)}};
    // The company row must exist before crearTablas, because banks and VAT types read the
    // fixture's stored company and group.
    const EmpresaIds ids = fx.empresa(empresa);

    demo::Demo d(fx, anio);
    d.tablas = demo::crearTablas(fx);
    d.terceros = demo::crearTerceros(fx, d.tablas);
    // Sales must come before caja: the first collection of each even month is queued in
    // cobrosParaParte, which crearCajaDelAnio reads.
    demo::crearVentasDelAnio(d);
    demo::crearComprasDelAnio(d);
    demo::crearCajaDelAnio(d);
    demo::crearVentasSingulares(d);
    demo::crearComprasSingulares(d);
    const demo::FacturaAnterior anterior = demo::crearFacturaAnterior(d);
    demo::crearCobrosSingulares(d, anterior);
    const Columnas cliente{{QStringLiteral("ID"), anterior.cliente}};
    // Last year's invoice is also booked in accounting, under the client's account and name as the
    // management database holds them.
    demo::anotarFacturaAnterior(
        contabilidad, anterior,
        fx.valor(QStringLiteral("SELECT CUENTACONTABLE FROM CLIENTES WHERE IDCLIENTES = :ID"), cliente).toString(),
        fx.valor(QStringLiteral("SELECT NOMBRE FROM CLIENTES WHERE IDCLIENTES = :ID"), cliente).toString());
    db.detach();

    // Nine arguments: the company id, group id, database path and user id, then two login strings
    // and three fixed values.
    return {QString::number(ids.empresa), QString::number(ids.grupo), gestion,
            QString::number(ids.usuario), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"),
            QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("3")};
}

} // namespace test
