#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// One run at a time in the whole program, from a run button to the run's closing notice, waits
// included. A run's waits (for the link folder, for rows another workstation holds, for the
// counter) let every message through so that the progress window answers; meanwhile a person
// may click the run button again, or open another transfer window from the menu and click its
// run button. The runs of the program share one data module (the header datasets, the
// transaction its lines are stored and committed in, the answers about repeated documents, the
// progress window), so a second run inside the first one's wait would break it: it is refused
// at its click, with one notice that names the run under way (AvisoEnCurso). While a run is under
// way its window takes no mouse or keyboard input (its progress window and the run's dialogs are
// windows of their own and still do); other windows do, and may be opened and looked at.
class EjecucionUnica : public QObject {
public:
    // `Ventana` must outlive this object; `Nombre` is how a notice names its runs
    // ("Traspaso de Pagos").
    EjecucionUnica(QWidget& Ventana, const QString& Nombre);
    ~EjecucionUnica() override;

    // A run of this window is under way.
    bool EnCurso() const;
    // Runs `Paso` as the window's run and passes on what it throws; when a run is already under
    // way, in this window or in another, tells so (AvisoEnCurso) and returns false without
    // running it.
    bool Ejecutar(const std::function<void()>& Paso);

    // "Hay un traspaso en curso ("Traspaso de Pagos"); espere a que termine.": what a person is
    // told who asks for what a run in hand forbids (another run, leaving the program).
    static QString TextoEnCurso(const QString& Nombre);
    // Tells that the run under way (if any) is in hand, naming it.
    static void AvisoEnCurso();
    // A run of some window of the program is under way.
    static bool HayEnCurso();

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    QWidget& m_ventana;
    QString m_nombre;
};
