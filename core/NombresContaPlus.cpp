/*
 * Stops a Conta Plus transfer with a notice and a silent abort when the journal and subaccount
 * paths name the same file.
 */
#include "NombresContaPlus.h"

#include "Varios.h"

#include "seam/SilentAbort.h"

#include <QDir>

void ExigirNombresDistintosContaPlus(const QString& Diario, const QString& Subcuentas)
{
    // cleanPath first removes "." segments and doubled separators, so "datos/./SUB.DBF" and
    // "datos//sub.dbf" compare equal.
    if (QDir::cleanPath(Diario).compare(QDir::cleanPath(Subcuentas), Qt::CaseInsensitive) != 0)
        return;
    Varios::Aviso(QStringLiteral("Aviso"),
                  QStringLiteral("El fichero de traspaso (%1) tiene el mismo nombre que el fichero de "
                                 "subcuentas (%2): el diario borraría la tabla de subcuentas.\r\n"
                                 "Escriba otro nombre en el campo Fichero. No se ha traspasado nada.")
                      .arg(Diario, Subcuentas));
    throw ui::SilentAbort();
}
