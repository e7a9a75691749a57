// A selection read as it is shown, reopened: it reads its source again.

#include "invoices/SeleccionVentas.h"
#include "run/SeleccionDiferida.h"

#include "DatosPrueba.h"

#include "db/Error.h"

#include <gtest/gtest.h>

namespace {

class SeleccionReabierta : public test::ConDatos {
protected:
    void Factura(int numero)
    {
        test::FacturaData f;
        f.numero = numero;
        f.fecha = QDateTime(QDate(2022, 1, numero), QTime(0, 0));
        m_fx->facturaVenta(f);
    }

    // The invoice numbers of the selection in its order, from its first row.
    static QList<int> Numeros(db::DataSet& s)
    {
        QList<int> numeros;
        for (s.First(); !s.Eof(); s.Next())
            numeros << s.FieldByName("Numero").AsInteger();
        return numeros;
    }
};

TEST_F(SeleccionReabierta, RefreshYCloseOpenLeenDeNuevo)
{
    for (int numero = 1; numero <= 3; ++numero)
        Factura(numero);
    SeleccionDiferida s;
    DeclararSeleccionVentas(s);
    FiltroVentas filtro;
    filtro.IdEmpresa = m_empresa.empresa;
    AbrirSeleccionVentas(filtro, s);
    EXPECT_EQ(Numeros(s), (QList<int>{1, 2, 3}));

    // Refresh keeps the position and reads what the source holds now.
    s.First();
    s.Next();
    Factura(4);
    s.Refresh();
    EXPECT_EQ(s.FieldByName("Numero").AsInteger(), 2);
    EXPECT_EQ(s.RecordCount(), 4);
    EXPECT_EQ(Numeros(s), (QList<int>{1, 2, 3, 4}));

    s.Close();
    s.Open();
    EXPECT_EQ(Numeros(s), (QList<int>{1, 2, 3, 4}));
    s.Close();
    s.SetActive(true);
    EXPECT_EQ(s.RecordCount(), 4);
}

TEST_F(SeleccionReabierta, SinOrigenNoSeAbre)
{
    SeleccionDiferida s(QStringLiteral("Seleccion"));
    DeclararSeleccionVentas(s);
    EXPECT_THROW(s.Open(), db::Error);
    EXPECT_FALSE(s.Active());
}

} // namespace
