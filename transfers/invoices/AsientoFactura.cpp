#include "AsientoFactura.h"

#include "ConsultaTraspaso.h"
#include "ModuloDatos.h"
#include "Varios.h"

#include "db/DataSet.h"
#include "db/IBQuery.h"
#include "fmt/Numbers.h"

#include <QStringList>

#include <cmath>

namespace {

// Width of the account columns of a journal line.
constexpr int AnchoCuenta = 10;

QString Importe(double Valor)
{
    return fmt::FormatFloat(QStringLiteral("#,##0.00"), Valor);
}

} // namespace

void AsientoFactura::Rechazar(const QString& Motivo)
{
    if (Rechazo.isEmpty())
        Rechazo = Motivo;
}

double DescuadreAsiento(const AsientoFactura& Asiento)
{
    double Descuadre = 0;
    for (const ApunteFactura& Apunte : Asiento.Apuntes)
        Descuadre += Apunte.DebeHaber == 0 ? Apunte.ImporteApunte : -Apunte.ImporteApunte;
    return Varios::Redondear(Descuadre, 2);
}

void CuadrarAsiento(AsientoFactura& Asiento)
{
    if (Asiento.Rechazado())
        return;
    for (const ApunteFactura& Apunte : Asiento.Apuntes) {
        for (const QString& Cuenta : {Apunte.CuentaContable, Apunte.Contrapartida}) {
            if (Cuenta.size() > AnchoCuenta) {
                Asiento.Rechazar(
                    QStringLiteral("la cuenta %1 tiene más de %2 caracteres.").arg(Cuenta).arg(AnchoCuenta));
                return;
            }
        }
    }
    const double Descuadre = DescuadreAsiento(Asiento);
    if (Descuadre == 0)
        return;
    const double Tolerancia = 0.01 * static_cast<double>(Asiento.Apuntes.size()) + 1e-9;
    auto Base = Asiento.Apuntes.end();
    for (auto it = Asiento.Apuntes.begin(); it != Asiento.Apuntes.end(); ++it)
        if (it->Clase == ClaseApunte::Base)
            Base = it;
    if (std::fabs(Descuadre) > Tolerancia || Base == Asiento.Apuntes.end()) {
        Asiento.Rechazar(QStringLiteral("el asiento no cuadra (Debe - Haber = %1).")
                             .arg(Importe(Descuadre)));
        return;
    }
    Base->ImporteApunte = Varios::Redondear(
        Base->DebeHaber == 0 ? Base->ImporteApunte - Descuadre : Base->ImporteApunte + Descuadre, 2);
}

void ListarAsiento(const AsientoFactura& Asiento, db::DataSet& Tabla)
{
    for (const ApunteFactura& Apunte : Asiento.Apuntes) {
        Tabla.Append();
        Tabla.FieldByName(QStringLiteral("DebeHaber")).SetAsInteger(Apunte.DebeHaber);
        Tabla.FieldByName(QStringLiteral("CuentaContable")).SetAsString(Apunte.CuentaContable);
        Tabla.FieldByName(QStringLiteral("Contrapartida")).SetAsString(Apunte.Contrapartida);
        Tabla.FieldByName(QStringLiteral("ImporteApunte")).SetAsFloat(Apunte.ImporteApunte);
        for (const auto& [Columna, Valor] : Apunte.Columnas)
            if (db::Field* Campo = Tabla.FindField(Columna))
                Campo->SetValue(Valor);
        Tabla.Post();
    }
}

GrabadorAsiento::GrabadorAsiento(db::DataSet& Lineas, int IdTraspaso)
    : m_lineas(Lineas), m_idTraspaso(IdTraspaso)
{
}

int GrabadorAsiento::lineasGrabadas() const
{
    auto q = ConsultaGestion(QStringLiteral("qNumeroLineas"),
                             QStringLiteral("SELECT COUNT(*) as CONTADORLINEAS\n"
                                            "FROM LineasTraspasoContable\n"
                                            "WHERE (TraspasoContable = :ParTraspasoContable)"));
    q->ParamByName(QStringLiteral("ParTraspasoContable")).SetAsInteger(m_idTraspaso);
    q->Open();
    return q->FieldByName(QStringLiteral("CONTADORLINEAS")).AsInteger();
}

void GrabadorAsiento::deshacer(const std::vector<int>& Ids) const
{
    for (int Id : Ids) {
        for (const char* Tabla : {"LINEASIVA_TRASPASOCONTABLE", "VTOS_TRASPASOCONTABLE",
                                  "DATOSAUXILIARES_TRASPASOCONTA", "LINEASTRASPASOCONTABLE"}) {
            auto q = ConsultaGestion(QStringLiteral("qDeshacerLinea"),
                                     QStringLiteral("DELETE FROM %1\n"
                                                    "WHERE IDLINEASTRASPASOCONTABLE = :IdLinea")
                                         .arg(QLatin1String(Tabla)));
            q->ParamByName(QStringLiteral("IdLinea")).SetAsInteger(Id);
            q->ExecSQL();
        }
    }
    Datos->Commit();
}

bool GrabadorAsiento::Grabar(const AsientoFactura& Asiento,
                             const std::function<void(int IdLinea)>& TrasTercero)
{
    std::vector<int> Grabadas;
    try {
        int NumeroLinea = lineasGrabadas();
        for (const ApunteFactura& Apunte : Asiento.Apuntes) {
            m_lineas.Append();
            m_lineas.FieldByName(QStringLiteral("NUMEROLINEA")).SetAsInteger(++NumeroLinea);
            m_lineas.FieldByName(QStringLiteral("TRASPASOCONTABLE")).SetAsInteger(m_idTraspaso);
            m_lineas.FieldByName(QStringLiteral("DEBEHABER")).SetAsInteger(Apunte.DebeHaber);
            m_lineas.FieldByName(QStringLiteral("CUENTACONTABLE")).SetAsString(Apunte.CuentaContable);
            if (!Apunte.Contrapartida.isEmpty())
                m_lineas.FieldByName(QStringLiteral("CONTRAPARTIDA")).SetAsString(Apunte.Contrapartida);
            m_lineas.FieldByName(QStringLiteral("IMPORTEAPUNTE")).SetAsFloat(Apunte.ImporteApunte);
            for (const auto& [Columna, Valor] : Apunte.Columnas)
                m_lineas.FieldByName(Columna).SetValue(Valor);
            m_lineas.Post();
            const int IdLinea =
                m_lineas.FieldByName(QStringLiteral("IDLINEASTRASPASOCONTABLE")).AsInteger();
            Grabadas.push_back(IdLinea);
            if (Apunte.Clase == ClaseApunte::Tercero && TrasTercero)
                TrasTercero(IdLinea);
        }
        return true;
    } catch (const std::exception& E) {
        try {
            if (m_lineas.State() == db::DataSetState::Insert)
                m_lineas.Cancel();
            deshacer(Grabadas);
        } catch (...) {
            // What was stored stays pending under the run's header; the notice below names
            // the invoice either way.
        }
        Varios::AvisoError(
            QStringLiteral("%1 no se ha traspasado: no se pudo grabar uno de sus apuntes.")
                .arg(Asiento.Documento),
            QString::fromUtf8(E.what()));
        return false;
    }
}
