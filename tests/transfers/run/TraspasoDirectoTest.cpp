#include "run/TraspasoDirecto.h"

#include <gtest/gtest.h>

TEST(RutaContableDirectaTest, LocalInstallationsGiveTheBarePathMachinesTheirPrefix)
{
    struct Caso {
        const char* maquina;
        const char* administracion;
        const char* ruta;
        const char* esperada;
    };
    const Caso casos[] = {
        {"C:\\", "localhost:C:\\Tevla5SQL\\Administrador\\A.GDB", "C:\\Tevla5SQL\\E2022.GDB",
         "C:\\Tevla5SQL\\E2022.GDB"},
        {"c:\\", "localhost:C:\\Tevla5SQL\\Administrador\\A.GDB", "C:\\E2022.GDB", "C:\\E2022.GDB"},
        {"D:\\", "localhost:D:\\Tevla5SQL\\Administrador\\A.GDB", "D:\\E2022.GDB",
         "localhost:D:\\E2022.GDB"},
        {"/srv/tevla5", "/srv/tevla5/Tevla5SQL/Administrador/A.GDB", "/srv/tevla5/E2022.fdb",
         "/srv/tevla5/E2022.fdb"},
        {"demo/tevla5", "demo/tevla5/Tevla5SQL/Administrador/A.GDB", "demo/tevla5/E2022.fdb",
         "demo/tevla5/E2022.fdb"},
        {"SERVIDOR\\D", "SERVIDOR:D:\\Tevla5SQL\\Administrador\\A.GDB", "D:\\E2022.GDB",
         "SERVIDOR:D:\\E2022.GDB"},
        {"\\\\SERVIDOR\\D", "SERVIDOR:D:\\Tevla5SQL\\Administrador\\A.GDB", "D:\\E2022.GDB",
         "SERVIDOR:D:\\E2022.GDB"},
        {"SERVIDOR:/srv/tevla5", "SERVIDOR:/srv/tevla5/Tevla5SQL/Administrador/A.GDB",
         "/srv/tevla5/E2022.fdb", "SERVIDOR:/srv/tevla5/E2022.fdb"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.maquina);
        EXPECT_EQ(RutaContableDirecta(c.maquina, "C", c.administracion, c.ruta), c.esperada);
    }
}
