#pragma once

#include "ConsultaBusqueda.h"
#include "TvxDBEditLookup.h"

#include "db/DataLink.h"
#include "db/IBQuery.h"
#include "db/Param.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class TvxDBGrid;
class TvxRadioGroup;

// The search window of the lookup edit: lists the rows of the edit's base query filtered by
// the search text (code beginning, name beginning, or text anywhere in a column), counts them,
// sorts by any column, and closes with OK on the chosen row, which the caller reads from
// vxQueryScan. Built for one search: Inicializar, then shown modally (ui::ejecutarModal).
// Database errors are shown ("Error en el Scan, detalles:") and leave the list closed.
class TvxScan : public QDialog {
    Q_OBJECT
public:
    explicit TvxScan(QWidget* parent = nullptr);
    ~TvxScan() override;

    // `textoSQL` is the edit's base query; it comes back with its ORDER and GROUP lines moved
    // to the end, as the window uses it.
    void Inicializar(bool compras, bool articulos, bool clientes, bool repetidos, bool usarEmpresa,
                     bool usarGrupoEmpresas, int grupoEmpresas, qint16 tipoOrdenacion,
                     QStringList& textoSQL, const QStringList& formatoCampos,
                     const QStringList& origenFormatoCampos, const QString& textoScan,
                     const QString& captionVentana, db::IBDatabase* dataBase,
                     const db::Params& parametros, bool verGrande, bool funcionamiento_Grande,
                     bool controlEnRejilla, bool contarRegistros, bool usarDatosAuxiliares,
                     const TDatosAuxiliares& datos, int caract_Ignorar_Codigo);

    db::IBQuery& vxQueryScan() { return m_vxQueryScan; }
    db::IBQuery& vxQueryScanCount() { return m_vxQueryScanCount; }
    TvxDBGrid& vxDBGridScan() const { return *m_grid; }

    void MontarSql();
    void MostrarDatos();
    void CargarOrigin();
    void PulsarBoton(qint16 tecla);
    void OrdenarQuery(bool ascendente, const QString& campo);
    void ClickBotonF6();

    qint16 TipoOrdenacion() const { return m_tipoOrdenacion; }
    const QString& TextoScan() const { return m_textoScan; }
    int Long() const { return m_long; }
    bool AutoScan = false;
    // Columns shown as amounts, with two decimals (TvxDBEditLookup::CamposImporte).
    QStringList CamposImporte;
    std::function<void(QObject* sender, const QString& codigo)> FOnF6Click;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void ColocarControles(bool ventanaGrande);
    void GestionErrorMostrarScan(const QString& texto);
    void posicionar(const QString& texto);
    void ponerCaption(const QString& forma);
    QString campoFormato(int linea) const;   // field name of a format line
    void elegirOtraBusqueda(int item);
    void tituloPulsado(const QString& campo);

    db::IBQuery m_vxQueryScan;
    db::IBQuery m_vxQueryScanCount;
    db::DataSource m_dsqScan;
    BaseScan m_base;
    db::Params m_parametrosQuery;
    std::vector<ParametroBusqueda> m_patrones;

    qint16 m_tipoOrdenacion = 0;
    bool m_compras = false, m_articulos = false, m_clientes = false, m_repetidos = false;
    bool m_usarEmpresa = false, m_usarGrupoEmpresas = false;
    int m_grupoEmpresas = 0;
    bool m_verGrande = false, m_funcionaComoGrande = false, m_contarRegistros = true;
    bool m_usarDatosAuxiliares = false;
    bool m_cargandoSN = false;
    QString m_textoScan, m_auxtecleado, m_captionVentana, m_campoOrdenacion, m_campoBusqueda;
    QString m_codTarifa, m_codTarifaCli, m_campoPulsado, m_ordenarPorCampo;
    int m_numeroCaractIgnorar = 0;
    int m_long = 0;
    QStringList m_formatoCamposOriginal, m_formatoCamposQuery, m_origenFormatoCamposQuery;
    bool m_usarOrigen = false;

    QLabel* m_labelF2;
    QLabel* m_labelF4;
    QLabel* m_labelF5;
    QLineEdit* m_busqueda;
    QToolButton* m_sbF2;
    QToolButton* m_sbF4;
    QToolButton* m_sbF5;
    QCheckBox* m_descatalogados;
    QCheckBox* m_desactivarAutoscan;
    TvxRadioGroup* m_tarifas;
    QLabel* m_almacen;
    QFrame* m_otrasBusquedas;
    QComboBox* m_combo;
    TvxDBGrid* m_grid;
    QLabel* m_numeroRegistros;
    QPushButton* m_botonF6;
    QLabel* m_comodin;
    QPushButton* m_aceptar;
    QPushButton* m_cancelar;
    QMenu* m_menuOrden;
};
