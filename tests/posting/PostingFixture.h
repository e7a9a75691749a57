#pragma once

#include "GestionFixtures.h"
#include "TempFolder.h"

#include "fb/Database.h"
#include "ui/GuionDialogos.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace Asentra {
class TDatos;
}

// A management database with a company and an accounting fiscal year (2022, accounts of 7
// digits, the VAT types of the management company mapped), both built once per suite and
// copied for each test; Asentra.so posts into them through its export, as Travesan calls it.
// Every notice of the library is answered by the test's dialog script and its text recorded.
class PostingFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Calls AbrirBaseDeDatos for transfer `idTraspaso` with the management and accounting
    // paths of the test; returns its result.
    int contabilizar(int idTraspaso, const QString& origen, const QString& tipo, int variosAsientos = 0,
                     const QString& passwordConta = QStringLiteral("masterkey"),
                     const QString& rutaConta = {});
    // The same call on other databases, for company `empresa` and user `usuario`.
    static int contabilizarEn(const QString& rutaGestion, const QString& rutaConta, int empresa, int usuario,
                              int idTraspaso, const QString& origen, const QString& tipo, int variosAsientos = 0,
                              const QString& passwordConta = QStringLiteral("masterkey"));

    // Rows of a query as "value|value|…" (NULL empty, doubles with two decimals, dates
    // yyyy-MM-dd).
    static QStringList filas(fb::Database& db, const QString& sql);
    QStringList conta(const QString& sql) { return filas(*m_conta, sql); }
    QStringList gestion(const QString& sql) { return filas(*m_gestion, sql); }
    void ejecutarConta(const QString& sql);

    // The library's data module of this process, connected to both databases of the test as
    // the company of the fixture.
    std::unique_ptr<Asentra::TDatos> conectar();

    // Texts of the library's notices shown so far.
    const QStringList& avisos() const { return m_avisos; }
    // Notices whose text contains `fragmento`.
    QStringList avisosCon(const QString& fragmento) const;
    // Runs on each notice as it is shown, before it is answered (unset: nothing).
    std::function<void(QDialog&)> m_alAvisar;
    // The account window: answers the next `veces` showings with `codigo` (cancels when empty).
    void responderCuenta(const QString& codigo, int veces = 1);

    // A sales invoice of 100 + 21 % VAT and its transfer lines (client 121 debit, sales 100 and
    // VAT 21 credit) in transfer `traspaso`; returns the invoice id.
    int ventaConLineas(int traspaso, int numero, const QDate& fecha = QDate(2022, 1, 31));

    // An intra-community purchase: a self-assessed VAT type "IN" (class 6, mapped to the
    // accounting type "I21" of 21 %, which it adds), an invoice whose only base is its
    // intra-community base of 100 + 21, and a transfer with its supplier (100 credit) and
    // purchase (100 debit) lines. Returns the transfer id; the invoice id goes to *Factura.
    int compraIntracomunitariaConLineas(int* Factura = nullptr);

    test::TempFolder m_carpeta;
    QString m_rutaGestion;
    QString m_rutaConta;
    std::unique_ptr<fb::Database> m_gestion;
    std::unique_ptr<fb::Database> m_conta;
    std::unique_ptr<test::GestionFixtures> fx;
    std::unique_ptr<ui::GuionDialogos> m_guion;
    QStringList m_avisos;
};
