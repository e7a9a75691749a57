#include "BusquedaDiario.h"

#include "ModuloDatos.h"
#include "TvxDBEditLookup.h"

#include <QLineEdit>

TvxDBEditLookup* CrearBusquedaDiario(QWidget* Padre, const QString& NombreObjeto, QLineEdit* Nombre)
{
    auto* e = new TvxDBEditLookup(Padre);
    e->setObjectName(NombreObjeto);
    // The width of CODIGO_TDIA in the accounting database.
    e->setMaxLength(4);
    if (Datos)
        e->SetDataBase(&Datos->IBDEjercicio);
    e->SetSQL({QStringLiteral("SELECT CODIGO_TDIA,"), QStringLiteral("NOMBRE_TDIA,"),
               QStringLiteral("IDTIPODIARIO_TDIA"), QStringLiteral("FROM TIPODIARIO")});
    e->SetFormatoCampos({QStringLiteral("CODIGO_TDIA@7@Código"), QStringLiteral("NOMBRE_TDIA@50@Nombre")});
    e->OnConfirmarCambios = [Nombre](TvxDBEditLookup& l) {
        l.setText(l.DataSetResultado().FieldByName(QStringLiteral("CODIGO_TDIA")).AsString());
        if (Nombre)
            Nombre->setText(l.DataSetResultado().FieldByName(QStringLiteral("NOMBRE_TDIA")).AsString());
    };
    return e;
}
