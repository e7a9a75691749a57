#include "Asiento.h"

#include "ModuloDatos.h"

#include <QHash>
#include <QSet>

#include <algorithm>

#include <cmath>

namespace Asentra {

std::vector<const LineaTraspaso*> DocumentoTraspaso::origenes() const
{
    // Found by hash: one entry of a remittance settles many thousand documents.
    std::vector<const LineaTraspaso*> r;
    QSet<std::pair<QString, int>> vistos;
    for (const LineaTraspaso* l : lineas) {
        if (!vistos.contains({l->OrigenDatos, l->IdDocumento})) {
            vistos.insert({l->OrigenDatos, l->IdDocumento});
            r.push_back(l);
        }
    }
    return r;
}

namespace {

// Invoice transfers: one document per origin, document id, series and number, in order of
// first appearance.
std::vector<DocumentoTraspaso> DocumentosFacturas(const std::vector<LineaTraspaso>& lineas)
{
    std::vector<DocumentoTraspaso> documentos;
    QHash<QString, std::size_t> indice;
    for (const LineaTraspaso& linea : lineas) {
        const QString clave = linea.OrigenDatos + QLatin1Char('\x1f') + QString::number(linea.IdDocumento)
                              + QLatin1Char('\x1f') + linea.Serie + QLatin1Char('\x1f') + linea.Documento;
        const auto it = indice.constFind(clave);
        if (it != indice.cend()) {
            documentos[*it].lineas.push_back(&linea);
            continue;
        }
        indice.insert(clave, documentos.size());
        documentos.emplace_back().lineas.push_back(&linea);
    }
    return documentos;
}

// Collections and payments: the entries the window built, in transfer order. A transfer whose
// window marked the last line of each entry is cut exactly there, so an entry that gathers
// several documents, numbers or series stays whole. Without marks a new entry starts at a bank
// or cash line ("5…") whose document number differs from the last line with a row.
std::vector<DocumentoTraspaso> DocumentosCaja(const std::vector<LineaTraspaso>& lineas)
{
    const bool marcados = std::any_of(lineas.begin(), lineas.end(),
                                      [](const LineaTraspaso& l) { return l.UltimaLineaApunte; });
    std::vector<DocumentoTraspaso> documentos;
    bool cerrado = true;
    QString anterior;
    for (const LineaTraspaso& linea : lineas) {
        const bool conApunte = linea.tieneApunte();
        const bool nuevo = documentos.empty()
                           || (marcados ? cerrado
                                        : conApunte && linea.Cuenta.startsWith(QLatin1Char('5'))
                                              && linea.Documento != anterior);
        if (nuevo)
            documentos.emplace_back();
        documentos.back().lineas.push_back(&linea);
        cerrado = linea.UltimaLineaApunte;
        if (conApunte)
            anterior = linea.Documento;
    }
    return documentos;
}

} // namespace

std::vector<AsientoTraspaso> AgruparAsientos(const std::vector<LineaTraspaso>& lineas,
                                             bool unSoloAsiento, bool caja)
{
    std::vector<DocumentoTraspaso> documentos = caja ? DocumentosCaja(lineas) : DocumentosFacturas(lineas);
    std::vector<AsientoTraspaso> asientos;
    for (DocumentoTraspaso& documento : documentos) {
        // In single-entry mode the caller numbers the lines of the entry from 1: a document
        // that starts at 1 again starts another entry.
        const bool nuevo = !unSoloAsiento || asientos.empty()
                           || documento.primera().NumeroLinea == 1;
        if (nuevo)
            asientos.emplace_back();
        asientos.back().documentos.push_back(std::move(documento));
    }
    return asientos;
}

QString TextoDocumentoDiario(const LineaTraspaso& linea, const QString& origenDatos)
{
    const QString texto = origenDatos == u"C" || origenDatos == u"V"
                              ? linea.Serie + QLatin1Char('/') + linea.NumeroFactura
                              : linea.Documento;
    return texto.left(12);
}

bool Cuadra(const std::vector<Apunte>& apuntes, int decimales, double* debe, double* haber)
{
    double d = 0.0;
    double h = 0.0;
    for (const Apunte& apunte : apuntes) {
        const double importe = TDatos::Redondear(apunte.linea->Importe, decimales);
        (apunte.linea->Haber ? h : d) += importe;
    }
    if (debe)
        *debe = d;
    if (haber)
        *haber = h;
    return std::fabs(d - h) < 0.5 * std::pow(10.0, -decimales);
}

} // namespace Asentra
