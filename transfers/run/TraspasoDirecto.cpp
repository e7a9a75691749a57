/*
 * Starts the direct posting of a run into the accounting database, reports when it cannot start,
 * and afterwards reports the documents left unmarked. RutaContableDirecta uses the exercise path
 * as it is when the central machine is local. Otherwise it prefixes the path with the part of the
 * administration database name up to its first ":". TraspasoDirecto reads the company and the
 * management connection's user and password, then calls the library's generator. A failure becomes
 * a notice listing those values, followed by ui::SilentAbort. MarcarTrasTraspasoDirecto checks the
 * posted documents under the run's wait, or under a temporary wait of its own.
 */
#include "TraspasoDirecto.h"

#include "AvisosEnUso.h"
#include "EsperaEjecucion.h"
#include "ModuloDatos.h"
#include "Varios.h"

#include "seam/SilentAbort.h"

#include <QApplication>
#include <QStringList>

#include <optional>

QString RutaContableDirecta(const QString& MaquinaCentralT5, const QString& ServidorLocal,
                            const QString& BaseAdministracion, const QString& RutaEjercicio)
{
    const QString maquina = MaquinaCentralT5.trimmed();
    // For example, with ServidorLocal "D", a machine given as "d:\" matches, because the
    // comparison ignores case.
    const bool unidadLocal =
        maquina.compare(ServidorLocal + QStringLiteral(":\\"), Qt::CaseInsensitive) == 0;
    // A folder names no machine when no ":" comes before its first "/".
    const int barra = maquina.indexOf(QLatin1Char('/'));
    // For example, "conta/datos" has no ":" before its "/" and counts as local, while "srv:/datos"
    // names a machine. A name with no "/" at all is not a local folder.
    const bool carpetaLocal = barra >= 0 && !maquina.left(barra).contains(QLatin1Char(':'));
    if (unidadLocal || carpetaLocal)
        return RutaEjercicio;
    const int dosPuntos = BaseAdministracion.indexOf(QLatin1Char(':'));
    // With no ":" in the name, indexOf gives -1 and left(0) is empty, so the path comes back
    // unchanged. For example, "srv:/bd/adm.fdb" and "/ej" give "srv:/ej".
    return BaseAdministracion.left(dosPuntos + 1) + RutaEjercicio;
}

namespace {

const QString CRLF = QStringLiteral("\r\n");

QString Parametro(const QStringList& parametros, const QString& nombre)
{
    for (const QString& p : parametros)
        if (p.startsWith(nombre + QLatin1Char('='), Qt::CaseInsensitive))
            return p.mid(nombre.size() + 1);
    return {};
}

} // namespace

void TraspasoDirecto(const PeticionTraspasoDirecto& Peticion)
{
    const int idEmpresa =
        Datos->TEmpresas.FieldByName(QStringLiteral("IDEMPRESAS")).AsInteger();
    // rutaConta is declared outside the try so the notice shows its value, which is empty if the
    // failure came before it was set.
    QString rutaConta;
    const QString usuarioG = Parametro(Datos->IBDatabase.Params(), QStringLiteral("USER_NAME"));
    try {
        const QString ruta = Datos->qEjercicios.Active()
                                 ? Datos->qEjercicios.FieldByName(QStringLiteral("RUTA")).AsString()
                                 : QString();
        rutaConta = RutaContableDirecta(
            Datos->TEmpresas.FieldByName(QStringLiteral("MAQUINACENTRALT5")).AsString(),
            Varios::ServidorLocal(), Datos->IBDTevla5SQL.DatabaseName(), ruta);
        Varios::GenerarFicheroTraspasoTevla5SQL(
            idEmpresa, Peticion.IdUsuarioGestion, Datos->IdUsuarioT5, Peticion.VariosAsientos,
            Peticion.IdCabecera, Datos->IBDatabase.DatabaseName(), rutaConta, usuarioG,
            Parametro(Datos->IBDatabase.Params(), QStringLiteral("PASSWORD")),
            QStringLiteral("SYSDBA"), Datos->PasswordSYSDBA_T5, Peticion.OrigenDatos,
            Peticion.TipoTraspaso);
    } catch (const ui::SilentAbort&) {
        // A SilentAbort is rethrown as it is, so it never turns into a connection notice.
        throw;
    } catch (const std::exception& e) {
        // The notice lists the values handed to the generator, except the two passwords, followed
        // by the error's text.
        const QStringList valores = {QString::number(idEmpresa),
                                     QString::number(Peticion.IdUsuarioGestion),
                                     QString::number(Datos->IdUsuarioT5),
                                     QString::number(Peticion.VariosAsientos),
                                     QString::number(Peticion.IdCabecera),
                                     Datos->IBDatabase.DatabaseName(),
                                     rutaConta,
                                     usuarioG,
                                     QStringLiteral("SYSDBA"),
                                     Peticion.OrigenDatos,
                                     Peticion.TipoTraspaso,
                                     QString::fromUtf8(e.what())};
        Varios::Aviso(QStringLiteral("Aviso"),
                      CRLF + CRLF
                          + QStringLiteral("Error al iniciar conexión con la Base de Datos de "
                                           "Tevla5 SQL.")
                          + CRLF + QStringLiteral("No se realizara el Traspaso, compruebe la "
                                                  "conexión.")
                          + CRLF + CRLF + QStringLiteral("Parámetros de la conexión: ") + CRLF
                          + valores.join(CRLF));
        // After the notice, every other failure leaves as ui::SilentAbort, the same type as the
        // one rethrown above.
        throw ui::SilentAbort();
    }
}

void MarcarTrasTraspasoDirecto(const QString& TipoVerificacion, EsperaEjecucion* Espera)
{
    QStringList sinMarcar;
    {
        // Without the run's wait, a wait of its own: its window appears only if a document is
        // waited for, and is gone before the notice.
        std::optional<EsperaEjecucion> propia;
        // propia lives only inside this block, so a temporary wait is destroyed before the notice
        // below is shown. When a wait is given, none is made.
        if (!Espera)
            Espera = &propia.emplace(ParametrosEspera{}, nullptr, QApplication::activeWindow());
        sinMarcar = Datos->VerificarContabilizados(TipoVerificacion, Espera);
    }
    // The notice appears only when at least one document remains unmarked.
    if (!sinMarcar.isEmpty())
        Varios::Aviso(AvisoSinMarcar(sinMarcar));
}
