#pragma once

#include "report/ReportPreview.h"

#include <optional>

class QAction;
class QTimer;

// The report preview of the system: the platform's preview with the save and e-mail settings
// that the management program leaves in "ListaDireccionesEMail.ini" (program folder, section
// "Configuracion"): "NombreArchivo" (where "Enviar email" and the unattended export save),
// "PuedeImprimir", "PuedeGuardar", "GenerarPDF" (export to "NombreArchivo" and close as soon as
// the report is shown) and "IndiceFiltroQRDefecto" (the format the save dialog offers first).
// "Enviar email" saves the report, writes "RutaAdjunto" and "IndiceFiltroQRDefecto" back and
// starts Mailvane from the program folder (through os::lanzador()).
//
// The save dialog is the QFileDialog "SaveDialog" and every message goes through ui::mensaje,
// so both are scripted in tests. A save that fails (unwritable file, an extension no format
// writes) is shown and ends the command with ui::SilentAbort: nothing is attached or started.
class TQRStandardPreview : public report::ReportPreview {
    Q_OBJECT

public:
    explicit TQRStandardPreview(QWidget* parent = nullptr);
    ~TQRStandardPreview() override;

    // The settings file, in the program folder.
    static QString FicheroConfiguracion();

    const QString& FFichero() const { return m_fichero; }
    bool PuedeImprimir() const { return m_puedeImprimir; }
    bool PuedeGuardar() const { return m_puedeGuardar; }
    bool GenerarPDF() const { return m_generarPDF; }
    // The format (index of the save dialog's filters) of the last file saved with a known
    // extension; starts at 0.
    int ExtensionIndicada() const { return m_extensionIndicada; }

    QAction* ToolButton2() const { return m_miniaturas; }   // "Miniaturas"
    QAction* SendMail() const { return m_enviarEmail; }     // "Enviar email"
    QTimer* Timer1() const { return m_timer; }               // the unattended export's delay
    QWidget* Tabs() const { return thumbnailPanel(); }      // thumbnails, 0 or 160 pixels wide
    QAction* abrirAction() const { return m_abrir; }        // "Abrir": a report saved as QRP

    // Shows a report saved as QRP; throws ErrorInformeGuardado when the file is not one.
    void AbrirInforme(const QString& fichero);

    // Exports the report to FFichero in the format of its extension; nothing when FFichero is
    // empty. False when nothing was written.
    bool GuardarFichero();

    // Handlers; they run on the live window as the user's actions do.
    void FormActivate();
    void SaveClick();
    void SendMailClick();
    void Timer1Timer();
    void ToolButton2Click();
    // The open dialog ("OpenDialog") for a QRP file; a file that is not one is shown.
    void OpenClick();

public slots:
    void save() override;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void leerPermisos();
    void avisoSinPermiso();
    // The save dialog and the export; the file written, nullopt when the user cancelled or
    // may not save.
    std::optional<QString> guardar();
    // Writes the report to the file in the format of its extension; a failure is shown and
    // throws ui::SilentAbort.
    void exportar(const QString& fichero);

    QString m_fichero;
    bool m_puedeImprimir = false;
    bool m_puedeGuardar = false;
    bool m_generarPDF = false;
    int m_extensionIndicada = 0;

    QAction* m_abrir = nullptr;
    QAction* m_miniaturas = nullptr;
    QAction* m_enviarEmail = nullptr;
    QTimer* m_timer = nullptr;
};
