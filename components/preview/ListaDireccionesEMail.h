#pragma once

#include <QString>

// The report save and e-mail settings that the management program leaves in
// "ListaDireccionesEMail.ini" in the program folder (section "Configuracion"). Reads give the
// documented defaults for a missing file or key; a file that cannot be read or written throws
// fmt::IniFileError.
class ListaDireccionesEMail {
public:
    struct Ajustes {
        QString NombreArchivo;      // where "Enviar email" and the unattended export save
        bool PuedeImprimir = true;
        bool PuedeGuardar = true;
        bool GenerarPDF = true;     // export to NombreArchivo and close once the report is shown
    };

    static QString Fichero();
    static bool Existe();
    static Ajustes Leer();
    // The format the save dialog offers first: "IndiceFiltroQRDefecto" when it is one of the
    // eight (0 to 7), else 2 (PDF).
    static int IndiceFiltro();
    // What Mailvane reads: the file to attach and the format last chosen. Creates the file
    // when missing and keeps every other key.
    static void EscribirAdjunto(const QString& rutaAdjunto, int indiceFiltro);
};
