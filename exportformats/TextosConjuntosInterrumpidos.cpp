#include "TextosConjuntosInterrumpidos.h"

#include "os/InterruptedDeliveries.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kSalto = QStringLiteral("\r\n");

const QString kNadaSeHaEntregado =
    QStringLiteral("No se ha entregado ningún fichero ni se ha marcado nada como contabilizado.");

// What the bookkeeper does with a dead run's files the program cannot finish; either way no
// document reaches the accounting twice.
const QString kSalidas =
    QStringLiteral("Mientras esos ficheros sigan en la carpeta no se hará ningún traspaso a ella, para que ningún "
                   "documento llegue dos veces a la contabilidad. Para seguir, haga una de estas dos cosas:\r\n"
                   "- Impórtelos en la contabilidad: sus documentos ya no se volverán a traspasar.\r\n"
                   "- Bórrelos de la carpeta sin importarlos: sus documentos se traspasarán en el próximo "
                   "traspaso.\r\n"
                   "El próximo traspaso le preguntará cuál de las dos ha hecho.");

QString nombreDe(const QString& ruta)
{
    return QFileInfo(ruta).fileName();
}

QString lista(const QStringList& Ficheros)
{
    QStringList n;
    for (const QString& f : Ficheros)
        n << nombreDe(f);
    return n.join(QStringLiteral(", "));
}

QString carpeta(const QString& Carpeta)
{
    return QDir::toNativeSeparators(Carpeta);
}

QString motivo(const os::InterruptedSet& Conjunto)
{
    switch (Conjunto.fault) {
    case os::InterruptedSet::Fault::TooLarge:
        return QStringLiteral("es demasiado grande para ser un registro de entrega y no se ha leído");
    case os::InterruptedSet::Fault::Unreadable:
        return QStringLiteral("es del usuario %1 y este usuario no tiene permiso para leerlo").arg(Conjunto.owner);
    case os::InterruptedSet::Fault::NotAFile:
        return QStringLiteral("no es un fichero");
    case os::InterruptedSet::Fault::Damaged:
    case os::InterruptedSet::Fault::None:
        break;
    }
    return QStringLiteral("está dañado");
}

} // namespace

QString AvisoConjuntoTerminado(const QString& Carpeta, const os::InterruptedSet& Conjunto)
{
    const QString que =
        Conjunto.completed          ? QStringLiteral("Todos sus ficheros ya estaban entregados y se han dejado como están.")
        : Conjunto.restoredEarlier ? QStringLiteral("Se han vuelto a dejar los ficheros que había antes de ese traspaso.")
                                    : QStringLiteral("Sus ficheros no llegaron a entregarse y se han quitado.");
    const QString documentos =
        !Conjunto.runTag.isEmpty() ? QStringLiteral("Sus documentos se han marcado ahora como contabilizados, como "
                                                    "parte de ese traspaso, y no se vuelven a traspasar.")
                                   : QStringLiteral("Sus documentos no se marcaron como contabilizados.");
    return QStringLiteral("En la carpeta de enlace %1 se ha encontrado un traspaso anterior que no llegó a terminar "
                          "(%2).")
               .arg(carpeta(Carpeta), lista(Conjunto.targets))
           + kSalto + que + kSalto + documentos;
}

QString RegistrosDeLosConjuntos(const std::vector<os::InterruptedSet*>& Registros)
{
    QStringList textos;
    for (const os::InterruptedSet* r : Registros)
        textos << QStringLiteral("su registro (%1) %2").arg(nombreDe(r->record), motivo(*r));
    return textos.join(QStringLiteral("; "));
}

QString AvisoConjuntoTerminadoSinRegistro(const QString& Carpeta, const QStringList& Ficheros, const QString& Registros)
{
    const QString registro =
        Registros.isEmpty() ? QString() : QStringLiteral(" Aunque %1, se sabe por sus ficheros qué traspaso era.").arg(Registros);
    return QStringLiteral("En la carpeta de enlace %1 se ha encontrado un traspaso anterior que no llegó a terminar "
                          "(%2).%3")
               .arg(carpeta(Carpeta), lista(Ficheros), registro)
           + kSalto + QStringLiteral("Todos sus ficheros ya estaban entregados y se han dejado como están.") + kSalto
           + QStringLiteral("Sus documentos se han marcado ahora como contabilizados, como parte de ese traspaso, y "
                            "no se vuelven a traspasar.");
}

QString AvisoConjuntoIndescifrable(const QString& Carpeta, const QStringList& Ficheros, const QString& Registros)
{
    const QString registro = Registros.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(Registros);
    return QStringLiteral("En la carpeta de enlace %1 están los ficheros de un traspaso anterior que no llegó a "
                          "terminar (%2)%3, y no se puede saber qué documentos llevaban.")
               .arg(carpeta(Carpeta), lista(Ficheros), registro)
           + kSalto + kNadaSeHaEntregado + kSalto + kSalidas;
}

QString AvisoRegistroIlegible(const QString& Carpeta, const os::InterruptedSet& Conjunto, const QStringList& EnPie)
{
    const QString registro = nombreDe(Conjunto.record);
    if (!EnPie.isEmpty())
        return QStringLiteral("En la carpeta de enlace %1 están los ficheros de un traspaso anterior que no llegó a "
                              "terminar (%2), pero su registro (%3) %4: no se puede saber qué documentos llevaban.")
                   .arg(carpeta(Carpeta), lista(EnPie), registro, motivo(Conjunto))
               + kSalto + kNadaSeHaEntregado + kSalto + kSalidas;
    const QString queda =
        Conjunto.fault == os::InterruptedSet::Fault::Unreadable
            ? QStringLiteral("El registro sigue en la carpeta: pida a ese usuario que haga un traspaso a esta carpeta, "
                             "que lo terminará.")
            : QStringLiteral("Se ha quitado el registro: el próximo traspaso a esta carpeta se hará como siempre.");
    const QString ninguno = Conjunto.fault == os::InterruptedSet::Fault::Unreadable
                                ? QStringLiteral(": no se puede saber qué ficheros ni qué documentos llevaba.")
                                : QStringLiteral(", y no se encuentra en la carpeta ningún fichero suyo.");
    return QStringLiteral("En la carpeta de enlace %1 hay un traspaso anterior que no llegó a terminar, pero su "
                          "registro (%2) %3")
               .arg(carpeta(Carpeta), registro, motivo(Conjunto))
           + ninguno
           + kSalto + kNadaSeHaEntregado + kSalto + queda;
}

QString PreguntaConjuntoRetirado(const QString& Carpeta, const QStringList& Ficheros)
{
    return QStringLiteral("En la carpeta de enlace %1 estaban los ficheros de un traspaso anterior que no llegó a "
                          "terminar (%2), y ya no están.")
               .arg(carpeta(Carpeta), lista(Ficheros))
           + kSalto + QStringLiteral("¿Se han importado esos ficheros en la contabilidad?") + kSalto
           + QStringLiteral("Sí: sus documentos se marcan como contabilizados y no se vuelven a traspasar.") + kSalto
           + QStringLiteral("No (se borraron sin importarlos): sus documentos se traspasan con este traspaso.") + kSalto
           + QStringLiteral("Cancelar: no se traspasa nada, y se volverá a preguntar.");
}
