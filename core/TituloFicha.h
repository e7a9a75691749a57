#pragma once

#include <QLabel>

// The title of a transfer window, whole at any width its window allows: on one line where it
// fits, wrapped at its spaces onto as many centred lines as it needs where the window is
// narrower, the row it stands in growing to hold them (its height for a width). A narrow window
// never cuts it at both ends.
class TituloFicha : public QLabel {
    Q_OBJECT
public:
    explicit TituloFicha(QWidget* parent = nullptr);

    // As wide as the title on one line: a layout with room keeps it on one line.
    QSize sizeHint() const override;
};
