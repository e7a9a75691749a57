// Builds the demo company in a folder: the management database with a year of documents of
// every kind the transfer windows deliver, and the accounting administration and fiscal-year
// databases. Prints the command line the management program would start Travesan with
// (arguments 1 to 9, one per line). The accounting program the company delivers to is
// "Tevla5 SQL" unless named ("Tevla5", "Golden", "Conta Plus", "Gextor", "A3 Conta", "Ls-Conta",
// "Zorun"). With --programa it only checks the program's name (exit code 2 and the known names
// when it is none of them), so that a script refuses a wrong name before it removes anything.
// A folder the company cannot live in (a character the accounting databases cannot keep, a ":")
// is refused with one sentence, exit code 1.
//
//     travesan_demo_datos <folder> [program]
//     travesan_demo_datos --programa <program>

#include "EmpresaDemo.h"

#include "datasets/CausaErrorFirebird.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <exception>

namespace {

// The characters of `ruta` that ISO8859-1 has not ("€", "—"), each once, in order.
QString fueraDeIso88591(const QString& ruta)
{
    QString fuera;
    for (const char32_t c : ruta.toUcs4()) {
        const QString letra = QString::fromUcs4(&c, 1);
        if (c > 0xFF && !fuera.contains(letra))
            fuera += letra;
    }
    return fuera;
}

} // namespace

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
    const QString carpeta = QString::fromLocal8Bit(argv[1]);
    // The accounting administration database keeps the fiscal years' paths in ISO8859-1: a
    // character outside it would be kept as "?", and Travesan would never find the year.
    if (const QString fuera = fueraDeIso88591(carpeta); !fuera.isEmpty()) {
        QStringList letras;
        for (const char32_t c : fuera.toUcs4())
            letras << QStringLiteral("«") + QString::fromUcs4(&c, 1) + QStringLiteral("»");
        std::fprintf(stderr, "No se pudo crear la demo: La ruta de la carpeta lleva caracteres que la "
                             "contabilidad no puede guardar en sus bases de datos (%s): use una carpeta "
                             "sin ellos.\n",
                     letras.join(QStringLiteral(", ")).toUtf8().constData());
        return 1;
    }
    try {
        const QStringList argumentos = test::crearEmpresaDemo(carpeta, programa);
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
