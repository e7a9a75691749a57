#include "TecleoFecha.h"

#include <QRegularExpression>

namespace tecleo_fecha {

namespace {

// Only the digits of a keyboard: other scripts' digits are no date here.
bool EsDigito(QChar c) { return c >= u'0' && c <= u'9'; }

// Digits a section holds: two for the day and the month, four for the year.
int DigitosSeccion(int Seccion) { return Seccion < 2 ? 2 : 4; }

int Separadores(const QString& Texto, int Hasta)
{
    int n = 0;
    for (int i = 0; i < Hasta; ++i)
        n += EsSeparador(Texto[i]) ? 1 : 0;
    return n;
}

// The run of digits around Posicion: [inicio, fin).
std::pair<int, int> Seccion(const QString& Texto, int Posicion)
{
    int inicio = Posicion;
    while (inicio > 0 && EsDigito(Texto[inicio - 1]))
        --inicio;
    int fin = Posicion;
    while (fin < Texto.size() && EsDigito(Texto[fin]))
        ++fin;
    return {inicio, fin};
}

Linea Reemplazar(const Linea& Antes, int Inicio, int Fin, const QString& Nuevo)
{
    Linea l;
    l.texto = Antes.texto.left(Inicio) + Nuevo + Antes.texto.mid(Fin);
    l.cursor = l.inicio = l.fin = Inicio + int(Nuevo.size());
    return l;
}

// The section that starts after the separator at Separador, selected.
Linea SeleccionarSiguiente(const Linea& Antes, int Separador)
{
    Linea l = Antes;
    l.inicio = Separador + 1;
    l.fin = Seccion(Antes.texto, l.inicio).second;
    l.cursor = l.fin;
    return l;
}

bool EsSeparadorSolo(const Linea& Antes)
{
    return Antes.fin - Antes.inicio == 1 && EsSeparador(Antes.texto[Antes.inicio]);
}

Linea TeclearDigito(const Linea& Antes, QChar Digito)
{
    if (EsSeparadorSolo(Antes)) {
        // A digit typed over a separator goes into the section after it, never joins two.
        const Linea siguiente = SeleccionarSiguiente(Antes, Antes.inicio);
        return Reemplazar(siguiente, siguiente.inicio, siguiente.fin, Digito);
    }
    if (Antes.HaySeleccion())
        return Reemplazar(Antes, Antes.inicio, Antes.fin, Digito);
    const QString& t = Antes.texto;
    const int c = Antes.cursor;
    const auto [inicio, fin] = Seccion(t, c);
    const int seccion = Separadores(t, inicio);
    if (fin - inicio < DigitosSeccion(seccion))
        return Reemplazar(Antes, c, c, Digito);
    // A full section: typed inside it, the digit takes the place of the one after the cursor.
    if (c < fin)
        return Reemplazar(Antes, c, c + 1, Digito);
    // At the end of a full day or month, the digit starts the next section.
    if (seccion < 2 && fin - inicio == DigitosSeccion(seccion)) {
        if (fin == t.size())
            return Reemplazar(Antes, c, c, QStringLiteral("/") + Digito);
        if (EsSeparador(t[fin])) {
            const Linea siguiente = SeleccionarSiguiente(Antes, fin);
            return Reemplazar(siguiente, siguiente.inicio, siguiente.fin, Digito);
        }
    }
    // No room left (past a full year): the digit stays in the text, which then names no date
    // and is refused when the edit ends, instead of vanishing unseen.
    return Reemplazar(Antes, c, c, Digito);
}

std::optional<Linea> TeclearSeparador(const Linea& Antes)
{
    const QString& t = Antes.texto;
    if (Antes.HaySeleccion()) {
        // A selected section followed by its separator: on to the next section.
        const auto [inicio, fin] = Seccion(t, Antes.inicio);
        if (inicio == Antes.inicio && fin == Antes.fin && fin < t.size() && EsSeparador(t[fin]))
            return SeleccionarSiguiente(Antes, fin);
        const Linea l = Reemplazar(Antes, Antes.inicio, Antes.fin, QStringLiteral("/"));
        return Separadores(l.texto, int(l.texto.size())) > 2 ? std::nullopt : std::optional(l);
    }
    const int c = Antes.cursor;
    if (c < t.size() && EsSeparador(t[c]))
        return SeleccionarSiguiente(Antes, c);
    // Nothing before it, or a separator just typed: the key has already done its work.
    if (c == 0 || EsSeparador(t[c - 1]))
        return Antes;
    if (Separadores(t, int(t.size())) >= 2)
        return std::nullopt;
    return Reemplazar(Antes, c, c, QStringLiteral("/"));
}

int Anio(const QString& Digitos)
{
    const int n = Digitos.toInt();
    return Digitos.size() <= 2 ? 2000 + n : n;
}

} // namespace

bool EsSeparador(QChar c) { return c == u'/' || c == u'-' || c == u'.'; }

bool AnioAdmitido(const QDate& Fecha)
{
    return Fecha.year() >= kPrimerAnioAdmitido && Fecha.year() <= kUltimoAnioAdmitido;
}

TextoLeido Leer(const QString& Texto)
{
    const QString t = Texto.trimmed();
    if (t.isEmpty())
        return {Lectura::Vacia, {}};
    static const QRegularExpression separada(QStringLiteral("^([0-9]{1,2})[/.-]([0-9]{1,2})[/.-]([0-9]{1,2}|[0-9]{4})$"));
    static const QRegularExpression junta(QStringLiteral("^([0-9]{2})([0-9]{2})([0-9]{2}|[0-9]{4})$"));
    QRegularExpressionMatch m = separada.match(t);
    if (!m.hasMatch())
        m = junta.match(t);
    if (!m.hasMatch())
        return {Lectura::MalEscrita, {}};
    const QDate fecha(Anio(m.captured(3)), m.captured(2).toInt(), m.captured(1).toInt());
    return fecha.isValid() ? TextoLeido{Lectura::Fecha, fecha} : TextoLeido{Lectura::DiaInexistente, {}};
}

std::optional<Linea> Teclear(const Linea& Antes, QChar Tecla)
{
    if (EsDigito(Tecla))
        return TeclearDigito(Antes, Tecla);
    if (EsSeparador(Tecla))
        return TeclearSeparador(Antes);
    return std::nullopt;
}

Linea Pegar(const Linea& Antes, const QString& Texto)
{
    const int desde = Antes.HaySeleccion() ? Antes.inicio : Antes.cursor;
    const int hasta = Antes.HaySeleccion() ? Antes.fin : Antes.cursor;
    return Reemplazar(Antes, desde, hasta, Texto.trimmed());
}

} // namespace tecleo_fecha
