/*
 * Creates a company-row edit and stores the row when the user leaves the edit.
 */
#include "EditEmpresa.h"

#include "ModuloDatos.h"
#include "TvxDBEdit.h"

#include "ui/Guarded.h"

TvxDBEdit* EditEmpresa(QWidget* Padre, const QString& Nombre, const QString& Columna)
{
    auto* e = new TvxDBEdit(Padre);
    e->setObjectName(Nombre);
    if (!Datos)
        return e;
    e->SetDataSource(&Datos->dsEmpresas);
    e->SetDataField(Columna);
    QObject::connect(e, &QLineEdit::editingFinished, e, ui::guarded([] {
                         db::DataSet& empresa = Datos->TEmpresas;
                         // Post is called only while the row is being edited or inserted.
                         if (empresa.State() == db::DataSetState::Edit
                             || empresa.State() == db::DataSetState::Insert)
                             empresa.Post();
                     }));
    return e;
}
