/*
 * Reports an error given as an exception pointer, except that an fmt::IniFileError is reported
 * only the first time its file name comes up in the run.
 */
#include "AvisoFichero.h"

#include "fmt/IniFile.h"
#include "ui/ReportException.h"

#include <QSet>
#include <QString>

void avisarFicheroUnaVez(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const fmt::IniFileError& fallo) {
        static QSet<QString> avisados;
        if (avisados.contains(fallo.fileName()))
            return;
        avisados.insert(fallo.fileName());
        ui::reportException(std::current_exception());
    } catch (...) {
        ui::reportException(std::current_exception());
    }
}
