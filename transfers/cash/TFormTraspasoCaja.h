#pragma once

#include "ApunteCaja.h"
#include "AsientosCaja.h"
#include "DocumentosAsientos.h"
#include "GrabacionCaja.h"
#include "IntervaloDocumentos.h"
#include "SelectorDocumentos.h"
#include "TFormTraspasoContable.h"
#include "run/TablaEntregas.h"

#include "db/MemoryData.h"

#include <QDateTime>
#include <QList>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

class QCheckBox;
class QDateEdit;
class QFormLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class ParpadeoReferencia;
class QGroupBox;
class TvxDBEditLookup;
class TFormFacturasTraspaso;
class TFormListadoApuntes;
struct DescripcionVistaPrevia;

namespace db {
class DataSet;
class IBDataSet;
}

// What the payments and the direct collections windows share: the two pages ("Selección de
// Datos", "Configuración") with the fixed counterpart, the fixed date, the repetition reference
// and the single-entry option, and the run once the lines of the confirmed selection exist:
// header and lines stored, delivery by target program, marking of the lines and documents only
// after the delivery, direct posting into Tevla5 SQL and the COBOL import of Tevla5.
class TFormTraspasoCaja : public TFormTraspasoContable {
    Q_OBJECT
public:
    TFormTraspasoCaja(const DescripcionVentanaTraspaso& Descripcion, QWidget* parent);
    ~TFormTraspasoCaja() override;

    QTabWidget* PageControl;
    QWidget* TabSeleccion;
    QWidget* TabConfiguracion;
    QLabel* LabelRepeticion;
    QLabel* LabelReferencia;
    // The blinking prompt of a repetition and the focus kept on an empty reason.
    ParpadeoReferencia* Parpadeo;
    QLineEdit* EditReferencia;
    QLineEdit* EditContrapartidaFija;
    QLineEdit* EditFechaFija;
    // The journal of the lines and its name (lookup on the accounting database) with its label
    // "Diario Traspaso"; each window puts them on the page where its journal lives.
    TvxDBEditLookup* EditDiarioTraspaso;
    QLineEdit* EditNombreDiario;
    QLabel* LabelDiarioTraspaso;
    QCheckBox* CheckBoxUnSoloAsiento;
    QPushButton* SpeedButtonVistaPrevia;
    QPushButton* BitBtnAceptar2;
    QPushButton* SpeedButtonCerrar;

    // The rows both selections open with: series, document numbers and dates, each with its
    // "Todas"/"Todos" box (built by CrearSeries, CrearNumeros and CrearFechas).
    QCheckBox* SeriesTodas = nullptr;
    TvxDBEditLookup* vxDBEditLookupSeriesDesde = nullptr;
    TvxDBEditLookup* vxDBEditLookupSeriesHasta = nullptr;
    QCheckBox* FacturasTodas = nullptr;
    QLineEdit* FacturasDesde = nullptr;
    QLineEdit* FacturasHasta = nullptr;
    QToolButton* RxDBComboEditFacturaInicio = nullptr;
    QToolButton* RxDBComboEditFacturaFin = nullptr;
    QCheckBox* FechasTodas = nullptr;
    QDateEdit* DateTimePickerFechaInicial = nullptr;
    QDateEdit* DateTimePickerFechaFinal = nullptr;

    // The header the main window had current when the window was shown for a repetition.
    int IdTraspasoRepetido = 0;

    // The run of the lines, through the shared transfer run (EjecucionTraspaso): the header,
    // one stored entry at a time (its lines balance), the delivery by the company's program
    // and, only once that returned, the marking of the lines and of the entries' documents.
    // Documents refused while the lines were built are told first; nothing is written when no
    // line is left. Each entry's lines are built from the selection as it is stored (Asientos
    // walks the selection, which must keep its rows until the next run).
    void Traspasar(const CabeceraCaja& Cabecera, std::unique_ptr<AsientosCaja> Asientos);
    // Delivers the stored transfer IdTraspasoRepetido again; marks no document.
    void RepetirEntrega();
    // What a writer calls after its delivery: the run's marking of its pending lines and its
    // documents and the closing notice (once).
    using TFormTraspasoContable::ActualizarContabilizado;
    void ActualizarContabilizado(const LineasEntregadas& Lineas) override;

protected:
    // The code of the run for the posting library ("PA", "CO", "AN", "TO").
    virtual QString TipoTraspasoAsentra() const = 0;
    // The marks that set the given sources posted.
    virtual std::vector<DocumentosAMarcar> MarcasTraspasados(const std::vector<DocumentoTraspasado>& Documentos) const = 0;
    // The row a delivery to files claims for a source the person chose unposted (nothing for
    // one she chose posted, to repeat it).
    virtual std::optional<FuenteReclamo> Reclamo(const DocumentoTraspasado& Documento) const = 0;
    // The same row read without claiming it: whether the source is posted now.
    virtual FuenteReclamo Lectura(const DocumentoTraspasado& Documento) const = 0;
    void FormShow() override;
    void BitBtnAceptarClick() override;
    void CopiarPlantillasContaPlus() override { PrepararPlantillasContaPlus(); }
    // The run of the window after the base check of the link folder.
    virtual void IniciarTraspaso() = 0;
    // The document pickers of the number row: the start (Inicio) or the end of the range.
    virtual void ElegirFactura(bool Inicio) = 0;

    QString ProgramaContable() const;
    // Names the link file for the program: the company's numbered file name (the window's
    // counter as its extension), or the Golden journal file.
    void MostrarFicheroTraspaso();
    // The fixed date typed, unset when empty; a text that is no date is told and ends the
    // operation.
    std::optional<QDateTime> FechaFija() const;
    // A range of codes from a "Todas" box and its two lookups.
    static std::optional<std::pair<QString, QString>> Rango(const QCheckBox* Todas,
                                                            const QLineEdit* Desde,
                                                            const QLineEdit* Hasta);
    // A lookup edit over a table of codes and names.
    TvxDBEditLookup* Busqueda(QWidget* Padre, const QString& Nombre, const QString& Tabla,
                              const QString& Extra, bool PorEmpresa);
    // A "Todas"/"Todos" box that disables and empties the edits of its range.
    QCheckBox* CasillaTodas(QWidget* Padre, const QString& Nombre, const QString& Texto,
                            QList<QWidget*> Controles);
    // A range of codes of Tabla: its "Todas"/"Todos" box (NombreTodas, Texto) and the two
    // lookups (NombreDesde, NombreHasta), of the company or of its group (PorEmpresa).
    std::tuple<QCheckBox*, TvxDBEditLookup*, TvxDBEditLookup*>
    RangoBusqueda(QWidget* Padre, const QString& Tabla, bool PorEmpresa, const QString& NombreDesde,
                  const QString& NombreHasta, const QString& NombreTodas, const QString& Texto);

    // The document range pickers over the open pick list Lista (SelectorDocumentos), filling
    // the series and number edits of the range. CampoNombre is the party's column in Lista,
    // shown under the ends of the number row.
    void ElegirDocumento(bool Inicio, db::DataSet& Lista, const QStringList& Columnas,
                         const QString& CampoNombre);

    // The document-number row of the selection: the "Todos" box, the two number edits (ten
    // digits; an emptied edit refills with 0 or 9999999999) and their pickers, which call
    // Elegir(true) for the start and Elegir(false) for the end. Laid out in row Fila of
    // Rejilla under the label Etiqueta.
    struct ControlesNumeroDocumento {
        QCheckBox* Todas;
        QLineEdit* Desde;
        QLineEdit* Hasta;
        QToolButton* Inicio;
        QToolButton* Fin;
        // The party of the document chosen at each end.
        QLabel* NombreDesde;
        QLabel* NombreHasta;
    };
    ControlesNumeroDocumento FilaNumeroDocumento(QWidget* Padre, QGridLayout* Rejilla, int Fila,
                                                 const QString& Etiqueta, const QString& HastaInicial,
                                                 std::function<void(bool Inicio)> Elegir);

    // The series lookups of the company and their "Todas" box, the number row (row Fila of
    // Rejilla, pickers through ElegirFactura) and the two dates (a month back, today) with
    // their "Todas" box; the windows lay the series and dates out in their own rows.
    void CrearSeries(QWidget* Padre);
    void CrearNumeros(QWidget* Padre, QGridLayout* Rejilla, int Fila, const QString& Etiqueta,
                      const QString& HastaInicial);
    void CrearFechas(QWidget* Padre);
    // A date edit with its calendar, Dias days from today.
    static QDateEdit* CampoFecha(QWidget* Padre, const QString& Nombre, int Dias);
    // The document range of the page: the series ends unless "Todas" series, the number ends
    // unless "Todos" numbers (an empty edit leaves its end open).
    IntervaloDocumentos IntervaloPagina() const;
    // Refuses, before anything is selected or stored, a typed day that does not exist, a
    // document number that is no whole number and a reversed range (Frase names the "to" end
    // as %1, the "from" end as %2).
    void ExigirSeleccionTecleada(const QString& Frase) const;
    // What both criteria read from the shared rows and the company: the company, the document
    // range, the dates and the banks' prefix.
    // (Defined for CriteriosCobros and CriteriosPagos.)
    template <class Criterios>
    void LeerCriteriosComunes(Criterios& c) const;
    // The confirmation of the selection in Dialogo (initialised over it): false when the user
    // cancels; otherwise the direct posting chosen there is kept for the run.
    bool ConfirmarSeleccion(TFormFacturasTraspaso& Dialogo);
    // The preview of the lines a run would build from the loaded selection Seleccion: the
    // notice AvisoVacio when it is empty, else the lines Generar builds, in Listado (numbered
    // by entry when NumeroPorAsiento, see ListadoCaja::Agregar).
    void MostrarVistaPrevia(std::unique_ptr<TFormListadoApuntes> Listado,
                            const DescripcionVistaPrevia& Descripcion, const db::DataSet& Seleccion,
                            const QString& AvisoVacio, const std::function<ApuntesTraspaso()>& Generar,
                            bool NumeroPorAsiento = false);

    // Area of the selection page and of the configuration page.
    QVBoxLayout* AreaSeleccion() const { return m_areaSeleccion; }
    QVBoxLayout* AreaConfiguracion() const { return m_areaConfiguracion; }
    // The configuration page's settings: the fixed counterpart, the fixed date, the single entry.
    QFormLayout* FormConfiguracion() const { return m_formConfiguracion; }

private:
    // The deliveries this window knows, by target program.
    EntregasTraspaso Entregas(bool Repeticion);
    DatosEjecucion DatosComunes(bool Repeticion);
    // The closing notice of a repetition: the file written again, or the journal and
    // subaccount files; none for a direct posting.
    QString AvisoRepeticion(const QString& Programa) const;
    DocumentoTraspaso DocumentoAsiento(int Asiento) const;

    ControlesNumeroDocumento m_filaNumeros{};
    QVBoxLayout* m_areaSeleccion;
    QVBoxLayout* m_areaConfiguracion;
    QFormLayout* m_formConfiguracion;
    // The entries of the current run and the entries as the run walks them.
    std::unique_ptr<AsientosCaja> m_generador;
    std::unique_ptr<DocumentosAsientos> m_documentosAsientos;   // the entries' names and sources
    db::MemoryData m_asientos{QStringLiteral("Asientos")};
    std::unique_ptr<EjecucionTraspaso> m_ejecucion;
};
