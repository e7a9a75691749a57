#include "IndicesEmpresa.h"

#include "fb/Database.h"
#include "fb/Error.h"

#include <QCoreApplication>
#include <QTextStream>

// travesan_indices <database>...: adds to each of a company's databases (management,
// accounting administration, fiscal years; a bare path embedded, "host:path" through a server)
// the indexes the program relies on that it lacks, and says what it added. The user and
// password are Firebird's own ISC_USER and ISC_PASSWORD (SYSDBA when no user is given), so that
// no password shows in the process list.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream salida(stdout);
    QTextStream errores(stderr);
    const QStringList bases = QCoreApplication::arguments().mid(1);
    if (bases.isEmpty()) {
        errores << "Uso: travesan_indices BASE_DE_DATOS...\n";
        return 2;
    }
    const QString usuario = qEnvironmentVariable("ISC_USER", QStringLiteral("SYSDBA"));
    const QStringList parametros{QStringLiteral("USER_NAME=") + usuario,
                                 QStringLiteral("PASSWORD=") + qEnvironmentVariable("ISC_PASSWORD")};
    int resultado = 0;
    for (const QString& ruta : bases) {
        try {
            fb::Database db = fb::Database::attach(ruta, parametros);
            const std::vector<IndiceNecesario> creados = CrearIndicesQueFaltan(db);
            for (const IndiceNecesario& i : creados)
                salida << ruta << ": creado " << i.nombre << " en " << i.tabla << " ("
                       << i.columnas.join(QStringLiteral(", ")) << (i.descendente ? ", descendente" : "") << ")\n";
            if (creados.empty())
                salida << ruta << ": no falta ningún índice\n";
        } catch (const fb::Error& e) {
            errores << ruta << ": " << e.message() << "\n";
            resultado = 1;
        }
    }
    return resultado;
}
