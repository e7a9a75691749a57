// The party data of the cash windows' files: each line's party comes from the document the line
// was made from (IDDOCUMENTO by its origin ORIGENDATOS), in the Golden accounts file and in the
// Conta Plus subaccount table alike.

#include "ContaPlusConsultas.h"
#include "ContaPlusCopias.h"
#include "ContaPlusRelleno.h"
#include "ContaPlusTabla.h"
#include "GestionPrueba.h"
#include "GoldenEscritor.h"
#include "ProveedorFilas.h"
#include "VariantesExportacion.h"

#include "db/DbfTable.h"

#include <QDir>
#include <QFile>

namespace {

using test::LineaTraspasoData;

// How a cash window stores the party line and the bank line of one document.
struct CasoCaja {
    // Label shown in the trace of each case.
    const char* nombre;
    TipoVentanaTraspaso ventana;
    const char* origen;         // ORIGENDATOS
    const char* cuentaTercero;  // the client's or supplier's account
    // The party line's side; the bank line takes the other one.
    int debeHaberTercero;
};

// Six cases over five windows. Advances ("AN") go through the direct-collections window, and both
// remittance windows reuse the origins "CO" and "PA".
const CasoCaja kCasos[] = {
    {"pagos", TipoVentanaTraspaso::Pagos, "PA", "4000001", 0},
    {"cobros directos", TipoVentanaTraspaso::CobrosDirectos, "CO", "4300001", 1},
    {"anticipos", TipoVentanaTraspaso::CobrosDirectos, "AN", "4300001", 1},
    {"remesas de cobros", TipoVentanaTraspaso::Remesas, "CO", "4300001", 1},
    {"partes de cobro", TipoVentanaTraspaso::PartesCobro, "CO", "4300001", 1},
    {"remesas de pagos", TipoVentanaTraspaso::RemesasPagos, "PA", "4000001", 0},
};

class TerceroCaja : public GestionPrueba {
protected:
    // The document of the case, of a party of its own, and its number; the party's tax id and
    // address go to `nif` and `domicilio`.
    std::pair<int, int> documento(const CasoCaja& c, QString& nif, QString& domicilio)
    {
        test::TerceroData t;
        // m_terceros grows on each call, so every case gets its own party. For example, the first
        // call gives code "7700001", tax id "B7700001" and address "AVENIDA 1".
        t.codigo = QStringLiteral("77%1").arg(++m_terceros, 5, 10, QLatin1Char('0'));
        t.nif = QStringLiteral("B7700%1").arg(m_terceros, 3, 10, QLatin1Char('0'));
        t.direccion = QStringLiteral("AVENIDA %1").arg(m_terceros);
        nif = t.nif;
        domicilio = t.direccion;
        const QString origen = QLatin1String(c.origen);
        if (origen == QLatin1String("PA")) {
            test::DocumentoPagoData d;
            d.proveedor = m_fx->proveedor(t);
            // Payments: a payment document of the new supplier, numbered 40 plus the counter.
            d.numero = 40 + m_terceros;
            return {m_fx->documentoPago(d), d.numero};
        }
        test::DocumentoCobroData d;
        d.cliente = m_fx->cliente(t);
        d.numero = 40 + m_terceros;
        const int cobro = m_fx->documentoCobro(d);
        // Collections use the collection document's id and number.
        if (origen == QLatin1String("CO"))
            return {cobro, d.numero};
        // An advance of no document names its movement; the line's DOCUMENTO is its number.
        test::MovimientoCobroData m;
        // The movement belongs to the client made above. The line then names the movement's id,
        // and its number 60 plus the counter.
        m.cliente = d.cliente;
        m.numero = 60 + m_terceros;
        m.estado = QStringLiteral("AL");
        return {m_fx->movimientoCobro(m), m.numero};
    }

    void lineas(const CasoCaja& c, int traspaso, int idDocumento, int numero)
    {
        LineaTraspasoData d;
        d.traspaso = traspaso;
        d.origenDatos = c.origen;
        d.idDocumento = idDocumento;
        d.documento = numero;
        d.cuentaContable = c.cuentaTercero;
        d.debeHaber = c.debeHaberTercero;
        m_fx->lineaTraspaso(d);
        d.cuentaContable = QStringLiteral("5720001");
        d.debeHaber = 1 - c.debeHaberTercero;
        m_fx->lineaTraspaso(d);
    }

    int m_terceros = 0;
};

TEST_F(TerceroCaja, ElNifYElDomicilioSonLosDelDocumentoDeLaLinea)
{
    for (const CasoCaja& c : kCasos) {
        SCOPED_TRACE(c.nombre);
        QString nif, domicilio;
        const auto [idDocumento, numero] = documento(c, nif, domicilio);
        // A new transfer per case, so one case's lines never reach another case's files.
        const int traspaso = m_fx->traspaso();
        lineas(c, traspaso, idDocumento, numero);

        AjustesGolden golden;
        // A separate link folder per transfer keeps each case's files apart.
        golden.CarpetaEnlace = m_carpeta.file(QStringLiteral("enlace-%1").arg(traspaso));
        QDir().mkpath(golden.CarpetaEnlace);
        golden.NombreCorto = QStringLiteral("DEMO");
        {
            // The provider lives only for the write; the file is read after this scope ends.
            ProveedorFilas filas(m_database, m_transaction);
            EscribirFicherosGolden(Variante(c.ventana).Golden, golden, filas, traspaso, {});
        }
        QFile cue(FicheroGolden(golden, ".CUE"));
        ASSERT_TRUE(cue.open(QIODevice::ReadOnly));
        const QStringList cuentas = QString::fromLatin1(cue.readAll()).split(QStringLiteral("\r\n"));
        // Two records plus the empty piece after the final CR LF.
        ASSERT_EQ(cuentas.size(), 3);
        // The party line carries the document's party tax id padded to 14, and the bank line a
        // blank one.
        EXPECT_EQ(cuentas[0].mid(53), nif.leftJustified(14));
        EXPECT_EQ(cuentas[1].mid(53), QString(14, QLatin1Char(' ')));

        // Table copies under "Datos" in the temporary folder. Both tables are opened empty, filled
        // for the transfer and closed before reading.
        CopiasContaPlus copias(m_carpeta.file(QStringLiteral("Datos")), VersionContaPlus::V2007);
        {
            TablaContaPlus diario(copias.Diario(), copias.PlantillaDiario());
            TablaContaPlus subcta(copias.SubCta(), copias.PlantillaSubCta());
            diario.AbrirVacia();
            subcta.AbrirVacia();
            ProveedorFilas filas(m_database, m_transaction);
            ConsultasContaPlus consultas(filas);
            RellenoContaPlus(Variante(c.ventana).ContaPlus, VersionContaPlus::V2007, {}, consultas,
                             diario, subcta)
                .Rellenar(traspaso, {});
            diario.Cerrar();
            subcta.Cerrar();
        }
        db::DbfTable subcta(QStringLiteral("subcta"));
        subcta.SetTableName(copias.SubCta());
        subcta.Open();
        // One subaccount each for the party and for the bank.
        ASSERT_EQ(subcta.RecordCount(), 2);
        subcta.First();
        // The party's subaccount comes first, with the document's tax id and address.
        EXPECT_EQ(subcta.FieldByName(QStringLiteral("COD")).AsString().trimmed(), c.cuentaTercero);
        EXPECT_EQ(subcta.FieldByName(QStringLiteral("NIF")).AsString().trimmed(), nif);
        EXPECT_EQ(subcta.FieldByName(QStringLiteral("DOMICILIO")).AsString().trimmed(), domicilio);
        subcta.Next();
        EXPECT_EQ(subcta.FieldByName(QStringLiteral("NIF")).AsString().trimmed(), QString());
    }
}

} // namespace
