#pragma once

#include <QDate>
#include <QString>

#include <vector>

// The fixed-width records of the Golden files, each built whole or not at all: a value that does
// not fit its field throws ErrorFormato (never a short record or an amount with digits lost).

// A Golden amount: two decimals, "," and a leading "-" when negative, left-aligned and
// blank-padded to `ancho` (-1234.5 in 14: "-1234,50      ").
QString ImporteGolden(double importe, int ancho);

// One VAT base of an invoice, as its Golden slot shows it.
struct BaseGolden {
    double BaseImponible = 0;
    double PorcentajeIva = 0;
    double ImporteIva = 0;
    double PorcentajeRecargo = 0;
    double ImporteRecargo = 0;
};

// The line of a transfer as the Golden records read it.
struct LineaGolden {
    int Asiento = 0;              // entry number (cash windows: the document of its first line)
    QDate Fecha;
    QString Cuenta, NombreCuenta, Concepto, Ampliacion, Contrapartida, TipoCartera;
    bool Haber = false;
    double Importe = 0;
    qint64 Documento = 0;
};

// .FAC, 324 to 330 characters: the invoice with up to three VAT slots (an absent one is 66 blanks).
QString RegistroFacturaGolden(const LineaGolden& l, bool asientosDesdeFacturas, const QString& nif,
                              const std::vector<BaseGolden>& bases);
// .ASI, 102 characters. Cash windows write the document in place of the extension.
QString RegistroAsientoGolden(const LineaGolden& l, bool documentoEnAmpliacion);
// .CUE, 67 characters.
QString RegistroCuentaGolden(const LineaGolden& l, const QString& nif);
// .VEN, 109 characters: one due date of the invoice.
QString RegistroVencimientoGolden(const LineaGolden& l, const QDate& vencimiento, double importe);
