#pragma once

#include "ContaPlusCampos.h"
#include "ContaPlusConsultas.h"
#include "NumeracionAsientos.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class TablaContaPlus;
struct VarianteContaPlus;
namespace db {
class DataSet;
}

// What the window adds to the Conta Plus run besides its variant.
struct OpcionesContaPlus {
    bool Repeticion = false;          // the run repeats an already posted transfer
    bool AbonosEnPositivo = false;    // credit notes carry a positive base (sales)
    bool UnaSolaContrapartida = true; // collections: one counterpart per document
    int NumeroRemesa = 0;             // remittances: the entry of the whole remittance
};

// Fills the journal and subaccount working tables of one transfer: one journal record and one
// subaccount record per line, in line order. Returns the ids of the lines written. The first
// error (a read, a value that does not fit the template) throws and leaves the tables as they
// are; the caller then delivers nothing.
class RellenoContaPlus {
public:
    RellenoContaPlus(const VarianteContaPlus& variante, VersionContaPlus version,
                     const OpcionesContaPlus& opciones, ConsultasContaPlus& consultas,
                     TablaContaPlus& diario, TablaContaPlus& subcta);

    std::vector<int> Rellenar(int idTraspaso, const std::function<void(const QString&)>& progreso);

private:
    struct Linea;
    int asiento(const Linea& l);
    void registroDiario(const Linea& l);
    const std::vector<BaseIvaContaPlus>& basesIva(const Linea& l);
    std::optional<BaseIvaContaPlus> baseConstruida(const Linea& l);
    bool autorrepercutida(const Linea& l) const;
    void ivaVentas(const Linea& l, const std::optional<BaseIvaContaPlus>& construida);
    void ivaCompras(const Linea& l, const std::optional<BaseIvaContaPlus>& construida);
    void siiDiario(const Linea& l);
    void registroSubCta(const Linea& l);
    const FacturaSiiContaPlus& facturaSii(int factura);
    QString referencia(const Linea& l) const;

    const VarianteContaPlus& m_variante;
    VersionContaPlus m_version;
    OpcionesContaPlus m_opciones;
    ConsultasContaPlus& m_consultas;
    TablaContaPlus& m_diario;
    TablaContaPlus& m_subcta;

    // Writer state of the run.
    int m_numeroAsiento = 0;
    NumeracionAsientos m_numeracion;
    std::optional<int> m_primerNumeroFactura;
    std::optional<int> m_idFacturaSii;
    FacturaSiiContaPlus m_facturaSii;
    // The VAT bases of the invoice in hand, the next one a VAT line takes, and the base of the
    // last VAT line, which its surcharge line takes.
    std::optional<int> m_facturaIva;
    std::vector<BaseIvaContaPlus> m_basesIva;
    std::size_t m_siguienteBase = 0;
    std::optional<BaseIvaContaPlus> m_baseUltimoIva;
    // The base of the journal record being written.
    std::optional<BaseIvaContaPlus> m_baseLinea;
    // IVA and RECEQUIV of the journal record just written, for its subaccount record.
    QVariant m_ivaDiario;
    QVariant m_recargoDiario;
};
