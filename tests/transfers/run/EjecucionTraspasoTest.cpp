#include "run/EjecucionTraspaso.h"

#include "ContextoEjecucion.h"
#include "FormProgreso.h"
#include "MarcadoLineas.h"

#include "DatosPrueba.h"
#include "Dialogos.h"

#include "db/MemoryData.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "seam/SilentAbort.h"
#include "ui/GuionDialogos.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <stdexcept>

namespace {

const TablaLateral Vencimientos{QStringLiteral("VTOS_TRASPASOCONTABLE"),
                                QStringLiteral("IDVTOS_TRASPASOCONTABLE"),
                                QStringLiteral("GENIDVTOS_TRAPASOCONTABLE")};

LineaApunte Linea(const QString& cuenta, int debeHaber, double importe,
                  const QString& nombre = QStringLiteral("APUNTE"))
{
    LineaApunte l;
    l.CuentaContable = cuenta;
    l.DebeHaber = debeHaber;
    l.Importe = importe;
    l.Campos = {{QStringLiteral("NOMBRECUENTACONTABLE"), nombre},
                {QStringLiteral("MONEDAFACTURA"), 1},
                {QStringLiteral("ORIGENDATOS"), QStringLiteral("V")}};
    return l;
}

// A document of 121 = 100 + 21, balanced.
DocumentoTraspaso Factura(const QString& nombre, double cliente = 121, double iva = 21)
{
    DocumentoTraspaso d;
    d.Nombre = nombre;
    d.Lineas = {Linea("4300001", 0, cliente, "CLIENTE"), Linea("4770000", 1, iva, "IVA"),
                Linea("7000000", 1, 100, "VENTAS")};
    return d;
}

// The shared run over real invoices of a test company: the selection is an in-memory table of
// invoice ids, each invoice's lines come from `documentos`, deliveries are recorded.
class EjecucionTraspasoTest : public test::ConDatos {
protected:
    void SetUp() override
    {
        ConDatos::SetUp();
        m_seleccion.AddField(QStringLiteral("Id"), db::FieldType::Integer);
        m_seleccion.AddField(QStringLiteral("Contabilizado"), db::FieldType::Integer);
        m_seleccion.Open();
    }

    int Factura(int numero, int contabilizado = 0)
    {
        test::FacturaData f;
        f.numero = numero;
        f.contabilizado = contabilizado;
        const int id = m_fx->facturaVenta(f).factura;
        m_seleccion.Append();
        m_seleccion.FieldByName(QStringLiteral("Id")).SetAsInteger(id);
        m_seleccion.FieldByName(QStringLiteral("Contabilizado")).SetAsInteger(contabilizado);
        m_seleccion.Post();
        return id;
    }

    DatosEjecucion Datos(const QString& programa = QStringLiteral("Tevla5"))
    {
        DatosEjecucion d;
        d.Cabecera = &m_datos->tTraspasoContableVentas;
        d.ColumnasCabecera = {{QStringLiteral("TIPOTRASPASO"), QStringLiteral("Ventas-Factura")},
                              {QStringLiteral("NOMBREFICHERO"), QStringLiteral("VENTAS.1")}};
        d.Seleccion = &m_seleccion;
        d.CampoId = QStringLiteral("Id");
        d.CampoContabilizado = QStringLiteral("Contabilizado");
        d.PreguntaRepeticion = [this] {
            return QStringLiteral("Factura %1")
                .arg(m_seleccion.FieldByName(QStringLiteral("Id")).AsInteger());
        };
        d.Construir = [this] {
            const int id = m_seleccion.FieldByName(QStringLiteral("Id")).AsInteger();
            const auto encontrado = documentos.find(id);
            DocumentoTraspaso doc = encontrado != documentos.end()
                                        ? encontrado->second
                                        : ::Factura(QStringLiteral("Factura %1").arg(id));
            for (LineaApunte& l : doc.Lineas) {
                l.Campos.emplace_back(QStringLiteral("FACTURAVENTA"), id);
                l.Campos.emplace_back(QStringLiteral("IDDOCUMENTO"), id);
            }
            return doc;
        };
        d.Programa = programa;
        d.Entregas = {{QStringLiteral("Tevla5"), [this] {
                           ++entregas;
                           if (fallo)
                               throw std::runtime_error("Error 13 al grabar el fichero");
                       }}};
        d.Marca = MarcaDocumentos::FacturasVenta;
        d.FuentesReclamo = ReclamoPorId(QStringLiteral(
            "select CONTABILIZADO from FACTURASVENTA where IDFACTURASVENTA = :Id with lock"));
        d.AvisoFinal = [] { return QStringLiteral("Proceso de traspaso terminado"); };
        return d;
    }

    // Another workstation marks the invoice posted, at once (no wait); false when a
    // transaction holds it.
    bool OtroPuestoMarca(int factura)
    {
        try {
            m_fx->ejecutar("update FACTURASVENTA set CONTABILIZADO = 1 where IDFACTURASVENTA = :Id",
                           {{"Id", factura}});
            return true;
        } catch (const fb::Error& e) {
            if (!e.lockConflict())
                throw;
            return false;
        }
    }
    int Contabilizado(int factura)
    {
        return Valor("select CONTABILIZADO from FACTURASVENTA where IDFACTURASVENTA = :Id",
                     {{"Id", factura}})
            .toInt();
    }
    QStringList Lineas(int cabecera)
    {
        QStringList filas;
        fb::Transaction tr(m_db);
        tr.start();
        fb::Statement q(m_db, tr,
                        "select NUMEROLINEA, CUENTACONTABLE, DEBEHABER, IMPORTEAPUNTE, STATUS, "
                        "NOMBRECUENTACONTABLE, FACTURAVENTA from LINEASTRASPASOCONTABLE "
                        "where TRASPASOCONTABLE = :Cabecera order by NUMEROLINEA");
        q.setParameter("Cabecera", cabecera);
        for (q.execute(tr); q.fetch();)
            filas << QStringLiteral("%1 %2 %3 %4 s%5 %6 f%7")
                         .arg(q.value(0).toInt())
                         .arg(q.value(1).toString(), q.value(2).toInt() ? "H" : "D")
                         .arg(q.value(3).toDouble(), 0, 'f', 2)
                         .arg(q.value(4).toInt())
                         .arg(q.value(5).toString())
                         .arg(q.value(6).toInt());
        return filas;
    }

    db::MemoryData m_seleccion{QStringLiteral("Seleccion")};
    std::map<int, DocumentoTraspaso> documentos;
    int entregas = 0;
    bool fallo = false;
};

} // namespace

TEST_F(EjecucionTraspasoTest, StoresEachDocumentThenDeliversAndMarksOnlyAfterwards)
{
    const int a = Factura(1);
    const int b = Factura(2);
    DatosEjecucion datos = Datos();
    datos.Entregas[QStringLiteral("Tevla5")] = [&] {
        ++entregas;
        // Delivered before anything is marked.
        EXPECT_EQ(Contabilizado(a), 0);
        EXPECT_EQ(Lineas(m_datos->tTraspasoContableVentas.FieldByName("IDTRASPASOCONTABLE")
                             .AsInteger())
                      .size(),
                  6);
    };
    EjecucionTraspaso run(datos);
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    run.Ejecutar();

    EXPECT_EQ(entregas, 1);
    EXPECT_EQ(run.Procesados(), (std::vector<int>{a, b}));
    EXPECT_EQ(Lineas(run.IdCabecera()),
              (QStringList{QString("1 4300001 D 121.00 s1 CLIENTE f%1").arg(a),
                           QString("2 4770000 H 21.00 s1 IVA f%1").arg(a),
                           QString("3 7000000 H 100.00 s1 VENTAS f%1").arg(a),
                           QString("4 4300001 D 121.00 s1 CLIENTE f%1").arg(b),
                           QString("5 4770000 H 21.00 s1 IVA f%1").arg(b),
                           QString("6 7000000 H 100.00 s1 VENTAS f%1").arg(b)}));
    EXPECT_EQ(Contabilizado(a), 1);
    EXPECT_EQ(Contabilizado(b), 1);
    ASSERT_EQ(avisos.vistas.size(), 1);
    EXPECT_EQ(avisos.vistas[0].texto, "Proceso de traspaso terminado");
    EXPECT_EQ(Valor("select TIPOTRASPASO from TRASPASOCONTABLE where IDTRASPASOCONTABLE = :Id",
                    {{"Id", run.IdCabecera()}}),
              "Ventas-Factura");
}

// Each document balances or is refused by name; rounding goes to its last line.
TEST_F(EjecucionTraspasoTest, DocumentsBalanceOrAreRefusedByName)
{
    struct Caso {
        const char* nombre;
        DocumentoTraspaso documento;
        QStringList lineas;  // stored (account side amount); empty: refused
        const char* causa;   // part of the notice
    };
    DocumentoTraspaso sinCuenta = ::Factura("Factura FV/3");
    sinCuenta.Lineas.push_back(Linea("", 1, 5, "PORTES"));
    sinCuenta.Lineas.back().OrigenCuenta = "la cuenta de Portes";
    sinCuenta.Lineas[0].Importe = 126;
    DocumentoTraspaso ceroSinCuenta = ::Factura("Factura FV/4");
    ceroSinCuenta.Lineas.push_back(Linea("", 1, 0, "IVA 0"));
    DocumentoTraspaso cuentaLarga = ::Factura("Factura FV/5");
    cuentaLarga.Lineas[0].CuentaContable = "43000000001";
    DocumentoTraspaso nombreLargo = ::Factura("Factura FV/6");
    nombreLargo.Lineas[2].Campos[0].second = QString(60, 'N');
    const Caso casos[] = {
        {"exact", ::Factura("Factura FV/1"), {"4300001 D 121.00", "4770000 H 21.00", "7000000 H 100.00"}, ""},
        {"three decimals of rounding go to the last (credit) line", ::Factura("Factura FV/2", 121.004),
         {"4300001 D 121.00", "4770000 H 21.00", "7000000 H 100.00"}, ""},
        {"a difference under a thousandth is left", ::Factura("Factura FV/2", 121.0004),
         {"4300001 D 121.00", "4770000 H 21.00", "7000000 H 100.00"}, ""},
        {"three cents over three lines is still rounding", ::Factura("Factura FV/2", 121.03),
         {"4300001 D 121.03", "4770000 H 21.00", "7000000 H 100.03"}, ""},
        {"more than a cent per line is refused", ::Factura("Factura FV/7", 121.05), {},
         "Factura FV/7 no se traspasa:\r\nel debe y el haber no cuadran (diferencia 0,05)."},
        {"a non-zero line without account is refused", sinCuenta, {},
         "Factura FV/3 no se traspasa:\r\nel apunte de 5,00 no tiene cuenta contable (la cuenta "
         "de Portes está vacía)."},
        {"a zero line without account is stored", ceroSinCuenta,
         {"4300001 D 121.00", "4770000 H 21.00", "7000000 H 100.00", " H 0.00"}, ""},
        {"an account longer than its column is refused", cuentaLarga, {},
         "Factura FV/5 no se traspasa:\r\nla cuenta 43000000001 pasa de 10 caracteres."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        m_seleccion.EmptyTable();
        const int id = Factura(1);
        documentos = {{id, caso.documento}};
        EjecucionTraspaso run(Datos());
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        run.Ejecutar();
        QStringList guardadas;
        for (const QString& l : Lineas(run.IdCabecera()))
            guardadas << l.section(' ', 1, 3);
        EXPECT_EQ(guardadas, caso.lineas);
        EXPECT_EQ(entregas, caso.lineas.isEmpty() ? 0 : 1);
        EXPECT_EQ(Contabilizado(id), caso.lineas.isEmpty() ? 0 : 1);
        if (caso.lineas.isEmpty()) {
            ASSERT_EQ(avisos.vistas.size(), 1);
            EXPECT_EQ(avisos.vistas[0].texto, QString(caso.causa));
        }
        entregas = 0;
    }
    // Names and texts are cut to their column.
    m_seleccion.EmptyTable();
    const int id = Factura(1);
    documentos = {{id, nombreLargo}};
    EjecucionTraspaso run(Datos());
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    run.Ejecutar();
    EXPECT_EQ(Lineas(run.IdCabecera()).at(2).section(' ', 5, 5), QString(50, 'N'));
}

// A line's own columns win over the run's, named in any case; a column a line names twice
// takes the later value; lines of other shapes in between keep only their own columns.
TEST_F(EjecucionTraspasoTest, EachLineStoresItsOwnColumnsOverTheRunsWhateverTheShapesBetween)
{
    DocumentoTraspaso doc = ::Factura("Factura FV/1");
    doc.Lineas[0].Campos.emplace_back(QStringLiteral("documento"), 77);
    doc.Lineas[0].Campos.emplace_back(QStringLiteral("CONTRAPARTIDA"), QStringLiteral("4770000"));
    doc.Lineas[1].Campos.emplace_back(QStringLiteral("NombreCuentaContable"), QStringLiteral("OTRO"));
    doc.Lineas.push_back(doc.Lineas[0]);
    doc.Lineas.back().Importe = 0;
    doc.Lineas.back().Campos[3].second = 78;
    doc.Lineas.back().Campos[4].second = QVariant();
    doc.Lineas.push_back(Linea("4300001", 0, 0, "CERO"));
    const int id = Factura(1);
    documentos = {{id, doc}};
    EjecucionTraspaso run(Datos());
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    run.Ejecutar();

    QStringList guardadas;
    for (int numero = 1; numero <= 5; ++numero)
        guardadas << Valor("select NUMEROLINEA || ' ' || DOCUMENTO || ' ' || coalesce(CONTRAPARTIDA, '-') "
                           "|| ' ' || NOMBRECUENTACONTABLE || ' s' || STATUS "
                           "from LINEASTRASPASOCONTABLE where TRASPASOCONTABLE = :C and NUMEROLINEA = :N",
                           {{"C", run.IdCabecera()}, {"N", numero}})
                         .toString();
    EXPECT_EQ(guardadas, (QStringList{"1 77 4770000 CLIENTE s1", "2 0 - OTRO s1", "3 0 - VENTAS s1",
                                      "4 78 - CLIENTE s1", "5 0 - CERO s1"}));
}

// A document whose insert fails leaves nothing of itself, side rows included; the rest run.
TEST_F(EjecucionTraspasoTest, AFailedInsertUndoesThatDocumentOnly)
{
    const int a = Factura(1);
    const int b = Factura(2);
    DocumentoTraspaso roto = ::Factura("Factura FV/1");
    roto.Laterales = {{&Vencimientos, 0, {{"NUMEROVTO", 1}, {"IMPORTEVTO", 121.0}}}};
    roto.Lineas[2].Campos[1].second = QVariant();  // MONEDAFACTURA is required
    DocumentoTraspaso bueno = ::Factura("Factura FV/2");
    bueno.Laterales = {{&Vencimientos, 0, {{"NUMEROVTO", 1}, {"IMPORTEVTO", 121.0}}}};
    documentos = {{a, roto}, {b, bueno}};
    EjecucionTraspaso run(Datos());
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    run.Ejecutar();

    EXPECT_EQ(run.Procesados(), std::vector<int>{b});
    ASSERT_EQ(avisos.vistas.size(), 2);
    // The document first, then the Spanish step that failed; the engine's words only as detail.
    EXPECT_TRUE(avisos.vistas[0].texto.startsWith("Factura FV/1 no se traspasa:\r\nno se han podido grabar sus "
                                                  "apuntes en la base de datos.\r\n\r\nDetalle: "))
        << avisos.vistas[0].texto.toStdString();
    EXPECT_TRUE(avisos.vistas[0].texto.section("Detalle: ", 1).contains("MONEDAFACTURA"))
        << avisos.vistas[0].texto.toStdString();
    EXPECT_EQ(Lineas(run.IdCabecera()).size(), 3);
    EXPECT_EQ(Valor("select count(*) from VTOS_TRASPASOCONTABLE where IDTRASPASOCONTABLE = :Id",
                    {{"Id", run.IdCabecera()}}).toInt(), 1);
    EXPECT_EQ(Valor("select count(*) from VTOS_TRASPASOCONTABLE V join LINEASTRASPASOCONTABLE L "
                    "on L.IDLINEASTRASPASOCONTABLE = V.IDLINEASTRASPASOCONTABLE "
                    "where L.FACTURAVENTA = :Id and L.NUMEROLINEA = 1", {{"Id", b}}).toInt(), 1);
    EXPECT_EQ(Contabilizado(a), 0);
    EXPECT_EQ(Contabilizado(b), 1);
}

// The lines' generator set back behind the table (as after restoring a copy): every document's
// first line meets a stored one's key. The documents that fail alike are one notice, counted,
// naming the first few, with the Spanish cause and the engine's words only as detail; a
// document refused for another cause is its own notice. Nothing is delivered or marked.
TEST_F(EjecucionTraspasoTest, DocumentsThatFailAlikeAreOneCountedNotice)
{
    for (int numero = 1; numero <= 8; ++numero)
        Factura(numero);
    {
        EjecucionTraspaso primera(Datos());
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        primera.Ejecutar();
        ASSERT_EQ(primera.Procesados().size(), 8u);
    }
    m_seleccion.EmptyTable();
    std::vector<int> nuevas;
    for (int numero = 11; numero <= 18; ++numero)
        nuevas.push_back(Factura(numero));
    documentos = {{nuevas[2], ::Factura("Descuadrada", 121.05)}};
    m_fx->ejecutar("SET GENERATOR GENIDLINEASTRASPASOCONTABLE TO 0");
    entregas = 0;
    EjecucionTraspaso run(Datos());
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    run.Ejecutar();

    EXPECT_TRUE(run.Procesados().empty());
    EXPECT_EQ(entregas, 0);
    EXPECT_EQ(run.Rechazados().size(), 8);
    ASSERT_EQ(avisos.vistas.size(), 2);
    QStringList nombrados;
    for (const int i : {0, 1, 3, 4, 5})
        nombrados << QStringLiteral("  Factura %1").arg(nuevas[static_cast<std::size_t>(i)]);
    EXPECT_EQ(avisos.vistas[0].texto.section("\r\n\r\nDetalle: ", 0, 0),
              "No se traspasan estos 7 documentos:\r\nno se han podido grabar sus apuntes en la base de datos. "
              "Ya existe en la tabla LINEASTRASPASOCONTABLE un registro con la misma clave que el que se "
              "quería grabar.\r\n\r\n"
                  + nombrados.join("\r\n") + "\r\n  y 2 documentos más.");
    EXPECT_TRUE(avisos.vistas[0].texto.section("\r\n\r\nDetalle: ", 1).startsWith("violation of PRIMARY or UNIQUE KEY"))
        << avisos.vistas[0].texto.toStdString();
    EXPECT_EQ(avisos.vistas[1].texto, "Descuadrada no se traspasa:\r\nel debe y el haber no cuadran (diferencia 0,05).");
    for (const int id : nuevas)
        EXPECT_EQ(Contabilizado(id), 0);
    EXPECT_TRUE(Lineas(run.IdCabecera()).isEmpty());
}

TEST_F(EjecucionTraspasoTest, RepetitionAnswersDecideWhichPostedDocumentsRun)
{
    struct Caso {
        const char* boton;
        int preguntas;
        std::vector<int> procesados;  // indexes of the selection rows
    };
    // Rows: new, posted, posted, new.
    const Caso casos[] = {{"BotonSi", 2, {0, 1, 2, 3}},
                          {"BotonNo", 2, {0, 3}},
                          {"BotonSiATodo", 1, {0, 1, 2, 3}},
                          {"BotonCancelar", 1, {0}}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.boton);
        m_seleccion.EmptyTable();
        const int ids[] = {Factura(1), Factura(2, 1), Factura(3, 1), Factura(4)};
        EjecucionTraspaso run(Datos());
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        int preguntas = 0;
        guion.ventana("FormDialogoAvisoRepeticion")
            .alMostrar([&](QDialog&) { ++preguntas; })
            .pulsar(caso.boton)
            .siempre();
        run.Ejecutar();
        std::vector<int> esperados;
        for (int i : caso.procesados)
            esperados.push_back(ids[i]);
        EXPECT_EQ(run.Procesados(), esperados);
        EXPECT_EQ(preguntas, caso.preguntas);
    }
    // "Sin Contabilizar": a posted document stops the run there without a question.
    m_seleccion.EmptyTable();
    const int ids[] = {Factura(1), Factura(2, 1), Factura(3)};
    DatosEjecucion datos = Datos();
    datos.Repeticion = ModoRepeticion::Detener;
    EjecucionTraspaso run(datos);
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    run.Ejecutar();
    EXPECT_EQ(run.Procesados(), std::vector<int>{ids[0]});
}

// The connection dies after the header was stored: the documents after the one that met it are
// not each refused with the engine's text; the run ends with the engine's error, which its
// window tells once.
TEST_F(EjecucionTraspasoTest, AConnectionThatDiesEndsTheRunAtTheDocumentThatMetIt)
{
    for (int numero : {1, 2, 3})
        Factura(numero);
    DatosEjecucion datos = Datos();
    int construidos = 0;
    datos.Construir = [this, &construidos, construir = datos.Construir] {
        if (++construidos == 1)
            CortarConexion();
        return construir();
    };
    EjecucionTraspaso run(datos);
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    try {
        run.Ejecutar();
        ADD_FAILURE() << "the run went on without its connection";
    } catch (const fb::Error& e) {
        EXPECT_EQ(e.code(), 335544856);
    }
    EXPECT_EQ(construidos, 1);
    EXPECT_TRUE(avisos.vistas.isEmpty());
    EXPECT_EQ(entregas, 0);
}

TEST_F(EjecucionTraspasoTest, AStoppedWalkDeliversWhatItStoredOnlyWhereTheWindowSaysSo)
{
    struct Caso {
        const char* nombre;
        ModoRepeticion modo;
        bool entregarSiSeDetiene;
    };
    const Caso casos[] = {{"Cancelar, sales", ModoRepeticion::Preguntar, true},
                          {"Sin Contabilizar, sales", ModoRepeticion::Detener, true},
                          {"Cancelar, purchases", ModoRepeticion::Preguntar, false},
                          {"Sin Contabilizar, purchases", ModoRepeticion::Detener, false}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        m_seleccion.EmptyTable();
        entregas = 0;
        const int nueva = Factura(1);
        Factura(2, 1);
        DatosEjecucion datos = Datos();
        datos.Repeticion = caso.modo;
        datos.EntregarSiSeDetiene = caso.entregarSiSeDetiene;
        EjecucionTraspaso run(datos);
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        guion.ventana("FormDialogoAvisoRepeticion").pulsar("BotonCancelar").siempre();
        run.Ejecutar();
        EXPECT_TRUE(run.Detenido());
        EXPECT_EQ(run.Procesados(), std::vector<int>{nueva});
        EXPECT_EQ(entregas, caso.entregarSiSeDetiene ? 1 : 0);
        EXPECT_EQ(run.Entregado(), caso.entregarSiSeDetiene);
        // Not delivered: the stored lines stay pending and nothing is told.
        EXPECT_EQ(Lineas(run.IdCabecera()).filter(" s0 ").size(), caso.entregarSiSeDetiene ? 0 : 3);
        EXPECT_EQ(Contabilizado(nueva), caso.entregarSiSeDetiene ? 1 : 0);
        EXPECT_EQ(avisos.vistas.size(), caso.entregarSiSeDetiene ? 1 : 0);
    }
}

TEST_F(EjecucionTraspasoTest, ARepetitionMarksNothingAndShowsItsOwnNotice)
{
    const int a = Factura(1);
    fallo = true;
    int cabecera = 0;
    {
        EjecucionTraspaso run(Datos());
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        EXPECT_THROW(run.Ejecutar(), ui::SilentAbort);
        cabecera = run.IdCabecera();
    }
    fallo = false;
    DatosEjecucion datos = Datos();
    datos.AvisoFinal = [] { return QStringLiteral("Aviso de la repetición"); };
    EjecucionTraspaso run(datos);
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    run.Repetir();
    EXPECT_EQ(run.IdCabecera(), cabecera);
    EXPECT_TRUE(run.Entregado());
    EXPECT_EQ(entregas, 2);
    // Even lines still pending stay so, and the document stays unposted.
    EXPECT_EQ(Lineas(cabecera).filter(" s0 ").size(), 3);
    EXPECT_EQ(Contabilizado(a), 0);
    ASSERT_EQ(avisos.vistas.size(), 1);
    EXPECT_EQ(avisos.vistas[0].texto, "Aviso de la repetición");
}

// A delivery that kept the set its files replaced says where, at the end of the closing
// notice; a window without a closing notice (collection parts to Conta Plus) still tells it.
TEST_F(EjecucionTraspasoTest, AKeptSetIsToldWithOrWithoutAClosingNotice)
{
    int numero = 0;
    for (const QString& cierre : {QStringLiteral("Proceso de traspaso terminado"), QString()}) {
        SCOPED_TRACE(cierre.toStdString());
        m_seleccion.EmptyTable();
        Factura(++numero);
        DatosEjecucion datos = Datos();
        ContextoEjecucion contexto;
        datos.Contexto = &contexto;
        datos.Entregas[QStringLiteral("Tevla5")] = [&] {
            contexto.AnotarAvisoEntrega(QStringLiteral("\r\nGuardado en Traspaso 1."));
        };
        datos.AvisoFinal = [cierre] { return cierre; };
        auto run = std::make_unique<EjecucionTraspaso>(datos);
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        run->Ejecutar();
        ASSERT_EQ(avisos.vistas.size(), 1);
        EXPECT_EQ(avisos.vistas[0].texto, cierre.isEmpty() ? QStringLiteral("Guardado en Traspaso 1.")
                                                            : cierre + QStringLiteral("\r\nGuardado en Traspaso 1."));
    }
}

TEST_F(EjecucionTraspasoTest, AFailedOrUnknownDeliveryMarksNothing)
{
    const int a = Factura(1);
    {
        fallo = true;
        EjecucionTraspaso run(Datos());
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        EXPECT_THROW(run.Ejecutar(), ui::SilentAbort);
        EXPECT_EQ(entregas, 1);
        ASSERT_EQ(avisos.vistas.size(), 1);
        EXPECT_TRUE(avisos.vistas[0].texto.contains("Error 13 al grabar el fichero"));
        EXPECT_EQ(Lineas(run.IdCabecera()).filter(" s0 ").size(), 3);
        EXPECT_EQ(Contabilizado(a), 0);
    }
    {
        EjecucionTraspaso run(Datos(QStringLiteral("Contawin")));
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        run.Ejecutar();
        ASSERT_EQ(avisos.vistas.size(), 1);
        EXPECT_TRUE(avisos.vistas[0].texto.startsWith(
            "No hay traspaso para el programa contable \"Contawin\"."));
        EXPECT_EQ(Lineas(run.IdCabecera()).filter(" s0 ").size(), 3);
        EXPECT_EQ(Contabilizado(a), 0);
    }
}

// A direct posting leaves the marking to the library and then checks the documents.
TEST_F(EjecucionTraspasoTest, ADirectPostingChecksTheDocumentsAfterTheLibraryMarkedTheLines)
{
    const int a = Factura(1);
    DatosEjecucion datos = Datos(QStringLiteral("Tevla5 SQL"));
    datos.Directo = true;
    datos.TipoVerificacion = QStringLiteral("V");
    int idCabecera = 0;
    datos.Entregas = {{QStringLiteral("Tevla5 SQL"), [&] {
                           // What the library does with the stored lines.
                           m_fx->ejecutar("update LINEASTRASPASOCONTABLE set STATUS = 1 "
                                          "where TRASPASOCONTABLE = :Id", {{"Id", idCabecera}});
                       }}};
    datos.Avance = [&] {
        idCabecera = m_datos->tTraspasoContableVentas.FieldByName("IDTRASPASOCONTABLE").AsInteger();
    };
    EjecucionTraspaso run(datos);
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    run.Ejecutar();
    EXPECT_TRUE(avisos.vistas.isEmpty());
    EXPECT_EQ(Contabilizado(a), 1);
}

namespace {

// A writer that hands over only some lines marks those, and only the documents it took whole.
TEST_F(EjecucionTraspasoTest, OnlyTheDeliveredLinesAndTheirDocumentsAreMarked)
{
    const int a = Factura(1);
    const int b = Factura(2);
    DatosEjecucion datos = Datos();
    std::unique_ptr<EjecucionTraspaso> run;
    datos.Entregas[QStringLiteral("Tevla5")] = [&] {
        LineasEntregadas lineas;
        for (int numero = 1; numero <= 3; ++numero)
            lineas.Anadir(Valor("select IDLINEASTRASPASOCONTABLE from LINEASTRASPASOCONTABLE "
                                "where TRASPASOCONTABLE = :C and NUMEROLINEA = :N",
                                {{"C", run->IdCabecera()}, {"N", numero}})
                              .toInt());
        run->Marcar(lineas);
    };
    run = std::make_unique<EjecucionTraspaso>(datos);
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    run->Ejecutar();
    EXPECT_EQ(Lineas(run->IdCabecera()).filter(" s1 ").size(), 3);
    EXPECT_EQ(Contabilizado(a), 1);
    EXPECT_EQ(Contabilizado(b), 0);
    EXPECT_EQ(avisos.vistas.size(), 1);
}

} // namespace

// Marking by runs of consecutive ids marks exactly the processed documents whose lines were all
// delivered: not one left out of the selection, refused or with a line still pending, even when
// its id lies between marked ones.
TEST_F(EjecucionTraspasoTest, MarkingByIdRangesSkipsEveryDocumentThatMayNotBeMarked)
{
    const int a = Factura(1);
    test::FacturaData fuera;
    fuera.numero = 2;
    const int noSeleccionada = m_fx->facturaVenta(fuera).factura;
    const int b = Factura(3);
    const int rechazada = Factura(4);
    const int conPendiente = Factura(5);
    const int c = Factura(6);
    ASSERT_EQ(c - a, 5);  // consecutive ids, so the ranges must be cut around the others
    documentos[rechazada] = ::Factura(QStringLiteral("Factura FV/4"), 150);
    DatosEjecucion datos = Datos();
    std::unique_ptr<EjecucionTraspaso> run;
    datos.Entregas[QStringLiteral("Tevla5")] = [&] {
        LineasEntregadas lineas;
        fb::Transaction tr(m_db);
        tr.start();
        fb::Statement q(m_db, tr,
                        "select IDLINEASTRASPASOCONTABLE from LINEASTRASPASOCONTABLE "
                        "where TRASPASOCONTABLE = :C and not (FACTURAVENTA = :F and NUMEROLINEA > 0 "
                        "and CUENTACONTABLE = '7000000')");
        q.setParameter("C", run->IdCabecera());
        q.setParameter("F", conPendiente);
        for (q.execute(tr); q.fetch();)
            lineas.Anadir(q.value(0).toInt());
        run->Marcar(lineas);
    };
    run = std::make_unique<EjecucionTraspaso>(datos);
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    run->Ejecutar();
    const std::map<int, int> esperado = {{a, 1}, {noSeleccionada, 0}, {b, 1},
                                         {rechazada, 0}, {conPendiente, 0}, {c, 1}};
    for (const auto& [factura, marcada] : esperado)
        EXPECT_EQ(Contabilizado(factura), marcada) << "invoice id " << factura;
}

// Line ids are reserved in blocks shared by the documents of a run: a document longer than a
// block, and a second run, still give every line its own id, in line order within a document.
TEST_F(EjecucionTraspasoTest, LineIdsStayUniqueAcrossDocumentsLongerThanAReservation)
{
    const int corta = Factura(1);
    const int larga = Factura(2);
    Factura(3);
    DocumentoTraspaso muchas;
    muchas.Nombre = QStringLiteral("Factura FV/2");
    for (int i = 0; i < 150; ++i) {
        muchas.Lineas.push_back(Linea("4300001", 0, 1, "CLIENTE"));
        muchas.Lineas.push_back(Linea("7000000", 1, 1, "VENTAS"));
    }
    documentos[larga] = muchas;
    std::vector<int> cabeceras;
    for (int run = 0; run < 2; ++run) {
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        EjecucionTraspaso ejecucion(Datos());
        ejecucion.Ejecutar();
        ASSERT_EQ(ejecucion.Procesados().size(), 3U);
        cabeceras.push_back(ejecucion.IdCabecera());
        m_fx->ejecutar("update FACTURASVENTA set CONTABILIZADO = 0");
    }
    std::map<int, std::vector<int>> idsPorFactura;
    int lineas = 0;
    fb::Transaction tr(m_db);
    tr.start();
    fb::Statement q(m_db, tr,
                    "select FACTURAVENTA, IDLINEASTRASPASOCONTABLE from LINEASTRASPASOCONTABLE "
                    "where TRASPASOCONTABLE = :A or TRASPASOCONTABLE = :B "
                    "order by TRASPASOCONTABLE, NUMEROLINEA");
    q.setParameter("A", cabeceras[0]);
    q.setParameter("B", cabeceras[1]);
    for (q.execute(tr); q.fetch(); ++lineas)
        idsPorFactura[q.value(0).toInt()].push_back(q.value(1).toInt());
    EXPECT_EQ(lineas, 2 * (3 + 300 + 3));
    EXPECT_EQ(Valor("select count(distinct IDLINEASTRASPASOCONTABLE) from LINEASTRASPASOCONTABLE", {})
                  .toInt(),
              lineas);
    for (const auto& [factura, ids] : idsPorFactura) {
        SCOPED_TRACE(factura);
        EXPECT_EQ(ids.size(), factura == larga ? 600U : 6U);
        // Each run's lines of a document follow one another.
        for (std::size_t i = 1; i < ids.size(); ++i) {
            if (i != ids.size() / 2) {
                EXPECT_EQ(ids[i], ids[i - 1] + 1);
            }
        }
    }
    EXPECT_EQ(idsPorFactura.count(corta), 1U);
}

// Marking every pending line of a transfer goes by the range of its line ids: a line of
// another transfer inside that range stays as it is.
TEST_F(EjecucionTraspasoTest, MarkingAllPendingLinesLeavesAnotherTransfersLineInTheirRange)
{
    Factura(1);
    std::vector<int> cabeceras;
    for (int run = 0; run < 2; ++run) {
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        EjecucionTraspaso ejecucion(Datos());
        ejecucion.Ejecutar();
        cabeceras.push_back(ejecucion.IdCabecera());
        m_fx->ejecutar("update FACTURASVENTA set CONTABILIZADO = 0");
    }
    const int a = cabeceras[0];
    const int b = cabeceras[1];
    // Transfer a's lines pending again, its middle line moved to transfer b (pending too).
    m_fx->ejecutar("update LINEASTRASPASOCONTABLE set STATUS = 0 where TRASPASOCONTABLE = :A",
                   {{"A", a}});
    m_fx->ejecutar("update LINEASTRASPASOCONTABLE set STATUS = 0, TRASPASOCONTABLE = :B "
                   "where TRASPASOCONTABLE = :A and NUMEROLINEA = 2",
                   {{"A", a}, {"B", b}});
    MarcarLineasEntregadas(m_datos->IBDatabase, m_datos->Transaccion, a, LineasEntregadas::Pendientes());
    m_datos->Transaccion.CommitRetaining();
    EXPECT_EQ(Lineas(a).filter(" s1 ").size(), 2);
    EXPECT_EQ(Lineas(a).filter(" s0 ").size(), 0);
    EXPECT_EQ(Lineas(b).filter(" s0 ").size(), 1);
    // Nothing pending: nothing to do.
    MarcarLineasEntregadas(m_datos->IBDatabase, m_datos->Transaccion, a, LineasEntregadas::Pendientes());
}

// A document too large to hold gives its lines one at a time: they are stored in their order,
// and one refused after others were inserted leaves nothing of its document behind.
TEST_F(EjecucionTraspasoTest, ADocumentGivenLineByLineIsStoredWholeOrNotAtAll)
{
    const int roto = Factura(1);
    const int bueno = Factura(2);
    const auto porLineas = [](const QString& nombre, const QString& ultimaCuenta) {
        DocumentoTraspaso d;
        d.Nombre = nombre;
        d.Flujo = [ultimaCuenta](const DestinoLinea& guardar) {
            guardar(Linea("4300001", 0, 121, "CLIENTE"));
            guardar(Linea("4770000", 1, 21, "IVA"));
            guardar(Linea(ultimaCuenta, 1, 100, "VENTAS"));
        };
        return d;
    };
    documentos = {{roto, porLineas("Remesa 1", "70000000001")}, {bueno, porLineas("Remesa 2", "7000000")}};
    EjecucionTraspaso run(Datos());
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    run.Ejecutar();

    EXPECT_EQ(run.Procesados(), std::vector<int>{bueno});
    ASSERT_EQ(avisos.vistas.size(), 2);
    EXPECT_EQ(avisos.vistas[0].texto,
              "Remesa 1 no se traspasa:\r\nla cuenta 70000000001 pasa de 10 caracteres.");
    EXPECT_EQ(Lineas(run.IdCabecera()),
              (QStringList{"1 4300001 D 121.00 s1 CLIENTE f0", "2 4770000 H 21.00 s1 IVA f0",
                           "3 7000000 H 100.00 s1 VENTAS f0"}));
    EXPECT_EQ(Contabilizado(roto), 0);
    EXPECT_EQ(Contabilizado(bueno), 1);
}

namespace {

// Invoices another workstation posted after they were chosen are left out: none of their lines
// reaches the delivery, they are not marked again, and one notice names them after the closing
// one. An invoice chosen posted and repeated on purpose still goes.
TEST_F(EjecucionTraspasoTest, DocumentsPostedSinceTheyWereChosenAreLeftOutAndNamedOnce)
{
    const int a = Factura(1);
    const int b = Factura(2);
    const int c = Factura(3);
    const int repetida = Factura(4, 1);
    for (const auto& [id, numero] : {std::pair{a, 1}, std::pair{b, 2}, std::pair{c, 3}}) {
        documentos[id] = ::Factura(QStringLiteral("Factura FV/%1").arg(numero));
        documentos[id].Laterales = {{&Vencimientos, 0, {{"NUMEROVTO", 1}, {"IMPORTEVTO", 121.0}}}};
    }
    ASSERT_TRUE(OtroPuestoMarca(b));
    ASSERT_TRUE(OtroPuestoMarca(c));
    DatosEjecucion datos = Datos();
    std::unique_ptr<EjecucionTraspaso> run;
    int entregadas = -1;
    datos.Entregas[QStringLiteral("Tevla5")] = [&] {
        entregadas = Lineas(run->IdCabecera()).filter(" s0 ").size();
    };
    run = std::make_unique<EjecucionTraspaso>(datos);
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    guion.ventana("FormDialogoAvisoRepeticion").pulsar("Sí a Todo");
    run->Ejecutar();

    EXPECT_EQ(entregadas, 6);
    EXPECT_EQ(Lineas(run->IdCabecera()).filter(" s1 ").size(), 6);
    EXPECT_EQ(Lineas(run->IdCabecera()).size(), 6);
    EXPECT_EQ(run->Procesados(), (std::vector<int>{a, repetida}));
    EXPECT_EQ(Valor("select count(*) from VTOS_TRASPASOCONTABLE where IDTRASPASOCONTABLE = :C",
                    {{"C", run->IdCabecera()}}).toInt(), 1);
    for (const int id : {a, b, c, repetida})
        EXPECT_EQ(Contabilizado(id), 1);
    ASSERT_EQ(avisos.vistas.size(), 2);
    EXPECT_EQ(avisos.vistas[0].texto, "Proceso de traspaso terminado");
    EXPECT_EQ(avisos.vistas[1].texto,
              "No se han traspasado estos 2 documentos, porque otro puesto los ha contabilizado mientras "
              "tanto:\r\n\r\n  Factura FV/2\r\n  Factura FV/3");
    EXPECT_EQ(run->DejadosContabilizados(), (QStringList{"Factura FV/2", "Factura FV/3"}));
}

// The claim holds the documents while the delivery runs: another workstation cannot mark them.
// A failed delivery rolls the claim back: nothing is marked and the documents are free again.
TEST_F(EjecucionTraspasoTest, TheClaimHoldsTheDocumentsThroughTheDeliveryAndAFailureLetsThemGo)
{
    const int a = Factura(1);
    for (const bool falla : {true, false}) {
        SCOPED_TRACE(falla ? "failed delivery" : "delivery in place");
        fallo = falla;
        std::optional<bool> marcadaDuranteEntrega;
        DatosEjecucion datos = Datos();
        datos.Entregas[QStringLiteral("Tevla5")] = [&] {
            marcadaDuranteEntrega = OtroPuestoMarca(a);
            if (fallo)
                throw std::runtime_error("Error 13 al grabar el fichero");
        };
        EjecucionTraspaso run(datos);
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        if (falla)
            EXPECT_THROW(run.Ejecutar(), ui::SilentAbort);
        else
            run.Ejecutar();
        EXPECT_EQ(marcadaDuranteEntrega, std::optional<bool>(false));
        EXPECT_EQ(Lineas(run.IdCabecera()).filter(falla ? " s0 " : " s1 ").size(), 3);
        EXPECT_EQ(Contabilizado(a), falla ? 0 : 1);
        ASSERT_EQ(avisos.vistas.size(), 1);
        if (falla) {
            EXPECT_TRUE(OtroPuestoMarca(a)) << "the failed run still holds the invoice";
        }
        m_fx->ejecutar("update FACTURASVENTA set CONTABILIZADO = 0");
    }
}

// A progress window that ends another workstation's transaction once the run shows that it
// waits for it.
class ProgresoQueLibera : public TFormProgreso {
public:
    explicit ProgresoQueLibera(std::function<void()> liberar) : m_liberar(std::move(liberar)) {}
    void showWait(const QString& text) override
    {
        TFormProgreso::showWait(text);
        if (m_liberar)
            std::exchange(m_liberar, nullptr)();
    }
    std::function<void()> m_liberar;
};

// An invoice deleted since it was chosen is left out too, and told as what happened to it, apart
// from one another workstation posted.
TEST_F(EjecucionTraspasoTest, ADocumentDeletedSinceItWasChosenIsToldAsGone)
{
    const int a = Factura(1);
    const int b = Factura(2);
    const int c = Factura(3);
    for (const auto& [id, numero] : {std::pair{a, 1}, std::pair{b, 2}, std::pair{c, 3}})
        documentos[id] = ::Factura(QStringLiteral("Factura FV/%1").arg(numero));
    m_fx->ejecutar("delete from FACTURASVENTA where IDFACTURASVENTA = :Id", {{"Id", b}});
    ASSERT_TRUE(OtroPuestoMarca(c));
    EjecucionTraspaso run(Datos());
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    run.Ejecutar();

    EXPECT_EQ(run.Procesados(), std::vector<int>{a});
    EXPECT_EQ(run.DejadosBorrados(), QStringList{"Factura FV/2"});
    EXPECT_EQ(run.DejadosContabilizados(), QStringList{"Factura FV/3"});
    EXPECT_EQ(Lineas(run.IdCabecera()).size(), 3);
    ASSERT_EQ(avisos.vistas.size(), 2);
    EXPECT_EQ(avisos.vistas[1].texto,
              "No se ha traspasado, porque otro puesto lo ha contabilizado mientras tanto:\r\n\r\n  Factura FV/3"
              "\r\n\r\nNo se ha traspasado, porque ya no está en la base de datos:\r\n\r\n  Factura FV/2");
}

// A run that meets an invoice another workstation holds waits for it: if that one commits its
// mark, the invoice is left out and named; if it rolls back, the run takes it.
TEST_F(EjecucionTraspasoTest, ARunWaitsForADocumentAnotherHoldsThenLeavesItOrTakesIt)
{
    for (const bool confirma : {true, false}) {
        SCOPED_TRACE(confirma ? "the other commits" : "the other rolls back");
        m_seleccion.EmptyTable();
        const int a = Factura(confirma ? 1 : 2);
        fb::Transaction otro(m_db);
        otro.start();
        fb::Statement marca(m_db, otro,
                            "update FACTURASVENTA set CONTABILIZADO = 1 where IDFACTURASVENTA = :Id");
        marca.setParameter("Id", a);
        marca.execute(otro);
        ProgresoQueLibera progreso([&] { confirma ? otro.commit() : otro.rollback(); });
        FormProgreso = &progreso;
        EjecucionTraspaso run(Datos());
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        run.Ejecutar();
        FormProgreso = nullptr;

        EXPECT_EQ(Contabilizado(a), 1);
        ASSERT_EQ(avisos.vistas.size(), 1);
        if (confirma) {
            EXPECT_EQ(run.DejadosContabilizados(), QStringList{QStringLiteral("Factura %1").arg(a)});
            EXPECT_FALSE(run.Entregado());
            EXPECT_TRUE(Lineas(run.IdCabecera()).isEmpty());
            EXPECT_TRUE(avisos.vistas[0].texto.startsWith(
                "No se ha traspasado, porque otro puesto lo ha contabilizado mientras tanto:"));
        } else {
            EXPECT_TRUE(run.DejadosContabilizados().isEmpty());
            EXPECT_EQ(Lineas(run.IdCabecera()).filter(" s1 ").size(), 3);
            EXPECT_EQ(avisos.vistas[0].texto, "Proceso de traspaso terminado");
        }
    }
}

} // namespace

namespace {

// A run's wait as a test sees it: every text it said, by kind, and a stop button pressed on
// the first text of a given kind.
class PantallaEspera : public ui::WaitDisplay {
public:
    void showWait(const QString& text) override
    {
        textos << text;
        if (detenerEn && !detener)
            detener = true;
    }
    void endWait() override {}
    bool stopRequested() const override { return detener; }
    QStringList textos;
    bool detenerEn = false;
    bool detener = false;
};

// Another workstation holding invoices in a transaction of its own (as its claim does) until
// it lets them go without marking them.
class Retencion {
public:
    Retencion(fb::Database& db, const std::vector<int>& facturas) : m_tr(db)
    {
        m_tr.start();
        fb::Statement q(db, m_tr, "update FACTURASVENTA set CONTABILIZADO = 0 where IDFACTURASVENTA = :Id");
        for (const int id : facturas) {
            q.setParameter("Id", id);
            q.execute(m_tr);
        }
    }
    void Soltar()
    {
        if (m_tr.isActive())
            m_tr.rollback();
    }
    // Lets them go posted, as a run that delivered them commits its marks.
    void Contabilizar(fb::Database& db, const std::vector<int>& facturas)
    {
        fb::Statement q(db, m_tr, "update FACTURASVENTA set CONTABILIZADO = 1 where IDFACTURASVENTA = :Id");
        for (const int id : facturas) {
            q.setParameter("Id", id);
            q.execute(m_tr);
        }
        m_tr.commit();
    }

private:
    fb::Transaction m_tr;
};

// A person holds one invoice past the claim's patience while another workstation's run, which
// held the others when this claim first met them, delivers them: during the wait, or only after
// the patience ran out (the other run still held them then, and commits while this one delivers
// what it claimed). Either way, only the invoice still held is named as in use; the others are
// named as posted by another workstation.
TEST_F(EjecucionTraspasoTest, AfterThePatienceOnlyTheDocumentsStillHeldAreNamedInUse)
{
    for (const bool trasLaEspera : {false, true}) {
        SCOPED_TRACE(trasLaEspera ? "delivered after the patience ran out" : "delivered during the wait");
        m_seleccion.EmptyTable();
        const int base = trasLaEspera ? 100 : 0;
        const int libre = Factura(base + 1);
        const int retenida = Factura(base + 2);
        std::vector<int> entregadas;
        for (int n = 3; n <= 9; ++n)
            entregadas.push_back(Factura(base + n));
        Retencion persona(m_db, {retenida});
        Retencion otroPuesto(m_db, entregadas);

        ParametrosEjecucion parametros;
        parametros.Esperas.PacienciaReclamo = std::chrono::milliseconds(300);
        parametros.Esperas.AlMostrar = [&](TipoEspera) {
            if (!trasLaEspera)
                otroPuesto.Contabilizar(m_db, entregadas);
        };
        parametros.Punto = [&](const char* punto) {
            if (trasLaEspera && QByteArray(punto) == "reclamado")
                otroPuesto.Contabilizar(m_db, entregadas);
        };
        PantallaEspera pantalla;
        ContextoEjecucion contexto(parametros, [&] { return &pantalla; });
        DatosEjecucion datos = Datos();
        datos.Contexto = &contexto;
        EjecucionTraspaso run(datos);
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        run.Ejecutar();
        persona.Soltar();

        EXPECT_EQ(run.Procesados(), std::vector<int>{libre});
        EXPECT_EQ(Contabilizado(libre), 1);
        EXPECT_EQ(Contabilizado(retenida), 0);
        EXPECT_EQ(run.DejadosEnUso(), QStringList{QStringLiteral("Factura %1").arg(retenida)});
        QStringList contabilizadas;
        for (const int id : entregadas)
            contabilizadas << QStringLiteral("Factura %1").arg(id);
        EXPECT_EQ(run.DejadosContabilizados(), contabilizadas);
        ASSERT_FALSE(avisos.vistas.isEmpty());
        const QString aviso = avisos.vistas.back().texto;
        EXPECT_TRUE(aviso.startsWith(QStringLiteral("No se han traspasado estos 7 documentos, porque otro puesto "
                                                    "los ha contabilizado mientras tanto:")))
            << aviso.toStdString();
        EXPECT_TRUE(aviso.endsWith(QStringLiteral("No se ha traspasado, porque otro usuario lo tenía en uso; "
                                                  "quedará para el próximo traspaso:\r\n\r\n  Factura %1")
                                       .arg(retenida)))
            << aviso.toStdString();
    }
}

// However many documents another user holds, the claim waits for them once, with one patience
// from the first: a document freed meanwhile is taken, and every one still held when it runs
// out is left out at once and named as held by another user. The wait names the first one
// still held and how many are.
TEST_F(EjecucionTraspasoTest, TheClaimWaitsOncePatienceForEveryHeldDocument)
{
    for (const int retenidas : {3, 68}) {
        SCOPED_TRACE(retenidas);
        m_seleccion.EmptyTable();
        const int libre = Factura(1000 * retenidas);
        std::vector<int> ids;
        for (int n = 1; n <= retenidas; ++n)
            ids.push_back(Factura(1000 * retenidas + n));
        Retencion primera(m_db, {ids.front()});
        Retencion resto(m_db, std::vector<int>(ids.begin() + 1, ids.end()));

        ParametrosEjecucion parametros;
        parametros.Esperas.PacienciaReclamo = std::chrono::milliseconds(300);
        int esperas = 0;
        parametros.Esperas.AlMostrar = [&](TipoEspera tipo) {
            EXPECT_EQ(tipo, TipoEspera::Reclamo);
            ++esperas;
            primera.Soltar();
        };
        PantallaEspera pantalla;
        ContextoEjecucion contexto(parametros, [&] { return &pantalla; });
        DatosEjecucion datos = Datos();
        datos.Contexto = &contexto;
        EjecucionTraspaso run(datos);
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        run.Ejecutar();
        resto.Soltar();

        EXPECT_EQ(esperas, 1);
        ASSERT_FALSE(pantalla.textos.isEmpty());
        EXPECT_EQ(pantalla.textos.front(),
                  QStringLiteral("Esperando a que otro usuario termine de usar estos datos…\nEn uso: "
                                 "Factura %1 y %2 documentos más.")
                      .arg(ids.front())
                      .arg(retenidas - 1));
        EXPECT_EQ(pantalla.textos.back(),
                  QStringLiteral("Esperando a que otro usuario termine de usar estos datos…\nEn uso: "
                                 "Factura %1 y %2 documento%3 más.")
                      .arg(ids[1])
                      .arg(retenidas - 2)
                      .arg(retenidas - 2 == 1 ? "" : "s"));
        EXPECT_EQ(run.Procesados(), (std::vector<int>{libre, ids.front()}));
        QStringList enUso;
        for (std::size_t i = 1; i < ids.size(); ++i)
            enUso << QStringLiteral("Factura %1").arg(ids[i]);
        EXPECT_EQ(run.DejadosEnUso(), enUso);
        EXPECT_EQ(Contabilizado(libre), 1);
        EXPECT_EQ(Contabilizado(ids.front()), 1);
        EXPECT_EQ(Contabilizado(ids.back()), 0);
        ASSERT_EQ(avisos.vistas.size(), 2);
        // Five of them by name, the rest counted.
        const QString contados = enUso.size() > 5
                                     ? QStringLiteral("\r\n  y %1 documentos más.").arg(enUso.size() - 5)
                                     : QString();
        EXPECT_EQ(avisos.vistas[1].texto,
                  QStringLiteral("No se han traspasado estos %1 documentos, porque otro usuario los tenía en "
                                 "uso; quedarán para el próximo traspaso:\r\n\r\n  ")
                          .arg(enUso.size())
                      + enUso.mid(0, 5).join("\r\n  ") + contados);
    }
}

// "Detener" in the claim's wait stops the run: nothing is delivered or marked, the documents
// claimed so far are let go, no document is named as left for the next run, and the run says
// that it stopped.
TEST_F(EjecucionTraspasoTest, StoppingTheClaimsWaitDeliversAndMarksNothing)
{
    const int libre = Factura(1);
    const int retenida = Factura(2);
    Retencion otro(m_db, {retenida});
    ParametrosEjecucion parametros;
    PantallaEspera pantalla;
    pantalla.detenerEn = true;
    ContextoEjecucion contexto(parametros, [&] { return &pantalla; });
    DatosEjecucion datos = Datos();
    datos.Contexto = &contexto;
    EjecucionTraspaso run(datos);
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    EXPECT_THROW(run.Ejecutar(), ui::SilentAbort);
    otro.Soltar();

    EXPECT_EQ(entregas, 0);
    EXPECT_FALSE(run.Entregado());
    EXPECT_TRUE(run.DejadosEnUso().isEmpty());
    EXPECT_EQ(Contabilizado(libre), 0);
    EXPECT_TRUE(OtroPuestoMarca(libre)) << "the stopped run still holds the invoice";
    EXPECT_EQ(Lineas(run.IdCabecera()).filter(" s1 ").size(), 0);
    ASSERT_EQ(avisos.vistas.size(), 1);
    EXPECT_EQ(avisos.vistas[0].texto, AvisoEjecucionDetenida());
}

} // namespace
