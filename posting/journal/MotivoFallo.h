#pragma once

#include "fb/Error.h"

#include <QString>

#include <exception>
#include <stdexcept>
#include <utility>

namespace Asentra {

// Why an attempt at an entry failed, as its notice tells it: what the bookkeeper reads (the step
// that failed, the Spanish cause of an engine error; either may be missing) and the engine's own
// text, told under the detail label. Failures alike have the same text and group: an engine
// error with a Spanish cause is grouped by its code and arguments (its text differs by the row's
// values), any other failure by its own text.
struct Motivo {
    QString texto;
    QString detalle;
    QString grupo = {};
};

// The motive of an engine error met by `paso` (the step's notice; empty: no step).
Motivo MotivoFirebird(const QString& paso, const fb::Error& e);

// The motive of any failure met by `paso`: an engine error's as MotivoFirebird; a column the
// database lacks told in Spanish with the failure's own text as detail; any other failure by its
// own text as detail.
Motivo MotivoError(const QString& paso, const std::exception& e);

// `aviso` followed by the motive's text, and the engine's text as detail when there is one.
QString ConMotivo(QString aviso, const Motivo& motivo);

// A step after a journal row that failed: why, and the database error code (0 for others) that
// decides whether the entry is tried again.
class PasoFallido : public std::runtime_error {
public:
    PasoFallido(Motivo motivo, long codigo)
        : std::runtime_error(motivo.texto.toStdString()), m_motivo(std::move(motivo)), m_codigo(codigo)
    {
    }
    const Motivo& motivo() const { return m_motivo; }
    long codigo() const { return m_codigo; }

private:
    Motivo m_motivo;
    long m_codigo;
};

// One step after a journal row, whose failure (its notice `aviso` and the cause) fails the whole
// entry: the step's writes belong to the document's transaction, and a document is posted whole
// or not at all. A database gone passes on as it is.
template <typename Paso>
void Guardado(const QString& aviso, Paso paso)
{
    try {
        paso();
    } catch (const fb::Error& e) {
        if (e.attachmentGone())
            throw;
        throw PasoFallido(MotivoFirebird(aviso, e), e.code());
    } catch (const PasoFallido&) {
        throw;
    } catch (const std::exception& e) {
        throw PasoFallido(MotivoError(aviso, e), 0);
    }
}

} // namespace Asentra
