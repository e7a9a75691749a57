// Builds the demo company in a folder: the management database with a year of documents of
// every kind the transfer windows deliver, and the accounting administration and fiscal-year
// databases. Prints the command line the management program would start Travesan with
// (arguments 1 to 9, one per line). The accounting program the company delivers to is
// "Tevla5 SQL" unless named ("Tevla5", "Golden", "Conta Plus", "Gextor", "A3 Conta", "Ls-Conta",
// "Zorun"). With --programa it only checks the program's name (exit code 2 and the known names
// when it is none of them), so that a script refuses a wrong name before it removes anything.
//
//     travesan_demo_datos <folder> [program]
//     travesan_demo_datos --programa <program>

#include "EmpresaDemo.h"

#include "datasets/CausaErrorFirebird.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "uso: travesan_demo_datos <carpeta> [programa contable]\n"
                             "     travesan_demo_datos --programa <programa contable>\n");
        return 2;
    }
    const QStringList programas{"Tevla5", "Tevla5 SQL", "Golden", "Conta Plus", "Gextor",
                                "A3 Conta", "Ls-Conta", "Zorun"};
    const QString programa = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("Tevla5 SQL");
    if (!programas.contains(programa)) {
        std::fprintf(stderr, "Programa contable desconocido: %s (%s)\n", argv[2],
                     programas.join(QStringLiteral(", ")).toLocal8Bit().constData());
        return 2;
    }
    if (QString::fromLocal8Bit(argv[1]) == QLatin1String("--programa"))
        return 0;
    try {
        const QStringList argumentos =
            test::crearEmpresaDemo(QString::fromLocal8Bit(argv[1]), programa);
        QTextStream salida(stdout);
        for (const QString& a : argumentos)
            salida << a << '\n';
        return 0;
    } catch (const std::exception& e) {
        // An engine error in Spanish, as the program tells it (its lock folder's, first of all).
        const QString texto = TextoErrorFirebird(e).value_or(QString::fromLocal8Bit(e.what()));
        std::fprintf(stderr, "No se pudo crear la demo: %s\n",
                     QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toLocal8Bit().constData());
        return 1;
    }
}
