/*
 * Turns database field values into display text according to a per-field descriptor held by the
 * field's dataset, and fills dataset parameters, fields and audit flags from the session in Datos.
 * DescriptorDe recognises only two dataset classes, and fields on any other dataset show empty
 * text. vxGetText checks the access level first, then gives either plain text or a value formatted
 * by its type and wrapped in fixed text. The Asignar functions act only on the recognised dataset
 * kinds and leave any other dataset untouched.
 */
#include "Varios.h"

#include "ModuloDatos.h"

#include "fmt/Dates.h"
#include "fmt/Numbers.h"

namespace Varios {

namespace {

// Asks whichever of the two dataset classes owns the field for its descriptor; any other dataset
// gives null, which vxGetText shows as empty text.
TvxCampo* DescriptorDe(const db::Field& Campo)
{
    db::DataSet& DS = Campo.GetDataSet();
    if (const auto* DataSet = dynamic_cast<const TvxIBDataSet*>(&DS))
        return DataSet->GetvxCampo(&Campo);
    if (const auto* Query = dynamic_cast<const TvxIBQuery*>(&DS))
        return Query->GetvxCampo(&Campo);
    return nullptr;
}

// A null field gives an empty string instead of whatever AsString returns for null.
QString TextoPlano(const db::Field& Campo)
{
    return Campo.IsNull() ? QString() : Campo.AsString();
}

// Divides before formatting, so a stored 200 with divisor 4 is formatted as 50 under the mask.
QString Numero(const db::Field& Campo, const QString& Mascara, double Divisor)
{
    if (Campo.IsNull())
        return {};
    return fmt::FormatFloat(Mascara, Campo.AsFloat() / Divisor);
}

// The field shows its date through this display format from now on, as the system sets it.
QString Fecha(db::Field& Campo, const QString& Formato)
{
    Campo.SetDisplayFormat(Formato);
    if (Campo.IsNull())
        return {};
    return fmt::FormatDateTime(Formato, Campo.AsDateTime());
}

} // namespace

void vxGetText(db::Field& Sender, QString& Text, bool /*DisplayText*/)
{
    // Cleared first so that each early return leaves empty text unless it sets one.
    Text.clear();
    const TvxCampo* Descriptor = DescriptorDe(Sender);
    if (Descriptor == nullptr)
        return;
    // When the descriptor's level is below the user's level, the placeholder text replaces the
    // value, and the fixed prefix and suffix are not added.
    if (Descriptor->AccesoVisualizacion < NivelAccesoUsuario) {
        Text = Descriptor->TextoNoAccesoVisualizacion;
        return;
    }
    // Without GetText the raw value is shown, with no prefix or suffix.
    if (!Descriptor->GetText) {
        Text = TextoPlano(Sender);
        return;
    }
    QString Valor;
    switch (Descriptor->Tipo) {
    case vxTipoNulo:
    case vxTipoCadena:
    case vxTipoMemo:
        Valor = TextoPlano(Sender);
        break;
    case vxTipoImporte:
        Valor = Numero(Sender, Descriptor->MascaraVisualizacion,
                       Descriptor->CambioMoneda == 0 ? 1 : Descriptor->CambioMoneda);
        break;
    case vxTipoCantidad:
    case vxTipoPorcentaje:
        Valor = Numero(Sender, Descriptor->MascaraVisualizacion, 1);
        break;
    case vxTipoFecha:
        Valor = Fecha(Sender, QStringLiteral("dd/mm/yy"));
        break;
    case vxTipoFechaHora:
        Valor = Fecha(Sender, QStringLiteral("dd/mm/yy hh:nn"));
        break;
    case vxTipoHora:
        Valor = Fecha(Sender, QStringLiteral("hh:nn"));
        break;
    // Unlisted types leave Valor empty, so Text becomes just the prefix and suffix.
    default:
        break;
    }
    Text = Descriptor->TextoFijoAnterior + Valor + Descriptor->TextoFijoPosterior;
}

void AsignarParametroGrupoEmpresas(db::DataSet& DS)
{
    // A TvxIBDataSet gets the company parameter only when it has no group parameter, while a query
    // fills each of its two "Par" parameters independently.
    if (dynamic_cast<TvxIBDataSet*>(&DS) != nullptr) {
        if (db::Param* Grupo = DS.GetParams().FindParam(QStringLiteral("GrupoEmpresas")))
            Grupo->SetAsInteger(Datos->IdGrupoEmpresas);
        else if (db::Param* Empresa = DS.GetParams().FindParam(QStringLiteral("Empresa")))
            Empresa->SetAsInteger(Datos->IdEmpresas);
    } else if (dynamic_cast<TvxIBQuery*>(&DS) != nullptr) {
        if (db::Param* Grupo = DS.GetParams().FindParam(QStringLiteral("ParGrupoEmpresas")))
            Grupo->SetAsInteger(Datos->IdGrupoEmpresas);
        if (db::Param* Empresa = DS.GetParams().FindParam(QStringLiteral("ParEmpresa")))
            Empresa->SetAsInteger(Datos->IdEmpresas);
    }
}

void AsignarValorGrupoEmpresas(db::DataSet& DS)
{
    // Only a TvxIBDataSet gets the group column written; other datasets are left as they are.
    if (dynamic_cast<TvxIBDataSet*>(&DS) != nullptr)
        DS.FieldByName(QStringLiteral("GrupoEmpresas")).SetAsInteger(Datos->IdGrupoEmpresas);
}

void AsignarUsuarioAuditoria(db::DataSet& DS)
{
    // Turns on auditing and stamps the current user on a TvxIBDataSet only.
    if (auto* DataSet = dynamic_cast<TvxIBDataSet*>(&DS)) {
        DataSet->ControlAuditoria = true;
        DataSet->IdUsuarioActivo = Datos->IdUsuario;
    }
}

} // namespace Varios
