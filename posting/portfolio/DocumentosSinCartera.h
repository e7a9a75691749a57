#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace Asentra {

// Collections and payments whose invoice has no portfolio row in the accounting database, so
// that their maturities could not be marked: gathered while a run posts and told when it ends,
// one notice per side (collections, payments) however many documents share the cause. A side of
// one document names it as the notice always did; one of several counts them and names the
// first few.
class DocumentosSinCartera {
public:
    // `documento` as the notices name it, `cuenta` the account of its line; a document already
    // noted (an entry tried again) is noted once.
    void Anotar(bool cobro, const QString& documento, const QString& cuenta);
    QStringList Avisos() const;

    // The notice of one document.
    static QString AvisoDeUno(bool cobro, const QString& documento, const QString& cuenta);

private:
    struct Documento {
        QString nombre;
        QString cuenta;
    };
    std::vector<Documento> m_cobros;
    std::vector<Documento> m_pagos;
};

} // namespace Asentra
