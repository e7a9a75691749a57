#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QWidget>

// Saves what a control looks like, rendered offscreen, beside the test executable
// ("capturas/<name>.png"), for a reviewer to look at.
inline void capturar(QWidget& w, const QString& nombre)
{
    const QString carpeta = QCoreApplication::applicationDirPath() + QStringLiteral("/capturas");
    QDir().mkpath(carpeta);
    w.grab().save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png"));
}
