#pragma once

// The one door between Travesan and the posting library Asentra, included by both sides.
//
// Travesan loads Asentra.so from its own folder for each posting, calls AbrirBaseDeDatos once
// and unloads it; nothing of the library survives between calls. The eight texts are UTF-8,
// owned by the caller and valid only during the call: the library copies what it keeps. The
// result is 1 when the library did its work and 0 when it could not (the caller tells the user).
// No exception crosses: the library catches everything and returns 0.

#ifdef __cplusplus
extern "C" {
#endif

#define ASENTRA_NOMBRE_EXPORTACION "AbrirBaseDeDatos"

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
