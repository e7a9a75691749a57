#pragma once

#include "Asiento.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace Asentra {

class TDatos;

// One posting run of a transfer: validates each document before any of its rows is written,
// writes each entry in one transaction (so an entry is complete or absent), then runs the
// steps that follow a row (portfolio and maturities, cash book, VAT book) and marks what it
// posted. It stops only between entries.
class Contabilizacion {
public:
    Contabilizacion(TDatos& datos, int idTraspaso);

    void Ejecutar();

private:
    // Checks of a document; false (after its notice) when it is refused.
    bool YaContabilizado(const DocumentoTraspaso& documento);
    bool YaContabilizado(const LineaTraspaso& linea);
    bool FechasValidas(const DocumentoTraspaso& documento);
    bool CuentasValidas(DocumentoTraspaso& documento);
    void Validar(AsientoTraspaso& asiento);
    void Contabilizar(AsientoTraspaso& asiento);

    // Writes the rows of the accepted documents under `numero`; false after its notice when
    // the entry could not be written within a few attempts (nothing of it is left).
    bool EscribirAsiento(AsientoTraspaso& asiento, int numero);
    void EscribirApunte(DocumentoTraspaso& documento, Apunte& apunte, int numero,
                        int lineaInicio, int& idDiarioIva);
    // Portfolio, maturities, cash book and VAT book of a written row, each on its own: a step
    // that fails is told in its notice and the next goes on.
    void PasosTrasApunte(const DocumentoTraspaso& documento, const Apunte& apunte, int numero);

    void Rechazar(DocumentoTraspaso& documento);
    QString Etiqueta(const LineaTraspaso& linea) const;

    // Expense and income group of an account (its own, or of the first account of its
    // three-digit prefix that has one), with the names written beside the ids. Read once per
    // call: posting does not change them.
    struct Grupo {
        int id = 0;
        int subgrupo = 0;
    };
    std::optional<Grupo> GrupoDeCuenta(const QString& sql, const QString& parametro);
    QVariant NombreGrupo(const QString& sql, int id, const QString& columna);

    TDatos& m_datos;
    QHash<QString, std::optional<Grupo>> m_grupos;
    QHash<QString, QVariant> m_nombresGrupo;
    int m_idTraspaso;
    int m_idTipoDiario = 0;
    bool m_modoCaja = false;
    // Numbers of the entries this run wrote, in order.
    std::vector<int> m_asientosGenerados;
    bool m_todoContabilizado = true;
};

} // namespace Asentra
