#pragma once

#include <QHeaderView>

class QTableView;

// The title row of the system's grids: one title line by default; with more, each title is
// wrapped by words over that many lines (the row grows to hold them) and drawn with the
// header's default alignment, by the style, so style sheets still colour it.
class CabeceraRejilla : public QHeaderView {
    Q_OBJECT
public:
    explicit CabeceraRejilla(QWidget* parent = nullptr);

    int LineasTitulo() const { return m_lineas; }
    void SetLineasTitulo(int lineas);

    // The title as drawn: its words over at most LineasTitulo() lines of `ancho` pixels.
    QString TituloEnLineas(const QString& titulo, int ancho) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    int m_lineas = 1;
};

// Normal row height of the system's grids: a line of the font and its margins.
int AltoFilaNormal(const QTableView& rejilla);
// Rows `porcentaje` % of the normal height (115: a little airier, for grids that are read
// rather than scanned).
void FijarAltoFilas(QTableView& rejilla, int porcentaje);
