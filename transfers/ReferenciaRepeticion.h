#pragma once

#include <QObject>

class QLabel;
class QLineEdit;
class QTimer;

// Leaving Edit empty while it is shown takes the focus back to it: the reason of a repetition
// and Golden's first entry number must be typed before anything else. Focus lost to another
// window, a popup or a hidden page is left alone, and a click on a button still clicks it.
void MantenerFocoSiVacio(QLineEdit* Edit);

// A repetition is run only with its reason typed: while Edit is shown and empty this tells
// "Debe teclear el motivo de la repetición", puts the focus on Edit and ends the click with
// ui::SilentAbort, before anything is selected or stored. A hidden Edit (no repetition) passes.
void ExigirMotivoRepeticion(QLineEdit* Edit);

// The blinking prompt of a repetition window: every 500 ms "Repetición de Traspaso" (Repeticion)
// alternates between red and the button-face colour, and the reference label (Etiqueta) reads
// "         Debe Teclear una           " while Repeticion is in the button-face colour, else
// "Referencia de Repetición de Traspaso". Once the reason is typed the prompt has done its job:
// the blinking stops with the label red and the plain caption, and starts again if the reason
// is emptied. The reference edit keeps the focus while empty (MantenerFocoSiVacio).
class ParpadeoReferencia : public QObject {
    Q_OBJECT
public:
    ParpadeoReferencia(QLineEdit* Referencia, QLabel* Repeticion, QLabel* Etiqueta, QObject* parent);

    // One tick of the timer.
    void Timer1Timer();
    bool Rojo() const { return m_rojo; }
    QLabel* Etiqueta() const { return m_etiqueta; }

    QTimer* Timer1;

    static const QString kDebeTeclear;
    static const QString kReferencia;

private:
    void pintar(bool rojo);

    QLineEdit* m_referencia;
    QLabel* m_repeticion;
    QLabel* m_etiqueta;
    bool m_rojo = true;
};
