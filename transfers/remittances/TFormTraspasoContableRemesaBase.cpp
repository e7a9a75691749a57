#include "TFormTraspasoContableRemesaBase.h"

#include "ConsultaTraspaso.h"

TFormTraspasoContableRemesaBase::TFormTraspasoContableRemesaBase(
    const DescripcionVentanaTraspaso& Descripcion, const QString& SqlGiros, QWidget* parent)
    : TFormTraspasoContable(Descripcion, parent)
{
    qGirosRemesas = ConsultaGestion(QStringLiteral("qGirosRemesas"), SqlGiros);
    dsGirosRemesasAux.SetDataSet(qGirosRemesas.get());
}

TFormTraspasoContableRemesaBase::~TFormTraspasoContableRemesaBase() = default;
