#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace db {
class IBDatabase;
class IBTransaction;
}

// How far a delivery to files got.
enum class EstadoEntrega {
    Anotada = 0,    // noted before its writer wrote: its folder and what it marks
    Preparada = 1,  // its files written and checksummed, about to take their names
    Entregada = 2   // its files took their names and the folder was synced
};

// One file of a delivery, as it was about to take its name: bare names in the delivery's folder.
struct FicheroEntrega {
    QString Nombre;
    QString Temporal;
    qint64 Tamano = 0;
    QByteArray Suma;   // SHA-256, hex
};

// A delivery to files under way, as the company's management database keeps it (ENTREGASENCURSO,
// a table of the program's own), from before its writer writes until its run marks: the same
// commit that marks its lines and documents deletes it. Every workstation and user of the
// company reads it whole, whatever the link folder's file system keeps, so a run that died
// between its files in place and its marks is finished (or undone) by the next run of any of
// them. A record belongs to a live run while that run's claim holds the record's row of the run
// (RetenerEntrega); a finisher that holds the row itself knows its run dead.
struct EntregaEnCurso {
    int IdTraspaso = 0;
    // The run noted a delivery (else it claimed and died, or failed, before its writer wrote).
    bool Anotada = false;
    EstadoEntrega Estado = EstadoEntrega::Anotada;
    QString Carpeta;
    QByteArray Marcas;   // MarcasTraspaso::Texto
    std::vector<FicheroEntrega> Ficheros;

    QStringList Nombres() const;
};

// At the run's claim: the run's row is written (committed; the table made at first need) and held
// in the claim's `Transaccion` until its marks commit or it ends: while it is held, the run's
// record is a live run's. Database errors throw (TablaProgramaNoCreada when the table cannot be
// made).
void RetenerEntrega(db::IBDatabase& Base, db::IBTransaction& Transaccion, int IdTraspaso);

// Each its own committed transaction, once the run holds its row; database errors throw. Anotar
// writes the delivery of `IdTraspaso`, state Anotada; Preparar adds `Ficheros` to its files, with the marks as they
// stand now, state Preparada; Entregada says its files stand.
void AnotarEntrega(db::IBDatabase& Base, int IdTraspaso, const QString& Carpeta, const QByteArray& Marcas);
void PrepararEntrega(db::IBDatabase& Base, int IdTraspaso, const QByteArray& Marcas,
                     const std::vector<FicheroEntrega>& Ficheros);
void EntregaHecha(db::IBDatabase& Base, int IdTraspaso);
// In `Transaccion`, which the caller commits: the record goes whole (with the run's marks).
void BorrarEntrega(db::IBDatabase& Base, db::IBTransaction& Transaccion, int IdTraspaso);
// The delivery failed before any file stood: what it noted goes, in a transaction of its own (the
// run's row goes with its marks, or is undone by the next run). Never throws: a delivery that
// stays noted is undone by the next run.
void QuitarEntrega(db::IBDatabase& Base, int IdTraspaso) noexcept;

// Once the run's claim ended: the run's row goes unless its delivery is noted (a delivery whose
// files may stand stays for the next run). Never throws: a row that stays is undone by the next
// run.
void SoltarEntrega(db::IBDatabase& Base, int IdTraspaso) noexcept;

// The records, read without holding anything, in the order of their runs; none when the table
// was never made.
std::vector<EntregaEnCurso> EntregasEnCurso(db::IBDatabase& Base);
// In `Transaccion` (no wait): holds the row of run `IdTraspaso` and reads its record. Throws the
// engine's lock conflict while the run's claim (or another finisher) holds the row; nothing when
// the record is gone.
std::optional<EntregaEnCurso> TomarEntrega(db::IBDatabase& Base, db::IBTransaction& Transaccion, int IdTraspaso);

// The files of a set about to take their names (final and temporary paths), with their size and
// checksum. Throws std::runtime_error naming the file that cannot be read.
std::vector<FicheroEntrega> FicherosDeConjunto(const std::vector<std::pair<QString, QString>>& Rutas);

// What stands of a record's files in its folder: a file stands when a regular file of the same
// size and checksum is at its name (a folder that cannot be reached: none stands).
struct FicherosEnCarpeta {
    QStringList EnPie;
    QStringList Faltan;
    // Every file still at its temporary name, whole: no rename happened.
    bool SinRenombrar = false;
};
FicherosEnCarpeta ComprobarFicheros(const EntregaEnCurso& Entrega);
