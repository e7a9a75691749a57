// The export of the posting library: one call posts one stored transfer and keeps nothing.
#include "AsentraAbi.h"

#include "CausaErrorFirebird.h"
#include "Conexion.h"
#include "Contabilizacion.h"
#include "DosEjercicios.h"
#include "FormChequeo.h"
#include "ModuloDatos.h"

#include "fb/Error.h"

#include <QApplication>

#include <exception>
#include <memory>
#include <optional>

namespace {

QString texto(const char* utf8) { return utf8 ? QString::fromUtf8(utf8) : QString(); }

QString causa(const std::exception& e)
{
    return TextoErrorFirebird(e).value_or(QString::fromUtf8(e.what()));
}

// The notice of a failure that ended the call after both databases were open: what the bookkeeper
// reads first (the Spanish cause of an engine error, or the failure's own text), what the run had
// posted by then (`resumen`, when a run was under way), and the engine's own text as detail.
QString AvisoFallo(const std::exception_ptr& fallo, const QString& resumen)
{
    QString aviso = QStringLiteral("Error en el traspaso directo a Tevla5 SQL.");
    QString detalle;
    try {
        std::rethrow_exception(fallo);
    } catch (const Asentra::SinNumeroAsiento& e) {
        aviso += QStringLiteral("\r\n\r\n") + e.causa();
        detalle = e.detalle();
    } catch (const fb::Error& e) {
        if (const std::optional<QString> causa = CausaErrorFirebird(e))
            aviso += QStringLiteral("\r\n\r\n") + *causa;
        detalle = e.message();
    } catch (const std::exception& e) {
        const std::optional<QString> columna = CausaColumnaQueFalta(e);
        aviso += QStringLiteral("\r\n\r\n") + columna.value_or(QString::fromUtf8(e.what()));
        if (columna)
            detalle = QString::fromUtf8(e.what());
    } catch (...) {
    }
    if (!resumen.isEmpty())
        aviso += QStringLiteral("\r\n\r\n") + resumen;
    return detalle.isEmpty() ? aviso : TextoConDetalle(aviso, detalle);
}

// Reports a failure nothing else reported, at once (never kept for later), and gives the
// result that says whether the user was told, and whether the call wrote no entry of the
// transfer (`nadaContabilizado`); a failing notice must not cross the boundary either: the
// caller tells it then.
int informar(Asentra::TDatos* datos, const QString& mensaje, bool nadaContabilizado) noexcept
{
    try {
        if (datos) {
            // What the failed call still holds (the marks of a document not yet committed, say)
            // is given back first: the notice waits for a person, and other workstations would
            // wait behind it. What was committed stays; the next run recognises it.
            for (db::IBTransaction* transaccion : {&datos->IBTGestion, &datos->IBTContabilidad}) {
                try {
                    if (transaccion->Active())
                        transaccion->Rollback();
                } catch (...) {
                    // A connection that failed holds nothing any more; the notice still goes.
                }
            }
            datos->MostrarAviso(mensaje);
            return nadaContabilizado ? ASENTRA_NADA_CONTABILIZADO_AVISADO : ASENTRA_NO_HECHO_AVISADO;
        }
    } catch (...) {
    }
    return ASENTRA_NO_HECHO;
}

int abrir(int IdEmpresa, int IdUsuarioC, int VariosAsientos, int IDDocumento,
          const QString& rutaGestion, const QString& rutaConta, const QString& usuarioG,
          const QString& passwordG, const QString& usuarioC, const QString& passwordC,
          const QString& origen, const QString& tipo)
{
    auto datos = std::make_unique<Asentra::TDatos>();
    datos->VariosAsientosSN = VariosAsientos == 1;
    datos->OrigenDeDatos = origen;
    datos->Tipo_Traspaso = tipo;
    datos->UsuarioActivo = IdUsuarioC;

    try {
        Asentra::Conectar(datos->IBDGestion, datos->IBTGestion, rutaGestion, usuarioG, passwordG);
    } catch (const std::exception& e) {
        return informar(datos.get(),
                        Asentra::TextoErrorConexion(QStringLiteral("de gestión"), rutaGestion, usuarioG, causa(e)),
                        true);
    }
    try {
        Asentra::Conectar(datos->IBDContabilidad, datos->IBTContabilidad, rutaConta, usuarioC,
                          passwordC);
    } catch (const std::exception& e) {
        return informar(datos.get(),
                        Asentra::TextoErrorConexion(QStringLiteral("de contabilidad"), rutaConta, usuarioC, causa(e)),
                        true);
    }
    // The previous year, when it exists: read, and the cash book brings up to date the bases it
    // settles there.
    if (const auto anterior = Asentra::RutaEjercicioAnterior(rutaConta)) {
        try {
            Asentra::Conectar(datos->IBDContabilidadN1, datos->IBTContabilidadN1, *anterior,
                              usuarioC, passwordC);
        } catch (const std::exception&) {
            datos->IBDContabilidadN1.Close();
        }
    }

    try {
        // What a call that ended between the two years' commits of an entry left in limbo is
        // finished first, the way its current year went.
        Asentra::TerminarMitadesPendientes(*datos);
        datos->LeerEmpresas(IdEmpresa);
        if (VariosAsientos == 5) {
            // The check of management against accounting data instead of a posting; its
            // repairs were committed as they were made.
            Asentra::ProcesoChequeo(*datos);
            if (datos->IBTContabilidad.Active())
                datos->IBTContabilidad.Commit();
            return ASENTRA_HECHO;
        }
        Asentra::GenerarAsiento(*datos, IDDocumento);
        datos->IBTGestion.Commit();
        if (datos->IBTContabilidad.Active())
            datos->IBTContabilidad.Commit();
    } catch (const Asentra::TraspasoInterrumpido& corte) {
        return informar(datos.get(), AvisoFallo(corte.fallo(), corte.resumen()), corte.nadaContabilizado());
    } catch (const std::exception&) {
        // Before the run wrote anything: reading the transfer, the company or the journal's
        // types, or finishing what an earlier call left in limbo.
        return informar(datos.get(), AvisoFallo(std::current_exception(), {}), true);
    }
    return ASENTRA_HECHO;
}

} // namespace

extern "C" int AbrirBaseDeDatos(int IdEmpresa, int IdUsuarioG, int IdUsuarioC, int VariosAsientos,
                                int IDDocumento, const char* RutaBaseDatosGestion,
                                const char* RutaBaseDatosConta, const char* NombreUsuarioG,
                                const char* PasswordG, const char* NombreUsuarioC,
                                const char* PasswordC, const char* OrigenDatos,
                                const char* TipoTraspaso)
{
    (void)IdUsuarioG;   // the management user is not needed to post
    // The library's windows need the host's widget application.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return ASENTRA_NO_HECHO;
    try {
        return abrir(IdEmpresa, IdUsuarioC, VariosAsientos, IDDocumento, texto(RutaBaseDatosGestion),
                     texto(RutaBaseDatosConta), texto(NombreUsuarioG), texto(PasswordG),
                     texto(NombreUsuarioC), texto(PasswordC), texto(OrigenDatos),
                     texto(TipoTraspaso));
    } catch (...) {
        return ASENTRA_NO_HECHO;
    }
}
