// A concept or an account typed in a transfer window reaches the stored lines as typed, or it
// is refused with a notice that names what the database and the files cannot carry, and the
// run uses what the window shows: nothing is stored as "?".

#include "cash/TFormTraspasoContablePagos.h"

#include "DatosPrueba.h"
#include "Dialogos.h"
#include "Teclado.h"

#include "os/Folders.h"
#include "ui/GuionDialogos.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kNoSeGuarda = QStringLiteral("en la base de datos ni en los ficheros de traspaso.");

class TextosTecleadosTest : public test::ConDatos {
protected:
    void SetUp() override
    {
        ConDatos::SetUp();
        os::setProgramFolder(programa.path());
        m_fx->ejecutar(QStringLiteral("UPDATE EMPRESAS SET PROGRAMACONTABLE = 'Gextor', RUTAENLACECONTABLE = :R"),
                       {{"R", enlace.path()}});
        Datos->AbrirEmpresas();
    }
    void TearDown() override
    {
        os::setProgramFolder(QString());
        ConDatos::TearDown();
    }

    void Pago(int numero) { m_fx->pagoDeFactura(numero); }

    // Brings the edit's page to the front and types over its whole text.
    static void teclearSobre(QLineEdit* edit, const QString& texto)
    {
        test::traerAlFrente(edit);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        test::teclear(edit, texto);
    }

    static void mostrar(QWidget& ventana)
    {
        ventana.show();
        ventana.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    }

    // A payments window shown, with the dialogs of a file run answered: the documents list
    // starts the run; messages and notices are recorded.
    struct VentanaPagos {
        VentanaPagos()
        {
            guion.mensaje(QString()).siempre();
            guion.ventana("FormFacturasTraspasoCompras").pulsar("Iniciar Traspaso a Fichero");
            mostrar(ventana);
        }
        ui::GuionDialogos guion;
        test::Notificaciones avisos{guion};
        TFormTraspasoContablePagos ventana;
    };

    // Debit and credit, account and concept of the lines of the last transfer.
    QStringList Lineas()
    {
        QStringList r;
        const int id = Valor(QStringLiteral("SELECT MAX(IDTRASPASOCONTABLE) FROM TRASPASOCONTABLE")).toInt();
        for (const char* debeHaber : {"0", "1"})
            r << Valor(QStringLiteral("SELECT LIST(CUENTACONTABLE || '|' || NOMBRECONCEPTO, '/') FROM "
                                      "LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T AND DEBEHABER = :D"),
                       {{"T", id}, {"D", QString::fromLatin1(debeHaber)}})
                     .toString();
        return r;
    }

    test::TempFolder programa;
    test::TempFolder enlace;
};

// The payments window: its concept and its fixed counterpart, typed, then the edits left and
// the run started.
TEST_F(TextosTecleadosTest, TheConceptAndTheCounterpartOfARunAreStoredAsTypedOrRefusedWithANotice)
{
    const struct {
        const char* concepto;
        const char* contrapartida;
        const char* aviso;          // "" none
        // Account and concept of the supplier's line and of the other; the concept goes on with the
        // invoice, P-# (# the case's number).
        const char* debe;
        const char* haber;
    } casos[] = {
        {"Pago ñáüºªç", "5700001", "", "4000000001|Pago ñáüºªçP-# PROVE", "5700001|Pago ñáüºªçP-# PROVE"},
        {"Cobro € Łódź ✓", "",
         "\"Cobro € Łódź ✓\" no se admite: los caracteres \"€\", \"Ł\", \"ź\" y \"✓\" no se pueden guardar %1\r\n"
         "El texto sigue siendo \"Pago\".",
         "4000000001|PagoP-# PROVEEDOR DE", "5720001|PagoP-# PROVEEDOR DE"},
        {"Pago", "57€0000",
         "\"57€0000\" no es una cuenta contable: solo puede llevar dígitos, y lleva \"€\".\r\nLa cuenta sigue vacía.",
         "4000000001|PagoP-# PROVEEDOR DE", "5720001|PagoP-# PROVEEDOR DE"},
        {"Pago", "57000001",
         "\"57000001\" no es una cuenta contable: tiene 8 dígitos y las cuentas de la empresa tienen 7.\r\n"
         "La cuenta sigue vacía.",
         "4000000001|PagoP-# PROVEEDOR DE", "5720001|PagoP-# PROVEEDOR DE"},
    };
    int numero = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.concepto + std::string(" / ") + c.contrapartida);
        Pago(++numero);
        VentanaPagos pagos;
        auto& [guion, avisos, ventana] = pagos;
        teclearSobre(ventana.EditNombreConceptoPagos, QString::fromUtf8(c.concepto));
        teclearSobre(ventana.EditContrapartidaFija, QString::fromUtf8(c.contrapartida));
        ventana.EditCodigoConceptoPagos->setFocus();
        const QString aviso = QString::fromUtf8(c.aviso).replace(QStringLiteral("%1"), kNoSeGuarda);
        EXPECT_EQ(guion.textos(), *c.aviso ? QStringList{aviso} : QStringList());

        ventana.BitBtnAceptar2->click();
        const QString factura = QStringLiteral("P-%1").arg(numero);
        EXPECT_EQ(Lineas(), (QStringList{QString::fromUtf8(c.debe).replace(QStringLiteral("P-#"), factura),
                                         QString::fromUtf8(c.haber).replace(QStringLiteral("P-#"), factura)}));
        // Each case runs on its own document.
        m_fx->ejecutar(QStringLiteral("UPDATE DOCUMENTOSPAGO SET CONTABILIZADO = 1"));
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE WHERE "
                                   "POSITION('?' IN NOMBRECONCEPTO || CUENTACONTABLE || AMPLIACION) > 0"))
                  .toInt(),
              0);
}

// A run started with a refused text still in the edit (the button takes it from there) stores
// nothing; the next click runs on what the edit shows again.
TEST_F(TextosTecleadosTest, ARunStartedOnARefusedTextStoresNothingAndTheNextRunUsesTheShownText)
{
    Pago(1);
    VentanaPagos pagos;
    auto& [guion, avisos, ventana] = pagos;
    teclearSobre(ventana.EditContrapartidaFija, QStringLiteral("5700001"));
    teclearSobre(ventana.EditNombreConceptoPagos, QStringLiteral("Pago €"));
    const QVariant traspasos = Valor(QStringLiteral("SELECT COUNT(*) FROM TRASPASOCONTABLE"));
    ventana.BitBtnAceptar2->click();
    EXPECT_EQ(guion.textos().size(), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TRASPASOCONTABLE")), traspasos);
    EXPECT_EQ(ventana.EditNombreConceptoPagos->text(), QStringLiteral("Pago"));

    ventana.BitBtnAceptar2->click();
    EXPECT_EQ(Lineas(), (QStringList{"4000000001|PagoP-1 PROVEEDOR DE", "5700001|PagoP-1 PROVEEDOR DE"}));
    EXPECT_EQ(guion.textos().size(), 1);
}

// The prefix edit of the window writes the company row: a refused prefix never reaches it.
TEST_F(TextosTecleadosTest, APrefixTypedInTheWindowReachesTheCompanyRowOnlyWhenItIsOne)
{
    const struct {
        const char* tecleado;
        const char* guardado;
        const char* aviso;
    } casos[] = {
        {"40€", "400", "\"40€\" no es una cuenta contable: solo puede llevar dígitos, y lleva \"€\".\r\n"
                       "La cuenta sigue siendo \"400\"."},
        {"401", "401", ""},
    };
    TFormTraspasoContablePagos ventana;
    mostrar(ventana);
    auto* prefijo = ventana.findChild<QLineEdit*>(QStringLiteral("vxDBEditPrefijoProveedores"));
    ASSERT_NE(prefijo, nullptr);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        ui::GuionDialogos guion;
        guion.mensaje(QStringLiteral("Desea Confirmar los Cambios")).responder(ui::Boton::Si).siempre();
        guion.mensaje(QStringLiteral("cuenta contable")).siempre();
        teclearSobre(prefijo, QString::fromUtf8(c.tecleado));
        QTest::keyClick(prefijo, Qt::Key_Tab);
        EXPECT_EQ(Valor(QStringLiteral("SELECT PREFIJOPROVEEDORES FROM EMPRESAS WHERE IDEMPRESAS = :E"),
                        {{"E", m_empresa.empresa}})
                      .toString(),
                  QString::fromUtf8(c.guardado));
        EXPECT_EQ(prefijo->text(), QString::fromUtf8(c.guardado));
        const QStringList refusals = guion.textos().filter(QStringLiteral("cuenta contable"));
        EXPECT_EQ(refusals, *c.aviso ? QStringList{QString::fromUtf8(c.aviso)} : QStringList());
    }
}

} // namespace
