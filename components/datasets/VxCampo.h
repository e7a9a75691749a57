#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace db {
class Field;
}

// Display types of a field descriptor: how the shared field-text handler formats a value.
constexpr int vxTipoNulo = 0;
constexpr int vxTipoImporte = 1;       // money: value divided by CambioMoneda, masked
constexpr int vxTipoCantidad = 2;
constexpr int vxTipoPorcentaje = 3;
constexpr int vxTipoCadena = 4;
constexpr int vxTipoLogico = 5;
constexpr int vxTipoFecha = 6;
constexpr int vxTipoMemo = 7;
constexpr int vxTipoFechaHora = 8;
constexpr int vxTipoHora = 9;

// Access levels: a lower number is a higher level. A user sees a field when his level number is
// not above the field's AccesoVisualizacion.
constexpr int vxNoCambiarNivelAcceso = -1;   // as level for SetvxCampo: keep the current one
constexpr int vxMinimoNivelAcceso = 4;
constexpr int vxMaximoNivelAcceso = 0;
inline const QString vxSinNivelAcceso = QStringLiteral("*");

// One entry of the system-wide access list: the key is the dataset component's name followed by
// the field name, upper case.
class TNivelAccesoCampo {
public:
    QString Campo;
    int NivelAcceso = vxMinimoNivelAcceso;
};

// The per-field access levels; owns its entries.
class TListaAccesoCampos {
public:
    TListaAccesoCampos() = default;
    ~TListaAccesoCampos();
    TListaAccesoCampos(const TListaAccesoCampos&) = delete;
    TListaAccesoCampos& operator=(const TListaAccesoCampos&) = delete;

    void Agregar(std::unique_ptr<TNivelAccesoCampo> AccesoCampo);
    // Level of the first entry whose key equals Campo ignoring case; vxMinimoNivelAcceso when
    // none does.
    int NivelAcceso(const QString& Campo) const;
    void DestruirLista();
    int Count() const { return static_cast<int>(m_items.size()); }

private:
    std::vector<std::unique_ptr<TNivelAccesoCampo>> m_items;
};

// The access list every dataset takes at its first opening. Not owned here: whoever installs
// a list keeps it alive while datasets may open. Nothing in this system installs one.
extern TListaAccesoCampos* ListaAccesoCampos;

// Display descriptor of one dataset field, configured through the dataset's SetvxCampo and read
// by the shared field-text handler. Field is not owned; it points to the field of the current
// opening (none while the dataset is closed and its fields were made by the opening).
class TvxCampo {
public:
    int Tipo = vxTipoNulo;
    int AccesoVisualizacion = vxMinimoNivelAcceso;
    QString TextoNoAccesoVisualizacion = vxSinNivelAcceso;
    double CambioMoneda = 0;        // 0 is read as 1 by the handler
    int Decimales = 2;
    bool SeparadorMiles = true;
    QString TextoFijoAnterior;
    QString TextoFijoPosterior;
    QString MascaraVisualizacion;
    bool GetText = false;
    db::Field* Field = nullptr;

    void SetNivelAcceso(const TListaAccesoCampos& ListaCampos, const QString& Campo);

    // Name of the described field: the descriptor follows it across openings.
    QString NombreCampo;
};

// The descriptors of one dataset, in field order; owns them.
class TvxListaCampos {
public:
    TvxListaCampos() = default;
    TvxListaCampos(const TvxListaCampos&) = delete;
    TvxListaCampos& operator=(const TvxListaCampos&) = delete;

    TvxCampo& Agregar(std::unique_ptr<TvxCampo> campo);
    int Count() const { return static_cast<int>(m_items.size()); }
    TvxCampo& Items(int index) const { return *m_items.at(static_cast<std::size_t>(index)); }

private:
    std::vector<std::unique_ptr<TvxCampo>> m_items;
};
