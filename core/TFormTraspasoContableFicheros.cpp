// The base transfer window's file names: the run's file, the Conta Plus layout and tables, and
// the numbered ("Consecutivo") names that carry the transfer counter.

#include "TFormTraspasoContable.h"

#include "ModuloDatos.h"

#include "db/IBQuery.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Maps the company's version text to a button id of the version group: "2006" gives 0, "2007"
// gives 1, "2008" gives 2, and any other text, the empty one included, gives 3.
int indiceVersion(const QString& version)
{
    if (version == QLatin1String("2006"))
        return 0;
    if (version == QLatin1String("2007"))
        return 1;
    if (version == QLatin1String("2008"))
        return 2;
    return 3;
}

} // namespace

// Spaces around a typed name are not part of it: Windows drops trailing ones when it opens a
// file, so "XSubCta.dbf " would replace the subaccount table there and lie beside it elsewhere.
QString TFormTraspasoContable::FicheroTraspaso() const { return EditFicheroTraspaso->text().trimmed(); }

bool TFormTraspasoContable::FicheroFijo() const { return RadioButtonFijo->isChecked(); }

QString TFormTraspasoContable::FicheroSubcuentas() const { return LabelSubCtas->text(); }

// Reads the id of the checked button of the group inside the radio group box. It gives -1 when
// there is no group or no button is checked.
int TFormTraspasoContable::VersionContaPlus() const
{
    const auto* grupo = RadioGroupVersionContaPlus->findChild<QButtonGroup*>();
    return grupo ? grupo->checkedId() : -1;
}

// Does nothing when the group has no button with this id. Only a real change of button copies the
// Conta Plus templates again.
void TFormTraspasoContable::SetVersionContaPlus(int indice)
{
    if (auto* grupo = RadioGroupVersionContaPlus->findChild<QButtonGroup*>()) {
        if (QAbstractButton* b = grupo->button(indice)) {
            b->setChecked(true);
            CopiarPlantillasContaPlus();
        }
    }
}

// Gives nothing without a connected database. Otherwise it reads one past the highest stored
// counter in the shared transaction: a highest of 41 gives 42.
std::optional<int> TFormTraspasoContable::siguienteContador()
{
    if (!Datos || !Datos->IBDatabase.Connected())
        return std::nullopt;
    db::IBQuery qContador(QStringLiteral("qContador"));
    qContador.SetDatabase(&Datos->IBDatabase);
    qContador.SetTransaction(&Datos->Transaccion);
    qContador.SQL().SetText(QStringLiteral("SELECT MAX(CONTADOR) AS CONTADOR\nFROM TRASPASOCONTABLE"));
    qContador.Open();
    const int siguiente = qContador.FieldByName(QStringLiteral("CONTADOR")).AsInteger() + 1;
    qContador.Close();
    return siguiente;
}

// Shows the name built with the current counter and keeps its form. Renumbering can then tell the
// shown name is still the generated one.
template <class Control>
void TFormTraspasoContable::mostrarConsecutivo(Control& Texto,
                                               std::optional<NombreConsecutivo>& Guardada,
                                               NombreConsecutivo Forma)
{
    Texto.setText(Forma.Con(m_extensionFichero));
    Guardada = std::move(Forma);
}

void TFormTraspasoContable::MostrarFicheroConsecutivo(FormaConsecutiva Forma)
{
    const QString fichero = ValorEmpresa(m_descripcion.ColumnaFichero);
    // The Extension form changes only the transfer file and leaves the subaccount label as it is.
    if (Forma == FormaConsecutiva::Extension) {
        mostrarConsecutivo(*EditFicheroTraspaso, m_ficheroConsecutivo,
                           {fichero + QLatin1Char('.'), QString()});
        return;
    }
    const QString dbf = QStringLiteral(".dbf");
    mostrarConsecutivo(*EditFicheroTraspaso, m_ficheroConsecutivo, {fichero, dbf});
    mostrarConsecutivo(*LabelSubCtas, m_subcuentasConsecutivas, {QStringLiteral("XSubC"), dbf});
}

// A control is renumbered only while its text still equals its form under the old counter. A name
// the user typed over stays as typed.
void TFormTraspasoContable::NumerarFicherosConsecutivos(int Contador)
{
    const auto renumerar = [this, Contador](auto& Control, const std::optional<NombreConsecutivo>& Forma) {
        if (Forma && Control.text() == Forma->Con(m_extensionFichero))
            Control.setText(Forma->Con(Contador));
    };
    renumerar(*EditFicheroTraspaso, m_ficheroConsecutivo);
    renumerar(*LabelSubCtas, m_subcuentasConsecutivas);
    // The counter changes only after both comparisons, because they need the old value.
    m_extensionFichero = Contador;
}

// Lists only the names still showing their form under the current counter. Names edited by hand or
// set by the fixed option are left out.
QStringList TFormTraspasoContable::FicherosNumerados() const
{
    QStringList numerados;
    if (m_ficheroConsecutivo && FicheroTraspaso() == m_ficheroConsecutivo->Con(m_extensionFichero))
        numerados << FicheroTraspaso();
    if (m_subcuentasConsecutivas && FicheroSubcuentas() == m_subcuentasConsecutivas->Con(m_extensionFichero))
        numerados << FicheroSubcuentas();
    return numerados;
}

void TFormTraspasoContable::NumerarConSiguienteContador()
{
    if (const std::optional<int> siguiente = siguienteContador())
        NumerarFicherosConsecutivos(*siguiente);
}

// The header's own counter numbers the names. NOMBREFICHERO is written only when that changed the
// edit's text, so a typed name is not stored over.
void TFormTraspasoContable::NumerarFicheroConsecutivo(db::DataSet& Cabecera)
{
    const QString antes = EditFicheroTraspaso->text();
    NumerarFicherosConsecutivos(Cabecera.FieldByName(QStringLiteral("CONTADOR")).AsInteger());
    if (EditFicheroTraspaso->text() != antes)
        Cabecera.FieldByName(QStringLiteral("NOMBREFICHERO")).SetAsString(FicheroTraspaso());
}

// The fixed option puts back the name shown in the label. For Conta Plus that is "XDiario.dbf" or
// the company's file with ".dbf".
void TFormTraspasoContable::RadioButtonFijoClick()
{
    RadioButtonFijo->setChecked(true);
    LabelSubCtas->setText(m_descripcion.SubcuentasFijo);
    EditFicheroTraspaso->setText(LabelFicheroTraspaso->text());
}

void TFormTraspasoContable::RadioButtonConsecutivoClick()
{
    RadioButtonConsecutivo->setChecked(true);
    MostrarFicheroConsecutivo(FormaConsecutiva::ContaPlus);
}

void TFormTraspasoContable::prepararContaPlus()
{
    // A description that starts numbered shows the numbered names. The label keeps the company's
    // unnumbered file name for a later switch to the fixed option.
    if (m_descripcion.ConsecutivoAlMostrar) {
        RadioButtonConsecutivo->setChecked(true);
        MostrarFicheroConsecutivo(FormaConsecutiva::ContaPlus);
        LabelFicheroTraspaso->setText(ValorEmpresa(m_descripcion.ColumnaFichero) + QStringLiteral(".dbf"));
        return;
    }
    RadioButtonFijo->setChecked(true);
    LabelSubCtas->setText(m_descripcion.SubcuentasFijo);
    LabelFicheroTraspaso->setText(QStringLiteral("XDiario.dbf"));
    EditFicheroTraspaso->setText(QStringLiteral("XDiario.dbf"));
    // The company's stored version picks the button only when the description asks for it. An
    // unrecognised value picks id 3.
    if (m_descripcion.VersionDeLaEmpresa)
        SetVersionContaPlus(indiceVersion(ValorEmpresa(QStringLiteral("CONTAPLUS_VERSION"))));
}
