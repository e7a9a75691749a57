/*
 * Derives neighbouring fiscal-year database paths from the year in a path, opens a database with
 * the user's credentials, and builds the notice shown when opening fails. Both year functions
 * share RutaOtroEjercicio, which shifts the year by an offset.
 */
#include "Conexion.h"

#include "db/IBDatabase.h"
#include "db/IBTransaction.h"

namespace Asentra {

namespace {

// The path of the fiscal year `desplazamiento` years from the one of `rutaConta`.
std::optional<QString> RutaOtroEjercicio(const QString& rutaConta, int desplazamiento)
{
    if (rutaConta.size() < 8)
        return std::nullopt;
    // For "C:/conta/EMP_2024.FDB" the eight last characters are "2024.FDB", so the year read is
    // "2024".
    const QString anyo = rutaConta.mid(rutaConta.size() - 8, 4);
    bool esNumero = false;
    const int y = anyo.toInt(&esNumero);
    if (!esNumero)
        return std::nullopt;
    QString otro = rutaConta;
    // Continuing the example, "_2024." becomes "_2023." for an offset of -1, giving
    // "C:/conta/EMP_2023.FDB".
    otro.replace(QStringLiteral("_") + anyo + QStringLiteral("."),
                 QStringLiteral("_") + QString::number(y + desplazamiento) + QStringLiteral("."),
                 Qt::CaseInsensitive);
    // A path whose year is not preceded by "_", such as "EMP2024.FDB", stays the same and yields
    // nothing.
    if (otro == rutaConta)
        return std::nullopt;
    return otro;
}

} // namespace

std::optional<QString> RutaEjercicioAnterior(const QString& rutaConta)
{
    return RutaOtroEjercicio(rutaConta, -1);
}

std::optional<QString> RutaEjercicioSiguiente(const QString& rutaConta)
{
    return RutaOtroEjercicio(rutaConta, 1);
}

void Conectar(db::IBDatabase& base, db::IBTransaction& transaccion, const QString& ruta,
              const QString& usuario, const QString& password)
{
    base.SetDatabaseName(ruta);
    // The connection's character set is fixed to ISO8859_1 for every database opened here.
    base.SetParams({QStringLiteral("user_name=") + usuario, QStringLiteral("password=") + password,
                    QStringLiteral("lc_ctype=ISO8859_1")});
    base.Open();
    // The transaction can only start on a base that is already open, so Open comes first.
    transaccion.StartTransaction();
}

QString TextoErrorConexion(const QString& queBase, const QString& ruta, const QString& usuario,
                           const QString& causa)
{
    // "host:path"; a one-letter prefix is a drive letter, not a server, and a path that begins
    // with "/" is this machine's whatever ":" it has further on.
    QString servidor = QStringLiteral("(local)");
    QString camino = ruta;
    const qsizetype dosPuntos = ruta.indexOf(QLatin1Char(':'));
    // "srv:/datos/x.fdb" gives server "srv" and path "/datos/x.fdb", while "C:\datos\x.fdb" has
    // its colon at index 1 and stays local.
    if (dosPuntos > 1 && !ruta.startsWith(QLatin1Char('/'))) {
        servidor = ruta.left(dosPuntos);
        camino = ruta.mid(dosPuntos + 1);
    }
    return QStringLiteral("No se ha podido abrir la base de datos ") + queBase
           + QStringLiteral(".\r\n\r\nServidor: ") + servidor + QStringLiteral("\r\nRuta: ") + camino
           + QStringLiteral("\r\nUsuario: ") + usuario + QStringLiteral("\r\n\r\n") + causa;
}

} // namespace Asentra
