/*
 * Checks the pure mapping functions of ContaPlusSii against tables of cases: sales and purchase
 * regime keys by date, exemption, invoice and rectification types, third-party identification and
 * the document number text. Each table case runs under SCOPED_TRACE, so a failure names the input
 * that produced it.
 */
#include "ContaPlusSii.h"

#include <gtest/gtest.h>

namespace {

TEST(ContaPlusSii, ClavesDeRegimenDeVentas)
{
    struct Caso {
        QDate fecha;
        int regimen;
        std::optional<ClavesRegimenVentas> claves;
    };
    // Regime 1 expects {16, 17, 17} from 2017-01-01 to 2017-06-30, and regime 6 expects the same
    // inside that span. On the days just outside, 2016-12-31 and 2017-07-01, regime 1 expects {1,
    // 0, 0}. From 2017-07-01, regimes 6 and 0 expect no keys.
    const Caso casos[] = {
        {QDate(2017, 3, 15), 6, ClavesRegimenVentas{16, 17, 17}},
        {QDate(2017, 1, 1), 1, ClavesRegimenVentas{16, 17, 17}},
        {QDate(2017, 6, 30), 1, ClavesRegimenVentas{16, 17, 17}},
        {QDate(2016, 12, 31), 1, ClavesRegimenVentas{1, 0, 0}},
        {QDate(2017, 7, 1), 1, ClavesRegimenVentas{1, 0, 0}},
        {QDate(2017, 7, 1), 2, ClavesRegimenVentas{8, 9, 9}},
        {QDate(2017, 7, 1), 3, ClavesRegimenVentas{1, 10, 10}},
        {QDate(2017, 7, 1), 4, ClavesRegimenVentas{2, 3, 3}},
        {QDate(2017, 7, 1), 5, ClavesRegimenVentas{2, 9, 9}},
        {QDate(2017, 7, 1), 6, std::nullopt},
        {QDate(2017, 7, 1), 0, std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.fecha.toString(Qt::ISODate) + " " + QString::number(c.regimen)).toStdString());
        const auto claves = ClavesRegimenVenta(c.fecha, c.regimen);
        // ASSERT rather than EXPECT, so a mismatch in presence ends the test before c.claves is
        // dereferenced while empty.
        ASSERT_EQ(claves.has_value(), c.claves.has_value());
        if (claves) {
            EXPECT_EQ(claves->TipoClave, c.claves->TipoClave);
            EXPECT_EQ(claves->TipoClave1, c.claves->TipoClave1);
            EXPECT_EQ(claves->TipoClave2, c.claves->TipoClave2);
        }
    }
}

TEST(ContaPlusSii, ClaveDeRegimenDeCompras)
{
    struct Caso {
        QDate fecha;
        int regimen;
        int especiales;
        std::optional<int> clave;
    };
    // Regime 1 expects 12 on 2017-06-30 but 1 on 2017-07-01, or 2 when especiales is 1; regime 5
    // expects no key.
    const Caso casos[] = {
        {QDate(2017, 6, 30), 1, 0, 12}, {QDate(2017, 7, 1), 1, 0, 1},
        {QDate(2017, 7, 1), 1, 1, 2},   {QDate(2017, 7, 1), 2, 0, 8},
        {QDate(2017, 7, 1), 3, 0, 9},   {QDate(2017, 7, 1), 4, 0, 11},
        {QDate(2017, 7, 1), 5, 0, std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regimen);
        EXPECT_EQ(ClaveRegimenCompra(c.fecha, c.regimen, c.especiales), c.clave);
    }
}

TEST(ContaPlusSii, ExencionTipoDeFacturaYRectificacion)
{
    // A rate of 21.0 with 3 expects 1, while a rate of 0.0 maps 1, 3 and 5 to 2, 6 and 7.
    EXPECT_EQ(TipoExencion(21.0, 3), 1);
    EXPECT_EQ(TipoExencion(0.0, 1), 2);
    EXPECT_EQ(TipoExencion(0.0, 3), 6);
    EXPECT_EQ(TipoExencion(0.0, 5), 7);

    // Each of the four flag combinations expects a distinct type.
    EXPECT_EQ(TipoFacturaSii(false, false), 1);
    EXPECT_EQ(TipoFacturaSii(false, true), 2);
    EXPECT_EQ(TipoFacturaSii(true, false), 7);
    EXPECT_EQ(TipoFacturaSii(true, true), 11);

    // An empty QString with true expects 3, unlike "I", which expects 2.
    EXPECT_EQ(TipoRectificacionSii(false, QStringLiteral("I")), 1);
    EXPECT_EQ(TipoRectificacionSii(true, QStringLiteral("I")), 2);
    EXPECT_EQ(TipoRectificacionSii(true, QString()), 3);
}

TEST(ContaPlusSii, IdentificacionDelTercero)
{
    struct Caso {
        std::optional<int> clave;
        int terIdNif;
        QString terNif;
    };
    // A key of 0, none or out of range is the domestic NIF: a domestic client keeps it.
    const Caso casos[] = {
        {1, 1, "B12345678"}, {2, 2, "FR123"}, {6, 6, "FR123"},
        {0, 1, "B12345678"}, {std::nullopt, 1, "B12345678"}, {7, 1, "B12345678"},
    };
    for (const Caso& c : casos) {
        // A missing key shows as -1 in the trace.
        SCOPED_TRACE(c.clave.value_or(-1));
        // Every case passes the same NIF, country and number. Keys 2 and 6 expect the country and
        // number joined ("FR" + "123" = "FR123"), with TerIdNif equal to the key.
        const IdentificacionSii id = IdentificacionTercero(c.clave, QStringLiteral("B12345678"),
                                                           QStringLiteral("FR"),
                                                           QStringLiteral("123"));
        EXPECT_EQ(id.TerIdNif, c.terIdNif);
        EXPECT_EQ(id.TerNif, c.terNif);
    }
}

TEST(ContaPlusSii, DocumentoConSerieYCincoCifras)
{
    // Numbers are zero-padded to five digits after the series and a slash; 1234567 has seven
    // digits and is written whole.
    EXPECT_EQ(DocumentoSii(QStringLiteral("A"), 45), QStringLiteral("A/00045"));
    EXPECT_EQ(DocumentoSii(QStringLiteral("A"), 123), QStringLiteral("A/00123"));
    EXPECT_EQ(DocumentoSii(QStringLiteral("A"), 1234567), QStringLiteral("A/1234567"));
}

} // namespace
