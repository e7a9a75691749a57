/*
 * Builds and drives the range pickers of the transfer windows. It offers a series lookup, a "..."
 * button that F2 also reaches, and a modal pick that writes a chosen document into one end of the
 * range while keeping both ends ordered. It also names a stored range's ends through a query.
 */
#include "SelectorDocumentos.h"

#include "ConsultaTraspaso.h"
#include "DialogoDocumentos.h"
#include "ModuloDatos.h"
#include "TvxDBEditLookup.h"

#include "db/DataLink.h"
#include "db/DataSet.h"
#include "ui/Modal.h"

#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>

bool ElegirDocumento(QWidget* Padre, bool Inicio, db::DataSet& Lista, const ListaDocumentos& Descripcion,
                     const RangoDocumentos& R)
{
    db::DataSource fuente(&Lista);
    DialogoDocumentos dialogo(&fuente, Descripcion.Columnas, Padre);
    // A cancelled dialog or an empty list leaves the edits as they were; the chosen document is
    // the list's current row.
    if (ui::ejecutarModal(dialogo) != QDialog::Accepted || Lista.IsEmpty())
        return false;
    const qint64 numero = Lista.FieldByName(Descripcion.CampoNumero).AsLargeInt();
    // A number of 0 is treated as no document chosen.
    if (numero == 0)
        return false;
    const QString serie = Lista.FieldByName(Descripcion.CampoSerie).AsString();
    const QString nombre =
        Descripcion.CampoNombre.isEmpty() ? QString() : Lista.FieldByName(Descripcion.CampoNombre).AsString();
    const QString texto = QString::number(numero);
    QLineEdit* serieOtro = Inicio ? R.SerieHasta : R.SerieDesde;
    QLineEdit* numeroOtro = Inicio ? R.NumeroHasta : R.NumeroDesde;
    // Text that is not a number, an empty edit included, reads as 0.
    const qint64 otro = numeroOtro->text().toLongLong();
    // Series compare as QString text, then numbers. Choosing FC 10 as the start while the end
    // holds FC 3 moves the end to FC 10. Choosing a start while the end's series edit is empty
    // also fills the end, because any non-empty series sorts after the empty one.
    const bool desordenado = Inicio ? (serie > serieOtro->text() || (serie == serieOtro->text() && otro < numero))
                                    : (serie < serieOtro->text() || (serie == serieOtro->text() && numero < otro));
    const auto poner = [&](QLineEdit* s, QLineEdit* n, QLabel* etiqueta) {
        s->setText(serie);
        n->setText(texto);
        if (etiqueta)
            etiqueta->setText(nombre);
    };
    if (Inicio)
        poner(R.SerieDesde, R.NumeroDesde, R.NombreDesde);
    else
        poner(R.SerieHasta, R.NumeroHasta, R.NombreHasta);
    // The order test used the other end's text as it was before either end was rewritten.
    if (desordenado) {
        if (Inicio)
            poner(R.SerieHasta, R.NumeroHasta, R.NombreHasta);
        else
            poner(R.SerieDesde, R.NumeroDesde, R.NombreDesde);
    }
    return true;
}

void NombrarExtremosGuardados(const QString& ConsultaNombre, int IdDesde, int IdHasta, QLabel* NombreDesde,
                              QLabel* NombreHasta)
{
    const auto nombrar = [&](int Id, QLabel* Etiqueta) {
        QString nombre;
        // An id of 0 skips the query and clears the label.
        if (Id != 0) {
            const auto q = AbrirConsultaGestion(QStringLiteral("qNombreExtremo"), ConsultaNombre,
                                                QStringLiteral("ID"), Id);
            if (!q->IsEmpty())
                nombre = q->Fields(0).AsString();
        }
        Etiqueta->setText(nombre);
    };
    nombrar(IdDesde, NombreDesde);
    nombrar(IdHasta, NombreHasta);
}

TvxDBEditLookup* CrearBusquedaSeries(QWidget* Padre, const QString& Nombre)
{
    auto* l = new TvxDBEditLookup(Padre);
    l->setObjectName(Nombre);
    l->setMaxLength(4);
    l->SetSQL({QStringLiteral("SELECT CODIGO, "), QStringLiteral("NOMBRE"), QStringLiteral("FROM SERIESFACTURAS")});
    l->SetFormatoCampos({QStringLiteral("CODIGO@4@Código"), QStringLiteral("NOMBRE@35@Nombre")});
    l->SetOpcionesBusqueda({Filtrar_por_Empresa});
    // Without Datos the lookup gets no database and no company group.
    if (Datos) {
        l->SetDataBase(&Datos->IBDatabase);
        l->SetValorGrupoEmpresas(Datos->IdEmpresas);
    }
    return l;
}

QToolButton* BotonDocumento(QWidget* Padre, const QString& Nombre, QLineEdit* Edit)
{
    auto* b = new QToolButton(Padre);
    b->setObjectName(Nombre);
    b->setText(QStringLiteral("..."));
    b->setToolTip(QStringLiteral("F2"));
    // The key belongs to the edit beside the button: a window has two pickers.
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), Edit, nullptr, nullptr, Qt::WidgetShortcut);
    QObject::connect(f2, &QShortcut::activated, b, &QToolButton::click);
    return b;
}
