/*
 * Collects collections and payments whose invoice has no portfolio row, per side and without
 * repeats, and builds their notices for the end of a run. A side with one document gets the
 * single-document notice; a side with several gets a counted list.
 */
#include "DocumentosSinCartera.h"

#include "ListaDocumentos.h"

#include <algorithm>

namespace Asentra {

namespace {

// Every notice here starts with two of these breaks, and they separate its paragraphs.
const QString Salto = QStringLiteral("\t\n");

QString avisoDeVarios(bool cobro, const QStringList& documentos)
{
    return Salto + Salto
           + (cobro ? QStringLiteral("Los Cobros de estos %1 documentos corresponden a Facturas sin Cartera en la "
                                     "Contabilidad; sus vencimientos no se han marcado como cobrados:")
                    : QStringLiteral("Los Pagos de estos %1 documentos corresponden a Facturas sin Cartera en la "
                                     "Contabilidad; sus vencimientos no se han marcado como pagados:"))
                 .arg(documentos.size())
           + Salto + Salto + ListaDocumentosNombrados(documentos, Salto);
}

} // namespace

QString DocumentosSinCartera::AvisoDeUno(bool cobro, const QString& documento, const QString& cuenta)
{
    return Salto + Salto + (cobro ? QStringLiteral("El Cobro") : QStringLiteral("El Pago"))
           + QStringLiteral(" del Documento nº ") + documento + QStringLiteral(" (Cuenta ") + cuenta
           + QStringLiteral(") corresponde a una Factura sin Cartera en la Contabilidad.") + Salto
           + QStringLiteral("Sus vencimientos no se han marcado como ")
           + (cobro ? QStringLiteral("cobrados.") : QStringLiteral("pagados."));
}

void DocumentosSinCartera::Anotar(bool cobro, const QString& documento, const QString& cuenta)
{
    std::vector<Documento>& lado = cobro ? m_cobros : m_pagos;
    // A repeat needs both document and account to match, so the same document on another account
    // is noted again.
    const bool anotado = std::any_of(lado.begin(), lado.end(), [&](const Documento& d) {
        return d.nombre == documento && d.cuenta == cuenta;
    });
    if (!anotado)
        lado.push_back({documento, cuenta});
}

QStringList DocumentosSinCartera::Avisos() const
{
    QStringList avisos;
    // Collections come before payments. A side with nothing noted adds no notice, so the result
    // holds zero, one or two notices.
    for (const bool cobro : {true, false}) {
        const std::vector<Documento>& lado = cobro ? m_cobros : m_pagos;
        if (lado.size() == 1) {
            avisos << AvisoDeUno(cobro, lado.front().nombre, lado.front().cuenta);
        } else if (lado.size() > 1) {
            QStringList documentos;
            for (const Documento& d : lado)
                documentos << d.nombre + QStringLiteral(" (Cuenta ") + d.cuenta + QLatin1Char(')');
            avisos << avisoDeVarios(cobro, documentos);
        }
    }
    return avisos;
}

} // namespace Asentra
