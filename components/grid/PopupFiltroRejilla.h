#pragma once

#include <QDate>
#include <QMenu>
#include <QString>

#include <optional>

class FiltrosRejilla;

// What a column holds decides the filters its popup offers.
enum class TipoColumnaFiltro { Numero, Texto, Fecha };

// The filter popup of one grid column: the number, text or date filters, the date periods, the
// null tests and "&Eliminar Filtro". A chosen item becomes the column's filter in `filtros`,
// which applies and saves it; items ending in "..." (and the date comparisons) first ask for
// their value in the modal window "FormValorFiltro" (edit "EditValor", or "EditMinimo" and
// "EditMaximo" for a range), and a cancelled window changes nothing. Each item's data is its
// tag. `filtros` must outlive the popup.
class PopupFiltroRejilla : public QMenu {
    Q_OBJECT
public:
    PopupFiltroRejilla(FiltrosRejilla& filtros, const QString& campo, const QString& etiqueta,
                       TipoColumnaFiltro tipo, QWidget* parent = nullptr);

    // The item with this tag (301 "Es Nulo" ...), or the "&Eliminar Filtro" item for tag 0.
    QAction* Item(int tag) const;

    // The day the date periods count from (today unless set; tests fix it).
    void SetHoy(const QDate& hoy) { m_hoy = hoy; }

private:
    void anadir(QMenu* menu, int tag, const QString& caption);
    void elegir(int tag, const QString& caption);

    FiltrosRejilla& m_filtros;
    QString m_campo;
    QString m_etiqueta;
    TipoColumnaFiltro m_tipo;
    std::optional<QDate> m_hoy;
};
