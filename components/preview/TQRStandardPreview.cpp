/*
 * Extends the report preview with open, thumbnail and send-by-mail buttons, a permission-gated
 * save, and an unattended export. Settings come from ListaDireccionesEMail whenever the window is
 * shown or activated. Saving asks for a name, takes the format from the extension, and writes
 * through ExportarInforme. A one-second timer, started when a document arrives or the window
 * shows, exports to the configured file and closes the window when the settings ask for it.
 * Sending saves, records the attachment in the settings, and starts the mail program.
 */
#include "preview/TQRStandardPreview.h"

#include "preview/ExportarInforme.h"
#include "preview/FormatosInforme.h"
#include "preview/ListaDireccionesEMail.h"

#include "CausaError.h"

#include "fmt/IniFile.h"
#include "os/Folders.h"
#include "os/Lanzador.h"
#include "seam/Dialogs.h"
#include "seam/SilentAbort.h"
#include "seam/WaitCursor.h"
#include "ui/Guarded.h"
#include "ui/Modal.h"

#include <QAction>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>
#include <QToolBar>

namespace {

// The width the thumbnail side panel takes when shown; 0 hides it.
constexpr int AnchoMiniaturas = 160;
const QString ProgramaCorreo = QStringLiteral("Mailvane");

} // namespace

TQRStandardPreview::TQRStandardPreview(QWidget* parent) : report::ReportPreview(parent)
{
    setObjectName(QStringLiteral("QRStandardPreview"));
    m_miniaturas = new QAction(QStringLiteral("Miniaturas"), this);
    m_miniaturas->setObjectName(QStringLiteral("ToolButton2"));
    m_miniaturas->setToolTip(QStringLiteral(
        "Muestra/Oculta la barra lateral con las miniaturas de las páginas y lo relativo a las "
        "Búsquedas"));
    m_enviarEmail = new QAction(QStringLiteral("Enviar email"), this);
    m_enviarEmail->setObjectName(QStringLiteral("SendMail"));
    m_enviarEmail->setToolTip(QStringLiteral("Enviar email"));
    m_abrir = new QAction(QStringLiteral("Abrir"), this);
    m_abrir->setObjectName(QStringLiteral("Open"));
    m_abrir->setToolTip(QStringLiteral("Abrir un informe guardado (*.QRP)"));
    // Each insertion goes before the save button, so the toolbar shows Abrir, Miniaturas and
    // Enviar email in that order ahead of it.
    toolBar()->insertAction(saveAction(), m_abrir);
    toolBar()->insertAction(saveAction(), m_miniaturas);
    toolBar()->insertAction(saveAction(), m_enviarEmail);
    ui::connectGuarded(m_abrir, &QAction::triggered, this, [this] { OpenClick(); });
    ui::connectGuarded(m_miniaturas, &QAction::triggered, this, [this] { ToolButton2Click(); });
    ui::connectGuarded(m_enviarEmail, &QAction::triggered, this, [this] { SendMailClick(); });

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    // Timer1Timer stops the timer on its first timeout, so it fires once per start.
    m_timer->setInterval(1000);
    ui::connectGuarded(m_timer, &QTimer::timeout, this, [this] { Timer1Timer(); });
    // The unattended export starts once the report is ready to show.
    connect(this, &report::ReportPreview::documentChanged, m_timer, qOverload<>(&QTimer::start));

    // The preview starts with the thumbnail panel hidden; ToolButton2Click toggles it.
    Tabs()->setFixedWidth(0);
}

TQRStandardPreview::~TQRStandardPreview() = default;

QString TQRStandardPreview::FicheroConfiguracion() { return ListaDireccionesEMail::Fichero(); }

void TQRStandardPreview::changeEvent(QEvent* event)
{
    report::ReportPreview::changeEvent(event);
    // Settings are reread on every activation, so edits made while the preview is open apply when
    // the user comes back to it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ui::guarded([this] { FormActivate(); })();
}

void TQRStandardPreview::showEvent(QShowEvent* event)
{
    report::ReportPreview::showEvent(event);
    // Shown counts as activated: a window system that activates nothing (offscreen, a
    // preview opened behind another program) still gets its settings.
    ui::guarded([this] { FormActivate(); })();
    // The timer is started here too, not only on documentChanged, when pages are already laid out.
    if (pageCount() > 0)
        m_timer->start();
}

void TQRStandardPreview::FormActivate()
{
    // Without the file, the fields keep their current values rather than the defaults Leer would
    // give.
    if (!ListaDireccionesEMail::Existe())
        return;
    const ListaDireccionesEMail::Ajustes ajustes = ListaDireccionesEMail::Leer();
    // A NombreArchivo set here makes the send and timer paths export to it without asking for a
    // name.
    m_fichero = ajustes.NombreArchivo;
    m_puedeImprimir = ajustes.PuedeImprimir;
    m_puedeGuardar = ajustes.PuedeGuardar;
    m_generarPDF = ajustes.GenerarPDF;
    setPrintAllowed(m_puedeImprimir);
}

void TQRStandardPreview::leerPermisos()
{
    // Unlike FormActivate, this reads even when the file is missing (so it gets Leer's defaults)
    // and leaves the file name and the export flag alone.
    const ListaDireccionesEMail::Ajustes ajustes = ListaDireccionesEMail::Leer();
    m_puedeImprimir = ajustes.PuedeImprimir;
    m_puedeGuardar = ajustes.PuedeGuardar;
    setPrintAllowed(m_puedeImprimir);
}

void TQRStandardPreview::avisoSinPermiso()
{
    ui::mensaje(QStringLiteral("Aviso"),
                QStringLiteral("No tiene permisos para guardar/enviar el informe.\r\n"
                               "Consulte con su Administrador de Dravena5 SQL"),
                ui::Icono::Aviso);
}

void TQRStandardPreview::save()
{
    ui::guarded([this] { SaveClick(); })();
}

void TQRStandardPreview::SaveClick() { guardar(); }

std::optional<QString> TQRStandardPreview::guardar()
{
    // The name is cleared first, so a cancelled or refused save leaves no name behind for
    // SendMailClick or GuardarFichero.
    m_fichero.clear();
    leerPermisos();
    if (!m_puedeGuardar) {
        avisoSinPermiso();
        return std::nullopt;
    }
    const int indice = ListaDireccionesEMail::IndiceFiltro();

    const QStringList filtros = FiltrosGuardarInforme();
    QFileDialog dialogo(this, QStringLiteral("Guardar informe"));
    dialogo.setObjectName(QStringLiteral("SaveDialog"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    // The management program's dialog never asked before overwriting: users save the same
    // report name again and again.
    dialogo.setOption(QFileDialog::DontConfirmOverwrite);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setNameFilters(filtros);
    // IndiceFiltro is always between 0 and 7, so at() always finds a filter to select.
    dialogo.selectNameFilter(filtros.at(indice));
    // Proposes "*" plus the filter's extension, for example "*.PDF" for index 2.
    dialogo.selectFile(QLatin1Char('*') + ExtensionDelFiltro(indice));
    if (ui::ejecutarModal(dialogo) != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return std::nullopt;

    QString fichero = dialogo.selectedFiles().constFirst();
    QString extension;
    const QString sufijo = QFileInfo(fichero).suffix();
    // A name typed without an extension takes the selected filter's: "ventas" under the HTML
    // filter becomes "ventas.HTML".
    if (sufijo.isEmpty()) {
        extension = ExtensionDelFiltro(static_cast<int>(filtros.indexOf(dialogo.selectedNameFilter())));
        fichero += extension;
    } else {
        extension = QLatin1Char('.') + sufijo.toUpper();
    }
    // The index is recorded for EscribirAdjunto only when the extension is one of the eight filter
    // extensions.
    if (const auto indiceExtension = IndiceDeExtension(extension))
        m_extensionIndicada = *indiceExtension;

    // exportar throws SilentAbort on failure, so the status text, the message and the stored name
    // below follow only a written file.
    exportar(fichero);
    setStatusText(2, QStringLiteral("Informe guardado: ") + fichero);
    ui::mensaje(windowTitle(), QStringLiteral("Informe guardado en: \r\n") + fichero);
    m_fichero = fichero;
    return fichero;
}

void TQRStandardPreview::exportar(const QString& fichero)
{
    const QString sufijo = QFileInfo(fichero).suffix();
    const auto formato = FormatoDeExtension(sufijo);
    if (!formato) {
        ui::mensaje(windowTitle(),
                    QStringLiteral("No se puede guardar el informe con la extensión \".%1\".\r\n"
                                   "Elija uno de los formatos de la lista.")
                        .arg(sufijo),
                    ui::Icono::Aviso);
        throw ui::SilentAbort();
    }
    try {
        // The WaitCursor lives inside the try, so it is destroyed before the error message is
        // shown.
        const ui::WaitCursor cursor;
        ExportarInforme(document(), *formato, fichero);
    } catch (const ErrorInformeGuardado& error) {
        ui::mensaje(windowTitle(),
                    QStringLiteral("No se ha podido guardar el informe.\r\n")
                        + QString::fromStdString(error.what()),
                    ui::Icono::Error);
        throw ui::SilentAbort();
    }
}

// Exports again to the remembered name, overwriting the file; returns false when there is no name.
bool TQRStandardPreview::GuardarFichero()
{
    if (m_fichero.isEmpty())
        return false;
    exportar(m_fichero);
    return true;
}

void TQRStandardPreview::SendMailClick()
{
    // Without a settings file, the permissions from the last read stand.
    if (ListaDireccionesEMail::Existe())
        leerPermisos();
    if (!m_puedeGuardar) {
        avisoSinPermiso();
        return;
    }
    // A remembered name, from the settings or an earlier save, is written again without a dialog;
    // otherwise the user picks one.
    if (!m_fichero.isEmpty())
        GuardarFichero();
    else if (!guardar())
        return;   // cancelled: no attachment to announce, so Mailvane is not started either

    try {
        // Sets the file to attach and the format index before the mail program starts, because
        // that program reads them from the settings.
        ListaDireccionesEMail::EscribirAdjunto(m_fichero, m_extensionIndicada);
    } catch (const fmt::IniFileError& error) {
        // Mailvane would attach whatever file the settings named before.
        ui::mensaje(windowTitle(),
                    QStringLiteral("No se ha podido preparar el envío del informe.\r\n")
                        + QString::fromStdString(error.what()),
                    ui::Icono::Error);
        throw ui::SilentAbort();
    }
    try {
        // The program is started from the program folder, where the settings file also lives.
        os::lanzador().start(ProgramaCorreo, {}, os::programFolder());
    } catch (const os::LaunchError& error) {
        ui::mensaje(windowTitle(),
                    QStringLiteral("No se ha podido iniciar el programa de correo %1.\r\n").arg(ProgramaCorreo)
                        + CausaProgramaNoIniciado(os::programFolder(), ProgramaCorreo, error),
                    ui::Icono::Error);
        throw ui::SilentAbort();
    }
}

void TQRStandardPreview::Timer1Timer()
{
    // Stopped first, so the export runs at most once per start.
    m_timer->stop();
    if (!m_generarPDF)
        return;
    // Exports to the remembered name, then closes the preview.
    GuardarFichero();
    reject();
}

void TQRStandardPreview::ToolButton2Click()
{
    // setFixedWidth sets both the minimum and the maximum width, so the maximum tells whether the
    // panel is hidden.
    Tabs()->setFixedWidth(Tabs()->maximumWidth() == 0 ? AnchoMiniaturas : 0);
}

void TQRStandardPreview::AbrirInforme(const QString& fichero)
{
    setDocument(AbrirInformeQRP(fichero));
    // What was saved before belongs to the report shown before.
    m_fichero.clear();
}

void TQRStandardPreview::OpenClick()
{
    QFileDialog dialogo(this, QStringLiteral("Abrir informe"));
    dialogo.setObjectName(QStringLiteral("OpenDialog"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    // Only the first filter, QRP, is offered, since it is the one format AbrirInformeQRP reads.
    dialogo.setNameFilters({FiltrosGuardarInforme().constFirst()});
    if (ui::ejecutarModal(dialogo) != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return;
    try {
        AbrirInforme(dialogo.selectedFiles().constFirst());
    } catch (const ErrorInformeGuardado& error) {
        ui::mensaje(windowTitle(), QString::fromStdString(error.what()), ui::Icono::Error);
        throw ui::SilentAbort();
    }
}
