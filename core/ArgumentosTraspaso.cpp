/*
 * Builds ArgumentosTraspaso from the command-line list through helpers that read one argument by
 * index as text or as a whole number, required (throwing) or with a fallback.
 */
#include "ArgumentosTraspaso.h"

namespace {

QString argumento(const QStringList& argumentos, int indice)
{
    // An index past the end reads as an empty string, so a short command line never fails here.
    return indice < argumentos.size() ? argumentos.at(indice) : QString();
}

int enteroObligatorio(const QStringList& argumentos, int indice)
{
    const QString texto = argumento(argumentos, indice);
    bool ok = false;
    // Spaces are trimmed first, so " 12 " reads as 12; empty or non-numeric text leaves ok false.
    const int valor = texto.trimmed().toInt(&ok);
    if (!ok)
        throw ArgumentoNoValido(
            QStringLiteral("'%1' no es un valor entero válido").arg(texto).toStdString());
    return valor;
}

int enteroOpcional(const QStringList& argumentos, int indice, int porDefecto)
{
    bool ok = false;
    const int valor = argumento(argumentos, indice).trimmed().toInt(&ok);
    return ok ? valor : porDefecto;
}

} // namespace

ArgumentosTraspaso LeerArgumentosTraspaso(const QStringList& Argumentos)
{
    ArgumentosTraspaso a;
    // The order the program has always read them in: the texts first, then the numbers.
    a.RutaBD = argumento(Argumentos, 3);
    // Argument 4 is checked before 2 and 1, so a bad user id throws before the company numbers are
    // looked at.
    a.IdUsuario = enteroObligatorio(Argumentos, 4);
    a.Usuario = argumento(Argumentos, 5);
    a.Clave = argumento(Argumentos, 6);
    a.IdGrupoEmpresas = enteroObligatorio(Argumentos, 2);
    a.IdEmpresas = enteroObligatorio(Argumentos, 1);
    a.Tipo_de_Entrada = enteroOpcional(Argumentos, 9, 1);
    a.IdTraspasoContableInicial = enteroOpcional(Argumentos, 10, 0);
    a.Traspaso_por_Repeticion = argumento(Argumentos, 11) == QLatin1String("1");
    return a;
}
