/*
 * Builds and maintains a dataset's field display descriptors across openings. Construir runs once,
 * at the first opening: it creates descriptors for the fields already defined and opens their
 * lookup datasets. The first TrasAbrir after that adds descriptors for fields the opening created.
 * Every TrasAbrir and TrasCerrar rebinds each descriptor's Field pointer by name. GetvxCampo and
 * SetvxCampo match by pointer, so they find descriptors only for fields the dataset currently has.
 */
#include "VxDescriptores.h"

#include "db/DataSet.h"
#include "db/Field.h"

void TvxDescriptores::agregar(db::DataSet& dataSet, db::Field& field)
{
    auto campo = std::make_unique<TvxCampo>();
    campo->Field = &field;
    campo->NombreCampo = field.FieldName();
    if (m_listaAcceso)
        campo->SetNivelAcceso(*m_listaAcceso, (dataSet.Name() + field.FieldName()).toUpper());
    m_lista->Agregar(std::move(campo));
}

void TvxDescriptores::Construir(db::DataSet& dataSet, const FalloLookup& falloLookup)
{
    if (!m_primeraApertura)
        return;
    m_listaAcceso = ListaAccesoCampos;
    m_lista = std::make_unique<TvxListaCampos>();
    m_completarTrasAbrir = true;
    // Cleared first: an error below is reported by the caller and the opening goes on; the
    // descriptors are not built a second time.
    m_primeraApertura = false;
    for (db::Field* field : dataSet.FieldList()) {
        agregar(dataSet, *field);
        db::DataSet* lookup = field->LookupDataSet();
        // Only lookup fields whose lookup dataset is inactive have it opened.
        if (field->Lookup() && lookup && !lookup->Active()) {
            try {
                lookup->Close();
                lookup->Open();
            } catch (const std::exception& error) {
                // Without a handler the error leaves Construir early. The remaining fields still
                // get descriptors in TrasAbrir if the opening goes on.
                if (!falloLookup)
                    throw;
                falloLookup(*lookup, error);
            }
        }
    }
}

void TvxDescriptores::TrasAbrir(db::DataSet& dataSet)
{
    if (!m_lista)
        return;
    if (m_completarTrasAbrir) {
        m_completarTrasAbrir = false;
        for (db::Field* field : dataSet.FieldList()) {
            bool descrito = false;
            // Names compare ignoring case, so a field already described is not added twice.
            for (int i = 0; i < m_lista->Count() && !descrito; ++i)
                descrito = m_lista->Items(i).NombreCampo.compare(field->FieldName(),
                                                                 Qt::CaseInsensitive) == 0;
            if (!descrito)
                agregar(dataSet, *field);
        }
    }
    enlazar(dataSet);
}

void TvxDescriptores::TrasCerrar(db::DataSet& dataSet)
{
    enlazar(dataSet);
}

void TvxDescriptores::enlazar(db::DataSet& dataSet)
{
    if (!m_lista)
        return;
    for (int i = 0; i < m_lista->Count(); ++i) {
        TvxCampo& campo = m_lista->Items(i);
        // A descriptor whose field is gone keeps its settings and is matched again by name at the
        // next opening.
        campo.Field = dataSet.FindField(campo.NombreCampo);
    }
}

TvxCampo* TvxDescriptores::GetvxCampo(const db::Field* Campo) const
{
    if (!Campo || !m_lista)
        return nullptr;
    for (int i = 0; i < m_lista->Count(); ++i) {
        if (m_lista->Items(i).Field == Campo)
            return &m_lista->Items(i);
    }
    return nullptr;
}

void TvxDescriptores::SetvxCampo(const db::Field* Campo, int Tipo, int AccesoVisualizacion,
                                 const QString& TextoNoAccesoVisualizacion, double CambioMoneda,
                                 int Decimales, bool SeparadorMiles,
                                 const QString& TextoFijoAnterior,
                                 const QString& TextoFijoPosterior, bool GetText,
                                 bool mascaraFecha)
{
    TvxCampo* campo = GetvxCampo(Campo);
    // A null field, or one without a descriptor, is ignored without error.
    if (!campo)
        return;
    campo->Tipo = Tipo;
    // Example: passing -1 keeps the level taken from the access list.
    if (AccesoVisualizacion != vxNoCambiarNivelAcceso)
        campo->AccesoVisualizacion = AccesoVisualizacion;
    campo->TextoNoAccesoVisualizacion = TextoNoAccesoVisualizacion;
    campo->CambioMoneda = CambioMoneda;
    campo->Decimales = Decimales;
    campo->SeparadorMiles = SeparadorMiles;
    campo->TextoFijoAnterior = TextoFijoAnterior;
    campo->TextoFijoPosterior = TextoFijoPosterior;
    campo->GetText = GetText;
    if (Tipo == vxTipoImporte || Tipo == vxTipoCantidad || Tipo == vxTipoPorcentaje) {
        // Example: 2 decimals with the separator give "#,##0.00"; 0 decimals without it give "#0".
        QString mascara = SeparadorMiles ? QStringLiteral("#,##0") : QStringLiteral("#0");
        if (Decimales > 0)
            mascara += QLatin1Char('.') + QString(Decimales, QLatin1Char('0'));
        campo->MascaraVisualizacion = mascara;
    } else if (Tipo == vxTipoFecha && mascaraFecha) {
        campo->MascaraVisualizacion = QStringLiteral("dd/mm/yyyy");
    }
}
