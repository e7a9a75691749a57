/*
 * Sets Spain's Spanish as the default locale on every call, and installs Qt's Spanish base
 * translation at most once, after it loads.
 */
#include "ui/Idioma.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ui {

bool usarIdiomaEspanol()
{
    const QLocale espanol(QLocale::Spanish, QLocale::Spain);
    QLocale::setDefault(espanol);
    static QTranslator* traductor = nullptr;
    // A failed load leaves the static null, so a later call tries again.
    if (traductor)
        return true;
    auto* nuevo = new QTranslator(QCoreApplication::instance());
    if (!nuevo->load(espanol, QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete nuevo;
        return false;
    }
    QCoreApplication::installTranslator(nuevo);
    traductor = nuevo;
    return true;
}

} // namespace ui
