#pragma once

#include <QString>

class QTextDocument;

// Reads RTF into a rich text: paragraphs ("\par") with their alignment ("\ql", "\qc", "\qr",
// "\qj"), and runs with font ("\f" of the font table), size ("\fs", half points), colour
// ("\cf" of the colour table), highlight ("\highlight", "\cb"), bold, italic and underline
// ("\b", "\i", "\ul" and their "0" and "\ulnone" forms, "\plain"), "\line" and "\tab".
// Text in code page 1252 ("\'e1") and Unicode ("\uN" with "\ucN" replacement characters).
// Groups keep their own formatting; destinations it does not show (style sheet, document
// information, pictures, "\*" groups, headers and footers) are skipped.
// Text that is not RTF (no "{\rtf" at its start) is taken as plain text.
class LectorRtf {
public:
    // Replaces the document's content.
    static void Leer(const QString& rtf, QTextDocument& documento);
};
