#pragma once

#include "EtiquetasFoco.h"
#include "TvxRxMemoryData.h"

#include "db/DataSet.h"
#include "db/Param.h"
#include "ui/FieldDataLink.h"

#include <QLineEdit>
#include <QStringList>

#include <functional>
#include <memory>
#include <set>

class QToolButton;

namespace db {
class IBDatabase;
class IBQuery;
class SqlText;
} // namespace db

enum TOpciones {
    Filtrar_por_Grupo_de_Empresas,
    Filtrar_por_Empresa,
    Incluir_Valores_Repetidos,
    Es_Compras,
    Es_Tabla_Articulos,
    Es_Tabla_Clientes,
    Usar_Datos_Auxiliares
};
using TConjuntoOpciones = std::set<TOpciones>;

enum TSide { sbLeft, sbRight };

// Rate and warehouse data the search window shows for articles.
struct TDatosAuxiliares {
    QString CodigoTarifaVentas;
    QString NombreTarifaVentas;
    QString CodigoTarifaCliente;
    QString NombreTarifaCliente;
    QString CodigoAlmacen;
    QString NombreAlmacen;
};

// The lookup edit: what the user types is resolved to one row of a base query (a SELECT whose
// first column is the code and whose second line names the name column). Leaving the edit
// looks the typed code up silently; F2, F4, F5 and the button open the search window TvxScan
// (code beginning, name beginning, name containing). The chosen row is copied into
// DataSetResultado, the code is shown, and OnConfirmarCambios tells the window, which reads the
// other columns from DataSetResultado inside the event; afterwards the result is closed.
// The typed text reaches SQL only as parameter values; the queries are built by
// ConsultaBusqueda. Optionally bound to a field of a dataset (DataSource, DataField).
class TvxDBEditLookup : public QLineEdit {
    Q_OBJECT
public:
    explicit TvxDBEditLookup(QWidget* parent = nullptr);
    ~TvxDBEditLookup() override;

    // ---- the base query
    db::IBDatabase* DataBase() const { return m_dataBase; }
    void SetDataBase(db::IBDatabase* database) { m_dataBase = database; }
    db::SqlText& GetSQL();                        // the internal query's own lines
    void SetSQL(const QStringList& lines);
    const db::Params& ParametrosSQL() const { return m_parametrosSQL; }
    void SetParametrosSQL(const db::Params& params);
    db::Param* ParamByName(const QString& name);   // nullptr (after a message) when absent
    const QStringList& FormatoCampos() const { return m_formatoCampos; }
    void SetFormatoCampos(const QStringList& lines) { m_formatoCampos = lines; }
    const QStringList& OrigenFormatoCampos() const { return m_origenFormatoCampos; }
    void SetOrigenFormatoCampos(const QStringList& lines) { m_origenFormatoCampos = lines; }
    // Columns of the search window that hold amounts: shown with two decimals ("1.070,00"),
    // as every amount of the program; other numbers show as they are ("1.070", "12,5").
    const QStringList& CamposImporte() const { return m_camposImporte; }
    void SetCamposImporte(const QStringList& campos) { m_camposImporte = campos; }
    const TConjuntoOpciones& OpcionesBusqueda() const { return m_opciones; }
    void SetOpcionesBusqueda(const TConjuntoOpciones& opciones);
    int ValorGrupoEmpresas() const { return m_valorGrupoEmpresas; }
    void SetValorGrupoEmpresas(int valor) { m_valorGrupoEmpresas = valor; }
    TvxRxMemoryData& DataSetResultado() { return m_dataSetResultado; }
    TDatosAuxiliares& Datos_Auxiliares() { return m_datosAuxiliares; }

    // ---- the search window's settings
    QString Caption_Ventana;
    bool Ventana_Scan_Grande = true;
    bool Funcionamiento_Grande = false;
    bool Control_En_Rejilla = false;
    bool Contar_Registros_Seleccion = true;
    int Caracteres_Ignorar_Busqueda_F2 = 0;
    bool AutoScan = false;
    bool SuperBusqueda_Articulos = false;
    bool Es_FichaArticulo = false;

    // ---- binding and look
    db::DataSource* GetDataSource() const { return m_link.GetDataSource(); }
    void SetDataSource(db::DataSource* source) { m_link.SetDataSource(source); }
    const QString& DataField() const { return m_link.FieldName(); }
    void SetDataField(const QString& field) { m_link.SetFieldName(field); }
    void SetEtiqueta1(QLabel* label) { m_etiquetas.setEtiqueta1(label); }
    void SetEtiqueta2(QLabel* label) { m_etiquetas.setEtiqueta2(label); }
    bool Etiqueta() const { return m_etiquetas.activa(); }
    void SetEtiqueta(bool on) { m_etiquetas.setActiva(on); }
    QToolButton* Boton() const { return m_boton; }
    int WidthButton() const { return m_widthButton; }
    void SetWidthButton(int width);               // 1 to 74; other values are ignored
    TSide Side() const { return m_side; }
    void SetSide(TSide side);
    bool VisibleButton() const { return m_visibleButton; }
    void SetVisibleButton(bool visible);
    void SetTextButton(const QString& text);

    // ---- operations
    void CargarDataSetResultadoSinVentana(const QString& textoBusqueda, bool ejecutar_ConfirmarCambios,
                                          bool primero, bool ultimo);
    void CargarDataSetResultado(db::DataSet& origen);
    void Scan(qint16 tecla);
    void DoConfirmarCambios();
    void Prueba_AutoScan();
    void ClickBoton();
    bool DataSetCargado() const { return m_dataSetCargado; }

    std::function<void(TvxDBEditLookup&)> OnConfirmarCambios;
    std::function<void(QObject* sender)> OnButtonClick;
    std::function<void(QObject* sender, const QString& codigo)> OnBotonF6Click;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool conectada() const;
    void salida();
    void colocarBoton();
    void mostrarCampo();
    void mensajeError(const QString& texto) const;

    db::IBDatabase* m_dataBase = nullptr;
    std::unique_ptr<db::IBQuery> m_consulta;
    TvxRxMemoryData m_dataSetResultado{QStringLiteral("DataSetResultado")};
    db::Params m_parametrosSQL;
    QStringList m_formatoCampos;
    QStringList m_origenFormatoCampos;
    QStringList m_camposImporte;
    TConjuntoOpciones m_opciones;
    int m_valorGrupoEmpresas = 0;
    TDatosAuxiliares m_datosAuxiliares;
    ui::FieldDataLink m_link;
    EtiquetasFoco m_etiquetas;
    QToolButton* m_boton;
    int m_widthButton = 16;
    TSide m_side = sbRight;
    bool m_visibleButton = true;
    bool m_dataSetCargado = false;
    int m_contadorAutoScan = 0;
    db::LocateOptions m_opcionesLocate{true, false};
    bool m_enScan = false;
    bool m_dentro = false;
};

// The name the windows of the system also use for the edit.
using TCustomVxDBEditLookup = TvxDBEditLookup;
