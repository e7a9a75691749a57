#pragma once

#include "SueloBenchmark.h"

#include "../../core/ModuloDatos.h"
#include "TempFolder.h"
#include "TFormTraspasoContable.h"

#include "ui/DirectoryEdit.h"
#include "ui/EventLoop.h"
#include "ui/GuionDialogos.h"

#include <QDialog>
#include <QPushButton>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace bench {

// The window's "&Traspasar": its own second button where it has one, else the common one.
template <class Ventana>
QPushButton* BotonTraspasar(Ventana& v)
{
    if constexpr (requires { v.BitBtnAceptar2; })
        return v.BitBtnAceptar2;
    else
        return v.BitBtnAceptar;
}

// A run through its window as the user starts it: the data module connected for the company,
// the window shown with a link folder of its own, `ajustar` applied (what the window needs
// besides its defaults), "&Traspasar" pressed, the selection dialog `dialogoSeleccion`
// answered with `boton` (a file run) and the closing notice accepted. Its first screen is that
// dialog painted, rejected when the run goes only that far. A window without a selection dialog shows
// the documents of what `elegir` chooses (a remittance): choosing it is its first screen.
template <class Ventana>
PrepararTraspaso PorVentana(const char* dialogoSeleccion, const char* boton,
                            std::function<void(Ventana&, const Empresa&)> ajustar = nullptr,
                            std::function<void(Ventana&, const Empresa&)> elegir = nullptr)
{
    return [=](Empresa& e, Alcance alcance) -> Ejecucion {
        struct Traspaso {
            ui::GuionDialogos guion;
            TDatos datos;
            test::TempFolder enlace;
            std::unique_ptr<Ventana> ventana;
            std::optional<Instante> pantalla;
        };
        auto t = std::make_shared<Traspaso>();
        Traspaso* estado = t.get();   // the script lives in it: no shared owner inside
        if (dialogoSeleccion) {
            // The screen is there once painted: its grid has read the rows it shows.
            auto& paso = t->guion.ventana(QLatin1String(dialogoSeleccion)).alMostrar([estado](QDialog& d) {
                d.grab();
                estado->pantalla = std::chrono::steady_clock::now();
            });
            if (alcance == Alcance::Completo)
                paso.pulsar(QLatin1String(boton));
            else
                paso.rechazar();
            paso.siempre();
        }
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
        if (elegir && alcance == Alcance::PrimeraPantalla)
            return [t, elegir, &e]() -> std::optional<Instante> {
                elegir(*t->ventana, e);
                ui::procesarMensajes();
                return std::chrono::steady_clock::now();
            };
        if (elegir)
            elegir(*t->ventana, e);
        return [t] {
            BotonTraspasar(*t->ventana)->click();
            return t->pantalla;
        };
    };
}

} // namespace bench
