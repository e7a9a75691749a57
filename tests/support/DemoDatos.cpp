// Builds the demo company in a folder: the management database with a year of documents of
// every kind the transfer windows deliver, and the accounting administration and fiscal-year
// databases. Prints the command line the management program would start Travesan with
// (arguments 1 to 9, one per line).
//
//     travesan_demo_datos <folder>

#include "EmpresaDemo.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: travesan_demo_datos <carpeta>\n");
        return 2;
    }
    try {
        const QStringList argumentos = test::crearEmpresaDemo(QString::fromLocal8Bit(argv[1]));
        QTextStream salida(stdout);
        for (const QString& a : argumentos)
            salida << a << '\n';
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "No se pudo crear la demo: %s\n", e.what());
        return 1;
    }
}
