// The texts of the quick-help windows and information notices of the transfer windows.

#include "AyudaTraspaso.h"

#include <utility>

namespace {

// Caption shared by the credit-note, breakdown, collection-forms and remittance helps.
const QString kApuntes = QStringLiteral("Información de los Apuntes en Contabilidad");
// Title of the purchases, payments, advances and remittance-forms helps.
const QString kComoSeGeneran = QStringLiteral("¿Cómo se generan los apuntes en contabilidad?");
// The title of the breakdown and credit-note helps, as the users know it.
const QString kComoSeGeneranAntiguo = QStringLiteral("¿Cómo se generan los apuntes en contalibidad?");

// One line of an example entry: account, concept, debit and credit in columns.
QString Apunte(const QString& Cuenta, const QString& Concepto, const QString& Debe, const QString& Haber)
{
    // A negative width pads on the right and a positive one on the left. The account is
    // left-aligned in 9 characters and the concept in 24, while both amounts are right-aligned in
    // 10. An empty debit still takes 10 blanks, which keeps a credit in its column; for example, a
    // bank line of "1049,82" as debit ends with "   1049,82" and ten blanks. Values longer than
    // their width are not cut and push the later columns right.
    return QStringLiteral("   %1  %2 %3 %4").arg(Cuenta, -9).arg(Concepto, -24).arg(Debe, 10).arg(Haber, 10);
}

// Two decimals, with a comma for the point and no thousands grouping: 98.2 gives "98,20" and
// 1049.82 gives "1049,82".
QString Importe(double Valor)
{
    return QString::number(Valor, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

namespace AyudasTraspaso {

// The fields go in declaration order: Caption, Titulo, Ancho, Alto, Lineas, Destacadas. Reordering
// the struct would reshuffle every help here without a compile error. This window is 640 wide and
// has nothing highlighted.
AyudaRapida NotaDescuentoProntoPago()
{
    const QString nota = QStringLiteral(
        "         Nota: Si no hay cta contable para el pronto pago se pone por defecto 706 añadiendo ");
    return {QStringLiteral("la contabilización del descuento por P. Pago:"),
            QStringLiteral("Nota sobre la contabilización del descuento por P. Pago:"),
            640,
            460,
            {QString(),
             QStringLiteral("         1) Se realiza siempre el dto. por P.Pago sobre la Base Imponible"),
             QStringLiteral("         2) Si hubiese Dto. Comercial al Pie, se acumulan ambos descuentos."),
             QString(),
             QStringLiteral("         3)Tan sólo al contabilizar, si se indica una cuenta contable para el Dto. "),
             QStringLiteral("           por Pronto Pago, la Base Imponible por cada tipo de IVA, no tendrá en cuenta "),
             QStringLiteral("           este Dto., contabilizándolo en la cuenta indicada."),
             nota,
             QStringLiteral("               hasta completar el nº de dígitos que tenga indicado en la ficha empresa."),
             nota,
             QString(),
             QStringLiteral("         Lo más correcto sería aplicar el Dto. por P. Pago sobre el Total de la Factura, "),
             QStringLiteral("         cuadrando Bases Imponibles, Descuentos, etc.  Pero por criterios de nuestros clientes,"),
             QStringLiteral("         se aplica sobre la Base Imponible, con el fin de pagar menos IVA.")},
            {}};
}

// The example lines are literal text with their own spacing, not built with Apunte, so their
// columns depend on those spaces.
AyudaRapida CuentaAbonos()
{
    return {kApuntes,
            kComoSeGeneranAntiguo,
            605,
            338,
            {QString(),
             QStringLiteral("         Esta opción sólo se puede marcar o desmarcar en la ficha"),
             QStringLiteral("         de la empresa, en Información Contable, pestaña Ventas."),
             QString(),
             QStringLiteral("         Si marca esta opción, en el caso de los abonos, el apunte"),
             QStringLiteral("         lo genera en  positivo llevando la Cta 430 al haber y las "),
             QStringLiteral("         Ctas 700 y la 477 al debe."),
             QString(),
             QString(),
             QStringLiteral("         Ejemplo: Factura de -1063 Euros, el apunte quedaría: "),
             QString(),
             QStringLiteral("            Cuenta                    DEBE           HABER "),
             QStringLiteral("            300000                                   1063  "),
             QStringLiteral("            4770000                    63   "),
             QStringLiteral("            700 o 70800000           1000    ")},
            {}};
}

// A notice text rather than a help window, with CRLF line breaks. It opens with a line of blanks
// and an empty line before the message.
QString AvisoLsConta()
{
    return QStringLiteral(
        "                                                  \r\n\r\nLos datos que cambie aquí sólo serán "
        "validos para éste traspaso. \r\nSi desea que los cambios se queden en la ficha de la empresa "
        "vaya\r\na Configuración y realice las modificaciones que desee.");
}

// Gastos only changes the noun filled into two lines through arg; captions, size and layout are
// the same for both.
AyudaRapida TraspasoCompras(bool Gastos)
{
    const QString facturas = Gastos ? QStringLiteral("facturas de gastos") : QStringLiteral("facturas");
    return {QStringLiteral("Información del Traspaso Contable de Compras"),
            kComoSeGeneran,
            605,
            338,
            {QString(),
             QString(),
             QStringLiteral("  -  Se traspasan las %1 a la contabilidad definida en el Fichero de Empresa.").arg(facturas),
             QString(),
             QStringLiteral("  -  Plantilla de  Empresa: Información definida en fichero de Empresa que si lo desea"),
             QStringLiteral("     puede modificar para este traspaso."),
             QString(),
             QStringLiteral("  -  Tenemos la opción de traspasar %1 pendientes de contabilizar, las ya contabilizadas,")
                 .arg(facturas),
             QStringLiteral("     o todas."),
             QString(),
             QStringLiteral("  -  Fecha Contable.- si ponemos una fecha todos los apuntes se generan con esa fecha.")},
            {}};
}

// Caption and title are the same string, and four empty lines push the text down the window.
AyudaRapida FechaFija()
{
    const QString titulo = QStringLiteral("Información sobre la Fecha Fija.");
    return {titulo,
            titulo,
            605,
            338,
            {QString(), QString(), QString(), QString(),
             QStringLiteral("         Si marca esta opción, Significa que todos los apuntes "),
             QStringLiteral("         que realice en este traspaso se generarán con la fecha "),
             QStringLiteral("         que seleccione en fecha contable fija."),
             QStringLiteral("         Si ésta opción no está marcada, cada apunte llevará "),
             QStringLiteral("         la fecha que tenga su factura. ")},
            {}};
}

// Plain notice text with CRLF breaks, including the triple break after its heading.
QString AvisoCuentaCompras()
{
    return QStringLiteral(
        "Información sobre la Cta de Compras.\r\n\r\n\r\nSi marca esta opción, significa que la cuenta "
        "que ponga \r\nen esta casilla será la cta de compras que se utilize \r\npara este traspaso "
        "contable en concreto.\r\n\r\nCuando se hace la factura, en ese momento se guarda la cta\r\n"
        "contable de compras con la que se traspasará a contabilidad. \r\nEsta cuenta la buscamos por "
        "Actividad, Familia o Artículo o \r\nen la ficha de la empresa si es una general de compras, "
        "\r\ndependiendo de la politica que lleve la empresa.");
}

// Like AnticiposCobros it is 250 high; unlike most of the helps it starts with no empty line.
AyudaRapida TraspasoPagos()
{
    return {QStringLiteral("Información del Traspaso Contable de Pagos"),
            kComoSeGeneran,
            600,
            250,
            {QStringLiteral("  -  Se traspasan los Pagos a la contabilidad definida en el Fichero de Empresa."),
             QString(),
             QStringLiteral("  -  Plantilla de  Empresa: Información definida en fichero de Empresa que si lo desea puede"),
             QStringLiteral("     modificar para este traspaso."),
             QString(),
             QStringLiteral("  -  Tenemos la opción de traspasar Pagos pendientes de contabilizar, los ya contabilizados,"),
             QStringLiteral("     o todas.")},
            {}};
}

// The example's credit equals the three debits: 698,10 + 100,05 + 51,67 = 849,82.
QString AvisoDesglosePagos()
{
    return QStringLiteral(
        "\r\nSi marca esta opción, un pago que agrupa varias facturas se contabiliza\r\n"
        "desglosado por facturas: un apunte al Debe por cada factura pagada.\r\n\r\n"
        "Ejemplo:\r\n\r\n"
        "   Cuenta     Concepto                        DEBE       HABER\r\n"
        "   5720000    Pago Facturas                             849,82\r\n"
        "   4000001    Pago Factura nº 06/204        698,10\r\n"
        "   4000001    Pago Factura nº 06/824        100,05\r\n"
        "   4000001    Pago Factura nº 06/1022        51,67\r\n");
}

// Uses the same three invoices as the payments notice, on the collections side. The 849,82 cheque
// is one credit without breakdown, and three credits of 698,10, 100,05 and 51,67 with it.
AyudaRapida DesgloseCobros()
{
    return {kApuntes,
            kComoSeGeneranAntiguo,
            600,
            460,
            {QString(),
             QStringLiteral("   Un talón de 849,82 paga tres facturas del mismo cliente."),
             QString(),
             QStringLiteral("   Sin \"Desglose\": un apunte por el cobro."),
             QStringLiteral("      Cuenta     Concepto                        DEBE       HABER"),
             QStringLiteral("      5720000    Cobro Talón                   849,82"),
             QStringLiteral("      4300001    Cobro Talón                               849,82"),
             QString(),
             QStringLiteral("   Con \"Desglose\": un apunte al Haber por cada factura cobrada."),
             QStringLiteral("      Cuenta     Concepto                        DEBE       HABER"),
             QStringLiteral("      5720000    Cobro Talón                   849,82"),
             QStringLiteral("      4300001    Cobro Factura nº 06/204                   698,10"),
             QStringLiteral("      4300001    Cobro Factura nº 06/824                   100,05"),
             QStringLiteral("      4300001    Cobro Factura nº 06/1022                   51,67")},
            {}};
}

// The four headings are variables used both among the lines and as Destacadas. Html highlights by
// whole-line match, so keeping one string for both places is what turns them blue.
AyudaRapida FormasApuntesCobros()
{
    const QString cabecera = QStringLiteral("      Asiento  Cuenta     Concepto              DEBE       HABER");
    const QString uno = QStringLiteral("1 - Standard. Un apunte por cada cobro. ");
    const QString dos = QStringLiteral("2 -  Generar un Apunte por Banco y cada apunte en un asiento diferente.");
    const QString tres = QStringLiteral("3 - Contrapartida fija. Un único apunte al debe CTA DEL BANCO(Contrapartida fija). ");
    const QString cuatro = QStringLiteral("4 - Generar un SOLO ASIENTO. ");
    // In form 2 each bank line is the sum of its entry's credits, 150,00 = 100,00 + 50,00. In form
    // 3 the fixed counterpart takes all three, 230,00 = 100,00 + 50,00 + 80,00.
    return {kApuntes,
            kComoSeGeneranAntiguo,
            600,
            640,
            {QString(),
             QStringLiteral("Exisnten 4 formas diferentes de generar los apuntes en contabilidad"),
             QString(),
             uno,
             cabecera,
             QStringLiteral("         1      5720001    Cobro Fra. 06/204     100,00"),
             QStringLiteral("         1      4300001    Cobro Fra. 06/204                100,00"),
             QStringLiteral("         2      5720001    Cobro Fra. 06/824      50,00"),
             QStringLiteral("         2      4300002    Cobro Fra. 06/824                 50,00"),
             QString(),
             dos,
             cabecera,
             QStringLiteral("         1      5720001    Cobro Banco           150,00"),
             QStringLiteral("         1      4300001    Cobro Fra. 06/204                100,00"),
             QStringLiteral("         1      4300002    Cobro Fra. 06/824                 50,00"),
             QStringLiteral("         2      5720002    Cobro Banco            80,00"),
             QStringLiteral("         2      4300003    Cobro Fra. 06/901                 80,00"),
             QString(),
             tres,
             cabecera,
             QStringLiteral("         1      5700000    Cobros                230,00"),
             QStringLiteral("         1      4300001    Cobro Fra. 06/204                100,00"),
             QStringLiteral("         1      4300002    Cobro Fra. 06/824                 50,00"),
             QStringLiteral("         1      4300003    Cobro Fra. 06/901                 80,00"),
             QString(),
             cuatro,
             cabecera,
             QStringLiteral("         1      5720001    Cobro Fra. 06/204     100,00"),
             QStringLiteral("         1      4300001    Cobro Fra. 06/204                100,00"),
             QStringLiteral("         1      5720001    Cobro Fra. 06/824      50,00"),
             QStringLiteral("         1      4300002    Cobro Fra. 06/824                 50,00")},
            {uno, dos, tres, cuatro}};
}

AyudaRapida AnticiposCobros()
{
    return {QStringLiteral("Información del Traspaso Contable de Cobros"),
            kComoSeGeneran,
            600,
            250,
            {QString(),
             QStringLiteral("  -  Un anticipo libre (sin factura) se contabiliza con la cuenta del banco al Debe"),
             QStringLiteral("     y la cuenta de anticipos del cliente al Haber."),
             QString(),
             QStringLiteral("  -  Un anticipo ya facturado se traspasa como anticipo o como un cobro normal,"),
             QStringLiteral("     según lo indicado en la ficha de la empresa."),
             QString(),
             QStringLiteral("  -  Si se cobra más de lo que se debía, el exceso genera un anticipo del cliente.")},
            {}};
}

// Builds the text instead of listing it. Six introductory lines come first, then a bank line and a
// party line for each of nine documents, then the single-bank-line form with its nine party lines
// again. Only the bank's side, the account prefix, the concept and the receipt or promissory-note
// wording change with Pagos.
AyudaRapida FormasRemesa(bool Pagos)
{
    // The collections' receipts are the payments' promissory notes; the bank and the parties
    // change sides.
    const QString uno = Pagos
        ? QStringLiteral("1 -  Según la Norma SEPA. El Banco refleja un movimiento por cada uno de los pagarés.")
        : QStringLiteral("1 -  Según la Norma SEPA. El Banco refleja un movimiento por cada uno de los recibos.");
    const QString dos = QStringLiteral("2 - Un solo Apunte al banco. ");
    const QString cuenta = Pagos ? QStringLiteral("400000") : QStringLiteral("430000");
    const QString concepto = Pagos ? QStringLiteral("Pago 55 Remesa Nº 250") : QStringLiteral("Cobro 55 Remesa Nº 250");
    // These nine amounts add up to 1049,82, the literal total of the single bank line below
    // (125,50 + 98,20 + 143,00 + 87,12 + 110,00 + 64,30 + 200,00 + 91,70 + 130,00). Changing one
    // of them means changing that total too.
    const double importes[] = {125.50, 98.20, 143.00, 87.12, 110.00, 64.30, 200.00, 91.70, 130.00};
    // banco != Pagos picks the column: it is true for a collections bank line or a payments party
    // line, false otherwise. The other column gets an empty string, so Apunte still pads it.
    const auto lado = [Pagos](const QString& c, const QString& texto, double i, bool banco) {
        // Collections debit the bank and credit the customers; payments the other way round.
        const bool debe = banco != Pagos;
        return Apunte(c, texto, debe ? Importe(i) : QString(), debe ? QString() : Importe(i));
    };
    // uno and dos enter the lines here and again as Destacadas, so the highlight matches them.
    QStringList l{QString(),
                  QStringLiteral("  Existen 2 formas diferentes de generar los apuntes en contabilidad"),
                  QString(),
                  uno,
                  Pagos ? QStringLiteral("    Se genera un apunte por cada pagaré/vtos.")
                        : QStringLiteral("    Se genera un apunte por cada recibo/vtos."),
                  QString()};
    // Document i gets account cuenta followed by i + 1 and invoice 06/(201 + i). The first is
    // 4300001 (or 4000001) against 06/201, and the last is 4300009 against 06/209.
    for (int i = 0; i < 9; ++i) {
        l << lado(QStringLiteral("5720001"), concepto, importes[i], true)
          << lado(cuenta + QString::number(i + 1), QStringLiteral("Factura nº 06/%1").arg(201 + i),
                  importes[i], false);
    }
    // The single-bank-line form: one bank line carries the remittance total under its own concept,
    // followed by the same nine party lines.
    l << QString() << dos
      << (Pagos ? QStringLiteral("    Se genera un único apunte con la Cta del Banco al Haber por el Total de la Remesa ")
                : QStringLiteral("    Se genera un único apunte con la Cta del Banco al Debe por el Total de la Remesa "))
      << (Pagos ? QStringLiteral("    y al Debe cada uno de los pagarés que componen la remesa.")
                : QStringLiteral("    y al Haber cada uno de los recibos que componen la remesa."))
      << QString() << lado(QStringLiteral("5720001"), QStringLiteral("Remesa Nº 250"), 1049.82, true);
    for (int i = 0; i < 9; ++i)
        l << lado(cuenta + QString::number(i + 1), QStringLiteral("Factura nº 06/%1").arg(201 + i),
                  importes[i], false);
    // 800 high to fit the 39 lines: 6 introductory lines, 18 for the first form, 6 that open the
    // second form and 9 party lines. Only the two form headings are highlighted.
    return {kApuntes, kComoSeGeneran, 600, 800, l, {uno, dos}};
}

// The header row goes through Apunte like the entries, so the column titles line up over them.
AyudaRapida DesgloseRemesa(bool Pagos)
{
    const QString cuenta = Pagos ? QStringLiteral("4000001") : QStringLiteral("4300001");
    const QString accion = Pagos ? QStringLiteral("Pago") : QStringLiteral("Cobro");
    // Same column choice as in FormasRemesa: the bank line is a debit for collections and a credit
    // for payments.
    const auto lado = [Pagos](const QString& c, const QString& texto, double i, bool banco) {
        const bool debe = banco != Pagos;
        return Apunte(c, texto, debe ? Importe(i) : QString(), debe ? QString() : Importe(i));
    };
    QStringList l{QString(),
                  QStringLiteral("             Si marca esta opción, significa que si algún documento de la remesa"),
                  Pagos ? QStringLiteral("             pertenece a un pago agrupado, cuando se genera el apunte contable lo desglosa por facturas. Ejemplo:")
                        : QStringLiteral("             pertenece a un cobro agrupado, cuando se genera el apunte contable lo desglosa por facturas. Ejemplo:"),
                  QString(),
                  Apunte(QStringLiteral("Cuenta"), QStringLiteral("Concepto"), QStringLiteral("DEBE"), QStringLiteral("HABER")),
                  lado(QStringLiteral("5720000"), accion + QStringLiteral(" Remesa nº 25"), 849.82, true)};
    // The invoice numbers are ASCII literals, read with QLatin1String when filled in.
    const std::pair<const char*, double> facturas[] = {{"06/204", 698.10}, {"06/824", 100.05}, {"06/1022", 51.67}};
    for (const auto& [numero, importe] : facturas)
        l << lado(cuenta, QStringLiteral("%1 Factura nº %2").arg(accion, QLatin1String(numero)), importe, false);
    return {kApuntes, kComoSeGeneranAntiguo, 600, 338, l, {}};
}

} // namespace AyudasTraspaso
