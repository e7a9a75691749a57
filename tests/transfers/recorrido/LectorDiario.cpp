/*
 * Reads back the journal rows a direct posting wrote: those whose row id is above `desdeId`, in id
 * order, inside a read transaction of its own, each with the document its origin code and id name.
 */
#include "Lectores.h"

#include "fb/Database.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

namespace recorrido {

EntregaLeida leerDiario(fb::Database& ejercicio, int desdeId)
{
    EntregaLeida e;
    fb::Transaction tr(ejercicio);
    tr.start();
    fb::Statement s(ejercicio, tr,
                    QStringLiteral("SELECT NUMASIENTOREORDENADO_DIA, CUENTA_DIA, DEBEHABER_DIA, IMPORTEDEBE_DIA, "
                                   "IMPORTEHABER_DIA, ORIGEN_DIA, IDDOCUMENTO_DIA FROM DIARIO "
                                   "WHERE IDDIARIO_DIA > :D ORDER BY IDDIARIO_DIA"));
    s.setParameter(QStringLiteral("D"), desdeId);
    s.execute(tr);
    while (s.fetch()) {
        ApunteLeido a;
        a.asiento = s.value(0).toInt();
        a.cuenta = s.value(1).toString().trimmed();
        // Only "H" marks a credit; any other value is taken as a debit and takes the debit amount.
        a.haber = s.value(2).toString() == QLatin1String("H");
        a.importe = a.haber ? s.value(4).toDouble() : s.value(3).toDouble();
        a.documento = DocumentoRef{s.value(5).toString().trimmed(), s.value(6).toInt()};
        e.apuntes << a;
    }
    tr.commit();
    return e;
}

} // namespace recorrido
