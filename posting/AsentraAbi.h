#pragma once

// The one door between Travesan and the posting library Asentra, included by both sides.
//
// Travesan loads Asentra.so from its own folder for each posting, calls AbrirBaseDeDatos once
// and unloads it; nothing of the library survives between calls. The eight texts are UTF-8,
// owned by the caller and valid only during the call: the library copies what it keeps. The
// result is one of ResultadoAsentra below: one failure makes one notice, the library's own when
// it could show one, else the caller's. No exception crosses: the library catches everything.

#ifdef __cplusplus
extern "C" {
#endif

#define ASENTRA_NOMBRE_EXPORTACION "AbrirBaseDeDatos"

enum ResultadoAsentra {
    // It could not do its work and told nobody: the caller tells the user. Also what a library
    // that knows no other failure answers.
    ASENTRA_NO_HECHO = 0,
    // It did its work.
    ASENTRA_HECHO = 1,
    // It could not, and its own notice has told the user why: the caller adds none.
    ASENTRA_NO_HECHO_AVISADO = 2,
    // As ASENTRA_NO_HECHO_AVISADO, and it wrote no entry of the transfer: what it did not mark
    // is known unposted without looking in the journal.
    ASENTRA_NADA_CONTABILIZADO_AVISADO = 3
};

__attribute__((visibility("default"))) int AbrirBaseDeDatos(
    int IdEmpresa, int IdUsuarioG, int IdUsuarioC, int VariosAsientos, int IDDocumento,
    const char* RutaBaseDatosGestion, const char* RutaBaseDatosConta, const char* NombreUsuarioG,
    const char* PasswordG, const char* NombreUsuarioC, const char* PasswordC,
    const char* OrigenDatos, const char* TipoTraspaso);

#ifdef __cplusplus
}

// The type of the export, as the caller looks it up.
using TAsentra = decltype(AbrirBaseDeDatos);
#endif
