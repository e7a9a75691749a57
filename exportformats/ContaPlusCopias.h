#pragma once

#include "ContaPlusCampos.h"
#include "ErrorContaPlus.h"

#include "os/TemporaryFolder.h"

#include <QString>

#include <vector>

// The working tables of one Conta Plus run: the journal and subaccount templates of the chosen
// layout copied into a private temporary folder, which goes away with the object. Two runs on
// one installation never share a working table, and the templates in the program's "Datos"
// folder are only read.
class CopiasContaPlus {
public:
    // Copies the templates of `version` found in `carpetaDatos` (missing ones are first built
    // from our own field lists). Throws ErrorContaPlus naming the temporary folder that cannot
    // hold the copies, or the template that cannot be found or copied, with the cause.
    CopiasContaPlus(const QString& carpetaDatos, VersionContaPlus version);

    QString Diario() const;
    QString SubCta() const;
    const QString& PlantillaDiario() const { return m_plantillaDiario; }
    const QString& PlantillaSubCta() const { return m_plantillaSubCta; }

private:
    os::TemporaryFolder m_carpeta;
    QString m_plantillaDiario;
    QString m_plantillaSubCta;
};

// One table to hand over: the filled working copy and its name in the link folder.
struct TablaEntregada {
    QString Origen;
    QString Nombre;
};

// The error of a table that could not be delivered into `carpetaEnlace`, with its cause.
ErrorContaPlus ErrorTablaNoEntregada(const QString& carpetaEnlace, const QString& nombre, const QString& causa);

// Delivers the filled tables into `carpetaEnlace` as one set (os::commitAll): each is first
// copied beside its target under a temporary name of its own, and only when every copy is
// complete are they renamed over the targets, one after the other in the order given. On any
// failure the link folder keeps the tables it had (those already replaced get theirs back) and
// none of the new ones; the temporary copies are removed. Throws ErrorContaPlus naming the
// table and the cause.
void EntregarTablasContaPlus(const QString& carpetaEnlace, const std::vector<TablaEntregada>& tablas);
