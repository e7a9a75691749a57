#include "CausaError.h"
#include "EntregaTraspaso.h"
#include "Exportacion.h"

#include "ModuloDatos.h"

#include "db/Field.h"
#include "os/Folders.h"
#include "os/Lanzador.h"

#include <QDir>

#include <stdexcept>

namespace {

// A value of the connection's parameter list ("USER_NAME=SYSDBA"), by its name.
QString parametroConexion(const QStringList& parametros, const QString& nombre)
{
    const QString prefijo = nombre + QLatin1Char('=');
    for (const QString& p : parametros)
        if (p.startsWith(prefijo, Qt::CaseInsensitive))
            return p.mid(prefijo.size());
    return {};
}

QString columnaEmpresa(const QString& columna, int porDefecto)
{
    if (Datos->TEmpresas.Active() && !Datos->TEmpresas.IsEmpty())
        if (const db::Field* f = Datos->TEmpresas.FindField(columna); f && !f->IsNull())
            return f->AsString();
    return QString::number(porDefecto);
}

void lanzar(AnfitrionTraspaso& Anfitrion, const QString& programa)
{
    const QString carpeta = os::programFolder();
    // The companion is the one installed beside the program, never one found on the PATH.
    const QString ruta = QDir(carpeta).filePath(programa);
    OpcionesEntrega opciones;
    opciones.Destino = programa;
    opciones.AvisoFallo = QStringLiteral("No se ha podido iniciar el programa ") + programa +
                          QStringLiteral(".\r\nNo se realizará el traspaso.");
    EjecutarEntrega(Anfitrion, opciones, [&](LineasEntregadas& lineas) {
        try {
            os::lanzador().start(ruta, Exportacion::ArgumentosCompanero(Anfitrion.IdTraspasoContable()),
                                 carpeta);
        } catch (const os::LaunchError& e) {
            // The frame tells the text of any exception as it comes.
            throw std::runtime_error(CausaProgramaNoIniciado(carpeta, programa, e).toStdString());
        }
        // The companion reads every line of the run from the database.
        lineas = LineasEntregadas::Pendientes();
    });
}

} // namespace

namespace Exportacion {

QStringList ArgumentosCompanero(int IdTraspaso)
{
    const QStringList& conexion = Datos->IBDatabase.Params();
    return {columnaEmpresa(QStringLiteral("IDEMPRESAS"), Datos->IdEmpresas),
            columnaEmpresa(QStringLiteral("GRUPOEMPRESAS"), Datos->IdGrupoEmpresas),
            Datos->IBDatabase.DatabaseName(),
            QString::number(Datos->IdUsuario),
            parametroConexion(conexion, QStringLiteral("USER_NAME")),
            parametroConexion(conexion, QStringLiteral("PASSWORD")),
            QString::number(IdTraspaso)};
}

void GenerarFicheroA3(AnfitrionTraspaso& Anfitrion, TipoVentanaTraspaso)
{
    lanzar(Anfitrion, kProgramaA3);
}

void GenerarFicheroZorun(AnfitrionTraspaso& Anfitrion) { lanzar(Anfitrion, kProgramaZorun); }

} // namespace Exportacion
