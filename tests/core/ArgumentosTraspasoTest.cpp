/*
 * Reads the transfer command line by position: index 0 is the program name, then company, group,
 * database path, user id, user name, password and two unused values. From index 9 come the window
 * type, the first transfer id and the repeat flag. A company, group or user id that is missing or
 * not an integer throws ArgumentoNoValido. The three trailing values fall back to a default
 * instead of failing.
 */
#include "ArgumentosTraspaso.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct CasoArgumentos {
    const char* nombre;
    QStringList argumentos;
    std::optional<int> tipo;   // unset: the line is refused
    int idTraspaso = 0;
    bool repeticion = false;
};

// Fills indexes 0 to 8 with valid values, so the cases vary only the values from index 9 on.
QStringList linea(const QStringList& desdeEl9)
{
    return QStringList{"Travesan", "7", "2", "srv:/datos/gestion.fdb", "15", "PEPE", "secreto", "", ""}
           + desdeEl9;
}

TEST(ArgumentosTraspasoTest, ReadsTheCommandLineAsTheManagementProgramPassesIt)
{
    const ArgumentosTraspaso a = LeerArgumentosTraspaso(linea({"2", "345", "1"}));
    EXPECT_EQ(a.IdEmpresas, 7);
    EXPECT_EQ(a.IdGrupoEmpresas, 2);
    EXPECT_EQ(a.RutaBD, "srv:/datos/gestion.fdb");
    EXPECT_EQ(a.IdUsuario, 15);
    EXPECT_EQ(a.Usuario, "PEPE");
    EXPECT_EQ(a.Clave, "secreto");
    EXPECT_EQ(a.Tipo_de_Entrada, 2);
    EXPECT_EQ(a.IdTraspasoContableInicial, 345);
    EXPECT_TRUE(a.Traspaso_por_Repeticion);
}

TEST(ArgumentosTraspasoTest, DefaultsAndRefusals)
{
    // The window type defaults to 1 when missing or not a number, but any integer, 0 or 8
    // included, is kept. The transfer id defaults to 0. The repeat flag is true only for exactly
    // "1", so " 1" and "S" are false.
    const CasoArgumentos casos[] = {
        {"window, transfer and repeat missing", linea({}), 1, 0, false},
        {"window not a number", linea({"x", "12"}), 1, 12, false},
        {"window out of range is kept", linea({"8"}), 8},
        {"window zero is kept", linea({"0"}), 0},
        {"transfer not a number", linea({"3", "abc", "1"}), 3, 0, true},
        {"repeat other than 1", linea({"3", "5", "S"}), 3, 5, false},
        {"repeat 1 with blanks is not 1", linea({"3", "5", " 1"}), 3, 5, false},
        {"company missing", QStringList{"Travesan"}, std::nullopt},
        {"company not a number", QStringList{"Travesan", "uno", "2", "p", "15"}, std::nullopt},
        {"group not a number", QStringList{"Travesan", "7", "", "p", "15"}, std::nullopt},
        {"user id missing", QStringList{"Travesan", "7", "2", "p"}, std::nullopt},
    };
    for (const CasoArgumentos& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        if (!caso.tipo) {
            EXPECT_THROW(LeerArgumentosTraspaso(caso.argumentos), ArgumentoNoValido);
            continue;
        }
        const ArgumentosTraspaso a = LeerArgumentosTraspaso(caso.argumentos);
        EXPECT_EQ(a.Tipo_de_Entrada, *caso.tipo);
        EXPECT_EQ(a.IdTraspasoContableInicial, caso.idTraspaso);
        EXPECT_EQ(a.Traspaso_por_Repeticion, caso.repeticion);
    }
}

// The message quotes only the rejected value "quince"; the password from the same line must not
// appear in it.
TEST(ArgumentosTraspasoTest, TheRefusalNamesTheValueAndNeverThePassword)
{
    try {
        LeerArgumentosTraspaso({"Travesan", "7", "2", "p", "quince", "PEPE", "secreto"});
        FAIL() << "accepted";
    } catch (const ArgumentoNoValido& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("'quince' no es un valor entero válido"));
    }
}

} // namespace
