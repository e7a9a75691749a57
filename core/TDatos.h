#pragma once

#include "db/IBDataSet.h"
#include "db/IBDatabase.h"
#include "db/IBTransaction.h"

#include <QString>

// The program's data module: the management connection, the company row with the transfer
// configuration, the two pairs of transfer headers, and the accounting connections of the
// "Tevla5 SQL" target, with the values of the signed-in user and company. One instance, Datos,
// created at start-up and living until the program ends.
class TDatos {
public:
    TDatos();
    ~TDatos();
    TDatos(const TDatos&) = delete;
    TDatos& operator=(const TDatos&) = delete;

    QString RutaBD;
    QString Usuario;
    QString Clave;   // never shown
    int IdEmpresas = 0;
    int IdGrupoEmpresas = 0;
    int IdUsuario = 0;
    int MonedaEmpresa = 0;
    QString MaquinaCentralT5;
    QString UnidadCentralT5;
    QString PasswordSYSDBA_T5;   // never shown
    int IdUsuarioT5 = 0;
    QString UltimaBaseDatosT5;
    QString UltimoEjercicioT5;

    db::IBDatabase IBDatabase;
    db::IBTransaction Transaccion;
    db::IBDataSet TEmpresas;
    db::IBDataSet TTraspasoContable;
    db::IBDataSet tTraspasoContableVentas;
    db::IBDatabase IBDTevla5SQL;
    db::IBTransaction IBTTevla5SQL;
    db::IBDatabase IBDEjercicio;
    db::IBTransaction IBTEjercicio;

    // Stores the values of the command line; opens nothing.
    void Iniciar(int EmpresaActual, int GrupoEmpresasActual, const QString& RutaBaseDatos,
                 int IdUsuarioConectado, const QString& UsuarioConectado,
                 const QString& ClaveUsuarioConectado);
    void Conectar();
    // A failure shows "Error al conectar con " + BD and the error, and returns with the
    // connection closed.
    void AbrirBaseDeDatos(const QString& BD, const QString& Usuario, const QString& Clave);
    // The company row, fresh; MonedaEmpresa from it.
    void AbrirEmpresas();
    // Closes and reopens the transfer headers.
    void AbrirDsTraspasos();
    // Commit retaining of the management transaction when it is active.
    void Commit();
    // Opens the accounting administration and fiscal-year connections; true when one ends
    // connected.
    bool AbrirBDAdministracionTevla5SQL();
    // Commits and closes both accounting connections; a failure is shown and absorbed.
    void CerrarBDAdministracionTevla5SQL();
};

extern TDatos* Datos;
