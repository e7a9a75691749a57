/*
 * Tests the transfer datasets of TDatos: the sales pair (tTraspasoContableVentas with its lines)
 * and the purchase pair (TTraspasoContable with its lines), their defaults, keys, counters, audit
 * columns and group filters, and the four side tables. A second connection, OtraConexion, stands
 * for another workstation taking a counter through TomarContadorTraspaso. With EsperaEjecucion and
 * a PantallaPrueba, it shows how a counter held by an uncommitted header is waited for, re-read
 * after locking, refused after its patience, or stopped. The last tests cover the Spanish notice
 * for a database missing a column, and which documents VerificarContabilizados marks for each kind
 * of transfer.
 */
#include "DatosPrueba.h"

#include "ContadorTraspaso.h"
#include "Dialogos.h"
#include "EsperaEjecucion.h"
#include "Varios.h"

#include "db/IBDatabase.h"
#include "db/IBSQL.h"
#include "db/IBTransaction.h"
#include "seam/SilentAbort.h"
#include "ui/GuionDialogos.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <utility>

namespace {

using test::ConDatos;

// Defaults to a debit (debeHaber 0) of 121.0 on account 4300001 from sales ("V"), still
// undelivered (status 0). Tests pass only the fields they change.
test::LineaTraspasoData DatosLinea(int traspaso, const QString& cuenta = "4300001",
                                   int debeHaber = 0, double importe = 121.0,
                                   const QString& origen = "V", int idDocumento = 0,
                                   int documento = 1, int status = 0)
{
    test::LineaTraspasoData d;
    d.traspaso = traspaso;
    d.cuentaContable = cuenta;
    d.debeHaber = debeHaber;
    d.importe = importe;
    d.origenDatos = origen;
    d.idDocumento = idDocumento;
    d.documento = documento;
    d.status = status;
    return d;
}

class Traspasos : public ConDatos {
protected:
    QVariant Columna(const QString& tabla, const QString& columna, const QString& clave, int id)
    {
        // Valor gives an invalid QVariant when no row is visible, which
        // TablasLateralesConSuGeneradorYSuConfirmacion relies on.
        return Valor(QStringLiteral("select %1 from %2 where %3 = :ID").arg(columna, tabla, clave),
                     {{"ID", id}});
    }
    QVariant Cabecera(int id, const QString& columna)
    {
        return Columna("TRASPASOCONTABLE", columna, "IDTRASPASOCONTABLE", id);
    }
    QVariant Linea(int id, const QString& columna)
    {
        return Columna("LINEASTRASPASOCONTABLE", columna, "IDLINEASTRASPASOCONTABLE", id);
    }
    int Generador(const QString& nombre)
    {
        // gen_id with an increment of 0 reads the Firebird generator without advancing it, so a
        // key equal to this value is the last one taken.
        return Valor("select gen_id(" + nombre + ", 0) from RDB$DATABASE").toInt();
    }
};

// A company database one column behind the program: storing a run's header, by either pair, or
// a statement naming the column, is told in Spanish with the column the database lacks (and its
// table, when known), the failure's own words last; nothing is stored.
TEST_F(Traspasos, UnaBaseSinUnaColumnaDelProgramaDiceCualLeFalta)
{
    // The module is dropped before the column and connected again after it, so its datasets read
    // the table as it now stands.
    m_datos.reset();
    m_db.executeImmediate(QStringLiteral("ALTER TABLE TRASPASOCONTABLE DROP REFERENCIATRASPASO"));
    Conectar();
    const QString falta = QStringLiteral("La base de datos no tiene la columna REFERENCIATRASPASO%1, que esta "
                                         "versión del programa necesita: es de una versión anterior y hay que "
                                         "actualizarla antes de trabajar con ella.\r\n\r\n");
    // The notice from a pair names the table, and ends with the field error raised by the dataset.
    const QString sinCampo = falta.arg(QStringLiteral(" de la tabla TRASPASOCONTABLE"))
                             + QStringLiteral("Detalle: Field 'REFERENCIATRASPASO' not found");
    // A run's header written through a pair, as the run writes its columns.
    const auto cabecera = [](TvxIBDataSet& par) {
        // The closure holds the dataset by reference; the datasets belong to m_datos, which
        // outlives the loop.
        return [&par] {
            par.Open();
            par.Insert();
            par.FieldByName(QStringLiteral("TIPOTRASPASO")).SetAsString(QStringLiteral("Ventas"));
            par.FieldByName(QStringLiteral("REFERENCIATRASPASO")).SetAsString(QStringLiteral("R"));
            par.Post();
        };
    };
    const struct {
        const char* camino;
        std::function<void()> escribir;
        QString aviso;   // how the notice begins
    } casos[] = {
        // Both pairs read the table's columns as the database has them: no field for the one
        // the run writes.
        {"ventas", cabecera(m_datos->tTraspasoContableVentas), sinCampo},
        {"compras", cabecera(m_datos->TTraspasoContable), sinCampo},
        // A statement that names it: the engine refuses it, and names no table.
        {"sentencia",
         [this] {
             db::IBSQL q;
             q.SetDatabase(&m_datos->IBDatabase);
             q.SetTransaction(&m_datos->Transaccion);
             q.SQL().SetText(QStringLiteral("SELECT T.REFERENCIATRASPASO FROM TRASPASOCONTABLE T"));
             q.ExecQuery();
         },
         falta.arg(QString()) + QStringLiteral("Error/Excepción FireBird: 335544569\r\n\r\nDynamic SQL Error")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.camino);
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        EXPECT_THROW(
            {
                try {
                    // The catch acts as a caller would. Any pair left in Insert is cancelled
                    // first, so that nothing is posted later and the next case starts clean.
                    // ErrorBaseDatos must show one notice and then throw SilentAbort.
                    c.escribir();
                } catch (const std::exception& e) {
                    for (TvxIBDataSet* par : {&m_datos->tTraspasoContableVentas, &m_datos->TTraspasoContable})
                        if (par->State() == db::DataSetState::Insert)
                            par->Cancel();
                    Varios::ErrorBaseDatos(e);
                }
            },
            ui::SilentAbort);
        ASSERT_EQ(avisos.vistas.size(), 1);
        EXPECT_TRUE(avisos.vistas.front().texto.startsWith(c.aviso)) << avisos.vistas.front().texto.toStdString();
    }
    // No case stored a header.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TRASPASOCONTABLE")).toInt(), 0);
}

// ---- Sales-side pair --------------------------------------------------------------------------

TEST_F(Traspasos, CabeceraDeVentasConSusValoresPorDefectoYSuContador)
{
    TvxIBDataSet& C = m_datos->tTraspasoContableVentas;
    C.Open();
    ASSERT_EQ(C.IsEmpty(), true);

    // One second back, so that a creation time rounded down to the second still compares as not
    // earlier.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    C.Insert();
    // The sales pair takes its key from the generator on Insert, before Post.
    const int id = C.FieldByName("IDTRASPASOCONTABLE").AsInteger();
    EXPECT_EQ(id, Generador("GENIDTRASPASOCONTABLE"));
    EXPECT_EQ(C.FieldByName("CONTADOR").AsInteger(), 1);   // the first run ever
    EXPECT_EQ(C.FieldByName("GRUPOEMPRESAS").AsInteger(), m_empresa.grupo);
    EXPECT_EQ(C.FieldByName("USUARIOALTA").AsInteger(), m_empresa.usuario);
    C.FieldByName("TIPOTRASPASO").SetAsString("Cobros-Directos");
    C.Post();

    // Committed at once, with the audit of its creation and the name of its user.
    EXPECT_EQ(Cabecera(id, "TIPOTRASPASO").toString(), "Cobros-Directos");
    EXPECT_EQ(Cabecera(id, "GRUPOEMPRESAS").toInt(), m_empresa.grupo);
    EXPECT_EQ(Cabecera(id, "CONTADOR").toInt(), 1);
    EXPECT_GE(Cabecera(id, "FECHAALTA").toDateTime(), antes);
    // This is the fixture user's name, read from the dataset rather than from the table.
    EXPECT_EQ(C.FieldByName("NOMBREUSUARIOALTA").AsString(), "ADMIN");

    C.Append();
    // The first header is committed, so the next one counts from it: 1 + 1 = 2.
    EXPECT_EQ(C.FieldByName("CONTADOR").AsInteger(), 2);
    C.Cancel();
}

// Another workstation on a connection of its own, taking a counter for its header.
class OtraConexion {
public:
    // A separate database and default transaction with the same credentials as the module, so its
    // locks and reads are separate from the module's.
    explicit OtraConexion(const QString& ruta)
    {
        m_base.SetDefaultTransaction(&m_transaccion);
        m_base.SetDatabaseName(ruta);
        m_base.SetParams({"USER_NAME=SYSDBA", "PASSWORD=masterkey", "lc_ctype=ISO8859_1"});
        m_base.Open();
    }
    int TomarContador(EsperaEjecucion* espera = nullptr, const std::function<void()>& trasLeer = {})
    {
        // The transaction is rolled back on any exception before rethrowing, so the same
        // connection can take a counter again in the next case.
        m_transaccion.StartTransaction();
        try {
            const int contador = TomarContadorTraspaso(m_base, m_transaccion, espera, trasLeer);
            m_transaccion.Commit();
            return contador;
        } catch (...) {
            m_transaccion.Rollback();
            throw;
        }
    }
    // Runs `sql` in a transaction left open: its rows stay held until Soltar().
    void Retener(const QString& sql)
    {
        m_transaccion.StartTransaction();
        db::IBSQL q;
        q.SetDatabase(&m_base);
        q.SetTransaction(&m_transaccion);
        q.SQL().SetText(sql);
        q.ExecQuery();
    }
    void Soltar() { m_transaccion.Rollback(); }

private:
    db::IBDatabase m_base;
    // Declared after m_base, so it is destroyed before the database it names.
    db::IBTransaction m_transaccion{&m_base};
};

// The progress window of a run, as its waits see it: what they said, and its stop button.
class PantallaPrueba : public ui::WaitDisplay {
public:
    void showWait(const QString& text) override { textos << text; }
    void endWait() override {}
    // Setting detener makes every wait see its stop button as pressed.
    bool stopRequested() const override { return detener; }
    QStringList textos;
    bool detener = false;
};

// A run's wait that shows at once on `pantalla`, with the given patience for the counter.
ParametrosEspera EsperaCorta(std::chrono::milliseconds paciencia = std::chrono::seconds(30))
{
    ParametrosEspera p;
    // A zero delay shows the wait at once, so AlMostrar and the window's text are reached on the
    // first wait.
    p.MomentoContador = std::chrono::milliseconds::zero();
    p.PacienciaContador = paciencia;
    return p;
}

// Two runs taking a counter at once, on two connections: the one that comes second finds the
// counter held by the first one's new header, waits (its run's wait, with the window's text)
// until that header is committed, and takes the next number; also for the very first header of
// the database, when no header can be held.
TEST_F(Traspasos, DosEjecucionesALaVezNoTomanElMismoContador)
{
    TvxIBDataSet& C = m_datos->tTraspasoContableVentas;
    C.Open();
    ASSERT_TRUE(C.IsEmpty());
    OtraConexion otra(m_ruta);
    // Pass 1 has no committed header at all; pass 2 has the one posted in pass 1.
    for (const int primero : {1, 2}) {
        SCOPED_TRACE(primero);
        C.Append();
        EXPECT_EQ(C.FieldByName("CONTADOR").AsInteger(), primero);
        ParametrosEspera parametros = EsperaCorta();
        bool esperada = false;
        // AlMostrar runs when the other connection starts waiting. Posting C there commits the
        // header and releases the counter, so the wait ends and the other connection takes primero
        // + 1.
        parametros.AlMostrar = [&](TipoEspera tipo) {
            EXPECT_EQ(tipo, TipoEspera::Contador);
            esperada = true;
            C.FieldByName("TIPOTRASPASO").SetAsString("Cobros-Directos");
            C.Post();
        };
        PantallaPrueba pantalla;
        EsperaEjecucion espera(parametros, [&] { return &pantalla; }, nullptr);
        // The module's C holds counter primero while still unposted, which is what makes this call
        // wait.
        EXPECT_EQ(otra.TomarContador(&espera), primero + 1);
        EXPECT_TRUE(esperada);
        ASSERT_FALSE(pantalla.textos.isEmpty());
        EXPECT_EQ(pantalla.textos.front(), "Esperando a que otro puesto termine de grabar su traspaso…");
    }
    // A header abandoned before its post lets its counter go at once.
    C.Append();
    C.Cancel();
    // After the Cancel, the other connection takes 3 with no wait passed; a held counter would
    // have no wait to show.
    EXPECT_EQ(otra.TomarContador(), 3);
    // Nothing of the placeholder that stood for the first header is left.
    EXPECT_EQ(Valor("select count(*) from TRASPASOCONTABLE where IDTRASPASOCONTABLE = 0").toInt(), 0);
}

// The highest counter is read again once its header is locked: a run that read it just before
// another run committed the next header would otherwise take that header's number again. The
// other run commits exactly between the read and the lock, with and without an earlier header.
TEST_F(Traspasos, UnaCabeceraConfirmadaEntreLaLecturaYElBloqueoNoRepiteSuContador)
{
    TvxIBDataSet& C = m_datos->tTraspasoContableVentas;
    C.Open();
    OtraConexion otra(m_ruta);
    for (const int anteriores : {0, 1}) {
        SCOPED_TRACE(anteriores);
        C.Append();
        ASSERT_EQ(C.FieldByName("CONTADOR").AsInteger(), anteriores + 1);
        // This posts C, committing the next header, when the other connection calls trasLeer after
        // it has read the highest counter.
        std::function<void()> confirmar = [&] {
            C.FieldByName("TIPOTRASPASO").SetAsString("Cobros-Directos");
            C.Post();
        };
        EXPECT_EQ(otra.TomarContador(nullptr, [&] {
                      // std::exchange empties confirmar before calling it, so only the first call
                      // posts, even if trasLeer is called again.
                      if (confirmar)
                          std::exchange(confirmar, nullptr)();
                  }),
                  anteriores + 2);
        EXPECT_FALSE(confirmar);
        // What the other run took was not written: the next header takes it again.
    }
}

// The counter never locks a row a person edits: a company row held by another program (the
// company being edited in the management program, this one or another) keeps no first run of
// the database waiting.
TEST_F(Traspasos, UnaEmpresaEnEdicionNoDetieneElPrimerTraspaso)
{
    // A second company, so that the open update holds more than one row of EMPRESAS.
    test::EmpresaData otraEmpresa;
    otraEmpresa.codigo = QStringLiteral("002");
    otraEmpresa.nombre = QStringLiteral("OTRA EMPRESA S.L.");
    m_fx->empresa(otraEmpresa);
    OtraConexion gestion(m_ruta);
    // The no-op update in a transaction left open holds every company row until Soltar.
    gestion.Retener(QStringLiteral("update EMPRESAS set NOMBRE = NOMBRE"));
    PantallaPrueba pantalla;
    // With 200 ms of patience, a counter that needed a company row would either show a wait text
    // or be refused.
    EsperaEjecucion espera(EsperaCorta(std::chrono::milliseconds(200)), [&] { return &pantalla; }, nullptr);
    // EsperaCabecera is the wait the sales pair passes when it takes its counter; it is cleared
    // after the Post.
    m_datos->EsperaCabecera = &espera;
    TvxIBDataSet& C = m_datos->tTraspasoContableVentas;
    C.Open();
    C.Append();
    EXPECT_EQ(C.FieldByName("CONTADOR").AsInteger(), 1);
    C.Post();
    m_datos->EsperaCabecera = nullptr;
    // No text means no wait was ever shown while the company rows were held.
    EXPECT_TRUE(pantalla.textos.isEmpty()) << pantalla.textos.join('|').toStdString();
    gestion.Soltar();
}

// A counter held past the patience is refused in Spanish, with nothing of the engine's text;
// "Detener" in its wait stops the run.
TEST_F(Traspasos, UnContadorRetenidoSeRechazaEnEspanolOSeDetiene)
{
    TvxIBDataSet& C = m_datos->tTraspasoContableVentas;
    C.Open();
    OtraConexion otra(m_ruta);
    for (const int anteriores : {0, 1}) {
        SCOPED_TRACE(anteriores);
        // C stays unposted through both blocks, so the counter stays held.
        C.Append();
        {
            PantallaPrueba pantalla;
            // 50 ms of patience runs out while C still holds the counter, which raises
            // ContadorEnUso.
            EsperaEjecucion espera(EsperaCorta(std::chrono::milliseconds(50)), [&] { return &pantalla; },
                                   nullptr);
            try {
                otra.TomarContador(&espera);
                ADD_FAILURE() << "the counter was taken";
            } catch (const ContadorEnUso& e) {
                EXPECT_STREQ(e.what(), "No se ha podido numerar el traspaso: otro puesto lleva demasiado "
                                       "tiempo grabando el suyo. No se ha grabado nada; inténtelo de "
                                       "nuevo cuando termine.");
            }
        }
        {
            PantallaPrueba pantalla;
            // The stop button is already pressed when the wait starts, so the take ends with
            // EjecucionDetenida and the wait reports itself as stopped.
            pantalla.detener = true;
            EsperaEjecucion espera(EsperaCorta(), [&] { return &pantalla; }, nullptr);
            EXPECT_THROW(otra.TomarContador(&espera), EjecucionDetenida);
            EXPECT_TRUE(espera.Detenida());
        }
        // Posting C releases the counter, and gives pass 1 a committed header to count from.
        C.FieldByName("TIPOTRASPASO").SetAsString("Cobros-Directos");
        C.Post();
    }
}

TEST_F(Traspasos, CabeceraDeVentasSoloGuardaElUsuarioQueLaModifica)
{
    TvxIBDataSet& C = m_datos->tTraspasoContableVentas;
    C.Open();
    C.Insert();
    const int id = C.FieldByName("IDTRASPASOCONTABLE").AsInteger();
    C.FieldByName("NOTAS").SetAsString("Traspaso a Fichero");
    C.Post();

    m_datos->IdUsuario = m_fx->usuario("OTRO");
    // The dataset is reopened after changing IdUsuario, so the edit starts from the stored row.
    C.Close();
    C.Open();
    C.Edit();
    C.FieldByName("NOTAS").SetAsString("Traspaso Directo a Tevla5");
    C.Post();
    // NOTAS keeps its first value, and only the modifying user is written: an edit on this pair
    // stores its audit column alone.
    EXPECT_EQ(Cabecera(id, "NOTAS").toString(), "Traspaso a Fichero");
    EXPECT_EQ(Cabecera(id, "USUARIOMODIFICACION").toInt(), m_datos->IdUsuario);
}

TEST_F(Traspasos, CabeceraDeVentasSoloMuestraElGrupoDeLaEmpresa)
{
    const int propio = m_fx->traspaso();
    test::TraspasoData otroGrupo;
    otroGrupo.extra = {{"GRUPOEMPRESAS", m_empresa.grupo + 50}};
    // A header of another group, 50 above the company's own, must not reach the sales pair.
    const int ajeno = m_fx->traspaso(otroGrupo);
    TvxIBDataSet& C = m_datos->tTraspasoContableVentas;
    C.Open();
    EXPECT_EQ(C.RecordCount(), 1);
    EXPECT_EQ(C.FieldByName("IDTRASPASOCONTABLE").AsInteger(), propio);
    EXPECT_NE(propio, ajeno);
}

TEST_F(Traspasos, LineasDeVentasConLaCabeceraLosCerosYElGenerador)
{
    m_datos->tTraspasoContableVentas.Open();
    m_datos->tTraspasoContableVentas.Insert();
    // A posted header gives the lines a parent to follow.
    m_datos->tTraspasoContableVentas.Post();
    const int cabecera =
        m_datos->tTraspasoContableVentas.FieldByName("IDTRASPASOCONTABLE").AsInteger();

    TvxIBDataSet& L = m_datos->tLineasTraspasocontableVentas;
    L.Open();
    // The lines' parameter follows the header's current key.
    EXPECT_EQ(L.ParamByName("TraspasoContable").AsInteger(), cabecera);
    L.Insert();
    // The key is taken as the record is created.
    const int id = L.FieldByName("IDLINEASTRASPASOCONTABLE").AsInteger();
    EXPECT_EQ(id, Generador("GENIDLINEASTRASPASOCONTABLE"));
    EXPECT_EQ(L.FieldByName("TRASPASOCONTABLE").AsInteger(), cabecera);
    for (const char* campo :
         {"NUMEROLINEA", "RETENCION", "DOCUMENTO", "NUMEROFACTURA", "REGISTROIVA",
          "REGISTROCARTERA", "STATUS", "NUMEROFACTURAIVA", "APLICARIVASN", "APLICARRECARGOSN",
          "COMUNITARIA"}) {
        // Each of these columns starts at 0 on Insert instead of NULL.
        EXPECT_EQ(L.FieldByName(campo).Value(), QVariant(0)) << campo;
    }
    EXPECT_EQ(L.FieldByName("IMPORTEAPUNTE").AsFloat(), 0.0);
    EXPECT_EQ(L.FieldByName("USUARIOALTA").IsNull(), true);   // no audit on this side
    L.FieldByName("NUMEROLINEA").SetAsInteger(1);
    L.FieldByName("MONEDAFACTURA").SetAsInteger(m_empresa.moneda);
    L.FieldByName("CUENTACONTABLE").SetAsString("4300001");
    L.FieldByName("AMPLIACIONTOTAL").SetAsString("Factura FV/1 de CLIENTE DEMO");
    L.FieldByName("IMPORTEAPUNTE").SetAsFloat(121.0);
    L.Post();

    EXPECT_EQ(Linea(id, "TRASPASOCONTABLE").toInt(), cabecera);
    EXPECT_EQ(Linea(id, "AMPLIACIONTOTAL").toString(), "Factura FV/1 de CLIENTE DEMO");
    EXPECT_EQ(Linea(id, "IMPORTEAPUNTE").toDouble(), 121.0);
    EXPECT_EQ(Linea(id, "STATUS").toInt(), 0);
    EXPECT_EQ(Linea(id, "AMPLIACION").isNull(), true);   // empty texts are stored as NULL
}

TEST_F(Traspasos, LasLineasSinCabeceraNoMuestranNada)
{
    const int traspaso = m_fx->traspaso();
    m_fx->lineaTraspaso(DatosLinea(traspaso));
    for (auto par : {std::pair{&m_datos->TTraspasoContable, &m_datos->TLineasTraspasoContable},
                     std::pair{&m_datos->tTraspasoContableVentas,
                               &m_datos->tLineasTraspasocontableVentas}}) {
        SCOPED_TRACE(par.second->Name().toStdString());
        // Header closed, then open on no rows of the group.
        par.second->Open();
        // With the header closed, the lines take 0 as their header and show nothing.
        EXPECT_EQ(par.second->ParamByName("TraspasoContable").AsInteger(), 0);
        EXPECT_EQ(par.second->IsEmpty(), true);
        par.second->Close();
    }
    // A group that has no headers leaves the header empty, so the lines show nothing either.
    m_datos->IdGrupoEmpresas += 50;
    m_datos->tTraspasoContableVentas.Open();
    m_datos->tLineasTraspasocontableVentas.Open();
    EXPECT_EQ(m_datos->tLineasTraspasocontableVentas.IsEmpty(), true);
}

TEST_F(Traspasos, CamposCalculadosDeDebeYHaber)
{
    const int traspaso = m_fx->traspaso();
    // debeHaber 0 is the debit side and 1 the credit side.
    m_fx->lineaTraspaso(DatosLinea(traspaso, "4300001", 0, 121.0));
    m_fx->lineaTraspaso(DatosLinea(traspaso, "7000000", 1, 100.0));
    m_datos->tTraspasoContableVentas.Open();
    TvxIBDataSet& L = m_datos->tLineasTraspasocontableVentas;
    L.Open();

    struct Fila {
        QVariant cuentaDebe, cuentaHaber, importeDebe, importeHaber;
        // The defaulted comparison needs C++20.
        bool operator==(const Fila&) const = default;
    };
    QList<Fila> filas;
    for (L.First(); !L.Eof(); L.Next())
        filas.append({L.FieldByName("CuentaDebe").Value(), L.FieldByName("CuentaHaber").Value(),
                      L.FieldByName("ImporteDebe").Value(), L.FieldByName("ImporteHaber").Value()});
    ASSERT_EQ(filas.size(), 2);
    EXPECT_EQ(filas[0].cuentaDebe, QVariant("4300001"));
    EXPECT_EQ(filas[0].importeDebe, QVariant(121.0));
    // The side that does not apply is NULL, read back as an invalid QVariant.
    EXPECT_EQ(filas[0].cuentaHaber.isValid(), false);
    EXPECT_EQ(filas[0].importeHaber.isValid(), false);
    EXPECT_EQ(filas[1].cuentaHaber, QVariant("7000000"));
    EXPECT_EQ(filas[1].importeHaber, QVariant(100.0));
    EXPECT_EQ(filas[1].cuentaDebe.isValid(), false);
    EXPECT_EQ(filas[1].importeDebe.isValid(), false);
    EXPECT_EQ(L.FieldByName("CuentaDebe").DisplayWidth(), 12);
}

// ---- Purchase-side pair ----------------------------------------------------------------------

TEST_F(Traspasos, CabeceraYLineasDeComprasConAuditoriaYGeneradorAlGrabar)
{
    TvxIBDataSet& C = m_datos->TTraspasoContable;
    test::TraspasoData anterior;
    // The highest stored counter is 7, so the next header takes 7 + 1 = 8.
    anterior.contador = 7;
    m_fx->traspaso(anterior);
    C.Open();
    C.Append();
    EXPECT_EQ(C.FieldByName("USUARIOALTA").AsInteger(), m_empresa.usuario);
    EXPECT_EQ(C.FieldByName("CONTADOR").AsInteger(), 8);
    // Unlike the sales pair, this pair does not fill the group itself.
    EXPECT_EQ(C.FieldByName("GRUPOEMPRESAS").IsNull(), true);
    C.FieldByName("GRUPOEMPRESAS").SetAsInteger(m_empresa.grupo);
    C.FieldByName("TIPOTRASPASO").SetAsString("Compras-Factura");
    C.Post();
    const int cabecera = C.FieldByName("IDTRASPASOCONTABLE").AsInteger();
    EXPECT_EQ(Cabecera(cabecera, "TIPOTRASPASO").toString(), "Compras-Factura");
    // Every column of this side's header is written on later posts too.
    C.Edit();
    C.FieldByName("NOTAS").SetAsString("Traspaso a Fichero");
    C.Post();
    EXPECT_EQ(Cabecera(cabecera, "NOTAS").toString(), "Traspaso a Fichero");

    TvxIBDataSet& L = m_datos->TLineasTraspasoContable;
    L.Open();
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    L.Insert();
    // Unlike the sales pair, the key stays NULL until Post.
    EXPECT_EQ(L.FieldByName("IDLINEASTRASPASOCONTABLE").IsNull(), true);
    for (const char* campo :
         {"NUMEROLINEA", "RETENCION", "DOCUMENTO", "NUMEROFACTURA", "REGISTROIVA",
          "REGISTROCARTERA", "STATUS", "NUMEROFACTURAIVA", "ANALITICASN"}) {
        EXPECT_EQ(L.FieldByName(campo).Value(), QVariant(0)) << campo;
    }
    EXPECT_EQ(L.FieldByName("FACTURA_TIPORECTIFICATIVA").AsString(), "0");
    EXPECT_EQ(L.FieldByName("USUARIOALTA").AsInteger(), m_empresa.usuario);
    // This side's windows set the header id themselves.
    EXPECT_EQ(L.FieldByName("TRASPASOCONTABLE").IsNull(), true);
    L.FieldByName("TRASPASOCONTABLE").SetAsInteger(cabecera);
    L.FieldByName("MONEDAFACTURA").SetAsInteger(m_empresa.moneda);
    // This text is set, but this pair stores it as NULL.
    L.FieldByName("AMPLIACIONTOTAL").SetAsString("no se escribe");
    L.Post();
    const int id = L.FieldByName("IDLINEASTRASPASOCONTABLE").AsInteger();
    EXPECT_EQ(id, Generador("GENIDLINEASTRASPASOCONTABLE"));
    EXPECT_EQ(Linea(id, "TRASPASOCONTABLE").toInt(), cabecera);
    EXPECT_EQ(Linea(id, "AMPLIACIONTOTAL").isNull(), true);
    EXPECT_EQ(Linea(id, "FACTURA_TIPORECTIFICATIVA").toString(), "0");
    EXPECT_EQ(Linea(id, "USUARIOALTA").toInt(), m_empresa.usuario);
    EXPECT_GE(Linea(id, "FECHAALTA").toDateTime(), antes);

    m_datos->IdUsuario = m_fx->usuario("OTRO");
    L.Close();
    L.Open();
    // The modifying user is set as the edit begins, before Post.
    L.Edit();
    EXPECT_EQ(L.FieldByName("USUARIOMODIFICACION").AsInteger(), m_datos->IdUsuario);
    L.FieldByName("CUENTACONTABLE").SetAsString("4000001");
    L.Post();
    EXPECT_EQ(Linea(id, "CUENTACONTABLE").toString(), "4000001");
    EXPECT_EQ(Linea(id, "USUARIOMODIFICACION").toInt(), m_datos->IdUsuario);
    EXPECT_EQ(Linea(id, "FECHAMODIFICACION").isNull(), false);
}

TEST_F(Traspasos, AbrirDsTraspasosReabreLosParesYPosicionaLasLineas)
{
    const int traspaso = m_fx->traspaso();
    m_fx->lineaTraspaso(DatosLinea(traspaso));
    m_fx->lineaTraspaso(DatosLinea(traspaso));
    // Both pairs are reopened together with the purchase invoices and the users, and each shows
    // the fixture's header with its two lines.
    m_datos->AbrirDsTraspasos();
    EXPECT_EQ(m_datos->TTraspasoContable.RecordCount(), 1);
    EXPECT_EQ(m_datos->TLineasTraspasoContable.RecordCount(), 2);
    EXPECT_EQ(m_datos->tTraspasoContableVentas.RecordCount(), 1);
    EXPECT_EQ(m_datos->tLineasTraspasocontableVentas.RecordCount(), 2);
    EXPECT_EQ(m_datos->TFacturaCompra.Active(), true);
    EXPECT_EQ(m_datos->TUsuarios.Active(), true);
}

// ---- Side tables ------------------------------------------------------------------------------

TEST_F(Traspasos, TablasLateralesConSuGeneradorYSuConfirmacion)
{
    const int traspaso = m_fx->traspaso();
    const int linea = m_fx->lineaTraspaso(DatosLinea(traspaso));
    struct Caso {
        TvxIBDataSet* DS;
        QString tabla;
        QString clave;
        QString generador;
        QString texto;   // a text column written on insert
    };
    const QList<Caso> casos = {
        {&m_datos->tLineasIva_TraspasoContable, "LINEASIVA_TRASPASOCONTABLE",
         "IDLINEASIVA_TRASPASOCONTABLE", "GENIDLINEASIVA_TRAPASOCONTABLE", "CODIGO_IVA"},
        {&m_datos->tVtos_TraspasoContable, "VTOS_TRASPASOCONTABLE", "IDVTOS_TRASPASOCONTABLE",
         "GENIDVTOS_TRAPASOCONTABLE", "CARTERA_CODIGO"},
        {&m_datos->tDatosAuxiliares_TraspasoContable, "DATOSAUXILIARES_TRASPASOCONTA",
         "IDDATOSAUXILIARES_TRAPASO", "GENIDDATOSAUXILIARES_TRAPASO", "NIF"},
        {&m_datos->tRectificativas_TraspasoContable, "RECTIFICATIVAS_TRASPASOCONTABLE",
         "IDRECTIFICATIVA_TRAPASOCONTABLE", "GENIDRECTIFICATIVAS_TRAPASOS", "TIPOFACTURA"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tabla.toStdString());
        TvxIBDataSet& DS = *caso.DS;
        // Each side table takes its key from its generator on Insert.
        DS.Open();
        DS.Insert();
        const int id = DS.FieldByName(caso.clave).AsInteger();
        EXPECT_EQ(id, Generador(caso.generador));
        DS.FieldByName("IDTRASPASOCONTABLE").SetAsInteger(traspaso);
        DS.FieldByName("IDLINEASTRASPASOCONTABLE").SetAsInteger(linea);
        // Only the corrected-invoice table has this column, and FindField returns null for the
        // others.
        if (DS.FindField("IDFACTURARECTIFICATIVA"))
            DS.FieldByName("IDFACTURARECTIFICATIVA").SetAsInteger(1);
        DS.FieldByName(caso.texto).SetAsString("X");
        DS.Post();
        // Corrected invoices are not under transaction control: they wait for a commit.
        const bool inmediato = &DS != &m_datos->tRectificativas_TraspasoContable;
        // An invalid value means no row could be read before the commit.
        EXPECT_EQ(Columna(caso.tabla, caso.texto, caso.clave, id).isValid(), inmediato);
        m_datos->Commit();
        EXPECT_EQ(Columna(caso.tabla, caso.texto, caso.clave, id).toString(), "X");
    }

    // The exemption key of a VAT line is set only when it is inserted.
    TvxIBDataSet& Iva = m_datos->tLineasIva_TraspasoContable;
    // Insert on the already open VAT dataset, with an exemption key that a later edit tries to
    // change.
    Iva.Insert();
    const int id = Iva.FieldByName("IDLINEASIVA_TRASPASOCONTABLE").AsInteger();
    Iva.FieldByName("IDTRASPASOCONTABLE").SetAsInteger(traspaso);
    Iva.FieldByName("IDLINEASTRASPASOCONTABLE").SetAsInteger(linea);
    Iva.FieldByName("FACTURASII_TIPOEXENCION").SetAsString("E1");
    Iva.Post();
    Iva.Edit();
    Iva.FieldByName("FACTURASII_TIPOEXENCION").SetAsString("E2");
    Iva.FieldByName("CODIGO_IVA").SetAsString("G");
    Iva.Post();
    // The edit changed both columns, but only CODIGO_IVA was stored.
    EXPECT_EQ(Columna("LINEASIVA_TRASPASOCONTABLE", "FACTURASII_TIPOEXENCION",
                      "IDLINEASIVA_TRASPASOCONTABLE", id)
                  .toString(),
              "E1");
    EXPECT_EQ(Columna("LINEASIVA_TRASPASOCONTABLE", "CODIGO_IVA", "IDLINEASIVA_TRASPASOCONTABLE",
                      id)
                  .toString(),
              "G");
}

// ---- Marking of posted documents -------------------------------------------------------------

TEST_F(Traspasos, VerificarContabilizadosMarcaSoloLoDeLineasContabilizadas)
{
    const int traspaso = m_fx->traspaso();
    struct Documento {
        QString nombre;
        QString tabla;
        QString clave;
        int id;
    };
    QList<Documento> documentos;
    // Each document gets a line of its origin, account and status. The number defaults to 1, and
    // the cobro cases set it to match or to differ from their document.
    const auto linea = [&](const QString& origen, int id, const QString& cuenta, int status,
                           int numero = 1) {
        m_fx->lineaTraspaso(DatosLinea(traspaso, cuenta, 0, 121.0, origen, id, numero, status));
    };
    const auto venta = [&](const QString& nombre, int numero) {
        test::FacturaData f;
        f.numero = numero;
        const int id = m_fx->facturaVenta(f).factura;
        documentos.append({nombre, "FACTURASVENTA", "IDFACTURASVENTA", id});
        return id;
    };
    const auto compra = [&](const QString& nombre, int numero) {
        test::FacturaData f;
        f.numero = numero;
        const int id = m_fx->facturaCompra(f).factura;
        documentos.append({nombre, "FACTURASCOMPRA", "IDFACTURASCOMPRA", id});
        return id;
    };
    const auto cobro = [&](const QString& nombre, int numero) {
        test::DocumentoCobroData d;
        d.numero = numero;
        const int id = m_fx->documentoCobro(d);
        documentos.append({nombre, "DOCUMENTOSCOBRO", "IDDOCUMENTOSCOBRO", id});
        return id;
    };
    const auto movimiento = [&](const QString& nombre, int numero) {
        test::MovimientoCobroData m;
        m.numero = numero;
        // A payment movement with state "AL", so that the anticipo cases have one to mark.
        m.estado = "AL";
        const int id = m_fx->movimientoCobro(m);
        documentos.append({nombre, "MOVIMIENTOSCOBRO", "IDMOVIMIENTOSCOBRO", id});
        return id;
    };

    linea("V", venta("venta", 1), "4300001", 1);
    linea("V", venta("venta pendiente", 2), "4300001", 0);     // run stopped before delivery
    // A delivered sale on an account outside 430 must stay unmarked.
    linea("V", venta("venta sin cliente", 3), "7000000", 1);
    linea("C", compra("compra 40", 1), "4000001", 1);
    linea("C", compra("compra 41", 2), "4100001", 1);
    linea("C", compra("compra pendiente", 3), "4000001", 0);
    const int gasto = m_fx->facturaGastos();
    documentos.append({"gasto", "FACTURASGASTOS", "IDFACTURASGASTOS", gasto});
    linea("I", gasto, "4100002", 1);
    const int pago = m_fx->documentoPago();
    documentos.append({"pago", "DOCUMENTOSPAGO", "IDDOCUMENTOSPAGO", pago});
    linea("PA", pago, "4000001", 1);
    linea("CO", cobro("cobro", 7), "4300001", 1, 7);
    // The line's number 9 differs from the document's 8, so this cobro stays unmarked.
    linea("CO", cobro("cobro de otro numero", 8), "4300001", 1, 9);
    linea("CO", cobro("cobro pendiente", 10), "4300001", 0, 10);
    linea("AN", movimiento("anticipo", 1), "4300001", 1);
    linea("AN", movimiento("anticipo pendiente", 2), "4300001", 0);

    const auto desmarcar = [&] {
        for (const char* tabla :
             {"FACTURASVENTA", "FACTURASCOMPRA", "FACTURASGASTOS", "DOCUMENTOSPAGO",
              "DOCUMENTOSCOBRO"})
            m_fx->ejecutar(QString("update ") + tabla + " set CONTABILIZADO = 0");
        // Payment movements are cleared to NULL rather than 0, since their mark is a letter.
        m_fx->ejecutar("update MOVIMIENTOSCOBRO set CONTABILIZADO = NULL");
    };
    const auto marcados = [&] {
        QStringList nombres;
        for (const Documento& d : documentos) {
            const QVariant marca = Columna(d.tabla, "CONTABILIZADO", d.clave, d.id);
            // A missing row or "0" counts as unmarked. The mark is trimmed because a letter mark
            // may come back padded.
            if (marca.isValid() && marca.toString() != "0")
                nombres << d.nombre + "=" + marca.toString().trimmed();
        }
        return nombres.join(", ").toStdString();
    };

    struct Caso {
        QString tipo;
        QStringList marcados;
    };
    // Only delivered lines mark their document. Purchases on 400 and 410 accounts are both marked.
    // Anticipos are marked "C", and "TO" marks both cobros and anticipos. "I" and an empty kind
    // mark nothing.
    const QList<Caso> casos = {
        {"V", {"venta=1"}},
        {"C", {"compra 40=1", "compra 41=1"}},
        {"PA", {"pago=1"}},
        {"CO", {"cobro=1"}},
        {"AN", {"anticipo=C"}},
        {"TO", {"cobro=1", "anticipo=C"}},
        {"I", {}},
        {"", {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tipo.toStdString());
        // Every case starts from all documents unmarked, so each case's result is its own.
        desmarcar();
        m_datos->VerificarContabilizados(caso.tipo);
        EXPECT_EQ(marcados(), caso.marcados.join(", ").toStdString());
    }
}

} // namespace
