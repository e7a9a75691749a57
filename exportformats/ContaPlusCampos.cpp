/*
 * Describes the columns of the Conta Plus journal (Diario) and subaccount (SubCta) dBase tables
 * for four format versions, names their template and copy files, and creates any templates that
 * are missing. The column lists are built from macros that expand to CampoContaPlus initialisers
 * {name, type letter, width, decimals}. The version picks both an array and a file-name suffix,
 * and CrearTablaContaPlus maps each entry to a db field type. AsegurarPlantillasContaPlus makes
 * the folder if needed and creates only the template files that do not exist yet.
 */
#include "ContaPlusCampos.h"

#include "ErrorContaPlus.h"

#include "db/DbfTable.h"
#include "db/Error.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

namespace {

// Widths of our own templates. An amount holds 14 integer digits, the sign and two decimals;
// an exchange rate six decimals; an entry number the six digits Conta Plus numbers with;
// invoice and document numbers any 32-bit integer.
constexpr int kImporte = 18;
// Eleven characters hold the ten digits of any 32-bit integer plus its sign, as in -2147483648.
constexpr int kEntero = 11;
// Also used for the small codes of later versions, such as TCASADO and TERIDNIF.
constexpr int kPequeno = 6;

// Each macro yields {name, dBase type letter, width, decimals}: 'N' numeric, 'C' character, 'D'
// date of 8 characters, 'L' logical of 1 character.
#define IMPORTE(n) {n, 'N', kImporte, 2}
// Six characters with two decimals fit "100.00".
#define PORCENTAJE(n) {n, 'N', 6, 2}
#define ENTERO(n) {n, 'N', kEntero, 0}
#define PEQUENO(n) {n, 'N', kPequeno, 0}
#define TEXTO(n, w) {n, 'C', w, 0}
#define FECHA(n) {n, 'D', 8, 0}
#define LOGICO(n) {n, 'L', 1, 0}

// The columns shared by every journal version, in this order. Only the width of CONCEPTO varies:
// 25 up to V2008 and 50 in V2017. Templates are created column by column in array order.
#define DIARIO_COMUN(CONCEPTO_ANCHO)                                                             \
    {"ASIEN", 'N', 6, 0}, FECHA("FECHA"), TEXTO("SUBCTA", 12), TEXTO("CONTRA", 12),              \
        IMPORTE("PTADEBE"), TEXTO("CONCEPTO", CONCEPTO_ANCHO), IMPORTE("PTAHABER"),              \
        ENTERO("FACTURA"), IMPORTE("BASEIMPO"), PORCENTAJE("IVA"), PORCENTAJE("RECEQUIV"),       \
        TEXTO("DOCUMENTO", 10), TEXTO("DEPARTA", 3), TEXTO("CLAVE", 6), TEXTO("ESTADO", 1),      \
        ENTERO("NCASADO"), PEQUENO("TCASADO"), ENTERO("TRANS"), {"CAMBIO", 'N', 16, 6},          \
        IMPORTE("DEBEME"), IMPORTE("HABERME"), TEXTO("AUXILIAR", 1), TEXTO("SERIE", 1),          \
        TEXTO("SUCURSAL", 4), TEXTO("CODDIVISA", 5), IMPORTE("IMPAUXME"), TEXTO("MONEDAUSO", 1), \
        IMPORTE("EURODEBE"), IMPORTE("EUROHABER"), IMPORTE("BASEEURO"), LOGICO("NOCONV"),        \
        TEXTO("NUMEROINV", 10)

// The pre-2007 journal has the common columns only.
const CampoContaPlus kDiario[] = {DIARIO_COMUN(25)};

// V2007 appends rectification columns after the common ones. V2008 lists the same names in a
// different order (SERIE_RT first), so the lists are not interchangeable.
const CampoContaPlus kDiarioV07[] = {
    DIARIO_COMUN(25),        ENTERO("FACTU_RT"), IMPORTE("BASEIMP_RT"), IMPORTE("BASEIMP_RF"),
    LOGICO("RECTIFICA"),     FECHA("FECHA_RT"),  TEXTO("NIC", 1),       TEXTO("SERIE_RT", 1)};

const CampoContaPlus kDiarioV08[] = {
    DIARIO_COMUN(25),      TEXTO("SERIE_RT", 1), ENTERO("FACTU_RT"),    IMPORTE("BASEIMP_RT"),
    IMPORTE("BASEIMP_RF"), LOGICO("RECTIFICA"),  FECHA("FECHA_RT"),     TEXTO("NIC", 1),
    LOGICO("LIBRE1"),      IMPORTE("LIBRE2"),    LOGICO("LINTERRUMP"),  TEXTO("SEGACTIV", 6),
    TEXTO("SEGGEOG", 6),   LOGICO("LRECT349"),   FECHA("FECHA_OP"),     FECHA("FECHA_EX")};

// V2017 widens CONCEPTO to 50 and appends many columns. Some names differ from V2008's: SEGGEOGR
// here, SEGGEOG there.
const CampoContaPlus kDiarioV17[] = {
    DIARIO_COMUN(50),
    TEXTO("SERIE_RT", 1), ENTERO("FACTU_RT"), IMPORTE("BASEIMP_RT"), IMPORTE("BASEIMP_RF"),
    FECHA("FECHA_RT"), LOGICO("RECTIFICA"), TEXTO("NIC", 1), LOGICO("LPERIODICO"),
    ENTERO("CODMOVPER"), LOGICO("LINTERRUMP"), TEXTO("SEGACTIV", 6), TEXTO("SEGGEOGR", 6),
    LOGICO("LRECT349"), FECHA("FECHA_OP"), FECHA("FECHA_EX"), TEXTO("DEPARTA5", 5),
    TEXTO("FACTURA10", 10), PORCENTAJE("PORCEN_ANA"), PORCENTAJE("PORCEN_SEG"),
    ENTERO("NUMAPUNTE"), IMPORTE("EUROTOTAL"), TEXTO("RAZONSOC", 100), TEXTO("APELLIDO1", 50),
    TEXTO("APELLIDO2", 50), TEXTO("TIPOOPE", 1), ENTERO("NFACTICK"), TEXTO("NUMACUINI", 40),
    TEXTO("NUMACUFIN", 40), PEQUENO("TERIDNIF"), TEXTO("TERNIF", 15), TEXTO("TERNOM", 40),
    TEXTO("TERNIF14", 9), LOGICO("TBIENTRAN"), TEXTO("TBIENCOD", 10), LOGICO("TRANSINM"),
    LOGICO("METAL"), IMPORTE("METALIMP"), TEXTO("CLIENTE", 12), ENTERO("OPBIENES"),
    TEXTO("FACTURAEX", 40), TEXTO("TIPOFAC", 1), TEXTO("TIPOIVA", 1), TEXTO("GUID", 40),
    LOGICO("L340"), PEQUENO("METALEJE"), TEXTO("DOCUMENT15", 15), TEXTO("CLIENTESUP", 12),
    FECHA("FECHASUP"), IMPORTE("IMPORTESUP"), TEXTO("DOCSUP", 40), TEXTO("CLIENTEPRO", 12),
    FECHA("FECHAPRO"), IMPORTE("IMPORTEPRO"), TEXTO("DOCPRO", 40), PEQUENO("NCLAVEIRPF"),
    LOGICO("LARREND347"), PEQUENO("NSITINMUEB"), TEXTO("CREFCATAST", 25), PEQUENO("CONCIL347"),
    PEQUENO("TIPOREGULA"), PEQUENO("NCRITCAJA"), LOGICO("LCRITCAJA"), FECHA("DMAXLIQUI"),
    IMPORTE("NTOTALFAC"), TEXTO("IDFACTURA", 32), IMPORTE("NCOBRPAGO"), PEQUENO("NTIPOIG"),
    TEXTO("DEVOIVAID", 50), LOGICO("LDEVOLUIVA"), TEXTO("MEDIOCRIT", 1), TEXTO("CUENTACRIT", 34),
    LOGICO("LCONAC"), TEXTO("GUIDSPAY", 40), PEQUENO("TIPOENTR"), PEQUENO("MOD140"),
    FECHA("FECHAANOTA"), PEQUENO("NTIPO140"), TEXTO("CUENTA140", 11), IMPORTE("IMPORTE140"),
    LOGICO("LDEPADUAN"), LOGICO("LDIFADUAN"), PEQUENO("NINTER303"), TEXTO("IDRECARGO", 40),
    PEQUENO("ESTADOSII"), PEQUENO("TIPOCLAVE"), PEQUENO("TIPOEXENCI"), PEQUENO("TIPONOSUJE"),
    PEQUENO("TIPOFACT"), TEXTO("NACUINISII", 40), TEXTO("NACUFINSII", 40), PEQUENO("TIPORECTIF"),
    IMPORTE("BIMPCOSTE"), LOGICO("LEMITERCER"), PEQUENO("NENTRPREST"), FECHA("FECREGCON"),
    TEXTO("FACTUEX_RT", 40), ENTERO("TIPOCLAVE1"), ENTERO("TIPOCLAVE2"), LOGICO("LTAI"),
    LOGICO("LEXCL303"), TEXTO("CONCEPNEW", 50), TEXTO("TERNIFNEW", 30), TEXTO("TERNOMNEW", 120),
    LOGICO("SII_1415")};

// The identity and address columns that open every subaccount version.
#define SUBCTA_PARTE                                                                             \
    TEXTO("COD", 12), TEXTO("TITULO", 40), TEXTO("NIF", 15), TEXTO("DOMICILIO", 35),             \
        TEXTO("POBLACION", 25), TEXTO("PROVINCIA", 20), TEXTO("CODPOSTAL", 5)

// Expands to 24 amount columns alternating P1 and P2 for months 01 to 12 with suffix S, joined by
// literal concatenation. For example, MESES("SDB", "SHB", "EU") gives SDB01EU, SHB01EU, SDB02EU
// and so on up to SHB12EU.
#define MESES(P1, P2, S)                                                                         \
    IMPORTE(P1 "01" S), IMPORTE(P2 "01" S), IMPORTE(P1 "02" S), IMPORTE(P2 "02" S),              \
        IMPORTE(P1 "03" S), IMPORTE(P2 "03" S), IMPORTE(P1 "04" S), IMPORTE(P2 "04" S),          \
        IMPORTE(P1 "05" S), IMPORTE(P2 "05" S), IMPORTE(P1 "06" S), IMPORTE(P2 "06" S),          \
        IMPORTE(P1 "07" S), IMPORTE(P2 "07" S), IMPORTE(P1 "08" S), IMPORTE(P2 "08" S),          \
        IMPORTE(P1 "09" S), IMPORTE(P2 "09" S), IMPORTE(P1 "10" S), IMPORTE(P2 "10" S),          \
        IMPORTE(P1 "11" S), IMPORTE(P2 "11" S), IMPORTE(P1 "12" S), IMPORTE(P2 "12" S)

// The pre-2007 subaccount table carries balances: its four MESES expansions alone add 96 amount
// columns.
const CampoContaPlus kSubCta[] = {
    SUBCTA_PARTE,       IMPORTE("SUMADB"),   IMPORTE("SUMAHB"),    IMPORTE("ACUDB"),
    IMPORTE("ACUHB"),   PORCENTAJE("TPC"),   TEXTO("TIPOIVA", 1),  PORCENTAJE("RECEQUIV"),
    TEXTO("SUBEQUIV", 12), MESES("SDB", "SHB", ""), IMPORTE("NDB"), IMPORTE("NHB"),
    MESES("NDB", "NHB", ""), LOGICO("DIVISA"), TEXTO("CODDIVISA", 5), IMPORTE("SDBME"),
    IMPORTE("SHBME"),   LOGICO("DOCUMENTO"), LOGICO("AJUSTAME"),  IMPORTE("SUMADBEU"),
    IMPORTE("SUMAHBEU"), MESES("SDB", "SHB", "EU"), IMPORTE("NDBEU"), IMPORTE("NHBEU"),
    MESES("NDB", "NHB", "EU"), TEXTO("TELEF01", 15), TEXTO("FAX01", 15), TEXTO("EMAIL", 50),
    TEXTO("TITULOL", 100)};

// From V2007 on, the monthly balances are dropped and only account attributes are kept.
const CampoContaPlus kSubCtaV07[] = {SUBCTA_PARTE,         LOGICO("DIVISA"),  TEXTO("CODDIVISA", 5),
                                     LOGICO("DOCUMENTO"),  LOGICO("AJUSTAME"), TEXTO("TIPOIVA", 1),
                                     TEXTO("SUBEQUIV", 12), TEXTO("PROYE", 9)};

const CampoContaPlus kSubCtaV08[] = {
    SUBCTA_PARTE,          LOGICO("DIVISA"),      TEXTO("CODDIVISA", 5), LOGICO("DOCUMENTO"),
    LOGICO("AJUSTAME"),    TEXTO("TIPOIVA", 1),   TEXTO("PROYE", 9),     TEXTO("SUBEQUIV", 12),
    TEXTO("SUBCIERRE", 12), LOGICO("LINTERRUMP"), TEXTO("SEGMENTO", 12)};

const CampoContaPlus kSubCtaV17[] = {
    SUBCTA_PARTE,          LOGICO("DIVISA"),     TEXTO("CODDIVISA", 5),  LOGICO("DOCUMENTO"),
    LOGICO("AJUSTAME"),    TEXTO("TIPOIVA", 1),  TEXTO("PROYE", 9),      TEXTO("SUBEQUIV", 12),
    TEXTO("SUBCIERRE", 12), LOGICO("LINTERRUMP"), TEXTO("SEGMENTO", 12), PORCENTAJE("TPC"),
    PORCENTAJE("RECEQUIV"), TEXTO("FAX01", 15),  TEXTO("EMAIL", 50),     TEXTO("TITULOL", 100),
    ENTERO("IDNIF"),       TEXTO("CODPAIS", 2),  TEXTO("REP14NIF", 9),   TEXTO("REP14NOM", 40),
    LOGICO("METCOBRO"),    LOGICO("METCOBFRE"),  LOGICO("SUPLIDO"),      LOGICO("PROVISION"),
    LOGICO("LESIRPF"),     IMPORTE("NIRPF"),     ENTERO("NCLAVEIRPF"),   LOGICO("LESMOD130"),
    LOGICO("LDEDUCIBLE"),  LOGICO("LCRITCAJA"),  TEXTO("CSUBIVAAS", 12), LOGICO("LPEFECTIVO"),
    LOGICO("LINGGASTO"),   ENTERO("NTIPOIG"),    TEXTO("MEDIOCRIT", 1),  TEXTO("SUBCTACON", 12),
    ENTERO("NTIPOEXIST"),  TEXTO("SUBCTAVAR", 12), LOGICO("LMOD140"),    LOGICO("LIRPF140"),
    TEXTO("SCTABANCO", 12), TEXTO("CCODMUN", 5)};

// The suffix for file names. Anterior2007, and any value outside the switch, gets none.
const char* sufijo(VersionContaPlus version)
{
    switch (version) {
    case VersionContaPlus::V2007:
        return "V07";
    case VersionContaPlus::V2008:
        return "V08";
    case VersionContaPlus::V2017:
        return "V17";
    case VersionContaPlus::Anterior2007:
        break;
    }
    // So V2008 gives "PlantillaDiarioV08.dbf" while Anterior2007 gives "PlantillaDiario.dbf".
    return "";
}

// 'N' with decimals becomes Float, and 'N' without decimals becomes LargeInt, so ENTERO and
// PEQUENO become integers. Every other letter, which in these tables is only 'C', becomes String.
db::FieldType tipoCampo(const CampoContaPlus& campo)
{
    switch (campo.tipo) {
    case 'N':
        return campo.decimales > 0 ? db::FieldType::Float : db::FieldType::LargeInt;
    case 'D':
        return db::FieldType::Date;
    case 'L':
        return db::FieldType::Boolean;
    default:
        return db::FieldType::String;
    }
}

} // namespace

// Anterior2007 and any unlisted value fall back to the pre-2007 list. The spans view static
// arrays, so they stay valid for the whole program.
std::span<const CampoContaPlus> CamposDiarioContaPlus(VersionContaPlus version)
{
    switch (version) {
    case VersionContaPlus::V2007:
        return kDiarioV07;
    case VersionContaPlus::V2008:
        return kDiarioV08;
    case VersionContaPlus::V2017:
        return kDiarioV17;
    case VersionContaPlus::Anterior2007:
        break;
    }
    return kDiario;
}

// Chosen the same way as the journal list, with the pre-2007 table as the fallback.
std::span<const CampoContaPlus> CamposSubCtaContaPlus(VersionContaPlus version)
{
    switch (version) {
    case VersionContaPlus::V2007:
        return kSubCtaV07;
    case VersionContaPlus::V2008:
        return kSubCtaV08;
    case VersionContaPlus::V2017:
        return kSubCtaV17;
    case VersionContaPlus::Anterior2007:
        break;
    }
    return kSubCta;
}

QString PlantillaDiarioContaPlus(VersionContaPlus version)
{
    return QStringLiteral("PlantillaDiario%1.dbf").arg(QLatin1String(sufijo(version)));
}

QString PlantillaSubCtaContaPlus(VersionContaPlus version)
{
    return QStringLiteral("PlantillaSubCta%1.dbf").arg(QLatin1String(sufijo(version)));
}

// Uses the same suffix as the templates, so each version's copy has its own name.
QString CopiaDiarioContaPlus(VersionContaPlus version)
{
    return QStringLiteral("CopiaDiario%1.dbf").arg(QLatin1String(sufijo(version)));
}

// Builds an empty table at ruta with one column per entry, in the given order. Errors raised by
// the db layer propagate; AsegurarPlantillasContaPlus catches db::Error.
void CrearTablaContaPlus(const QString& ruta, std::span<const CampoContaPlus> campos)
{
    db::DbfTable tabla(QStringLiteral("tPlantillaContaPlus"));
    tabla.SetTableName(ruta);
    for (const CampoContaPlus& campo : campos) {
        db::Field& f = tabla.AddField(QLatin1String(campo.nombre), tipoCampo(campo), campo.ancho);
        // Decimals are set on every field, and stay 0 for all but IMPORTE, PORCENTAJE and CAMBIO.
        f.SetDecimals(campo.decimales);
    }
    tabla.CreateTable();
}

void AsegurarPlantillasContaPlus(const QString& carpetaDatos)
{
    const QDir carpeta(carpetaDatos);
    // The folder is created only when it is absent; a failed mkpath throws ErrorContaPlus naming
    // the folder.
    if (!carpeta.exists() && !QDir().mkpath(carpetaDatos))
        throw ErrorContaPlus(QStringLiteral("No se ha podido crear la carpeta de plantillas de "
                                            "Conta Plus %1.")
                                 .arg(QDir::toNativeSeparators(carpetaDatos)));
    // Two templates per version, eight files in all.
    for (auto version : {VersionContaPlus::Anterior2007, VersionContaPlus::V2007,
                         VersionContaPlus::V2008, VersionContaPlus::V2017}) {
        const std::pair<QString, std::span<const CampoContaPlus>> tablas[] = {
            {PlantillaDiarioContaPlus(version), CamposDiarioContaPlus(version)},
            {PlantillaSubCtaContaPlus(version), CamposSubCtaContaPlus(version)}};
        for (const auto& [nombre, campos] : tablas) {
            const QString ruta = carpeta.filePath(nombre);
            // An existing file is left as it is, without checking it against the current list;
            // only missing files are created.
            if (QFileInfo::exists(ruta))
                continue;
            // A db::Error becomes ErrorContaPlus naming that template. Templates created earlier
            // in the loop remain, and other exceptions pass through unchanged.
            try {
                CrearTablaContaPlus(ruta, campos);
            } catch (const db::Error&) {
                throw ErrorContaPlus(QStringLiteral("No se ha podido crear la plantilla de Conta "
                                                    "Plus %1.")
                                         .arg(QDir::toNativeSeparators(ruta)));
            }
        }
    }
}
