#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QMetaObject>
#include <QPalette>
#include <QPointer>

class QWidget;

// The two labels a data-entry control highlights while it has the focus (Etiqueta1,
// Etiqueta2, switched on by Etiqueta), and what they looked like before. A label that dies is
// forgotten, and the highlighting is switched off once neither label is left.
class EtiquetasFoco {
public:
    EtiquetasFoco() = default;
    ~EtiquetasFoco();
    EtiquetasFoco(const EtiquetasFoco&) = delete;
    EtiquetasFoco& operator=(const EtiquetasFoco&) = delete;

    // Colour of the focused edit and date fields: light yellow.
    static QColor colorFoco() { return QColor(255, 251, 210); }

    QLabel* etiqueta1() const { return m_etiquetas[0].label; }
    QLabel* etiqueta2() const { return m_etiquetas[1].label; }
    void setEtiqueta1(QLabel* label) { poner(0, label); }
    void setEtiqueta2(QLabel* label) { poner(1, label); }
    bool activa() const { return m_activa; }
    void setActiva(bool activa) { m_activa = activa; }

    // Labels turn red (when `enRojo`) and bold; their look is remembered.
    void resaltar(bool enRojo);
    // Gives the labels back their colour and font as they were.
    void restaurar();
    // Gives the labels back their colour and only takes the bold away (other style bits stay).
    void restaurarColorQuitarNegrita();

private:
    struct Etiqueta {
        QPointer<QLabel> label;
        QMetaObject::Connection conexion;
        QPalette palette;
        QFont font;
        bool guardada = false;
    };
    void poner(int i, QLabel* label);
    void olvidada(int i);

    Etiqueta m_etiquetas[2];
    bool m_activa = false;
};

// The control's own look while focused: light yellow (unless told to keep its colour) and bold.
class ColorFoco {
public:
    void entrar(QWidget& control, bool cambiarColor);
    void salir(QWidget& control);

private:
    QPalette m_palette;
    QFont m_font;
    bool m_guardado = false;
};
