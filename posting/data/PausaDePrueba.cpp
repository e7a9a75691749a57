/*
 * Test pause: unless the path is empty or already exists, creates path.esperando, then polls every
 * 20 ms until the path appears or two minutes pass.
 */
#include "PausaDePrueba.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace Asentra {

void PausaDePrueba(const QString& ruta)
{
    if (ruta.isEmpty() || QFile::exists(ruta))
        return;
    QFile(ruta + QStringLiteral(".esperando")).open(QIODevice::WriteOnly);
    QElapsedTimer espera;
    espera.start();
    while (!QFile::exists(ruta) && espera.elapsed() < 120000)
        QThread::msleep(20);
}

} // namespace Asentra
