#pragma once

#include "ModuloDatos.h"
#include "TFormTraspasoContable.h"

#include "Dialogos.h"
#include "GestionFixtures.h"
#include "TempFolder.h"
#include "TestDatabases.h"

#include "ui/GuionDialogos.h"

#include <gtest/gtest.h>

#include <memory>

namespace test {

// A company of its own in a management database copied for the test, the data module started
// and connected for it (the global Datos), the program folder in a temporary folder and a link
// folder beside it. The host of the writers is the real base transfer window.
class EntornoEscritores : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The company made in SetUp with `empresa` (override to change it before SetUp).
    virtual EmpresaData DatosEmpresa() const;

    // A window of kind `tipo` on the header `traspaso` (positioned in its header dataset), with
    // the link folder and the file name of the run.
    std::unique_ptr<TFormTraspasoContable> Ventana(TipoVentanaTraspaso tipo, int traspaso,
                                                   const QString& fichero);
    // One value of the database, read on a connection of its own.
    QVariant Valor(const QString& sql, const Columnas& params = {});
    // Lines of the header still pending.
    int Pendientes(int traspaso);
    // Whole content of a file of the link folder (empty when missing).
    QByteArray Contenido(const QString& fichero) const;
    // Names of the files in the link folder.
    QStringList FicherosEnlace() const;

    TempFolder m_carpeta;
    QString m_ruta;
    QString m_enlace;
    QString m_programa;
    fb::Database m_db;
    std::unique_ptr<GestionFixtures> m_fx;
    EmpresaIds m_empresa;
    std::unique_ptr<TDatos> m_datos;
    ui::GuionDialogos m_guion;
    std::unique_ptr<Notificaciones> m_avisos;
    std::vector<std::unique_ptr<DescripcionVentanaTraspaso>> m_descripciones;

private:
    static TestDatabases* s_bases;
};

} // namespace test
