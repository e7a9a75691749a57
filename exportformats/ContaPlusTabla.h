#pragma once

#include "db/DbfTable.h"

#include <QDate>
#include <QString>

namespace os {
class FileError;
}

// One Conta Plus working table being filled. Every value is set by field name and stored as
// the table's own definition of that field says (the template may be ours or the user's):
// text is cut to the field's width; a number is rounded to the field's decimals and must fit
// its width, else the run stops with a notice (a wrong number is never stored); a field the
// table lacks stops the run too. Failures throw ErrorContaPlus, whose text names the template,
// the field and the document being written.
class TablaContaPlus {
public:
    // `ruta`: the working copy; `plantilla`: the template's name as the user knows it.
    TablaContaPlus(const QString& ruta, const QString& plantilla);
    ~TablaContaPlus();
    TablaContaPlus(const TablaContaPlus&) = delete;
    TablaContaPlus& operator=(const TablaContaPlus&) = delete;

    // Opens the working copy and removes any row it holds.
    void AbrirVacia();
    void Cerrar();

    // The document the next records belong to, for the notices ("Factura 12", "Documento 7").
    void SetDocumento(const QString& documento) { m_documento = documento; }

    void Nuevo();
    void Texto(const char* campo, const QString& valor);
    void Numero(const char* campo, double valor);
    void Fecha(const char* campo, const QDate& valor);
    void Logico(const char* campo, bool valor);
    // The value of a field of the record being filled (null: invalid QVariant); only before
    // Grabar.
    QVariant Valor(const char* campo) const;
    void Grabar();

    int Registros() const { return m_registros; }

private:
    db::Field& campo(const char* nombre) const;
    [[noreturn]] void fallo(const QString& causa) const;
    // The system refused a write (a full disk): its reason goes into the notice.
    [[noreturn]] void falloEscritura(const os::FileError& e) const;
    // The notice's text followed by the document being written, when there is one.
    QString conDocumento(QString texto) const;

    db::DbfTable m_tabla;
    QString m_plantilla;
    QString m_documento;
    int m_registros = 0;
};
