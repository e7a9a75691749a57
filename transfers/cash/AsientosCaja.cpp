#include "AsientosCaja.h"

#include "SinControles.h"

#include "db/DataSet.h"

#include <iterator>

AsientosCaja::AsientosCaja(db::DataSet& Seleccion)
    : m_seleccion(Seleccion), m_sinControles(std::make_unique<SinControles>(Seleccion))
{
}

AsientosCaja::~AsientosCaja() = default;

void AsientosCaja::Terminar()
{
    m_sinControles.reset();
    Soltar();
}

int AsientosCaja::Filas() const
{
    return m_seleccion.RecordCount();
}

void AsientosCaja::Situar(int Fila)
{
    m_seleccion.SetRecNo(Fila + 1);
}

AsientoCaja AsientosCaja::Asiento(int n)
{
    AsientoCaja asiento = Construir(n);
    for (ApunteCaja& a : asiento.Lineas)
        a.Asiento = n;
    asiento.Primera.Asiento = n;
    if (asiento.Flujo)
        asiento.Flujo = [n, flujo = std::move(asiento.Flujo)](const DestinoApunteCaja& Destino) {
            flujo([&](const ApunteCaja& a) {
                ApunteCaja numerado = a;
                numerado.Asiento = n;
                Destino(numerado);
            });
        };
    return asiento;
}

ApuntesTraspaso AsientosCaja::Reunir()
{
    ApuntesTraspaso r;
    r.Rechazos = m_rechazos;
    r.Documentos = m_documentos;
    for (int n = 1; n <= m_asientos; ++n) {
        AsientoCaja asiento = Asiento(n);
        if (asiento.Flujo)
            asiento.Flujo([&](const ApunteCaja& a) { r.Apuntes.push_back(a); });
        else
            r.Apuntes.insert(r.Apuntes.end(), std::make_move_iterator(asiento.Lineas.begin()),
                             std::make_move_iterator(asiento.Lineas.end()));
    }
    return r;
}
