#pragma once

#include "os/Registry.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <exception>
#include <optional>

class QWidget;
class TvxFormContainer;

namespace db {
class DataSet;
class Field;
}

// The routines every window, writer and data module of the program shares: notices, the
// reporting of errors, leaving a hosted window, rounding, date and fixed-width texts, the
// environment (drive, registry, help, version) and the binding of the posting library.
namespace Varios {

// ---- Globals of the unit --------------------------------------------------------------------

// Expense invoices of shipments are enabled (set at start-up, read by the purchases window).
extern bool Trabajar_con_Facturas_Gastos;
// Access level of the user for the display descriptors; nothing in the program changes it.
extern int NivelAccesoUsuario;

// ---- Notices --------------------------------------------------------------------------------
// Each shows its window modally (ui::ejecutarModal) and frees it before returning.

// Notice with the caption Titulo. True when closed with "Aceptar", Enter or Escape; false when
// closed otherwise (the title-bar button).
bool Aviso(const QString& Titulo, const QString& Mensaje);
// The same with the caption "Aviso".
bool Aviso(const QString& Mensaje);
// Error box: the short text, and the long one behind "Detalles". Beeps after it closes.
bool AvisoError(const QString& MensajeCorto, const QString& MensajeLargo);
// The question asked before a posted document is transferred again. Answers (TratarTraspasada,
// TratarTodas): "Sí" 1 0, "No" 0 0, "Sí a Todo" 1 1, "Cancelar" 2 2, closed otherwise 0 0.
void AvisoRepeticion(const QString& Mensaje, int& TratarTraspasada, int& TratarTodas);

// ---- Error reporting ------------------------------------------------------------------------
// Each shows the error in Spanish and then ends the running operation with ui::SilentAbort, so
// no caller goes on after a reported error and nobody reports it twice. No text shown holds
// more of the error than its code and the client library's message (never a password).

// A Firebird error (fb::Error) by its code; any other exception as ErrorNoBaseDatos does.
[[noreturn]] void ErrorBaseDatos(const std::exception& E);
// The same for the connection to the accounting administration database: Mensaje (what was
// being done) heads the text; the wrong-password code has no text of its own here.
[[noreturn]] void ErrorBaseDatos(const std::exception& E, const QString& Mensaje);
// Any exception by its kind; a SilentAbort passes on without showing anything.
[[noreturn]] void ErrorNoBaseDatos(const std::exception& E);
// The post-error handler the windows give their datasets: the failed post is abandoned (its
// pending changes cancelled) and the error reported as ErrorBaseDatos does. The abort that
// follows the report is what stops the post.
template <class DataSet>
[[noreturn]] void ErrorEnPost(DataSet& DataSetEnError, const std::exception& E)
{
    try {
        DataSetEnError.Cancel();
    } catch (...) {
        // The report of the original error matters more than a failed cancel.
    }
    ErrorBaseDatos(E);
}
// Any caught exception, also one not derived from std::exception:
//     catch (...) { Varios::ErrorBaseDatos(std::current_exception()); }
[[noreturn]] void ErrorBaseDatos(std::exception_ptr E);

// ---- Hosted windows -------------------------------------------------------------------------

// The main window's container, where the transfer and configuration windows live. The main
// window registers it when it is created (not owned).
void AsignarContenedorPrincipal(TvxFormContainer* Contenedor);
TvxFormContainer* ContenedorPrincipal();

// Leaves a hosted window: destroys F through its container (released once the running handler
// has returned) and shows again the window shown before it. Never reports anything.
void IrAtras(QWidget* F);
// Destroys every window of the main container; true at once when Confirmacion is false, else
// true unless that failed.
bool CerrarAplicacion(bool Confirmacion);
// Hands memory the process keeps free back to the system.
void LiberarMemoria();

// ---- Values, dates, texts -------------------------------------------------------------------

// Makes CadenaTexto exactly LongitudCadena characters long: cut, or padded with blanks on the
// right (fixed-width export records).
void RellenarCadena(int LongitudCadena, QString& CadenaTexto);
// Rounds half away from zero to Decimales decimals, as far as the double allows
// (2.345 gives 2.35 when the double holds a little more than 2.345).
double Redondear(double Valor, int Decimales);
// Rounds to a multiple of Factor: scaled to whole numbers (ties of the scaling to even), then
// a whole tie goes up; negative values go to the multiple on the side of zero. Factor 0, a
// negative factor or a value too large for 64-bit whole numbers gives Valor unchanged.
double RedondearValor(double Valor, double Factor);
// Dates inside the SQL conditions of the selections: "3/2/2022" for 2 March 2022 (month first,
// no leading zeros) and the same followed by the last instant of that day in the long time
// format. The time part of the argument is ignored.
QString Fecha00h(const QDate& Fecha);
QString Fecha00h(const QDateTime& Fecha);
QString Fecha24h(const QDate& Fecha);
QString Fecha24h(const QDateTime& Fecha);
// Day first: "2/3/2022".
QString Fecha00hSP(const QDate& Fecha);
QString Fecha00hSP(const QDateTime& Fecha);

// ---- Datasets -------------------------------------------------------------------------------
// They read the signed-in user and company of the data module Datos, which must exist.

// The shared display handler of amount and date fields (assign it to Field::OnGetText): the
// field's text through the display descriptor of its dataset (a TvxIBDataSet or TvxIBQuery):
// the replacement text when the user's access level is too low, else the value formatted by
// the descriptor's type and mask between its fixed texts. Empty without a descriptor; a null
// value gives empty between the fixed texts. DisplayText is not consulted.
void vxGetText(db::Field& Sender, QString& Text, bool DisplayText);
// The company group (or, lacking that parameter, the company) into the select parameters of
// an editable dataset; a query takes ParGrupoEmpresas and ParEmpresa, each when it has it.
// Other datasets are left alone.
void AsignarParametroGrupoEmpresas(db::DataSet& DS);
// Field GRUPOEMPRESAS of an editable dataset := the company group.
void AsignarValorGrupoEmpresas(db::DataSet& DS);
// Audit on for an editable dataset, with the signed-in user as its active user.
void AsignarUsuarioAuditoria(db::DataSet& DS);

// ---- Environment ----------------------------------------------------------------------------

// The drive letter of the program's folder without the colon; "C" when it has none.
QString ServidorLocal();

// The value Clave of the key Path of the machine registry: an integer or a text, nothing when
// missing. Throws os::RegistryError when the registry cannot be read.
std::optional<os::RegistryValue> LeerClaveRegistroWindows(const QString& Path,
                                                          const QString& Clave);
enum class TipoDatoRegistro { Desconocido, Cadena, CadenaExpandible, Entero, Binario };
// Writes ValorClave as an integer (Entero) or a text (Cadena), creating the key; other types
// write nothing. Throws os::RegistryError when the write is refused.
void GuardarClaveRegistro(const QString& Path, const QString& Clave, const QVariant& ValorClave,
                          TipoDatoRegistro Tipo);

// Opens the page FicheroAyuda of the folder "Ayuda" beside the program in the browser chosen
// by the registry value "Navegador". A failure is shown in an error box, never thrown.
void Ayuda(const QString& FicheroAyuda);

// A version value ("FileVersion", "ProductVersion", "ProductName") of the program file
// Fichero. Another file or value shows "No existe …" and gives an empty text.
QString GetAppInfo(const QString& Fichero, const QString& De);

// ---- Posting library ------------------------------------------------------------------------

// True when the library beside the program loads and exports AbrirBaseDeDatos. Never throws.
bool ComprobarExisteAsentra();
// Posts the stored transfer IDDocumento straight into the accounting database through the
// library: loads it, calls AbrirBaseDeDatos once with these thirteen values in this order and
// unloads it. When the library is missing, lacks the export or answers that it could not post,
// the user is told (the notice names the file) and the operation ends with ui::SilentAbort, so
// the caller marks nothing as posted.
void GenerarFicheroTraspasoTevla5SQL(int IdEmpresa, int IdUsuarioG, int IdUsuarioC,
                                     int VariosAsientos, int IDDocumento,
                                     const QString& RutaBaseDatosGestion,
                                     const QString& RutaBaseDatosConta,
                                     const QString& NombreUsuarioG, const QString& PasswordG,
                                     const QString& NombreUsuarioC, const QString& PasswordC,
                                     const QString& OrigenDatos, const QString& TipoTraspaso);
// The file the program loads: "Asentra.so" in the program's folder.
QString FicheroAsentra();

} // namespace Varios
