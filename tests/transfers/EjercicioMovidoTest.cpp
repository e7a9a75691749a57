// The demo's accounting year moved away from where the accounting administration lists it: each
// step that reaches for it (the main window's first showing, the accounting company chosen again,
// a direct posting from any transfer window) tells the bookkeeper once, naming the database it
// looked for, and no password.

#include "RecorridoDemo.h"

#include "ui/GuionDialogos.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using T = TipoVentanaTraspaso;

TEST_F(RecorridoDemoTest, AMovedAccountingYearIsToldOnceAtEachStepThatReachesForIt)
{
    cerrar();
    restaurar();
    const QString ejercicio = ejercicioContable();
    ASSERT_FALSE(ejercicio.isEmpty());
    ASSERT_TRUE(QFile::rename(ejercicio, ejercicio + QStringLiteral(".movido")));

    ui::GuionDialogos guion;
    QStringList avisos;
    registrarAvisos(guion, avisos);
    guion.mensaje(QString()).siempre();
    // The notices a step showed, boxes and plain messages alike.
    qsizetype vistos = 0;
    const auto avisosDelPaso = [&] {
        QStringList paso = avisos;
        for (qsizetype i = vistos; i < guion.mostrados().size(); ++i)
            if (guion.mostrados()[i].ventana == u"mensaje")
                paso << guion.mostrados()[i].texto;
        vistos = guion.mostrados().size();
        avisos.clear();
        return paso;
    };
    // One notice that says which database was not found and where, besides the engine's words.
    const auto unoQueNombraElEjercicio = [&](const QStringList& paso, const char* cual, const QString& que) {
        SCOPED_TRACE(cual);
        ASSERT_EQ(paso.size(), 1) << paso.join(QStringLiteral("\n--\n")).toStdString();
        EXPECT_TRUE(paso[0].contains(que, Qt::CaseInsensitive)) << paso[0].toStdString();
        EXPECT_TRUE(paso[0].contains(ejercicio)) << paso[0].toStdString();
        EXPECT_TRUE(paso[0].contains(QStringLiteral("compruebe"), Qt::CaseInsensitive)) << paso[0].toStdString();
        EXPECT_FALSE(paso[0].contains(QStringLiteral("masterkey"))) << paso[0].toStdString();
    };

    const QString delEjercicio = QStringLiteral("Base de Datos del Ejercicio de Tevla5 SQL");
    TFormPrincipalTraspasos& principal = abrirPrincipal();
    unoQueNombraElEjercicio(avisosDelPaso(), "start-up", delEjercicio);

    emit principal.DBLookupComboBoxEmpresa->textActivated(principal.DBLookupComboBoxEmpresa->currentText());
    unoQueNombraElEjercicio(avisosDelPaso(), "the accounting company chosen again", delEjercicio);

    for (const T tipo : {T::Ventas, T::Compras, T::CobrosDirectos, T::Pagos, T::Remesas, T::RemesasPagos,
                         T::PartesCobro}) {
        TFormTraspasoContable* ventana = elegirPrimera(abrirDesdeMenu(principal, tipo), tipo, true);
        ASSERT_NE(ventana, nullptr);
        EXPECT_EQ(avisosDelPaso(), QStringList()) << int(tipo);
        lanzar(guion, *ventana, true);
        unoQueNombraElEjercicio(avisosDelPaso(), test::DatosVentana(tipo).boton,
                                QStringLiteral("base de datos de contabilidad"));
        ventana->close();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(guion.fallos().isEmpty()) << guion.fallos().join(QLatin1String("\n")).toStdString();
}

} // namespace
