#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <vector>

// The documents a run's walk left out because they could not be taken (refused by the window's
// rules, or whose lines could not be built or stored), gathered by cause so that a cause many
// documents share is told once: one notice per cause, in the order the causes were first met.
// A cause of one document names it; one of several counts them and names the first few.
class DocumentosNoTraspasados {
public:
    // `Causa` is what the bookkeeper reads, a whole sentence (or several) starting in lower case;
    // `Detalle` the engine's own words (empty: none), told under the detail label, those of the
    // first document of the cause. Documents go together when their `Clave` is the same (empty:
    // the cause itself).
    void Anotar(const QString& Nombre, const QString& Causa, const QString& Detalle = {},
                const QString& Clave = {});
    // A document whose lines could not be built, or stored (`Guardando`), for `Error`: the step
    // that failed, then the Spanish cause of an engine error or of a column the database lacks
    // when it has one; the failure's own words as detail. Engine errors with a cause of their own
    // go together by code and arguments (their words differ by the row's values), any other
    // failure by its words. Returns the cause.
    QString AnotarFallo(const QString& Nombre, const std::exception& Error, bool Guardando);
    QStringList Avisos() const;
    bool Vacio() const { return m_causas.empty(); }
    void Vaciar() { m_causas.clear(); }

private:
    struct Causa {
        QString Clave;
        QString Texto;
        QString Detalle;
        QStringList Nombres;
    };
    std::vector<Causa> m_causas;
};
