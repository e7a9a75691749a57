/*
 * Builds a preview of the journal lines a run would post, in the in-memory line table of a listing
 * it owns. Agregar numbers and copies lines in call order, and Rechazar only collects notices.
 * Mostrar, called last, reports those notices, sorts the lines and opens the preview.
 */
#include "VistaPreviaApuntes.h"

#include "TFormListadoApuntes.h"
#include "Varios.h"

VistaPreviaApuntes::VistaPreviaApuntes(std::unique_ptr<TFormListadoApuntes> Listado,
                                       DescripcionVistaPrevia Descripcion, QString NombreFichero)
    : m_listado(std::move(Listado)),
      m_descripcion(std::move(Descripcion)),
      m_fichero(std::move(NombreFichero))
{
    // Reopens the listing's table before any line is added.
    TvxRxMemoryData& tabla = Lineas();
    tabla.Close();
    tabla.Open();
}

VistaPreviaApuntes::~VistaPreviaApuntes() = default;

TvxRxMemoryData& VistaPreviaApuntes::Lineas() { return m_listado->vxRxLineasTraspasoContable(); }

void VistaPreviaApuntes::Agregar(const DocumentoTraspaso& Documento)
{
    for (const LineaApunte& l : Documento.Lineas)
        Agregar(l);
}

void VistaPreviaApuntes::Agregar(const LineaApunte& Linea)
{
    TvxRxMemoryData& tabla = Lineas();
    tabla.Append();
    // Numbering runs on across documents: two documents of three lines each give 1 to 6. A
    // NumeroLinea entry in Campos, written afterwards, replaces the number.
    tabla.FieldByName(QStringLiteral("NumeroLinea")).SetAsInteger(++m_numero);
    tabla.FieldByName(QStringLiteral("DebeHaber")).SetAsInteger(Linea.DebeHaber);
    tabla.FieldByName(QStringLiteral("CuentaContable")).SetAsString(Linea.CuentaContable);
    tabla.FieldByName(QStringLiteral("ImporteApunte")).SetAsFloat(Linea.Importe);
    // Columns the table lacks are skipped. The file name and origin written afterwards win over
    // same-named entries.
    for (const auto& [columna, valor] : Linea.Campos)
        if (db::Field* campo = tabla.FindField(columna))
            campo->SetValue(valor);
    tabla.FieldByName(QStringLiteral("NombreFichero")).SetAsString(m_fichero);
    if (!m_descripcion.Procedencia.isEmpty())
        tabla.FieldByName(QStringLiteral("Procedencia")).SetAsString(m_descripcion.Procedencia);
    tabla.Post();
}

void VistaPreviaApuntes::Rechazar(const QString& Aviso) { m_rechazos << Aviso; }

void VistaPreviaApuntes::Ordenar()
{
    if (!m_descripcion.Orden.isEmpty())
        Lineas().SortOnFields(m_descripcion.Orden, true);
    // Moves to the first line so the preview starts at the top, whether or not it was sorted.
    Lineas().First();
}

void VistaPreviaApuntes::Mostrar(QWidget* parent)
{
    if (!m_rechazos.isEmpty())
        Varios::Aviso(m_descripcion.TituloRechazos + QStringLiteral("\r\n")
                      + m_rechazos.join(QStringLiteral("\r\n")));
    Ordenar();
    m_listado->TotalTraspasoDebe = 0;
    m_listado->TotalTraspasoHaber = 0;
    m_listado->Preview(parent);
}
