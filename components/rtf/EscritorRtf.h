#pragma once

#include <QString>

class QTextDocument;

// Writes a rich text as RTF, for what the rich-text editor edits: paragraphs with their
// alignment, and runs of text with font name, size, colour, highlight, bold, italic and
// underline. Text is written in code page 1252 ("\'e1"); characters outside it as "\uN?".
// Lists, tables and images are written as their plain text.
class EscritorRtf {
public:
    static QString Escribir(const QTextDocument& documento);
};
