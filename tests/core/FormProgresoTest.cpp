// The transfer's progress window shows what a run waits for whole: the in-use wait of a claim
// with its document and count, and a folder's long path, shortened in its middle with the whole
// text on hover.
#include "FormProgreso.h"

#include "AvisosEnUso.h"

#include "TextoEntero.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(FormProgresoTest, AWaitsTextIsShownWholeAndTheWindowGoesBackAfterIt)
{
    const QString textos[] = {
        TextoEsperaEnUso(),
        TextoEsperaEnUso() + QStringLiteral("\nEn uso: Factura de venta FV/12345 de DISTRIBUCIONES DEL "
                                            "NOROESTE PENINSULAR S.L. y 67 documentos más."),
        QStringLiteral("Esperando a que termine otra entrega en la carpeta /srv/contabilidad/empresas/"
                       "distribuciones-demo/ejercicio-2026/enlace-contable/traspasos-de-ventas…"),
        QStringLiteral("Esperando a que termine otra entrega en la carpeta \\\\SERVIDOR\\Contabilidad\\"
                       "Empresas\\Distribuciones\\Enlace…"),
    };
    for (const QString& texto : textos) {
        SCOPED_TRACE(texto.toStdString());
        TFormProgreso progreso;
        progreso.show();
        progreso.Mensaje(QStringLiteral("Generando Linea"));
        const QSize antes = progreso.size();
        progreso.showWait(texto);
        EXPECT_TRUE(progreso.BotonDetener->isVisible());
        EXPECT_EQ(test::TextoNoEntero(*progreso.LabelMensaje, texto).toStdString(), "");
        EXPECT_EQ(progreso.width(), antes.width());
        progreso.endWait();
        EXPECT_EQ(progreso.LabelMensaje->text(), QStringLiteral("Generando Linea"));
        EXPECT_EQ(progreso.LabelMensaje->toolTip(), QString());
        EXPECT_FALSE(progreso.BotonDetener->isVisible());
    }
}

} // namespace
