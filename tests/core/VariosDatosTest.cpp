/*
 * Checks how Varios formats and fills data sets against the fixture's database: the text vxGetText
 * gives a field under the descriptor set by SetvxCampo or SetvxCamposLineasTraspasosContables, how
 * company and group parameters are assigned by name, and how an editable set takes its group and
 * audit user. Lineas is the shared setup: it writes a transfer and one line through the fixture,
 * then opens the sales transfer sets so the lines set reads what was just written.
 */
#include "DatosPrueba.h"
#include "Varios.h"

#include <gtest/gtest.h>

namespace {

using test::ConDatos;

class VariosDatos : public ConDatos {
protected:
    // The lines of one transfer, open with their amount descriptors.
    TvxIBDataSet& Lineas(double importe, int debeHaber = 0)
    {
        // The line is tied to a transfer the fixture makes first; debeHaber picks the side, and 0
        // puts the amount on the debit side, as the first test shows.
        const int traspaso = m_fx->traspaso();
        test::LineaTraspasoData linea;
        linea.traspaso = traspaso;
        linea.debeHaber = debeHaber;
        linea.importe = importe;
        m_fx->lineaTraspaso(linea);
        // Opened only after the rows are written, so the lines set reads the new line.
        m_datos->tTraspasoContableVentas.Open();
        m_datos->tLineasTraspasocontableVentas.Open();
        return m_datos->tLineasTraspasocontableVentas;
    }
    static QString Texto(db::Field& campo)
    {
        // A sentinel: if vxGetText wrote nothing, the result is "sin tocar", not an empty string,
        // which lets the empty-side check tell "shows nothing" from "left untouched".
        QString texto = "sin tocar";
        Varios::vxGetText(campo, texto, true);
        return texto;
    }
};

TEST_F(VariosDatos, LosImportesDeLasLineasSeMuestranConLaMonedaDeLaEmpresa)
{
    TvxIBDataSet& L = Lineas(1234.5);
    EXPECT_EQ(Texto(L.FieldByName("IMPORTEAPUNTE")), "1.234,50");
    EXPECT_EQ(Texto(L.FieldByName("ImporteDebe")), "1.234,50");
    // The empty side shows nothing, not a zero.
    EXPECT_EQ(Texto(L.FieldByName("ImporteHaber")), "");
    // A field without a descriptor of its own kind shows its plain text.
    EXPECT_EQ(Texto(L.FieldByName("CUENTACONTABLE")), "4300001");
}

TEST_F(VariosDatos, UnaDivisaDivideElImportePorSuCambioYAnadeSuSimbolo)
{
    TvxIBDataSet& L = Lineas(1000.0);
    // A currency with 3 decimals and an exchange of 0.8: 1000 / 0.8 = 1250, shown as "1.250,000"
    // with the symbol after it.
    const int dolar = m_fx->moneda("USD", "$", 3);
    m_fx->cambioDivisa(m_empresa.moneda, dolar, 0.8, 0.8);
    m_datos->SetvxCamposLineasTraspasosContables(L, m_empresa.moneda, dolar);
    EXPECT_EQ(Texto(L.FieldByName("IMPORTEAPUNTE")), "1.250,000 $");
}

TEST_F(VariosDatos, FormatosPorTipoYNivelDeAcceso)
{
    // -7.125 is exact in binary, so one decimal gives -7,1 and two decimals give -7,13 (half away
    // from zero) with no literal noise.
    TvxIBDataSet& L = Lineas(-7.125);
    struct Caso {
        QString campo;
        int tipo;
        int decimales;
        bool miles;
        bool getText;
        QString esperado;
    };
    const QList<Caso> casos = {
        {"IMPORTEAPUNTE", vxTipoCantidad, 1, false, true, "[-7,1]"},
        {"IMPORTEAPUNTE", vxTipoPorcentaje, 0, true, true, "[-7]"},
        {"IMPORTEAPUNTE", vxTipoImporte, 2, true, false, "-7,125"},
        {"FECHAFACTURA", vxTipoFecha, 2, true, true, "[31/01/22]"},
        {"FECHAFACTURA", vxTipoFechaHora, 2, true, true, "[31/01/22 00:00]"},
        {"FECHAFACTURA", vxTipoHora, 2, true, true, "[00:00]"},
        {"CUENTACONTABLE", vxTipoCadena, 2, true, true, "[4300001]"},
        {"CUENTACONTABLE", vxTipoLogico, 2, true, true, "[]"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE((caso.campo + " " + QString::number(caso.tipo)).toStdString());
        db::Field& campo = L.FieldByName(caso.campo);
        // Prefix "[" and suffix "]" wrap the text only when getText is true; with it false the
        // field shows its raw value, -7,125.
        L.SetvxCampo(&campo, caso.tipo, vxNoCambiarNivelAcceso, "*", 1, caso.decimales,
                     caso.miles, "[", "]", caso.getText);
        EXPECT_EQ(Texto(campo), caso.esperado);
    }
    // The descriptor stays on the field: the last case on FECHAFACTURA was the hour type, so its
    // display format is left as hours and minutes.
    EXPECT_EQ(L.FieldByName("FECHAFACTURA").DisplayFormat(), "hh:nn");

    // A user whose level is above the field's sees the replacement text.
    db::Field& importe = L.FieldByName("IMPORTEAPUNTE");
    // Field access level 2 with "oculto" as the replacement: level 3 gets the replacement, level 2
    // the amount at two decimals.
    L.SetvxCampo(&importe, vxTipoImporte, 2, "oculto", 1, 2, true, "", "", true);
    // NivelAccesoUsuario is global; it is saved and put back so later tests start at the level
    // they expect.
    const int nivel = Varios::NivelAccesoUsuario;
    Varios::NivelAccesoUsuario = 3;
    EXPECT_EQ(Texto(importe), "oculto");
    Varios::NivelAccesoUsuario = 2;
    EXPECT_EQ(Texto(importe), "-7,13");
    Varios::NivelAccesoUsuario = nivel;
}

TEST_F(VariosDatos, AsignarParametroGrupoEmpresasSegunElConjunto)
{
    TvxIBDataSet conGrupo;
    conGrupo.SelectSQL().SetText("select * from TRASPASOCONTABLE where GRUPOEMPRESAS = :GrupoEmpresas");
    TvxIBDataSet conEmpresa;
    conEmpresa.SelectSQL().SetText("select * from SERIESFACTURAS where EMPRESA = :Empresa");
    TvxIBQuery consulta;
    consulta.SQL().SetText(
        "select * from CLIENTES where GRUPOEMPRESAS = :ParGrupoEmpresas and 1 = :ParEmpresa");
    db::IBQuery ajena;
    ajena.SQL().SetText("select * from CLIENTES where GRUPOEMPRESAS = :ParGrupoEmpresas");

    for (db::DataSet* DS : std::initializer_list<db::DataSet*>{&conGrupo, &conEmpresa,
                                                               &consulta, &ajena})
        Varios::AsignarParametroGrupoEmpresas(*DS);
    EXPECT_EQ(conGrupo.ParamByName("GrupoEmpresas").AsInteger(), m_empresa.grupo);
    EXPECT_EQ(conEmpresa.ParamByName("Empresa").AsInteger(), m_empresa.empresa);
    EXPECT_EQ(consulta.ParamByName("ParGrupoEmpresas").AsInteger(), m_empresa.grupo);
    EXPECT_EQ(consulta.ParamByName("ParEmpresa").AsInteger(), m_empresa.empresa);
    // A plain IBQuery, not a vx set, is left alone: its parameter stays null.
    EXPECT_EQ(ajena.ParamByName("ParGrupoEmpresas").IsNull(), true);
}

TEST_F(VariosDatos, GrupoYAuditoriaDeUnConjuntoEditable)
{
    TvxIBDataSet& C = m_datos->TTraspasoContable;
    C.Open();
    C.Insert();
    Varios::AsignarValorGrupoEmpresas(C);
    EXPECT_EQ(C.FieldByName("GRUPOEMPRESAS").AsInteger(), m_empresa.grupo);
    // Cancel drops the inserted row, so nothing is written.
    C.Cancel();

    // A set starts without audit control; AsignarUsuarioAuditoria turns it on and records the
    // fixture's user.
    EXPECT_EQ(C.ControlAuditoria, false);
    Varios::AsignarUsuarioAuditoria(C);
    EXPECT_EQ(C.ControlAuditoria, true);
    EXPECT_EQ(C.IdUsuarioActivo, m_empresa.usuario);
}

} // namespace
