#include "ContadorTraspaso.h"

#include "db/IBDatabase.h"
#include "db/IBSQL.h"
#include "db/IBTransaction.h"
#include "fb/Error.h"

#include <QString>

#include <chrono>
#include <thread>

namespace {

// Another run holds the counter only while it writes its header: a moment. Far longer than
// that means something else holds the rows (a stuck program), and the run is told.
constexpr std::chrono::seconds kEsperaMaxima{30};
constexpr std::chrono::milliseconds kReintento{10};

std::function<void()>& esperaParaPruebas()
{
    static std::function<void()> espera;
    return espera;
}

class Consulta {
public:
    Consulta(db::IBDatabase& Base, db::IBTransaction& Transaccion, const QString& Sql)
    {
        m_q.SetDatabase(&Base);
        m_q.SetTransaction(&Transaccion);
        m_q.SQL().SetText(Sql);
    }
    // MAX of no rows is null, read as 0.
    int Entero()
    {
        m_q.ExecQuery();
        const int valor = m_q.Eof() ? 0 : m_q.Fields(0).AsInteger();
        m_q.Close();
        return valor;
    }
    // Every row fetched: a locking select locks the rows it fetches.
    void Recorrer(int Parametro = 0)
    {
        if (Parametro != 0)
            m_q.ParamByName(QStringLiteral("Contador")).SetAsInteger(Parametro);
        for (m_q.ExecQuery(); !m_q.Eof(); m_q.Next()) {
        }
        m_q.Close();
    }

private:
    db::IBSQL m_q;
};

// The counter once the rows holding the highest one are this transaction's; nothing when
// another run took a higher one meanwhile.
int intentar(db::IBDatabase& Base, db::IBTransaction& Transaccion)
{
    Consulta maximo(Base, Transaccion, QStringLiteral("SELECT MAX(CONTADOR) FROM TRASPASOCONTABLE"));
    const int leido = maximo.Entero();
    if (leido != 0) {
        Consulta(Base, Transaccion,
                 QStringLiteral("SELECT IDTRASPASOCONTABLE FROM TRASPASOCONTABLE\n"
                                "WHERE CONTADOR = :Contador WITH LOCK"))
            .Recorrer(leido);
    } else {
        // No header to lock yet: the companies' rows stand for the first one.
        Consulta(Base, Transaccion, QStringLiteral("SELECT IDEMPRESAS FROM EMPRESAS WITH LOCK")).Recorrer();
    }
    // A run that took the next number and committed between the read and the lock is seen now.
    return maximo.Entero() == leido ? leido + 1 : 0;
}

} // namespace

int TomarContadorTraspaso(db::IBDatabase& Base, db::IBTransaction& Transaccion)
{
    const auto limite = std::chrono::steady_clock::now() + kEsperaMaxima;
    for (;;) {
        try {
            if (const int contador = intentar(Base, Transaccion))
                return contador;
        } catch (const fb::Error& e) {
            if (!e.lockConflict() || std::chrono::steady_clock::now() >= limite)
                throw;
            if (esperaParaPruebas())
                esperaParaPruebas()();
            std::this_thread::sleep_for(kReintento);
        }
    }
}

void SetEsperaContadorParaPruebas(std::function<void()> Espera)
{
    esperaParaPruebas() = std::move(Espera);
}
