#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// While a run's claim holds its documents, no window that waits for a person is shown: the
// notices of its delivery wait in the run's AvisosDiferidos and are shown once it goes (the
// claim ended, committed or rolled back). Without one, a notice is shown at once. Scopes nest:
// a notice waits in the latest one.
class AvisosDiferidos {
public:
    AvisosDiferidos();
    // Shows what waits, in order.
    ~AvisosDiferidos();
    AvisosDiferidos(const AvisosDiferidos&) = delete;
    AvisosDiferidos& operator=(const AvisosDiferidos&) = delete;

private:
    friend void AvisoDiferible(const QString& Titulo, const QString& Mensaje);
    struct Aviso {
        QString Titulo;
        QString Mensaje;
    };
    std::vector<Aviso> m_avisos;
    AvisosDiferidos* m_anterior;
};

// Varios::Aviso(Titulo, Mensaje), now or once the latest AvisosDiferidos goes.
void AvisoDiferible(const QString& Titulo, const QString& Mensaje);
