#pragma once

#include "SueloBenchmark.h"

#include "../../core/ModuloDatos.h"
#include "TempFolder.h"
#include "TFormTraspasoContable.h"

#include "ui/DirectoryEdit.h"
#include "ui/GuionDialogos.h"

#include <QPushButton>

#include <functional>
#include <memory>

namespace bench {

// A run through its window as the user starts it: the data module connected for the company,
// the window shown with a link folder of its own, "&Traspasar" pressed, the selection dialog
// (if any) answered with `boton` (a file run) and the closing notice accepted. `ajustar` sets what the window
// needs besides its defaults.
template <class Ventana>
PrepararTraspaso PorVentana(const char* dialogoSeleccion, const char* boton,
                            std::function<void(Ventana&, const Empresa&)> ajustar = nullptr)
{
    return [=](Empresa& e) -> Ejecucion {
        struct Traspaso {
            ui::GuionDialogos guion;
            TDatos datos;
            test::TempFolder enlace;
            std::unique_ptr<Ventana> ventana;
        };
        auto t = std::make_shared<Traspaso>();
        if (dialogoSeleccion)
            t->guion.ventana(QLatin1String(dialogoSeleccion)).pulsar(QLatin1String(boton)).siempre();
        t->guion.ventana(QStringLiteral("FormDialogoAviso")).pulsar(QStringLiteral("BotonAceptar")).siempre();
        t->datos.Iniciar(e.ids.empresa, e.ids.grupo, e.ruta, e.ids.usuario, QStringLiteral("SYSDBA"),
                         QStringLiteral("masterkey"));
        t->datos.Conectar();
        t->datos.AbrirEmpresas();
        t->ventana = std::make_unique<Ventana>();
        t->ventana->show();
        t->ventana->DirectoryEditEnlaceGeneral2->SetText(t->enlace.path());
        if (ajustar)
            ajustar(*t->ventana, e);
        return [t] { t->ventana->BitBtnAceptar2->click(); };
    };
}

} // namespace bench
