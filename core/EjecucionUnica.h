#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// One run at a time in a transfer window, from its run button to its closing notice, waits
// included. A run's waits (for the link folder, for rows another workstation holds) let every
// message through so that the progress window answers; without this a second click on the
// window would start a second run inside the first. While a run is under way the window takes
// no mouse or keyboard input (its progress window and the run's dialogs are windows of their
// own and still do), and a run entry reached some other way does nothing but say that a run is
// under way. Other windows of the program keep running their own transfers.
class EjecucionUnica : public QObject {
public:
    // `Ventana` must outlive this object.
    explicit EjecucionUnica(QWidget& Ventana);

    bool EnCurso() const { return m_enCurso; }
    // Runs `Paso` as the window's run and passes on what it throws; when a run is already under
    // way, tells so (AvisoEnCurso) and returns false without running it.
    bool Ejecutar(const std::function<void()>& Paso);

    // "Hay un traspaso en curso…": what a person is told who asks for what a run in hand
    // forbids (another run in the window, leaving the program).
    static const QString& TextoEnCurso();
    static void AvisoEnCurso();

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    QWidget& m_ventana;
    bool m_enCurso = false;
};
