#include "Varios.h"

#include "fmt/Dates.h"
#include "fmt/Numbers.h"

#include <QTime>

#include <cmath>
#include <cstdint>

namespace Varios {

namespace {

// Whole numbers are 64-bit. Beyond this bound a double has no fraction left to round, and a
// multiple plus one more factor must still fit.
constexpr double LimiteEntero = 4.0e18;

bool CabeEnEntero(double x) { return std::fabs(x) < LimiteEntero; }

} // namespace

void RellenarCadena(int LongitudCadena, QString& CadenaTexto)
{
    const qsizetype longitud = LongitudCadena < 0 ? 0 : LongitudCadena;
    if (CadenaTexto.size() >= longitud)
        CadenaTexto.truncate(longitud);
    else
        CadenaTexto += QString(longitud - CadenaTexto.size(), u' ');
}

double Redondear(double Valor, int Decimales)
{
    // Dividing by the step (not multiplying by its inverse) is the rule the amounts of every
    // transfer have always been rounded with; keep it, the last bit of some results depends on it.
    const double paso = std::pow(10.0, -Decimales);
    const double medio = Valor < 0 ? -0.5 : 0.5;
    const double escalado = Valor / paso + medio;
    if (!CabeEnEntero(escalado))
        return Valor;
    return static_cast<double>(static_cast<std::int64_t>(escalado)) * paso;
}

double RedondearValor(double Valor, double Factor)
{
    if (Factor == 0 || Factor < 0 || std::isnan(Factor))
        return Valor;
    std::int64_t escala = 1;
    for (int i = 0; i < 15 && std::trunc(Factor * static_cast<double>(escala)) <= 0; ++i)
        escala *= 10;
    // Scaling rounds ties to even (the default rounding mode), unlike the rule of step 5.
    const double valorEscalado = std::nearbyint(Valor * static_cast<double>(escala));
    const double factorEscalado = std::nearbyint(Factor * static_cast<double>(escala));
    if (!CabeEnEntero(valorEscalado) || !CabeEnEntero(factorEscalado))
        return Valor;
    const auto entero = static_cast<std::int64_t>(valorEscalado);
    const auto factor = static_cast<std::int64_t>(factorEscalado);
    if (factor == 0)
        return Valor;
    const std::int64_t cociente = entero / factor;
    const std::int64_t resto = entero - cociente * factor;
    const std::int64_t complemento = factor - resto;
    // A whole tie goes up; a negative value's remainder is negative, so it goes toward zero.
    const std::int64_t multiplo = resto < complemento ? cociente : cociente + 1;
    return static_cast<double>(multiplo * factor) / static_cast<double>(escala);
}

QString Fecha00h(const QDate& Fecha)
{
    return fmt::IntToStr(Fecha.month()) + u'/' + fmt::IntToStr(Fecha.day()) + u'/'
           + fmt::IntToStr(Fecha.year());
}

QString Fecha00h(const QDateTime& Fecha) { return Fecha00h(Fecha.date()); }

QString Fecha24h(const QDate& Fecha)
{
    return Fecha00h(Fecha) + u' ' + fmt::TimeToStr(QTime(23, 59, 59, 999));
}

QString Fecha24h(const QDateTime& Fecha) { return Fecha24h(Fecha.date()); }

QString Fecha00hSP(const QDate& Fecha)
{
    return fmt::IntToStr(Fecha.day()) + u'/' + fmt::IntToStr(Fecha.month()) + u'/'
           + fmt::IntToStr(Fecha.year());
}

QString Fecha00hSP(const QDateTime& Fecha) { return Fecha00hSP(Fecha.date()); }

} // namespace Varios
