#pragma once

#include "ConfiguracionRTF.h"

#include <QDialog>

#include <functional>

class QAction;
class QComboBox;
class QFontComboBox;
class QHBoxLayout;
class QMenuBar;
class QPushButton;
class QSlider;
class QTextCharFormat;
class QTextEdit;
class QToolButton;
class QWidget;
class TvxBoton;

// The rich-text editor window with the per-user default font: the user stores the font name,
// size, colour and styles of the selected text as the default ("Guardar Letra por Defecto"),
// applies it to any selection ("Aplicar"), and a text the management program marks as new gets
// it on showing. The text goes in and out as RTF. Shown modally by its caller (ejecutarModal);
// "&Aceptar" and "&Guardar y Salir" close it with Accepted unless AlGuardarYSalir declines,
// "&Cancelar" (and Esc, and closing the window) with Rejected, after asking whether to save
// when the text was changed.
//
// Zoom: the text is shown with every size multiplied by the zoom (the text's own sizes and the
// default size alike); RTF(), the size boxes and the sizes applied are in real points.
class TFormEditorRTF : public QDialog {
    Q_OBJECT
public:
    // `carpeta`: where the INI files are (the program folder when empty).
    explicit TFormEditorRTF(QWidget* parent = nullptr, const QString& carpeta = QString());
    ~TFormEditorRTF() override;

    void SetRTF(const QString& rtf);
    QString RTF() const;

    // The save-and-exit event of the edited control: returning false keeps the window open.
    void SetAlGuardarYSalir(std::function<bool()> evento) { m_alGuardarYSalir = std::move(evento); }

    // The editor's steps, as its buttons run them.
    void Aplicar();
    void GuardarLetraPorDefecto();
    void Ayuda();
    void GuardarYSalir();

    int Zoom() const { return m_zoom; }
    void SetZoom(int porcentaje);

    QTextEdit* Texto() const { return m_texto; }
    const ConfiguracionRTF& Configuracion() const { return m_configuracion; }
    QString Color() const { return m_letra.Color; }
    int Neg1() const { return m_letra.Neg1; }
    int Ita1() const { return m_letra.Ita1; }
    int Und1() const { return m_letra.Und1; }

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void crearControles();
    void crearOrdenesEdicion(QHBoxLayout& barra);
    void crearLetraPorDefecto(QHBoxLayout& barra);
    void crearLetraSeleccion(QHBoxLayout& formato);
    void crearParrafoYColor(QHBoxLayout& formato);
    QHBoxLayout* crearPie();
    void crearMenus();
    void alMostrarPrimeraVez();
    void formatoCambiado(const QTextCharFormat& formato);
    void aplicarFormato(const QTextCharFormat& formato);
    double escala() const { return m_zoom / 100.0; }

    QString m_carpeta;
    ConfiguracionRTF m_configuracion;
    ConfiguracionRTF::LetraPorDefecto m_letra;
    bool m_cargando = true;
    int m_zoom = 100;
    double m_tamanoBase = 0;
    std::function<bool()> m_alGuardarYSalir;

    QMenuBar* m_menu = nullptr;
    QWidget* m_toolbar2 = nullptr;
    QWidget* m_formatBar2 = nullptr;
    QTextEdit* m_texto = nullptr;
    QFontComboBox* m_fontNameCombo = nullptr;
    QComboBox* m_fontSizeCombo = nullptr;
    QFontComboBox* m_fontNameComboDefecto = nullptr;
    QComboBox* m_fontSizeComboDefecto = nullptr;
    QToolButton* m_negrita = nullptr;
    QToolButton* m_cursiva = nullptr;
    QToolButton* m_subrayado = nullptr;
    QSlider* m_slider = nullptr;
};
