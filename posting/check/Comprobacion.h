#pragma once

#include "ModuloDatos.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace Asentra {

class TFormProgreso;

// What the user chose to check. Empty texts and bounds are not applied; an "all" flag leaves
// its whole range out.
struct CriteriosChequeo {
    QString SerieDesde, SerieHasta;
    QString NumeroDesde, NumeroHasta;       // whole numbers (the selection window allows no other)
    QString ClienteDesde, ClienteHasta;
    QString ProveedorDesde, ProveedorHasta;
    QString TipoIvaDesde, TipoIvaHasta;
    QDateTime FechaDesde, FechaHasta;
    bool SeriesTodas_SN = true;
    bool ClientesTodos_SN = true;
    bool ProveedoresTodos_SN = true;
    bool TipoIvaTodos_SN = true;
    bool FechasTodas_SN = true;
    int Tipo_Documentos = 2;   // 0 not posted, 1 posted, 2 all
    int Ordenacion = 0;        // 0 series and number, 1 party, 2 date, 3 VAT type (invoices)
};

// One document compared. The flags are 1 correct, 0 fault; empty when they do not apply
// (VAT and withholding of payments, collections and advances) or nothing was found.
struct FilaChequeo {
    QString Cliente_Proveedor;
    QDate Fecha;
    QString FacturaNumero;
    std::optional<double> TotalFactura;
    std::optional<int> NumeroAsiento;
    std::optional<int> ApunteDiario;
    std::optional<int> ApunteIVA;
    std::optional<int> ApunteIRPF;
    int Contabilizado = 0;
    QString ComentarioDescuadre;
    int ApunteDuplicado = 0;   // posted more than once, or its VAT bases differ
};

bool EsOrigenFacturas(const QString& origen);
// True when the row shows a fault: a flag at 0 (or empty where it applies), not posted, or
// posted twice / with differing bases.
bool FilaConFallo(const FilaChequeo& fila, const QString& origen);

// The management selection of the documents of one origin ("V", "C", "CO", "PA", "AN") with
// the criteria, every value a parameter; nothing (empty SQL) for any other origin.
struct SentenciaChequeo {
    QString sql;
    Parametros parametros;
};
SentenciaChequeo SeleccionChequeo(const QString& origen, int idEmpresa, const CriteriosChequeo& criterios);

// One invoice of the selection with its management bases (the values as compared: rounded to
// cents).
struct BaseGestion {
    double base = 0.0;
    double porcentaje = 0.0;
    double porcentajeRecargo = 0.0;
    double cuota = 0.0;
    double recargo = 0.0;
    QString codigo;   // the accounting VAT code the type maps to
};
struct FacturaGestion {
    int id = 0;
    QString serie;
    QString numero;
    QString nombre;
    QDate fecha;
    double total = 0.0;
    double retencion = 0.0;
    int contabilizado = 0;
    std::vector<BaseGestion> bases;
};

// The repair question (short text, long text, difference): 1 "Si", 2 "Si a Todo", 3 "No",
// 4 "No a Todo".
using PreguntaReparacion = std::function<int(const QString&, const QString&, double)>;

// The check of the documents of TDatos::OrigenDeDatos against the journal and, for invoices,
// the VAT book and withholding, repairing on the spot the total and base differences the user
// agrees to (each repair committed as it is made). Writes nothing for payments, collections
// and advances. Database errors pass on; repairs already committed stay.
class Chequeo {
public:
    Chequeo(TDatos& datos, const CriteriosChequeo& criterios, PreguntaReparacion pregunta);

    // One row per document, in the selection's order. The progress window (may be null) shows
    // each document; closing it stops after the current one.
    std::vector<FilaChequeo> Realizar(TFormProgreso* progreso);

    // The journal entries of a document: one group per entry and date.
    struct Grupo {
        int asiento = 0;
        double debe = 0.0;
        double haber = 0.0;
        int lineaIva = 0;
    };
    struct Diario {
        std::vector<Grupo> grupos;
        // The whole first entry, when it holds lines of other documents too (single-entry
        // posting): the document is judged by that entry's balance.
        bool compartido = false;
        double debeAsiento = 0.0;
        double haberAsiento = 0.0;
    };

private:
    Diario LeerDiario(int idDocumento);
    // "(entry/line)" of the first group.
    static QString Posicion(const Diario& diario);
    // Balance, amount (when given) and dates of the entries found.
    void ComprobarDiario(FilaChequeo& fila, const Diario& diario, std::optional<double> importe);
    FilaChequeo ComprobarFactura(const FacturaGestion& factura);
    void ComprobarLibroIva(const FacturaGestion& factura, const Diario& diario, FilaChequeo& fila);
    // The invoice totals (cents); a difference the user agrees to is repaired on the spot.
    void ComprobarTotal(FilaChequeo& fila, double gestion, double conta, int idLibroIva, const QString& posicion);
    // A base difference: asked, and repaired unless the cash book holds the record.
    void RepararBases(FilaChequeo& fila, const FacturaGestion& factura, const Diario& diario, int idLibroIva,
                      const QString& valores, double diferencia);

    TDatos& m_datos;
    CriteriosChequeo m_criterios;
    PreguntaReparacion m_pregunta;
    int m_respuestaTotales = 0;
    int m_respuestaBases = 0;
};

// Appends a fault text to a comment, "  -  " between two.
void AnadirComentario(QString& comentario, const QString& texto);

} // namespace Asentra
