// Stand-in for the posting library in the tests of its binding: writes the thirteen arguments
// it receives, one a line, to the file named by ASENTRA_DOBLE_REGISTRO, and returns the value
// of ASENTRA_DOBLE_RESULTADO (1 when unset).
#include "AsentraAbi.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

extern "C" int AbrirBaseDeDatos(int IdEmpresa, int IdUsuarioG, int IdUsuarioC,
                                int VariosAsientos, int IDDocumento,
                                const char* RutaBaseDatosGestion, const char* RutaBaseDatosConta,
                                const char* NombreUsuarioG, const char* PasswordG,
                                const char* NombreUsuarioC, const char* PasswordC,
                                const char* OrigenDatos, const char* TipoTraspaso)
{
    if (const char* registro = std::getenv("ASENTRA_DOBLE_REGISTRO")) {
        if (std::FILE* f = std::fopen(registro, "a")) {
            std::fprintf(f, "%d\n%d\n%d\n%d\n%d\n", IdEmpresa, IdUsuarioG, IdUsuarioC,
                         VariosAsientos, IDDocumento);
            for (const char* texto : {RutaBaseDatosGestion, RutaBaseDatosConta, NombreUsuarioG,
                                      PasswordG, NombreUsuarioC, PasswordC, OrigenDatos,
                                      TipoTraspaso})
                std::fprintf(f, "%s\n", texto);
            std::fclose(f);
        }
    }
    const char* resultado = std::getenv("ASENTRA_DOBLE_RESULTADO");
    return resultado ? std::atoi(resultado) : 1;
}
