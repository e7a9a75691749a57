#pragma once

#include "PostingFixture.h"

#include "Conexion.h"
#include "ModuloDatos.h"

#include <QAbstractItemModel>
#include <QDialog>
#include <QLabel>
#include <QStringList>
#include <QTableView>
#include <QTextEdit>

#include <functional>
#include <memory>
#include <ostream>

QT_BEGIN_NAMESPACE
// Readable QString and QStringList in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << l.join(QStringLiteral("\n")).toStdString(); }
QT_END_NAMESPACE


// A copy of a text of the library's windows: its literals live in the library, which is
// unloaded when the call returns.
inline QString copia(const QString& texto) { return QString(texto.constData(), texto.size()); }

// The check of management against accounting data, run through the export (mode 5) or on the
// library's data module, over the posting fixture's databases.
class Chequeo : public PostingFixture {
protected:
    // Runs the check of `origen` through the export (mode 5): the selection accepted as it
    // opens, the result window read and closed. Returns the result rows as "document|entry|
    // journal|VAT|withholding|posted|comment".
    QStringList chequear(const QString& origen, const std::function<void(QDialog&)>& seleccion = {},
                         const std::function<void(QDialog&)>& resultado = {})
    {
        QStringList filas;
        m_guion->ventana(QStringLiteral("FormSeleccionDatos"))
            .alMostrar([seleccion](QDialog& d) {
                if (seleccion)
                    seleccion(d);
            })
            .pulsar(QStringLiteral("BotonAceptar"));
        m_guion->ventana(QStringLiteral("FormChequeoGestionContabilidad"))
            .alMostrar([&](QDialog& d) {
                if (resultado)
                    resultado(d);
                const QAbstractItemModel* m = d.findChild<QTableView*>(QStringLiteral("vxDBGridChequeo"))->model();
                for (int r = 0; r < m->rowCount(); ++r) {
                    QStringList valores;
                    for (int c = 2; c < m->columnCount(); ++c)
                        valores << copia(m->index(r, c).data().toString());
                    filas << valores.join(QLatin1Char('|'));
                }
            })
            .pulsar(QStringLiteral("vxBotonCerrar"));
        EXPECT_EQ(contabilizar(0, origen, origen, 5), 1);
        return filas;
    }

    // Answers the next repair question with `boton`, recording its texts.
    void responder(const QString& boton, QStringList& textos)
    {
        m_guion->ventana(QStringLiteral("FormDialogoMensaje"))
            .alMostrar([&textos](QDialog& d) {
                textos << copia(d.findChild<QLabel*>(QStringLiteral("LabelMensajeCorto"))->text())
                       << copia(d.findChild<QTextEdit*>(QStringLiteral("MemoMensajeLargo"))->toPlainText());
            })
            .pulsar(boton);
    }

    // The library's data module on the test's databases, as a call of the export opens it.
    // A journal row of a document.
    void apunte(int id, int asiento, int linea, const char* cuenta, double debe, double haber, const QString& origen,
                int documento, const QDate& fecha = QDate(2022, 2, 28))
    {
        ejecutarConta(QStringLiteral("INSERT INTO DIARIO (IDDIARIO_DIA, NUMASIENTOREORDENADO_DIA, LINEA_DIA, "
                                     "LINEAIVA_DIA, FECHAASIENTO_DIA, CUENTA_DIA, IMPORTEDEBE_DIA, IMPORTEHABER_DIA, "
                                     "ORIGEN_DIA, IDDOCUMENTO_DIA, TIPOX_DIA) VALUES (%1, %2, %3, 1, '%4', '%5', %6, "
                                     "%7, '%8', %9, 0)")
                          .arg(id)
                          .arg(asiento)
                          .arg(linea)
                          .arg(fecha.toString(QStringLiteral("yyyy-MM-dd")), QString::fromLatin1(cuenta))
                          .arg(debe)
                          .arg(haber)
                          .arg(origen)
                          .arg(documento));
    }

    int asiento(int factura)
    {
        return conta(QStringLiteral("SELECT MIN(NUMASIENTOREORDENADO_DIA) FROM DIARIO WHERE IDDOCUMENTO_DIA = %1")
                         .arg(factura))
            .value(0)
            .toInt();
    }
};
