#pragma once

// The demo company for the tests that run it as a bookkeeper does: the main window opens a
// transfer window from its menu and the window runs over the demo's documents.

#include "ModuloDatos.h"
#include "TFormPrincipalTraspasos.h"
#include "VentanasTraspaso.h"

#include "TempFolder.h"

#include "fb/Database.h"
#include "ui/GuionDialogos.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>

class TFormTraspasoContable;

namespace test {

// What a window is to the demo's tests: how it is run and what it marks.
struct VentanaDemo {
    TipoVentanaTraspaso tipo;
    const char* confirmacion;   // the window asking file or direct before the run ("" none)
    const char* boton;          // the run button
    // The documents the window marks, and the ones it ran over (from the stored lines or the
    // chosen remittance or part), as id lists; the second takes the transfer id as :T.
    const char* marcados;
    const char* traspasados;
    bool eligeRemesa;           // picks the first remittance or part by its number
    // What some line of the transfer shows of the demo's own cases ("" nothing).
    const char* lineaPropia;
};

const VentanaDemo& DatosVentana(TipoVentanaTraspaso tipo);

} // namespace test

// The demo company built once for the suite; each case works on a fresh copy of it in the same
// place (the accounting administration names its fiscal year by its full path).
class RecorridoDemoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    static QString demo() { return s_trabajo->file(QStringLiteral("demo")); }
    static QString enlace() { return demo() + QStringLiteral("/enlace"); }
    static QString programa() { return s_trabajo->file(QStringLiteral("programa")); }

    void TearDown() override { cerrar(); }

    // A fresh copy of the demo (or, with `nuevaCopia` false, the company the previous case
    // left), the program folder set and the management database attached.
    void restaurar(bool nuevaCopia = true);
    // Closes the main window and every connection to the demo.
    void cerrar();

    // Statements and single-column queries on the management database.
    void ejecutar(const QString& sql, const QVariantMap& p = {});
    QList<QVariant> columna(const QString& sql, const QVariantMap& p = {});
    // How many transfer headers the company has.
    int traspasos();
    // The ids a single-column query gives; `traspaso`, when not 0, is its :T.
    QSet<int> ids(const char* sql, int traspaso = 0);
    // This fiscal year's accounting database (the previous year's lies beside it).
    static QString ejercicioContable();
    // A single-column query on the accounting year's database.
    static QList<QVariant> columnaContable(const QString& sql);
    // Lines of the accounting year's journal (-1: no year).
    static int asientosContables();

    // The main window as the management program starts it, with no window opened yet.
    TFormPrincipalTraspasos& abrirPrincipal();
    // The main window on a fresh copy of the demo, the company delivering to `programa`
    // (`otros` naming the program of "Otros").
    TFormPrincipalTraspasos& abrirCon(const QString& programa, const QString& otros = {});
    // Opens a transfer window through the menu column (its group unfolded first); with
    // `conElRaton`, by clicking the entries as a person does.
    static TFormTraspasoContable* abrirDesdeMenu(TFormPrincipalTraspasos& p, TipoVentanaTraspaso tipo,
                                                 bool conElRaton = false);

    // Answers every notice of the program and of the library with "Aceptar" and records its
    // texts.
    static void registrarAvisos(ui::GuionDialogos& guion, QStringList& avisos);
    // Opens the window from the menu; a remittance or part window gets the first one and the
    // direct box set to `directo`.
    TFormTraspasoContable* abrirVentana(TipoVentanaTraspaso tipo, bool directo);
    // `ventana`, just opened from the menu as window `tipo`, with the first remittance or part
    // and the direct box set to `directo`; null (a failure added) when it is not that window.
    static TFormTraspasoContable* elegirPrimera(TFormTraspasoContable* ventana, TipoVentanaTraspaso tipo,
                                                bool directo);
    // Starts the run as the bookkeeper does: the file-or-direct question answered, the run
    // button clicked.
    static void lanzar(ui::GuionDialogos& guion, TFormTraspasoContable& ventana, bool directo);

    QStringList ficherosEnlace() const;

    // The window from the menu on a fresh demo delivering to Tevla5 SQL (the only program the
    // expense invoices go to), on its expense tab when `gastos`, in the mode `modo` ("" its own).
    TFormTraspasoContable& abrirSeleccion(TipoVentanaTraspaso tipo, bool gastos, const char* modo);
    // Clicks `boton` ("" the run button) with the confirmation list answered "Cancelar" and a
    // preview closed: the rows the list showed (none when it did not come) and every notice and
    // message shown.
    static std::pair<std::optional<int>, QStringList> pulsar(TFormTraspasoContable& v, const char* boton);

    static inline test::TempFolder* s_trabajo = nullptr;
    static inline test::TempFolder* s_original = nullptr;
    static inline QStringList s_argumentos;
    fb::Database m_gestion;
    std::unique_ptr<TDatos> m_datos;
    std::unique_ptr<TFormPrincipalTraspasos> m_principal;
};
