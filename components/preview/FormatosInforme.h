#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The eight formats the report preview saves to, in the order of its save dialog's filters
// (the order is also the number kept in "IndiceFiltroQRDefecto").
enum class FormatoInforme { QRP, HTM, PDF, RTF, XLS, TXT, QRX, CSV };

constexpr int NumeroFormatosInforme = 8;

// The save dialog's filters, one per format in index order, as the dialog shows them.
QStringList FiltrosGuardarInforme();

// The extension a name typed without one receives when the filter `indice` is selected:
// ".QRP", ".HTML" (not ".HTM"), ".PDF"... An index outside 0 to 7 gives PDF's.
QString ExtensionDelFiltro(int indice);

// The index of an extension written exactly as the filters write it (".QRP", ".HTM", ".PDF",
// ".RTF", ".XLS", ".TXT", ".QRX", ".CSV", upper case, with the point); nullopt for any other,
// ".HTML" included.
std::optional<int> IndiceDeExtension(const QString& extension);

// The format that writes files with this extension (with or without the point, any case):
// the eight above plus "HTML"; nullopt when no format writes it.
std::optional<FormatoInforme> FormatoDeExtension(const QString& extension);
