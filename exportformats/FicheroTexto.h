#pragma once

#include <QString>

#include <memory>
#include <stdexcept>
#include <vector>

namespace os {
class AtomicFile;
}

// A file that could not be written or delivered; Mensaje() names the file and the cause.
class ErrorEntrega : public std::runtime_error {
public:
    ErrorEntrega(const QString& fichero, const QString& causa);
    QString Mensaje() const;
    const QString& Fichero() const { return m_fichero; }

private:
    QString m_fichero;
};

// An export text file delivered all or nothing: the records go to a temporary file in the
// target's folder and Entregar() renames it over the target, so a failure on the way (database,
// disk, a value that does not fit) leaves the earlier file untouched and no partial one. Records
// are written in code page 1252, each ended by CR LF; a record is one line of the file, so a
// carriage return or line feed inside one (a name, an address typed on two lines) is written
// as a blank and the record keeps its width. Destroyed without Entregar(), the temporary file
// is removed. Its failures are ErrorEntrega with the cause in Spanish (CausaError).
class FicheroTexto {
public:
    // Creates the temporary file for `destino`. Throws ErrorEntrega when it cannot.
    explicit FicheroTexto(const QString& destino);
    ~FicheroTexto();
    FicheroTexto(const FicheroTexto&) = delete;
    FicheroTexto& operator=(const FicheroTexto&) = delete;

    // Throws ErrorEntrega on a write error.
    void Escribir(const QString& registro);
    // Writes what is left and renames the file over the target. Throws ErrorEntrega.
    void Entregar();
    // Delivers several files as one set (os::commitAll): all or, on any failure, none of them
    // replace their targets. Throws ErrorEntrega naming the file that failed.
    static void EntregarJuntos(const std::vector<FicheroTexto*>& ficheros);

    const QString& Destino() const { return m_destino; }
    int Registros() const { return m_registros; }

private:
    QString m_destino;
    std::unique_ptr<os::AtomicFile> m_fichero;
    int m_registros = 0;
};
