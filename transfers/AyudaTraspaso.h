#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class TvxBoton;

// One quick-help text of the transfer windows, shown modally in the quick-help window
// (TFormAyudaRapida) at the given size. Lines keep their leading blanks (the examples are laid
// out in columns); a line also listed in Destacadas is shown in blue, bold and underlined.
struct AyudaRapida {
    QString Caption;
    QString Titulo;
    int Ancho = 600;
    int Alto = 460;
    QStringList Lineas;
    QStringList Destacadas;
};

// Shows the help modally (through the dialog seam).
void MostrarAyudaRapida(QWidget* Padre, const AyudaRapida& Ayuda);

// The small information button of the windows: caption "?" (hint Hint), never taking the focus;
// Mostrar runs when it is clicked, inside the event loop's error guard.
TvxBoton* BotonAyuda(QWidget* Padre, const QString& Nombre, const QString& Hint,
                     std::function<void()> Mostrar);
// A button that shows Ayuda.
TvxBoton* BotonAyuda(QWidget* Padre, const QString& Nombre, const QString& Hint,
                     const AyudaRapida& Ayuda);

// The texts, by window. The mirrored ones take whether they speak of payments.
namespace AyudasTraspaso {
// Sales: the early-payment discount note (vxBotonBuscar), positive credit notes
// (vxBotonAyudaCtaAbono), and the notice of the Ls-Conta panel (vxBotonAyudaLsConta).
AyudaRapida NotaDescuentoProntoPago();
AyudaRapida CuentaAbonos();
QString AvisoLsConta();
// Purchases: the purchase tab (or the expense tab with Gastos), the fixed date, and the notice
// of the purchases account.
AyudaRapida TraspasoCompras(bool Gastos);
AyudaRapida FechaFija();
QString AvisoCuentaCompras();
// Payments: the window (vxBoton1) and the breakdown notice (vxBotonAyudaDireccion).
AyudaRapida TraspasoPagos();
QString AvisoDesglosePagos();
// Direct collections: the breakdown, the four ways of building the entries, the advances.
AyudaRapida DesgloseCobros();
AyudaRapida FormasApuntesCobros();
AyudaRapida AnticiposCobros();
// Remittances of collections or of payments: the two ways of posting the bank side and the
// breakdown of grouped documents.
AyudaRapida FormasRemesa(bool Pagos);
AyudaRapida DesgloseRemesa(bool Pagos);
} // namespace AyudasTraspaso
