#pragma once

#include <QString>

#include <functional>
#include <memory>

class QPushButton;
class QTimer;

namespace test {

// Watches this process's progress windows ("FormProgreso") and runs `accion` once, the first time
// one of them waits with its stop button ("BotonDetener") shown: with the window's whole text then
// and the button. The whole text, not the label's: the label shortens a path wider than itself in
// the middle (then the whole text is its tooltip), and how wide a path is depends on the folder
// the test runs in. A waiting window lets its messages through, so the watch runs during the wait.
class VigiaEspera {
public:
    explicit VigiaEspera(std::function<void(const QString& texto, QPushButton& detener)> accion);
    ~VigiaEspera();
    VigiaEspera(const VigiaEspera&) = delete;
    VigiaEspera& operator=(const VigiaEspera&) = delete;

private:
    std::unique_ptr<QTimer> m_reloj;
};

} // namespace test
