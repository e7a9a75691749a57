/*
 * Builds the journal-type lookup edits of the transfer windows and the helpers that pair a code
 * edit with a name edit and a label. CrearBusquedaDiario sets up a lookup over TIPODIARIO that
 * writes the chosen code into itself and the chosen name into an optional name edit.
 * CrearCopiaDiario builds a second lookup and name edit and keeps them in step, both ways, with an
 * existing pair through EnlazarTextos. CrearParEtiquetado and CrearCopiaMostrada build plain
 * labelled pairs with no lookup. Every signal connection uses an edit as its context, so it ends
 * when that edit is destroyed.
 */
#include "BusquedaDiario.h"

#include "AnchoCampo.h"
#include "EtiquetaFoco.h"
#include "ModuloDatos.h"
#include "TvxDBEdit.h"
#include "TvxDBEditLookup.h"

#include <QLabel>
#include <QLineEdit>

void MostrarDesdeElPrincipio(QLineEdit* Edit)
{
    QObject::connect(Edit, &QLineEdit::textChanged, Edit, [Edit] {
        // While the user types, the cursor stays where they put it; only text set from code is
        // moved back to its start.
        if (!Edit->hasFocus())
            Edit->setCursorPosition(0);
    });
}

void AnchoSegunNombre(QLineEdit* Edit)
{
    // Sizes the edit for the text it already holds, since the connection below only reacts to
    // later changes.
    AnchoCampoTexto(*Edit, Edit->text());
    QObject::connect(Edit, &QLineEdit::textChanged, Edit,
                     [Edit](const QString& Texto) { AnchoCampoTexto(*Edit, Texto); });
}

TvxDBEditLookup* CrearBusquedaDiario(QWidget* Padre, const QString& NombreObjeto, QLineEdit* Nombre)
{
    auto* e = new TvxDBEditLookup(Padre);
    e->setObjectName(NombreObjeto);
    // The width of CODIGO_TDIA in the accounting database, shown whole however narrow the
    // window: the field keeps room for its widest code.
    e->setMaxLength(4);
    // Four nines size the box for the widest code that setMaxLength(4) allows.
    AnchoCampoTexto(*e, QStringLiteral("9999"));
    // Without Datos no database is set on the lookup.
    if (Datos)
        e->SetDataBase(&Datos->IBDEjercicio);
    e->SetSQL({QStringLiteral("SELECT CODIGO_TDIA,"), QStringLiteral("NOMBRE_TDIA,"),
               QStringLiteral("IDTIPODIARIO_TDIA"), QStringLiteral("FROM TIPODIARIO")});
    // Only the code and name columns are listed here, although the SQL also reads
    // IDTIPODIARIO_TDIA.
    e->SetFormatoCampos({QStringLiteral("CODIGO_TDIA@7@Código"), QStringLiteral("NOMBRE_TDIA@50@Nombre")});
    if (Nombre) {
        MostrarDesdeElPrincipio(Nombre);
        AnchoSegunNombre(Nombre);
    }
    // Nombre may be null; the name is then dropped and only the code is written.
    e->OnConfirmarCambios = [Nombre](TvxDBEditLookup& l) {
        l.setText(l.DataSetResultado().FieldByName(QStringLiteral("CODIGO_TDIA")).AsString());
        if (Nombre)
            Nombre->setText(l.DataSetResultado().FieldByName(QStringLiteral("NOMBRE_TDIA")).AsString());
    };
    return e;
}

namespace {

TvxDBEdit* EditDeDatos(QWidget* Padre, const QString& Nombre)
{
    auto* e = new TvxDBEdit(Padre);
    e->setObjectName(Nombre);
    return e;
}

} // namespace

QLabel* EtiquetaDiario(QWidget* Padre, const QString& Texto, TvxDBEditLookup* Diario)
{
    return CrearEtiquetaFoco(Padre, Texto, {Diario}, ColorEtiqueta::Marino());
}

void EnlazarTextos(QLineEdit* a, QLineEdit* b)
{
    const auto copiar = [](QLineEdit* destino) {
        return [destino](const QString& texto) {
            // The equality check ends the echo: typing "01" in a sets b to "01", b's change calls
            // back into a, finds "01" already there and stops.
            if (destino->text() != texto)
                destino->setText(texto);
        };
    };
    QObject::connect(a, &QLineEdit::textChanged, b, copiar(b));
    QObject::connect(b, &QLineEdit::textChanged, a, copiar(a));
}

void ReflejarTexto(QLineEdit* Origen, QLineEdit* Copia)
{
    Copia->setText(Origen->text());
    // One way only: edits to Copia never reach Origen.
    QObject::connect(Origen, &QLineEdit::textChanged, Copia, &QLineEdit::setText);
}

CopiaDiario CrearCopiaDiario(QWidget* Padre, const QString& NombreCodigo, const QString& NombreNombre,
                             const QString& Titulo, QLineEdit* Codigo, QLineEdit* Nombre)
{
    CopiaDiario copia{};
    copia.Nombre = new QLineEdit(Padre);
    copia.Nombre->setObjectName(NombreNombre);
    // Shown only: the name follows the journal chosen in the code.
    copia.Nombre->setReadOnly(true);
    copia.Nombre->setFocusPolicy(Qt::NoFocus);
    // The name edit must exist before the lookup, because CrearBusquedaDiario wires its
    // confirmation and width handling to it.
    copia.Codigo = CrearBusquedaDiario(Padre, NombreCodigo, copia.Nombre);
    // Current texts are copied before linking, because EnlazarTextos only passes on later changes.
    copia.Codigo->setText(Codigo->text());
    copia.Nombre->setText(Nombre->text());
    EnlazarTextos(copia.Codigo, Codigo);
    EnlazarTextos(copia.Nombre, Nombre);
    // The label lights up only for the code lookup, since the name edit takes no focus.
    copia.Etiqueta = EtiquetaDiario(Padre, Titulo, copia.Codigo);
    return copia;
}

ParEtiquetado CrearParEtiquetado(QWidget* Padre, const QString& NombreCodigo, const QString& NombreNombre,
                                 const QString& Titulo)
{
    ParEtiquetado par{};
    par.Codigo = EditDeDatos(Padre, NombreCodigo);
    par.Nombre = EditDeDatos(Padre, NombreNombre);
    // The buddy is Codigo, the first edit in the list, so the label's shortcut focuses the code.
    par.Etiqueta = CrearEtiquetaFoco(Padre, Titulo, {par.Codigo, par.Nombre}, ColorEtiqueta::Marino());
    return par;
}

CopiaMostrada CrearCopiaMostrada(QWidget* Padre, const QString& NombreCodigo, const QString& NombreNombre,
                                 const QString& Titulo)
{
    // CopiaMostrada is ParEtiquetado, so the pair is taken as built and only its edits are
    // changed.
    const CopiaMostrada copia = CrearParEtiquetado(Padre, NombreCodigo, NombreNombre, Titulo);
    copia.Codigo->setReadOnly(true);
    copia.Nombre->setReadOnly(true);
    MostrarDesdeElPrincipio(copia.Nombre);
    return copia;
}
