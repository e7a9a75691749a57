#pragma once

#include <QObject>

// The data module of the Zorun target: the program itself reads nothing of it (the companion
// program Travesan_Zorun reads the side tables of the sales runs); it exists from start-up to
// the end like the other data modules, so that what the Zorun delivery may need has its place.
class TDatosZorun : public QObject {
    Q_OBJECT
public:
    explicit TDatosZorun(QObject* parent = nullptr);
    ~TDatosZorun() override;
};

// The Zorun data module (set by its constructor).
extern TDatosZorun* DatosZorun;
