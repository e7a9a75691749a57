#pragma once

#include "Asiento.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace Asentra {

class TDatos;

// One posting run of a transfer: validates each document before any of its rows is written,
// writes each entry with everything that follows from its rows (auxiliary accounts, portfolio
// and maturities, cash book, VAT book) in one transaction, so that an entry is complete or
// absent, then marks its documents with nothing in between that waits for a person (the
// notices of the writing are shown after the marks). A document whose rows the journal already
// holds is therefore complete: it is only marked, and told in the closing notice. It stops
// only between entries.
class Contabilizacion {
public:
    Contabilizacion(TDatos& datos, int idTraspaso);

    void Ejecutar();

private:
    // Checks of a document; false (after its notice) when it is refused.
    // True when the journal holds the document: all of it (kept to be marked), or part of it
    // (refused after its notice).
    bool YaContabilizado(DocumentoTraspaso& documento);
    struct AsientoPrevio {
        const LineaTraspaso* linea = nullptr;
        int asiento = 0;
        QString documentoDiario;
    };
    std::optional<AsientoPrevio> BuscarAsientoPrevio(const LineaTraspaso& linea);
    bool FechasValidas(const DocumentoTraspaso& documento);
    bool CuentasValidas(DocumentoTraspaso& documento);
    void Validar(AsientoTraspaso& asiento);
    void Contabilizar(AsientoTraspaso& asiento);

    // Writes the accepted documents under `numero` with everything that follows from their
    // rows, and commits them together; false after its notice (nothing of the entry is left)
    // when a write failed, or lock conflicts outlasted a few attempts.
    bool EscribirAsiento(AsientoTraspaso& asiento, int numero);
    void EscribirApunte(DocumentoTraspaso& documento, Apunte& apunte, int numero,
                        int lineaInicio, int& idDiarioIva);
    // Portfolio, maturities, cash book and VAT book of a written row; a step that fails throws
    // with its notice, and the entry is not written.
    void PasosTrasApunte(const DocumentoTraspaso& documento, const Apunte& apunte, int numero);
    // Marks the document's lines and sources in the management database, committed together.
    void Marcar(const DocumentoTraspaso& documento);

    void Rechazar(DocumentoTraspaso& documento);
    // The documents found whole in the journal, for the closing notice.
    QString YaContabilizados() const;
    QString Etiqueta(const LineaTraspaso& linea) const;

    // Expense and income group of an account (its own, or of the first account of its
    // three-digit prefix that has one), with the names written beside the ids. Read once per
    // run: posting does not change them.
    struct Grupo {
        int id = 0;
        int subgrupo = 0;
    };
    std::optional<Grupo> GrupoDeCuenta(const QString& sql, const QString& parametro);
    QVariant NombreGrupo(const QString& sql, int id, const QString& columna);

    TDatos& m_datos;
    // Auxiliary accounts of the rows of the entries this run committed.
    QSet<QString> m_cuentasEscritas;
    std::vector<const DocumentoTraspaso*> m_recuperados;   // of the entry being posted
    QStringList m_yaContabilizados;
    int m_idTraspaso;
    int m_idTipoDiario = 0;
    bool m_modoCaja = false;
    // Numbers of the entries this run wrote, in order.
    std::vector<int> m_asientosGenerados;
    bool m_todoContabilizado = true;
};

} // namespace Asentra
