#pragma once

#include <QString>

#include <span>

// The Conta Plus table layouts the program writes, described once as data: the journal
// ("Diario") and subaccount ("SubCta") tables of each version. The templates the program builds
// in its "Datos" folder come from these lists; the writers read the real field definitions from
// whatever template is there, so a template a user puts in place of ours works as well.

// The layouts by the index of the version chosen in the window ("Anterior  a V_2007",
// "V_2007 (Win 32)", "V_2008 (Win 32)", "V_2017 (SII)").
enum class VersionContaPlus { Anterior2007 = 0, V2007 = 1, V2008 = 2, V2017 = 3 };

// One dBase column: type 'C' text, 'N' number, 'D' date, 'L' logical; width and decimals of
// 'N' (text: characters).
struct CampoContaPlus {
    const char* nombre;
    char tipo;
    int ancho;
    int decimales;
};

std::span<const CampoContaPlus> CamposDiarioContaPlus(VersionContaPlus version);
std::span<const CampoContaPlus> CamposSubCtaContaPlus(VersionContaPlus version);

// Template file names in the "Datos" folder: "PlantillaDiario.dbf", "PlantillaDiarioV07.dbf" …
QString PlantillaDiarioContaPlus(VersionContaPlus version);
QString PlantillaSubCtaContaPlus(VersionContaPlus version);
// Name of the journal working copy of the version: "CopiaDiario.dbf", "CopiaDiarioV07.dbf" …
QString CopiaDiarioContaPlus(VersionContaPlus version);

// Creates (replacing) the dBase table `ruta` with the columns `campos`, no rows. Throws
// db::Error when the file cannot be written.
void CrearTablaContaPlus(const QString& ruta, std::span<const CampoContaPlus> campos);

// Builds in `carpetaDatos` every template of the four versions that is missing; a template
// already there (ours or the user's) is kept as it is. Creates the folder when needed. Throws
// ErrorExportacion naming the file when one cannot be written.
void AsegurarPlantillasContaPlus(const QString& carpetaDatos);
