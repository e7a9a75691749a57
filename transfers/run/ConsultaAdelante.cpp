#include "run/ConsultaAdelante.h"

bool ConsultaAdelante::Fin() const
{
    m_lectura.check([this] { return Name(); });
    return !Active() || Eof();
}

void ConsultaAdelante::Avanzar()
{
    m_lectura.check([this] { return Name(); });
    ClearRows();
    First();
}

void ConsultaAdelante::InternalOpen()
{
    m_lectura.restart();
    db::IBQuery::InternalOpen();
}

void ConsultaAdelante::transactionEnding()
{
    m_lectura.transactionEnded(Active() && !Eof());
    db::IBQuery::transactionEnding();
}

void ConsultaAdelante::transactionLost()
{
    m_lectura.transactionEnded(Active() && !Eof());
    db::IBQuery::transactionLost();
}
