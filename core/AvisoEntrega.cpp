/*
 * Keeps one pending notice text per transfer header in a function-local map, replaced on each note
 * and removed when taken.
 */
#include "AvisoEntrega.h"

#include <map>

namespace {

std::map<int, QString>& avisos()
{
    static std::map<int, QString> porTraspaso;
    return porTraspaso;
}

} // namespace

void AnotarAvisoEntrega(int IdTraspaso, const QString& Texto)
{
    avisos()[IdTraspaso] = Texto;
}

QString TomarAvisoEntrega(int IdTraspaso)
{
    const auto encontrado = avisos().find(IdTraspaso);
    if (encontrado == avisos().end())
        return {};
    const QString texto = encontrado->second;
    avisos().erase(encontrado);
    return texto;
}

QString AvisoDeCierre(const QString& Terminado, int IdTraspaso)
{
    const QString entrega = TomarAvisoEntrega(IdTraspaso);
    if (Terminado.isEmpty())
        return entrega.trimmed();
    return Terminado + entrega;
}
